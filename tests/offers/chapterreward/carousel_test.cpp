// The chapter reward carousel on its own: where a drag or a tap settles, how far it may pull past the ends, which
// bags show at what size, and when it reports a selection.
#include <memory>
#include <vector>

#include "../../engine/ui/ui_fixture.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "offers/chapterreward/chapter_reward_config.h"
#include "offers/chapterreward/view/ui_chapter_reward_arc_scroller.h"

namespace marlow {
namespace {

// In a window half the design size, so that a screen pixel is two canvas units.
class Carousel : public uitest::UiFixture {
protected:
    Carousel() : UiFixture({540, 960}) {}
    void SetUp() override {
        engine::Node& node = canvasNode->AddChild("ScrollItem");
        engine::ui::RectTransform::Of(node).Place({0.5f, 0.5f}, {0, 0}, {800, 400});
        scroller = &node.Add<UI_ChapterRewardArcScroller>();
        scroller->itemPrefab = [](engine::Node& root) { root.Add<UI_ChapterRewardScrollItem>(); };
        scroller->autoItemWidthFromViewport = false;
        scroller->OnSelectionChanged.Add([this](int index) { selections.push_back(index); });
    }
    void Fill(int count, int start = 0) {
        entries.clear();
        for (int i = 0; i < count; ++i) {
            auto entry = std::make_shared<ChapterRewardEntry>();
            entry->Id = "e" + std::to_string(i);
            entry->Level = i + 1;
            owned.push_back(entry);
            entries.push_back(entry.get());
        }
        scroller->Setup(entries, start);
    }
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            world.Frame(1.0 / 60, false);
    }
    // A drag to the position, then a release with the velocity in entries a second.
    void ReleaseAt(float position, float velocity) {
        // The last step, a hundredth of a second long, gives the velocity and ends on the position.
        constexpr float LastStep = 0.01f;
        scroller->BeginDrag();
        const float before = position - velocity * LastStep;
        scroller->DragBy((scroller->ScrollPosition() - before) * scroller->itemWidth, 1);
        scroller->DragBy(-velocity * LastStep * scroller->itemWidth, LastStep);
        EXPECT_NEAR(scroller->ScrollPosition(), position, 1e-4f);
        scroller->EndDrag();
        Run(0.5);
    }

