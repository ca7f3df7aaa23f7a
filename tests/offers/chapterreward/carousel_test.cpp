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
