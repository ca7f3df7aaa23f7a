#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

// A 600x600 view in the middle of the screen over content 3000 units tall hanging from its top.
class Scrolling : public UiFixture {
protected:
    Scrolling() {
        viewNode = &Box(*canvasNode, "View", {0.5f, 0.5f}, {0, 0}, {600, 600});
        viewNode->Add<RectMask>();
        scroll = &viewNode->Add<ScrollView>();
        Node& content = Box(*viewNode, "Content", {0.5f, 1}, {0, 0}, {600, 3000}, false);
        RectTransform::Of(content).SetPivot({0.5f, 1});
        contentRect = &RectTransform::Of(content);
        scroll->Content = Ref<RectTransform>(*contentRect);
    }
    float Y() const { return contentRect->AnchoredPosition().y; }
    // A quick upward flick: fast moves, released without stopping.
    void Flick(float distance) {
        const glm::vec2 from(540, 800);
        In().PointerDown(input::MousePointerId, from);
        Frame();
        for (int i = 1; i <= 4; ++i) {
            In().PointerMove(input::MousePointerId, from + glm::vec2(0, distance * float(i) / 4));
            Frame();
        }
        In().PointerUp(input::MousePointerId, from + glm::vec2(0, distance));
        Frame();
    }

    Node* viewNode = nullptr;
    ScrollView* scroll = nullptr;
    RectTransform* contentRect = nullptr;
};

TEST_F(Scrolling, AFlickGlidesOnAndSettles) {
    Flick(200);
    const float released = Y();
    EXPECT_GT(scroll->Velocity().y, 1000);
    Frames(30);
    const float gliding = Y();
    EXPECT_GT(gliding, released + 50);
    // Deceleration brings it to rest within a few seconds, inside the content.
    Frames(400);
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0));
    const float rest = Y();
    Frames(10);
    EXPECT_EQ(Y(), rest);
    EXPECT_LE(rest, 2400);

    // A press stops the glide at once.
    Flick(200);
    In().PointerDown(input::MousePointerId, {540, 900});
    Frame();
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0));
    In().PointerUp(input::MousePointerId, {540, 900});
    Frame();
}

// However a phone groups a flick's samples, the list glides on at the finger's speed as it let go.
TEST_F(Scrolling, AFlickGlidesAtTheFingersSpeedHoweverItsMovesFallIntoFrames) {
    struct Case {
        const char* What;
        int Frames; // frames of moves after the press
        int MovesPerFrame;
        bool LiftWithLast; // else a frame later
    };
    const Case cases[] = {{"one frame of two moves, lifted with the last", 1, 2, true},
                          {"four frames of one move, lifted with the last", 4, 1, true},
                          {"four frames of one move, lifted a frame later", 4, 1, false},
                          {"two frames of two moves, lifted with the last", 2, 2, true},
                          {"two frames of three moves, lifted a frame later", 2, 3, false}};
    for (const Case& c : cases) {
        contentRect->SetAnchoredPosition({0, 0});
        scroll->StopMovement();
        Frame();
        const glm::vec2 from(540, 800);
        constexpr float Distance = 200;
        In().PointerDown(input::MousePointerId, from);
        Frame();
        const int moves = c.Frames * c.MovesPerFrame;
        for (int i = 1; i <= moves; ++i) {
            In().PointerMove(input::MousePointerId, from + glm::vec2(0, Distance * float(i) / float(moves)));
            if (i == moves && c.LiftWithLast) In().PointerUp(input::MousePointerId, from + glm::vec2(0, Distance));
            if (i % c.MovesPerFrame == 0) Frame();
        }
        if (!c.LiftWithLast) {
            In().PointerUp(input::MousePointerId, from + glm::vec2(0, Distance));
            Frame();
        }
        // The finger's speed from the press to its last move (a lift in the next frame came right after it); a
        // frame of glide has already taken a little off.
        const float speed = Distance / (float(c.Frames) / 60);
        EXPECT_GT(scroll->Velocity().y, speed * 0.9f) << c.What;
        EXPECT_LE(scroll->Velocity().y, speed) << c.What;
        const float released = Y();
        Frames(20);
        EXPECT_GT(Y(), released + speed / 10) << c.What;
    }
}

// A touch on a gliding list stops it and is nothing more; on a list at rest the same touch is a tap.
TEST_F(Scrolling, ATouchThatStopsAGlidingListClicksNothing) {
    int clicks = 0;
    Node& row = Box(contentRect->GetNode(), "Row", {0.5f, 1}, {0, 0}, {600, 3000});
    row.Add<Button>().OnClick.Add([&] { ++clicks; });
    Flick(300);
    ASSERT_GT(scroll->Velocity().y, 1000);
    Frames(5);
    const float gliding = Y();
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(scroll->Velocity(), glm::vec2(0));
    Frames(10);
    EXPECT_NEAR(Y(), gliding, 0.01f) << "it stopped where the finger caught it";
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // A list that slowed to a crawl is at rest for a touch.
    scroll->SetVelocity({0, ScrollView::StopTapSpeed / 2});
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);
    // Content springing back from past its end moves too: a touch catches it, and the next one is a tap.
    scroll->StopMovement();
    contentRect->SetAnchoredPosition({0, 0});
    Frame();
    Flick(-200);
    ASSERT_LT(Y(), -1);
    ASSERT_GT(glm::length(scroll->Velocity()), ScrollView::StopTapSpeed);
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);
    Frames(60);
    Tap({540, 960});
    EXPECT_EQ(clicks, 3);
}