    UI_ChapterRewardArcScroller* scroller = nullptr;
    std::vector<std::shared_ptr<ChapterRewardEntry>> owned;
    std::vector<const ChapterRewardEntry*> entries;
    std::vector<int> selections;
};

TEST_F(Carousel, AReleaseSnapsToTheNearestEntryWithTheFlingAndAHalfGoesToTheEvenOne) {
    Fill(6, 2);
    struct Case {
        float Position, Velocity;
        int Expected;
    };
    const Case cases[] = {{2.5f, 0, 2}, {3.5f, 0, 4}, {2.25f, 10, 3}, {4.9f, 40, 5}, {0.4f, -30, 0}};
    for (const Case& c : cases) {
        scroller->SelectIndex(2, false);
        ReleaseAt(c.Position, c.Velocity);
        EXPECT_EQ(scroller->SelectedIndex(), c.Expected) << c.Position << " at " << c.Velocity;
        EXPECT_FLOAT_EQ(scroller->ScrollPosition(), static_cast<float>(c.Expected));
    }
}

TEST_F(Carousel, TheRowFollowsThePointerInAScaledWindow) {
    Fill(4, 0);
    canvas->Refresh();
    const glm::vec2 centre{270, 480};
    // 100 pixels to the left are 200 canvas units, 0.625 of a 320-unit step.
    In().PointerDown(engine::input::MousePointerId, centre);
    Frame();
    for (int i = 1; i <= 40; ++i) {
        In().PointerMove(engine::input::MousePointerId, centre - glm::vec2(2.5f * float(i), 0));
        Frame();
    }
    EXPECT_NEAR(scroller->ScrollPosition(), 0.625f, 0.06f) << "not half of it, as if pixels were canvas units";
    In().PointerUp(engine::input::MousePointerId, centre - glm::vec2(100, 0));
    Frame();
    Run(0.5);
    EXPECT_EQ(scroller->SelectedIndex(), 1);
}

// A quick swipe of a third of a step flings on by the finger's speed as it let go, however the device groups its
// moves and whether it lifts with the last one; the same way taken slowly snaps back.
TEST_F(Carousel, AQuickSwipeFlingsOnHoweverItsMovesFallIntoFrames) {
    struct Case {
        const char* What;
        int Frames, MovesPerFrame;
        bool LiftWithLast;
        int Expected;
    };
    // 48 pixels are 96 canvas units, 0.3 of a step: 2.3 plus the speed in entries a second times 0.12.
    const Case cases[] = {{"one frame of two moves, lifted with the last", 1, 2, true, 4},
                          {"one frame of two moves, lifted a frame later", 1, 2, false, 4},
                          {"four frames of one move, lifted with the last", 4, 1, true, 3},
                          {"two frames of three moves, lifted with the last", 2, 3, true, 3},
                          {"forty slow frames, lifted a frame later", 40, 1, false, 2}};
    Fill(6, 2);
    canvas->Refresh();
    const glm::vec2 centre{270, 480};
    for (const Case& c : cases) {
        scroller->SelectIndex(2, false);
        In().PointerDown(engine::input::MousePointerId, centre);
        Frame();
        const int moves = c.Frames * c.MovesPerFrame;
        for (int i = 1; i <= moves; ++i) {
            const glm::vec2 at = centre - glm::vec2(48.0f * float(i) / float(moves), 0);
            In().PointerMove(engine::input::MousePointerId, at);
            if (i == moves && c.LiftWithLast) In().PointerUp(engine::input::MousePointerId, at);
            if (i % c.MovesPerFrame == 0) Frame();
        }
        if (!c.LiftWithLast) {
            In().PointerUp(engine::input::MousePointerId, centre - glm::vec2(48, 0));
            Frame();
        }
        Run(0.5);
        EXPECT_EQ(scroller->SelectedIndex(), c.Expected) << c.What;
    }
    // A desktop window can hand over a whole quick swipe in one frame: the press, two or three moves and the lift.
    // 24 pixels are 0.15 of a step, and the swipe took its share of a frame: it flings on by one or two entries.
    for (int moves : {2, 3}) {
        scroller->SelectIndex(2, false);
        Run(0.5);
        In().PointerDown(engine::input::MousePointerId, centre);
        for (int i = 1; i <= moves; ++i)
            In().PointerMove(engine::input::MousePointerId, centre - glm::vec2(24.0f * float(i) / float(moves), 0));
        In().PointerUp(engine::input::MousePointerId, centre - glm::vec2(24, 0));
        Frame();
        Run(0.5);
        EXPECT_EQ(scroller->SelectedIndex(), 4) << moves << " moves in the frame of the press and the lift";
    }
    // A slow window (a tenth of a second a frame) hands over the press and three moves in one frame and the lift,
    // where they left the finger, in the next: 0.3 of a step in three quarters of a frame flings on by one.
    scroller->SelectIndex(2, false);
    Run(0.5);
    Frame(0.1);
    In().PointerDown(engine::input::MousePointerId, centre);
    for (int i = 1; i <= 3; ++i)
        In().PointerMove(engine::input::MousePointerId, centre - glm::vec2(16.0f * float(i), 0));
    Frame(0.1);
    In().PointerUp(engine::input::MousePointerId, centre - glm::vec2(48, 0));
    Frame(0.1);
    Run(0.5);
    EXPECT_EQ(scroller->SelectedIndex(), 3) << "the lift came in the frame after the moves";
}

// One finger moves the row: a second finger that lands, drags the other way and lifts changes nothing.
TEST_F(Carousel, ASecondFingerLeavesTheRowToTheFirst) {
    Fill(6, 2);
    canvas->Refresh();
    const glm::vec2 centre{270, 480};
    In().PointerDown(0, centre);
    Frame();
    for (int i = 1; i <= 20; ++i) {
        In().PointerMove(0, centre - glm::vec2(2.0f * float(i), 0));
        Frame();
    }
    const float moved = scroller->ScrollPosition();
    // 40 pixels are 80 canvas units, a quarter step, less the first 4 pixels that made it a drag.
    EXPECT_NEAR(moved, 2.225f, 0.001f);
    In().PointerDown(1, centre + glm::vec2(50, 0));
    Frame();
    for (int i = 1; i <= 20; ++i) {
        In().PointerMove(1, centre + glm::vec2(50 + 5.0f * float(i), 0));
        Frame();
    }
    In().PointerUp(1, centre + glm::vec2(150, 0));
    Frame();
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), moved);
    EXPECT_TRUE(scroller->IsDragging());
    for (int i = 21; i <= 60; ++i) {
        In().PointerMove(0, centre - glm::vec2(2.0f * float(i), 0));
        Frame();
    }
    EXPECT_NEAR(scroller->ScrollPosition(), 2.725f, 0.001f) << "the first finger still drives it";
    In().PointerUp(0, centre - glm::vec2(120, 0));
    Frame();
    Run(0.5);
    EXPECT_EQ(scroller->SelectedIndex(), 3);
}

