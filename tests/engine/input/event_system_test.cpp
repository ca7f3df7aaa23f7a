#include <gtest/gtest.h>

#include "../ui/ui_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "support/expect_log.h"

namespace {

using namespace uitest;
using input::PointerEvent;

std::vector<std::string>* journal = nullptr;

// Notes every pointer event it receives as "name.event".
struct Recorder : Component,
                  input::PointerEnterHandler,
                  input::PointerExitHandler,
                  input::PointerDownHandler,
                  input::PointerUpHandler,
                  input::PointerClickHandler,
                  input::BeginDragHandler,
                  input::DragHandler,
                  input::EndDragHandler,
                  input::DropHandler,
                  input::ScrollHandler {
    std::string Name = "?";
    // While dragged it follows the pointer, so it must not hide what lies below from the drop.
    bool PassRaysWhileDragged = false;
    std::function<void(PointerEvent&)> OnDragMove;
    void Note(const char* what) { journal->push_back(Name + "." + what); }
    void OnPointerEnter(PointerEvent&) override { Note("enter"); }
    void OnPointerExit(PointerEvent&) override { Note("exit"); }
    void OnPointerDown(PointerEvent&) override { Note("down"); }
    void OnPointerUp(PointerEvent&) override { Note("up"); }
    void OnPointerClick(PointerEvent&) override { Note("click"); }
    void OnBeginDrag(PointerEvent&) override {
        Note("begin");
        if (PassRaysWhileDragged) GetNode().Get<Image>()->RaycastTarget = false;
    }
    void OnDrag(PointerEvent& event) override {
        if (journal->empty() || journal->back() != Name + ".drag") Note("drag");
        if (OnDragMove) OnDragMove(event);
    }
    void OnEndDrag(PointerEvent&) override { Note("end"); }
    void OnDrop(PointerEvent&) override { Note("drop"); }
    void OnScroll(PointerEvent&) override { Note("scroll"); }
};

class Events : public UiFixture {
protected:
    Events() { journal = &log; }
    Recorder& Record(Node& node, std::string name) {
        auto& recorder = node.Add<Recorder>();
        recorder.Name = std::move(name);
        return recorder;
    }
    std::vector<std::string> Taken() {
        auto taken = log;
        log.clear();
        return taken;
    }
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(Events, HitsComeFrontFirstThroughSortOrdersAndGroups) {
    // Two overlapping boxes on the default canvas, the later drawn in front; a canvas sorted above both.
    Node& back = Box(*canvasNode, "Back", {0.5f, 0.5f}, {0, 0}, {400, 400});
    Node& front = Box(*canvasNode, "Front", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Node& overlayNode = world.ActiveScene().CreateNode("Overlay");
    overlayNode.Add<Canvas>().SetSortOrder(5);
    overlayNode.Add<CanvasScaler>();
    Node& popup = Box(overlayNode, "Popup", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Node& label = Box(popup, "Label", {0.5f, 0.5f}, {0, 0}, {50, 50});
    label.Get<Image>()->RaycastTarget = false;

    const auto names = [&](glm::vec2 at) {
        Lines out;
        for (const auto& hit : events.RaycastAll(at))
            out.push_back(hit.Target->Name());
        return out;
    };
    const glm::vec2 centre(540, 960);
    EXPECT_EQ(names(centre), (Lines{"Popup", "Front", "Back"}));
    EXPECT_EQ(names(centre + glm::vec2(150, 0)), (Lines{"Back"}));

    // A group that does not block rays lets them through to what is behind; a nested group cannot undo that.
    auto& group = popup.Add<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    label.Get<Image>()->RaycastTarget = true;
    label.Add<CanvasGroup>();
    EXPECT_EQ(names(centre), (Lines{"Front", "Back"}));
    group.SetBlocksRaycasts(true);
    EXPECT_EQ(names(centre), (Lines{"Label", "Popup", "Front", "Back"}));

    // Sort order, not the order of creation, decides between canvases.
    overlayNode.Get<Canvas>()->SetSortOrder(-1);
    EXPECT_EQ(names(centre)[0], "Front");
    // A masked child is hit only inside its mask.
    front.Add<RectMask>();
    Node& wide = Box(front, "Wide", {0.5f, 0.5f}, {0, 0}, {600, 50});
    EXPECT_EQ(names(centre)[0], "Wide");
    EXPECT_EQ(names(centre + glm::vec2(250, 0)), (Lines{}));
    (void)back;
    (void)wide;
}

TEST_F(Events, ARaycasterBehindWhatThePointerHitsIsNotAsked) {
    Node& thing = world.ActiveScene().CreateNode("Thing");
    int asked = 0;
    events.AddRaycaster(
        [&](glm::vec2, std::vector<input::RaycastHit>& hits) {
            ++asked;
            input::RaycastHit hit;
            hit.Target = Ref<Node>(thing);
            hit.Module = input::WorldObjects;
            hits.push_back(hit);
        },
        input::WorldObjects);
    Box(*canvasNode, "Button", {0.5f, 0.5f}, {0, 0}, {200, 200});
    EXPECT_EQ(events.RaycastFront({540, 960}).Target->Name(), "Button");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(events.RaycastFront({100, 100}).Target->Name(), "Thing");
    EXPECT_EQ(asked, 1);
    // The list of every hit still has all.
    EXPECT_EQ(events.RaycastAll({540, 960}).size(), 2u);
    EXPECT_EQ(asked, 2);
}

// The mouse need not move for what it is over to change: whatever moves, shows, hides or stops taking rays under
// it is noticed in the next frame.
TEST_F(Events, AMouseAtRestFollowsTheUiThatChangesUnderIt) {
    Node& a = Box(*canvasNode, "A", {0.5f, 0.5f}, {0, 0}, {300, 300});
    Record(a, "a");
    Node& b = Box(*canvasNode, "B", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Record(b, "b");
    b.SetActive(false);
    Node& drawer = canvasNode->AddChild("Drawer");
    drawer.SetActive(false);
    // Off the centre, inside both.
    In().PointerMove(input::MousePointerId, {600, 1020});
    Frame();
    EXPECT_EQ(Taken(), (Lines{"a.enter"}));

    Image& face = *b.Get<Image>();
    Node* popup = nullptr;
    struct Change {
        const char* What;
        std::function<void()> Make;
        Lines Seen;
    };
    const Change changes[] = {
        {"shown over it", [&] { b.SetActive(true); }, {"a.exit", "b.enter"}},
        {"no ray target", [&] { face.RaycastTarget = false; }, {"b.exit", "a.enter"}},
        {"a ray target again", [&] { face.RaycastTarget = true; }, {"a.exit", "b.enter"}},
        {"moved away", [&] { RectTransform::Of(b).SetAnchoredPosition({400, 0}); }, {"b.exit", "a.enter"}},
        {"moved back", [&] { RectTransform::Of(b).SetAnchoredPosition({0, 0}); }, {"a.exit", "b.enter"}},
        {"its picture off", [&] { face.SetEnabled(false); }, {"b.exit", "a.enter"}},
        {"its picture on", [&] { face.SetEnabled(true); }, {"a.exit", "b.enter"}},
        {"put under", [&] { b.SetAsFirstSibling(); }, {"b.exit", "a.enter"}},
        {"the one above lets rays through",
         [&] { a.Add<CanvasGroup>().SetBlocksRaycasts(false); },
         {"a.exit", "b.enter"}},
        {"shrunk away", [&] { RectTransform::Of(b).SetSizeDelta({100, 100}); }, {"b.exit"}},
        {"grown back", [&] { RectTransform::Of(b).SetSizeDelta({200, 200}); }, {"b.enter"}},
        {"a canvas above",
         [&] {
             popup = &world.ActiveScene().CreateNode("Popup");
             popup->Add<Canvas>().SetSortOrder(1);
             popup->Add<CanvasScaler>();
             Record(Box(*popup, "Sheet", {0.5f, 0.5f}, {0, 0}, {300, 300}), "sheet");
         },
         {"b.exit", "sheet.enter"}},
        {"the canvas gone", [&] { popup->Destroy(); }, {"sheet.exit", "b.enter"}},
        {"moved into a hidden drawer", [&] { b.SetParent(&drawer); }, {"b.exit"}},
    };
    for (const Change& change : changes) {
        change.Make();
        Frame();
        EXPECT_EQ(Taken(), change.Seen) << change.What;
    }
}

TEST_F(Events, ReleaseAfterADragGoesUpDropEndAndNeverClicks) {
    Node& item = Box(*canvasNode, "Item", {0.5f, 0.5f}, {-300, 0}, {200, 200});
    Node& slot = Box(*canvasNode, "Slot", {0.5f, 0.5f}, {300, 0}, {200, 200});
    Record(item, "item").PassRaysWhileDragged = true;
    Record(slot, "slot");
    const glm::vec2 itemAt(240, 960), slotAt(840, 960);

    Tap(itemAt);
    EXPECT_EQ(Taken(), (Lines{"item.enter", "item.down", "item.up", "item.click"}));

    Drag(itemAt, slotAt);
    EXPECT_EQ(Taken(), (Lines{"item.down", "item.exit", "item.begin", "item.drag", "slot.enter", "item.drag", "item.up",
                              "slot.drop", "item.end"}));

    // A move shorter than the threshold is still a tap.
    item.Get<Image>()->RaycastTarget = true;
    In().PointerDown(input::MousePointerId, itemAt);
    In().PointerMove(input::MousePointerId, itemAt + glm::vec2(events.DragThresholdPixels() * 0.5f, 0));
    In().PointerUp(input::MousePointerId, itemAt + glm::vec2(events.DragThresholdPixels() * 0.5f, 0));
    Frame();
    EXPECT_EQ(Taken(), (Lines{"slot.exit", "item.enter", "item.down", "item.up", "item.click"}));
}

TEST_F(Events, APressedObjectKeepsItsEventsWhenHiddenOrCovered) {
    Node& buttonNode = Box(*canvasNode, "Button", {0.5f, 0.5f}, {0, 0}, {300, 300});
    Record(buttonNode, "button");
    const glm::vec2 at(540, 960);
    In().PointerDown(input::MousePointerId, at);
    Frame();
    // Hidden mid-press, and a cover appears over its place.
    buttonNode.SetActive(false);
    Node& cover = Box(*canvasNode, "Cover", {0.5f, 0.5f}, {0, 0}, {600, 600});
    Record(cover, "cover");
    In().PointerMove(input::MousePointerId, at + glm::vec2(100, 0));
    Frame();
    In().PointerUp(input::MousePointerId, at + glm::vec2(100, 0));
    Frame();
    // It hears its drag and release; nobody clicks (the release is over the cover, which was not pressed).
    EXPECT_EQ(Taken(), (Lines{"button.enter", "button.down", "button.exit", "cover.enter", "button.begin",
                              "button.drag", "button.up", "cover.drop", "button.end"}));
}

TEST_F(Events, ADragHandedToAScrollViewScrollsIt) {
    // A list of cards: a card that is dragged sideways gives the gesture to the list.
    Node& viewNode = Box(*canvasNode, "View", {0.5f, 0.5f}, {0, 0}, {600, 300});
    viewNode.Add<RectMask>();
    auto& scroll = viewNode.Add<ScrollView>();
    scroll.Horizontal = true;
    scroll.Vertical = false;
    scroll.Inertia = false;
    Node& content = Box(viewNode, "Content", {0, 0.5f}, {0, 0}, {2000, 300}, false);
    RectTransform::Of(content).SetPivot({0, 0.5f});
    scroll.Content = Ref<RectTransform>(RectTransform::Of(content));
    Node& card = Box(content, "Card", {0, 0.5f}, {150, 0}, {200, 200});
    auto& recorder = Record(card, "card");
    bool handed = false;
    recorder.OnDragMove = [&](PointerEvent& event) {
        if (handed) return;
        handed = true;
        events.HandOffDrag(event, viewNode);
    };
    const glm::vec2 start = glm::vec2(RectTransform::Of(card).WorldCorners()[0]) + glm::vec2(100, 100);
    Drag(start, start - glm::vec2(200, 0), 4);
    // The content moved by the pointer's travel after the hand-off; the card heard no more moves, it left the
    // pointer when the list carried it out of the view, and it is told when the gesture ends, after the list.
    const float moved = RectTransform::Of(content).AnchoredPosition().x;
    EXPECT_LT(moved, -100);
    EXPECT_GE(moved, -200);
    EXPECT_FALSE(scroll.Dragging());
    EXPECT_EQ(Taken(),
              (Lines{"card.enter", "card.down", "card.begin", "card.drag", "card.exit", "card.up", "card.end"}));
}

// What a drag handler sees of a flick, whichever way the device delivers it: each move once, no empty step at a
// release where the finger stood, and at the end the finger's speed as it let go.
TEST_F(Events, AFlickKeepsItsSpeedHoweverItsMovesFallIntoFrames) {
    struct Watch : Component, input::DragHandler, input::EndDragHandler {
        int Moves = 0;
        glm::vec2 Travel{0};
        glm::vec2 SpeedAtEnd{-1};
        void OnDrag(PointerEvent& event) override {
            ++Moves;
            Travel += event.Delta;
        }
        void OnEndDrag(PointerEvent& event) override { SpeedAtEnd = event.Velocity(); }
        void Reset() {
            Moves = 0;
            Travel = glm::vec2(0);
            SpeedAtEnd = glm::vec2(-1);
        }
    };
    Node& pad = Box(*canvasNode, "Pad", {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    auto& watch = pad.Add<Watch>();
    const glm::vec2 from(540, 700);
    struct Case {
        const char* What;
        int MovesPerFrame;
        int FramesBeforeLift; // 0: the lift comes with the last move
        float Speed;          // pixels a second
    };
    // 50 pixels a frame over four frames; the speed is measured from the press. A lift in the frame after the last
    // move came right after it; a finger that sent nothing for a whole frame was resting meanwhile.
    const float inFrame = 200 / (4 / 60.0f), restedAFrame = 200 / (5 / 60.0f);
    const Case cases[] = {{"one move a frame, lifted with the last", 1, 0, inFrame},
                          {"one move a frame, lifted a frame later", 1, 1, inFrame},
                          {"two moves a frame, lifted with the last", 2, 0, inFrame},
                          {"three moves a frame, lifted with the last", 3, 0, inFrame},
                          {"three moves a frame, lifted a frame later", 3, 1, inFrame},
                          {"one move a frame, rested a frame before lifting", 1, 2, restedAFrame},
                          {"rested a while before lifting", 1, 20, 0}};
    for (const Case& c : cases) {
        watch.Reset();
        In().PointerDown(input::MousePointerId, from);
        Frame();
        const int moves = 4 * c.MovesPerFrame;
        for (int i = 1; i <= moves; ++i) {
            const glm::vec2 at = from + glm::vec2(0, 200.0f * float(i) / float(moves));
            In().PointerMove(input::MousePointerId, at);
            if (i == moves && c.FramesBeforeLift == 0) In().PointerUp(input::MousePointerId, at);
            if (i % c.MovesPerFrame == 0) Frame();
        }
        for (int i = 1; i < c.FramesBeforeLift; ++i)
            Frame();
        if (c.FramesBeforeLift > 0) {
            In().PointerUp(input::MousePointerId, from + glm::vec2(0, 200));
            Frame();
        }
        EXPECT_EQ(watch.Moves, moves) << c.What;
        EXPECT_EQ(watch.Travel, glm::vec2(0, 200)) << c.What;
        EXPECT_NEAR(watch.SpeedAtEnd.x, 0, 1e-3f) << c.What;
        EXPECT_NEAR(watch.SpeedAtEnd.y, c.Speed, c.Speed * 0.01f + 1e-3f) << c.What;
    }
    // A lift away from the last move is one step more, and it counts in the speed.
    watch.Reset();
    In().PointerDown(input::MousePointerId, from);
    Frame();
    In().PointerMove(input::MousePointerId, from + glm::vec2(0, 100));
    Frame();
    In().PointerUp(input::MousePointerId, from + glm::vec2(0, 160));
    Frame();
    EXPECT_EQ(watch.Moves, 2);
    EXPECT_NEAR(watch.SpeedAtEnd.y, 160 / (2 / 60.0f), 1);

    // A window can hand over a whole quick swipe in one frame, the press, the moves and the lift: they came in over
    // the time since the frame before, so the swipe keeps its speed (200 pixels in four of its five steps' shares).
    watch.Reset();
    Frame();
    In().PointerDown(input::MousePointerId, from);
    for (int i = 1; i <= 4; ++i)
        In().PointerMove(input::MousePointerId, from + glm::vec2(0, 50.0f * float(i)));
    In().PointerUp(input::MousePointerId, from + glm::vec2(0, 200));
    Frame();
    EXPECT_EQ(watch.Moves, 4);
    EXPECT_NEAR(watch.SpeedAtEnd.y, 200 / (4 / 5.0f / 60), 1);

    // A slow window (a tenth of a second a frame) hands over the press and the moves in one frame and the lift,
    // where the moves left the finger, only in the next: the finger lifted as it moved, and flings.
    watch.Reset();
    Frame(0.1);
    In().PointerDown(input::MousePointerId, from);
    for (int i = 1; i <= 4; ++i)
        In().PointerMove(input::MousePointerId, from + glm::vec2(0, 50.0f * float(i)));
    Frame(0.1);
    In().PointerUp(input::MousePointerId, from + glm::vec2(0, 200));
    Frame(0.1);
    EXPECT_EQ(watch.Moves, 4);
    EXPECT_NEAR(watch.SpeedAtEnd.y, 200 / (4 / 5.0f * 0.1f), 1);
}

TEST(VelocityTracker, MeasuresTheLatestPathOnlyAcrossSlowFramesAndStartsAgainWhenTimeRunsBack) {
    input::VelocityTracker path;
    EXPECT_EQ(path.Velocity(), glm::vec2(0));
    path.Add(1.0, {0, 0});
    EXPECT_EQ(path.Velocity(), glm::vec2(0)) << "one sample has no speed";
    path.Add(1.0, {50, 0});
    EXPECT_EQ(path.Velocity(), glm::vec2(0)) << "nor does a path all at one instant";
    // A slow start long ago, then a quick move: only the latest tenth of a second counts.
    path.Clear();
    constexpr double Tick = 1.0 / 64;
    for (int i = 0; i <= 30; ++i)
        path.Add(i * Tick, {float(i), 0});
    for (int i = 1; i <= 5; ++i)
        path.Add((30 + i) * Tick, {30.0f + 10.0f * float(i), 0});
    // The horizon reaches back six ticks, to the slow sample at 29.
    EXPECT_NEAR(path.Velocity().x, (80 - 29) / (6 * Tick), 1e-3);
    // A finger that stayed put for the whole horizon has no speed, whatever it did before.
    path.Clear();
    path.Add(0.0, {0, 0});
    path.Add(0.01, {100, 0});
    for (int frame = 1; frame <= 8; ++frame)
        path.Add(0.01 + frame * Tick, {100, 0});
    EXPECT_EQ(path.Velocity(), glm::vec2(0));
    // A slow frame (a fifth of a second) brought the whole flick at once: it is measured from the frame before.
    path.Clear();
    path.Add(1.0, {0, 0});
    path.Add(1.2, {60, 0});
    path.Add(1.2, {120, 0});
    EXPECT_NEAR(path.Velocity().x, 120 / 0.2, 1e-3);
    // More samples than it keeps: the oldest fall away.
    path.Clear();
    for (int i = 0; i < 3 * input::VelocityTracker::Capacity; ++i)
        path.Add(i * 0.001, {float(i) * 2, 0});
    EXPECT_NEAR(path.Velocity().x, 2000, 1);
    path.Add(0.0, {0, 0});
    EXPECT_EQ(path.Count(), 1) << "time that runs back starts a new path";
}

TEST_F(Events, ButtonsInAScrollViewClickOnTapsAndScrollOnDrags) {
    Node& viewNode = Box(*canvasNode, "View", {0.5f, 0.5f}, {0, 0}, {600, 600});
    auto& scroll = viewNode.Add<ScrollView>();
    scroll.Inertia = false;
    scroll.MovementType = ScrollView::Movement::Unrestricted;
    Node& content = Box(viewNode, "Content", {0.5f, 1}, {0, 0}, {600, 2000}, false);
    RectTransform::Of(content).SetPivot({0.5f, 1});
    scroll.Content = Ref<RectTransform>(RectTransform::Of(content));
    Node& buttonNode = Box(content, "Button", {0.5f, 1}, {0, -150}, {400, 200});
    int clicks = 0;
    buttonNode.Add<Button>().OnClick.Add([&] { ++clicks; });

    const glm::vec2 onButton(540, 960 + 300 - 150);
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    Drag(onButton, onButton + glm::vec2(0, 120));
    EXPECT_EQ(clicks, 1);
    // The content follows the finger from where the drag began (after the first of five moves of 24).
    EXPECT_NEAR(RectTransform::Of(content).AnchoredPosition().y, 120 - 24, 0.01f);
    EXPECT_FALSE(buttonNode.Get<Button>()->IsPressed());
}

TEST_F(Events, EachTouchIsItsOwnPointerAndTheWheelScrolls) {
    Node& left = Box(*canvasNode, "Left", {0.5f, 0.5f}, {-300, 0}, {200, 200});
    Node& right = Box(*canvasNode, "Right", {0.5f, 0.5f}, {300, 0}, {200, 200});
    Record(left, "left");
    Record(right, "right");
    In().PointerDown(0, {240, 960});
    In().PointerDown(1, {840, 960});
    Frame();
    ASSERT_EQ(In().Touches().size(), 2u);
    In().PointerMove(1, {845, 960});
    Frame();
    EXPECT_EQ(In().Touches()[1].Delta, glm::vec2(5, 0));
    In().PointerUp(0, {240, 960});
    In().PointerUp(1, {845, 960});
    Frame();
    EXPECT_EQ(Taken(), (Lines{"left.enter", "left.down", "right.enter", "right.down", "left.up", "left.click",
                              "left.exit", "right.up", "right.click", "right.exit"}));
    EXPECT_TRUE(In().Touches().empty());

    In().PointerMove(input::MousePointerId, {840, 960});
    In().Wheel({0, 1});
    Frame();
    EXPECT_EQ(Taken(), (Lines{"right.enter", "right.scroll"}));
}

TEST_F(Events, ACancelledGestureReleasesWithoutATap) {
    Node& node = Box(*canvasNode, "Card", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Record(node, "card");
    In().PointerDown(input::MousePointerId, {540, 960});
    In().PointerMove(input::MousePointerId, {600, 960});
    In().PointerCancel(input::MousePointerId);
    Frame();
    EXPECT_EQ(Taken(),
              (Lines{"card.enter", "card.down", "card.begin", "card.drag", "card.up", "card.end", "card.exit"}));
    EXPECT_FALSE(In().MouseHeld());
}

TEST_F(Events, AFailingHandlerIsLoggedAndTheGestureGoesOn) {
    struct Throws : Component, input::PointerDownHandler {
        void OnPointerDown(PointerEvent&) override { throw std::runtime_error("broken handler"); }
    };
    Node& node = Box(*canvasNode, "Broken", {0.5f, 0.5f}, {0, 0}, {200, 200});
    node.Add<Throws>();
    Record(node, "broken");
    Tap({540, 960});
    EXPECT_TRUE(testsupport::Logged(LogLevel::Error, "broken handler"));
    EXPECT_EQ(Taken(), (Lines{"broken.enter", "broken.down", "broken.up", "broken.click"}));
}

} // namespace