// One finger drives the list: a second finger that lands on it, moves and lifts meanwhile changes nothing, and the
// list keeps following the first to its lift.
TEST_F(Scrolling, ASecondFingerThatJoinsAndLiftsLeavesTheListToTheFirst) {
    scroll->Inertia = false;
    const glm::vec2 first(500, 800), second(600, 900);
    In().PointerDown(0, first);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        In().PointerMove(0, first + glm::vec2(0, 20.0f * float(i)));
        Frame();
    }
    const float followed = Y();
    EXPECT_GT(followed, 50);
    In().PointerDown(1, second);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        In().PointerMove(1, second - glm::vec2(0, 30.0f * float(i)));
        Frame();
    }
    In().PointerUp(1, second - glm::vec2(0, 150));
    Frame();
    EXPECT_EQ(Y(), followed) << "the second finger moves nothing";
    EXPECT_TRUE(scroll->Dragging());
    for (int i = 6; i <= 10; ++i) {
        In().PointerMove(0, first + glm::vec2(0, 20.0f * float(i)));
        Frame();
    }
    EXPECT_NEAR(Y(), followed + 100, 0.01f) << "the first finger still drives it";
    In().PointerUp(0, first + glm::vec2(0, 200));
    Frame();
    EXPECT_FALSE(scroll->Dragging());
}

TEST_F(Scrolling, ElasticContentSpringsBackAndClampedContentStops) {
    // Pulled down past its top, elastic content stretches less than the pull and springs back.
    scroll->Inertia = false;
    Flick(-300);
    EXPECT_LT(Y(), 0);
    EXPECT_GT(Y(), -300 + 1);
    Frames(120);
    EXPECT_NEAR(Y(), 0, 0.5f);

    scroll->MovementType = ScrollView::Movement::Clamped;
    Flick(-300);
    EXPECT_NEAR(Y(), 0, 1e-3f);
    // The wheel scrolls by steps, clamped too: down moves the content up.
    In().PointerMove(input::MousePointerId, {540, 960});
    In().Wheel({0, -2});
    Frame();
    EXPECT_NEAR(Y(), 2 * scroll->ScrollSensitivity, 1e-3f);
    In().Wheel({0, 100});
    Frame();
    EXPECT_NEAR(Y(), 0, 1e-3f);
}

TEST_F(Scrolling, NormalizedPositionRunsFromTheBottom) {
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(Y(), 0, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 2400, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 1800, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-5f);
}

TEST_F(Scrolling, ARecyclingListBindsOnlyTheRowsInView) {
    auto& list = viewNode->Add<ListView>();
    list.RowHeight = 100;
    list.Spacing = 20;
    int built = 0;
    std::vector<int> bound;
    list.BuildRow = [&](Node& row) {
        ++built;
        row.Add<Image>();
    };
    list.BindRow = [&](Node& row, int index) {
        bound.push_back(index);
        row.SetName("Row" + std::to_string(index));
    };
    list.SetCount(1000);
    // 600 units show rows 0 to 4 (row 5 starts at 600, at the view's bottom edge).
    EXPECT_FLOAT_EQ(contentRect->Size().y, 1000 * 120 - 20);
    EXPECT_EQ(list.FirstVisible(), 0);
    EXPECT_EQ(list.LastVisible(), 4);
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(built, 5);

    // Scrolling by one row rebinds one row, built no new one.
    bound.clear();
    contentRect->SetAnchoredPosition({0, 130});
    Frame();
    EXPECT_EQ(list.FirstVisible(), 1);
    EXPECT_EQ(list.LastVisible(), 6);
    EXPECT_EQ(bound, (std::vector<int>{5, 6}));
    EXPECT_EQ(list.BoundRowCount(), 6);
    EXPECT_EQ(built, 6);

    bound.clear();
    list.ScrollToIndex(500);
    EXPECT_FLOAT_EQ(contentRect->AnchoredPosition().y, 500 * 120);
    EXPECT_EQ(bound.front(), 500);
    EXPECT_EQ(list.BoundRowCount(), 5);
    EXPECT_LE(built, 7);
    ASSERT_NE(list.RowFor(500), nullptr);
    // The row sits at the top of the view.
    const glm::vec3 top = RectTransform::Of(*list.RowFor(500)).WorldCorners()[1];
    EXPECT_NEAR(top.y, 960 + 300, 1e-2f);

    // Near the end the list stops at its last row.
    list.ScrollToIndex(999);
    EXPECT_EQ(list.LastVisible(), 999);
    EXPECT_FLOAT_EQ(contentRect->AnchoredPosition().y, contentRect->Size().y - 600);

    // Fewer entries than rows in view: the spare rows go away.
    list.SetCount(2);
    Frame();
    EXPECT_EQ(list.BoundRowCount(), 2);
    EXPECT_EQ(list.LastVisible(), 1);
}

} // namespace