TEST_F(Carousel, ADragStopsJustPastTheEndsAndOneEntryDoesNotMove) {
    Fill(4, 0);
    scroller->BeginDrag();
    scroller->DragBy(scroller->itemWidth * 3, 1);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), -0.15f);
    scroller->DragBy(-scroller->itemWidth * 10, 1);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 3.15f);
    scroller->EndDrag();
    Run(0.5);
    EXPECT_EQ(scroller->SelectedIndex(), 3);

    Fill(1, 0);
    scroller->BeginDrag();
    scroller->DragBy(-scroller->itemWidth, 1);
    scroller->TapAt(scroller->itemWidth);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 0);
    EXPECT_FALSE(scroller->IsDragging());
}

TEST_F(Carousel, ATapBesideTheCentreStepsOneEntryAndNotPastTheEnds) {
    Fill(3, 0);
    const float w = scroller->itemWidth;
    scroller->TapAt(-0.5f * w);
    Run(0.5);
    EXPECT_EQ(scroller->SelectedIndex(), 0) << "nothing before the first";
    scroller->TapAt(0.1f * w);
    Run(0.5);
    EXPECT_EQ(scroller->SelectedIndex(), 0) << "too near the centre";
    scroller->TapAt(0.2f * w);
    Run(0.5);
    EXPECT_EQ(scroller->SelectedIndex(), 1);
    scroller->TapAt(w);
    Run(0.5);
    scroller->TapAt(w);
    Run(0.5);
    EXPECT_EQ(scroller->SelectedIndex(), 2) << "nothing after the last";
}

TEST_F(Carousel, BagsHalfAStepAwayAlreadyLookLikeSideBagsAndFarOnesHide) {
    Fill(5, 2);
    auto bagFor = [&](int data) -> UI_ChapterRewardScrollItem* {
        for (int slot = 0; slot < UI_ChapterRewardArcScroller::SlotCount; ++slot)
            if (scroller->BoundIndex(slot) == data) return scroller->Slots()[slot].Get();
        return nullptr;
    };
    scroller->BeginDrag();
    scroller->DragBy(-0.5f * scroller->itemWidth, 1); // position 2.5
    ASSERT_NE(bagFor(2), nullptr);
    EXPECT_FLOAT_EQ(bagFor(2)->GetNode().LocalScale().x, scroller->sideScale) << "exactly 0.5 away is a side bag";
    scroller->DragBy(-0.05f * scroller->itemWidth, 1); // 2.55: entry 2 is shown at most up to 1.05 away
    int shown = 0;
    for (const auto& slot : scroller->Slots())
        shown += slot->GetNode().ActiveSelf() ? 1 : 0;
    EXPECT_LE(shown, 3);
    scroller->DragBy(-0.55f * scroller->itemWidth, 1); // 3.1: entry 2 is 1.1 away
    if (UI_ChapterRewardScrollItem* far = bagFor(2)) EXPECT_FALSE(far->GetNode().ActiveSelf());
}

TEST_F(Carousel, SetupAlwaysReportsTheSelectionAndAQuietSelectOnlyOnAChange) {
    Fill(3, 1);
    Fill(3, 1);
    EXPECT_EQ(selections, (std::vector<int>{1, 1}));
    scroller->SelectIndex(1, false);
    EXPECT_EQ(selections.size(), 2u);
    scroller->SelectIndex(2, false);
    scroller->SelectIndex(0, true);
    Run(0.5);
    EXPECT_EQ(selections, (std::vector<int>{1, 1, 2, 0}));
}

} // namespace
} // namespace marlow
