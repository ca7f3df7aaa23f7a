// The dangerous-time notice on the run screen: it stops the game, ignores taps until its prompt shows, then a tap
// lets time run again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/effects/status_effect_controller.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/unit_base.h"
#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/prefab_manager.h"
#include "run/building_clock.h"
#include "run/view/hud_battle.h"
#include "run/view/hud_room_offscreen_indicators.h"
#include "run/view/slip_clock_module_ui.h"
#include "run/view/ui_unit_status_effects.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/popups/popup_yes_no.h"
#include "ui/popups/shared_popups.h"

#include "support/drawn_sizes.h"
#include "support/offscreen_shots.h"

namespace {

using namespace marlow;

class DangerNotice : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override { RegisterHudBattleViews(); }
    void SetUp() override {
        OffscreenShots::SetUp();
        BeforeTheScreenIsBuilt();
        hud = ScreenManagerHUD::Instance()->ShowHUD<HUDBattle>();
        ASSERT_NE(hud, nullptr);
        BuildingTimeRunState::InitForRun();
        Frames(20);
    }
    void TearDown() override {
        BuildingTimeRunState::Clear();
        engine::Clock::Main().SetTimeScale(1);
        OffscreenShots::TearDown();
    }
    virtual void BeforeTheScreenIsBuilt() {}
    void Tap() { events.GetInput().PointerDown(engine::input::MousePointerId, {270, 480}); }
    void Release() { events.GetInput().PointerUp(engine::input::MousePointerId, {270, 480}); }
    // Frames of a sixtieth of a second each, real time going on while the game stands still.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60)); }

    HUDBattle* hud = nullptr;
};

TEST_F(DangerNotice, ThePowerTextCountsTheBonusInWholePercent) {
    struct Case {
        float multiplier;
        std::string text;
    };
    for (const Case& c :
         {Case{1.5f, "Monsters +50% stronger"}, Case{1, "Monsters +0% stronger"}, Case{0, "Monsters +0% stronger"},
          Case{-2, "Monsters +0% stronger"}, Case{1.125f, "Monsters +12% stronger"}})
        EXPECT_EQ(HUDBattle::FormatMonsterPowerBonusText(c.multiplier), c.text) << c.multiplier;
}

TEST_F(DangerNotice, ADangerThatMakesMonstersNoStrongerShowsNoPowerLine) {
    for (const float multiplier : {1.0f, 1.004f, 0.0f}) {
        ASSERT_TRUE(hud->BeginDangerousTimeMilestoneNoti(multiplier));
        EXPECT_FALSE(hud->dangerousTimeMilestoneMonsterPowerText->GetNode().ActiveSelf()) << multiplier;
        hud->EndDangerousTimeMilestoneNoti();
    }
    ASSERT_TRUE(hud->BeginDangerousTimeMilestoneNoti(1.1f));
    EXPECT_TRUE(hud->dangerousTimeMilestoneMonsterPowerText->GetNode().ActiveSelf());
    EXPECT_EQ(hud->dangerousTimeMilestoneMonsterPowerText->Text(), "Monsters +10% stronger");
    hud->EndDangerousTimeMilestoneNoti();
}

// On a wide window the notice's red glow reaches the window's sides, as its dim does, not only the portrait column.
TEST_F(DangerNotice, TheRedGlowReachesTheSidesOfAWideWindow) {
    const glm::ivec2 before = engine::ui::Screen::Size();
    ASSERT_TRUE(hud->BeginDangerousTimeMilestoneNoti(1.1f));
    ASSERT_TRUE(hud->dangerousTimeMilestoneEffectImage);
    engine::ui::Screen::SetSize({1280, 720});
    Frames(2);
    const auto corners =
        engine::ui::RectTransform::Of(hud->dangerousTimeMilestoneEffectImage->GetNode()).WorldCorners();
    EXPECT_NEAR(std::min(corners[0].x, corners[2].x), 0, 0.5f);
    EXPECT_NEAR(std::max(corners[0].x, corners[2].x), 1280, 0.5f);
    hud->EndDangerousTimeMilestoneNoti();
    engine::ui::Screen::SetSize(before);
}

// On a phone taller than the design the glow is stretched from top to bottom, and drawn as tall as it shows.
TEST_F(DangerNotice, TheRedGlowIsDrawnAsTallAsATallPhoneShowsIt) {
    ASSERT_TRUE(hud->BeginDangerousTimeMilestoneNoti(1.1f));
    ASSERT_TRUE(hud->dangerousTimeMilestoneEffectImage);
    const engine::ui::Image& glow = *hud->dangerousTimeMilestoneEffectImage;
    for (const glm::ivec2 screen : {glm::ivec2(540, 1170), glm::ivec2(540, 960)}) {
        SCOPED_TRACE(screen.y);
        engine::ui::Screen::SetSize(screen);
        engine::render::PictureStore::Main().SetScale(0.5f);
        Frames(2);
        EXPECT_THAT(testsupport::PicturesNotDrawnAtTheirShownSize(glow.GetNode()), ::testing::IsEmpty());
        EXPECT_EQ(glow.Sprite.PixelSize, glm::vec2(540, screen.y));
    }
    hud->EndDangerousTimeMilestoneNoti();
    engine::ui::Screen::SetSize({1080, 1920});
    engine::render::PictureStore::Main().SetScale(1);
}

// The battle screen built on a phone taller than the design, a unit shown at half a pixel, with every picture of the
// red glow that the store draws written down from the start.
class DangerNoticeOnATallPhone : public DangerNotice {
protected:
    static constexpr glm::ivec2 TallScreen{540, 1170};
    static constexpr const char* Glow = "ui/danger_glow.svg";

    void BeforeTheScreenIsBuilt() override {
        engine::ui::Screen::SetSize(TallScreen);
        store.SetScale(0.5f);
        store.Reading = [this](const std::string& path, int width, int height, engine::render::PictureStore::ReadFor) {
            if (path.starts_with(Glow)) glowsDrawn.push_back(fmt::format("{} {}x{}", path, width, height));
        };
        Frames(1);
    }
    void TearDown() override {
        store.Reading = nullptr;
        DangerNotice::TearDown();
    }
    // Frames whose quads the renderer gathers at the tall screen's size, as the game's are: it tells the store what
    // they show.
    void DrawnFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Frames(1);
            renderer->Collect(engine::ui::Screen::Size());
            renderer->FinishPictures();
        }
    }
    static std::string StretchedGlow(int height) {
        return fmt::format("{} {}x{}", engine::render::PictureStore::Stretched(Glow), TallScreen.x, height);
    }

    engine::render::PictureStore& store = engine::render::PictureStore::Main();
    std::vector<std::string> glowsDrawn;
};

// Only the height the glow shows at is drawn, as the battle screen is built: the notice is built hidden, and the
// frames that first show it, as the clock's danger brings it up, draw nothing of it.
TEST_F(DangerNoticeOnATallPhone, TheRedGlowIsDrawnOnlyAtItsShownHeightAndBeforeTheNoticeFirstShows) {
    ASSERT_FALSE(hud->IsDangerousTimeMilestoneNotiShowing());
    EXPECT_THAT(glowsDrawn, ::testing::ElementsAre(StretchedGlow(TallScreen.y)));
    glowsDrawn.clear();

    hud->StartRoutine(hud->CoPlayDangerousTimeMilestoneNoti(1.5f));
    DrawnFrames(2);
    ASSERT_TRUE(hud->IsDangerousTimeMilestoneNotiShowing());
    EXPECT_THAT(glowsDrawn, ::testing::IsEmpty()) << "drawn on the frames that show it";
    EXPECT_EQ(hud->dangerousTimeMilestoneEffectImage->Sprite.PixelSize, glm::vec2(TallScreen));
    EXPECT_FALSE(store.Made(Glow, kit::DesignSize)) << "a glow of the design's height is kept";
}

// A phone whose window changes height (split screen) has the glow drawn at the new height, and the one of the old
// height, which nothing shows or holds any more, goes rather than being kept for good; asked for again, it is drawn
// anew.
TEST_F(DangerNoticeOnATallPhone, TheGlowOfAHeightNoLongerShownGoes) {
    ASSERT_TRUE(hud->BeginDangerousTimeMilestoneNoti(1.1f));
    const auto heldGlows = [&] {
        std::vector<std::string> held;
        for (const auto& picture : store.Held().Pictures)
            if (picture.Path.starts_with(Glow))
                held.push_back(fmt::format("{} {}x{}", picture.Path, picture.Width, picture.Height));
        return held;
    };
    DrawnFrames(2);
    EXPECT_THAT(heldGlows(), ::testing::ElementsAre(StretchedGlow(TallScreen.y)));
    for (const int height : {1100, TallScreen.y}) {
        SCOPED_TRACE(height);
        engine::ui::Screen::SetSize({TallScreen.x, height});
        glowsDrawn.clear();
        DrawnFrames(2);
        EXPECT_THAT(heldGlows(), ::testing::ElementsAre(StretchedGlow(height)));
        EXPECT_THAT(glowsDrawn, ::testing::ElementsAre(StretchedGlow(height)));
    }
    hud->EndDangerousTimeMilestoneNoti();
}

TEST_F(DangerNotice, TheLeaveQuestionShowsStayingAsTheMainActionAndLeavingAsTheRiskAndGivesTheDialogItsFacesBack) {
    RegisterSharedPopups();
    auto face = [](const engine::Ref<engine::ui::Button>& button) {
        return button->GetNode().Get<engine::ui::Image>()->Sprite.UvMin;
    };
    auto style = [](kit::Style wanted) {
        return kit::Picture(kit::art::Button(wanted), {160, 128}, glm::vec4(44)).UvMin;
    };
    hud->ShowExtractConfirmation([] {});
    Frames(2);
    auto* question = PopupManagerHUD::Instance()->GetHUD<PopupYesNo>();
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(question->IsShowing());
    EXPECT_EQ(face(question->btnNo), style(kit::Yellow)) << "Continue";
    EXPECT_EQ(face(question->btnYes), style(kit::Red)) << "Leave";
    PopupManagerHUD::Instance()->HideHUD(PopupYesNo::HudName, true);
    Frames(2);
    ASSERT_EQ(PopupYesNo::Show("Sure?", "", {}, {}), question);
    EXPECT_EQ(face(question->btnNo), style(kit::Red));
    EXPECT_EQ(face(question->btnYes), style(kit::Green));
    PopupManagerHUD::Instance()->HideHUD(PopupYesNo::HudName, true);
}

TEST_F(DangerNotice, TheGameStandsStillAndOnlyATapAfterThePromptEndsTheNotice) {
    bool finished = false;
    auto play = [](HUDBattle* screen, bool* done) -> engine::Routine {
        co_await screen->CoPlayDangerousTimeMilestoneNoti(1.5f);
        *done = true;
    };
    hud->StartRoutine(play(hud, &finished));
    Frames(2);
    ASSERT_TRUE(hud->IsDangerousTimeMilestoneNotiShowing());
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 0);
    EXPECT_TRUE(hud->slipClockModule->IsMilestoneDangerAlertActive());
    EXPECT_EQ(hud->dangerousTimeMilestoneMonsterPowerText->Text(), "Monsters +50% stronger");
    EXPECT_FALSE(hud->IsDangerousTimeMilestoneTapPromptShown());

    // A tap in the first two seconds is ignored.
    Seconds(1);
    Tap();
    Frames(1);
    Release();
    Frames(1);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(hud->IsDangerousTimeMilestoneNotiShowing());

    Seconds(1.2f);
    ASSERT_TRUE(hud->IsDangerousTimeMilestoneTapPromptShown());
    Shot("hud_battle_danger_notice");
    EXPECT_FALSE(finished) << "the prompt waits for a tap";
    Tap();
    Frames(2);
    Release();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(hud->IsDangerousTimeMilestoneNotiShowing());
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 1);
    EXPECT_FALSE(hud->slipClockModule->IsMilestoneDangerAlertActive());
}

TEST_F(DangerNotice, WithoutItsEffectTheNoticeEndsAtOnceAndNeverPauses) {
    // A layout without the effect: the reference is unset and no descendant carries its name.
    hud->dangerousTimeMilestoneEffectImage.Reset();
    hud->notiDangerousTimeMilestone->FindDeep("Effect")->SetName("Glow");
    bool finished = false;
    auto play = [](HUDBattle* screen, bool* done) -> engine::Routine {
        co_await screen->CoPlayDangerousTimeMilestoneNoti(2);
        *done = true;
    };
    hud->StartRoutine(play(hud, &finished));
    Frames(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(engine::Clock::Main().TimeScale(), 1);
    EXPECT_FALSE(hud->IsDangerousTimeMilestoneNotiShowing());
}

// The lesson's item preview flies into the clock's container, the strip that slides the clock in and out, and takes
// its place and size there: not the clock's own box inside it.
class LessonPreviewFly : public DangerNotice {};

TEST_F(LessonPreviewFly, TheLessonsItemPreviewLandsOnTheClocksContainer) {
    engine::ui::RectTransform* container = hud->ContainerTimeRect();
    ASSERT_NE(container, nullptr);
    ASSERT_TRUE(hud->slipClockModule && hud->slipClockModule->GetNode().ActiveInHierarchy());
    engine::Node& preview = hud->GetNode().AddChild("Preview");
    auto& rect = engine::ui::RectTransform::Of(preview);
    rect.Place({0.5f, 0.5f}, {0, -200}, {160, 160}, {0.5f, 0.5f});
    bool landed = false;
    hud->PlayItemPreviewFlyToContainerTime(&rect, [&] { landed = true; });
    Seconds(hud->roomKeyFlyDuration + 0.2f);
    ASSERT_TRUE(landed);
    EXPECT_FALSE(preview.ActiveSelf()) << "hidden once it lands";
    auto centreAndSize = [](engine::ui::RectTransform& r) {
        const auto corners = r.WorldCorners();
        return std::pair{glm::vec2(corners[0] + corners[2]) * 0.5f, glm::vec2(corners[2] - corners[0])};
    };
    const auto [at, size] = centreAndSize(rect);
    const auto [target, targetSize] = centreAndSize(*container);
    EXPECT_NEAR(at.x, target.x, 0.5f);
    EXPECT_NEAR(at.y, target.y, 0.5f);
    EXPECT_NEAR(size.x, targetSize.x, 0.5f);
    EXPECT_NEAR(size.y, targetSize.y, 0.5f);
    const glm::vec2 clockBox = centreAndSize(engine::ui::RectTransform::Of(hud->slipClockModule->GetNode())).second;
    EXPECT_GT(std::abs(size.x - clockBox.x), 1.0f) << "the container is not the clock's box";
}

// The clock's container may still slide back in while the preview flies: the preview follows it and lands on the
// container where it ends, not where it stood when the flight began.
TEST_F(LessonPreviewFly, APreviewLandsOnTheContainerWhereItEndsAfterSlidingDuringTheFlight) {
    engine::ui::RectTransform* container = hud->ContainerTimeRect();
    ASSERT_NE(container, nullptr);
    const glm::vec2 home = container->AnchoredPosition();
    container->SetAnchoredPosition(home + glm::vec2(0, 300)); // slid out above the screen
    Frames(1);
    engine::Node& preview = hud->GetNode().AddChild("Preview");
    auto& rect = engine::ui::RectTransform::Of(preview);
    rect.Place({0.5f, 0.5f}, {0, -200}, {160, 160}, {0.5f, 0.5f});
    bool landed = false;
    hud->PlayItemPreviewFlyToContainerTime(&rect, [&] { landed = true; });
    const int slideFrames = static_cast<int>(hud->roomKeyFlyDuration * 30); // back home halfway through
    for (int i = 1; i <= slideFrames; ++i) {
        container->SetAnchoredPosition(home + glm::vec2(0, 300.0f * (1 - float(i) / float(slideFrames))));
        Frames(1);
    }
    Seconds(hud->roomKeyFlyDuration + 0.2f);
    ASSERT_TRUE(landed);
    const auto corners = rect.WorldCorners();
    const auto target = container->WorldCorners();
    const glm::vec2 at = glm::vec2(corners[0] + corners[2]) * 0.5f;
    const glm::vec2 end = glm::vec2(target[0] + target[2]) * 0.5f;
    EXPECT_NEAR(at.x, end.x, 0.5f);
    EXPECT_NEAR(at.y, end.y, 0.5f);
    EXPECT_NEAR(corners[2].x - corners[0].x, target[2].x - target[0].x, 0.5f);
}

} // namespace

namespace {

using namespace marlow;

// The arrows toward rooms off screen: placed on a frame inset from the screen's edges, pointing at the room.
class RoomIndicators : public DangerNotice {
protected:
    void SetUp() override {
        DangerNotice::SetUp();
        engine::Node& eye = world.ActiveScene().CreateNode("IndicatorCamera");
        eye.SetWorldPosition({0, 0, -10});
        camera = &eye.Add<engine::Camera>();
        camera->SetPixelSize(ShotSize);
        indicators = hud->roomOffscreenIndicators.Get();
        ASSERT_NE(indicators, nullptr);
        Frames(1);
    }
    engine::Camera* camera = nullptr;
    HUDRoomOffscreenIndicators* indicators = nullptr;
};

TEST_F(RoomIndicators, ARoomStraightAboveSitsOnTheTopEdgePointingUp) {
    glm::vec2 local, dir;
    ASSERT_TRUE(indicators->TryGetEdgePlacement(*camera, {0, 200, 0}, local, dir));
    const engine::ui::Rect rect = engine::ui::RectTransform::Of(indicators->GetNode()).LocalRect();
    EXPECT_NEAR(local.y, rect.Min.y + rect.Size.y - indicators->edgePaddingTop, 0.5f);
    EXPECT_NEAR(local.x, rect.Centre().x, 0.5f);
    EXPECT_NEAR(dir.x, 0, 1e-3f);
    EXPECT_NEAR(dir.y, 1, 1e-3f);

    // A frame narrower than its side paddings collapses to its vertical centre line.
    indicators->edgePaddingSide = rect.Size.x;
    ASSERT_TRUE(indicators->TryGetEdgePlacement(*camera, {300, 40, 0}, local, dir));
    EXPECT_NEAR(local.x, rect.Centre().x, 0.5f);
}

TEST_F(RoomIndicators, OnlyPointsInFrontAndInsideTheViewCountAsOnScreen) {
    struct Case {
        glm::vec3 viewport;
        bool inside;
    };
    for (const Case& c : {Case{{0.5f, 0.5f, 3}, true}, Case{{0, 1, 0.1f}, true}, Case{{0.5f, 0.5f, -3}, false},
                          Case{{1.01f, 0.5f, 3}, false}, Case{{0.5f, -0.2f, 3}, false}})
        EXPECT_EQ(HUDRoomOffscreenIndicators::IsInsideViewport(c.viewport), c.inside);
    // Outside a run nothing is indicated.
    Frames(2);
    EXPECT_EQ(indicators->ShownCount(), 0);
}

} // namespace

namespace {

using namespace marlow;

// The effect icons over a fighter: a bleed with its stacks, a stun; nothing outside a watched battle.
class StatusIcons : public DangerNotice {};

TEST_F(StatusIcons, BleedsCountFromTwoStacksStunShowsAndNothingShowsOutsideAWatchedBattle) {
    engine::Node* node = world.Instantiate(std::string(PrefabManager::Folder) + UI_UnitStatusEffects::TemplateName,
                                           hud->hpBarLayer.Get());
    ASSERT_NE(node, nullptr);
    auto* widget = node->Get<UI_UnitStatusEffects>();
    auto& unit = world.ActiveScene().CreateNode("Fighter").Add<UnitBase>();
    unit.Stats = std::make_unique<CombatStats>();
    widget->Setup(&unit);
    widget->SetBattleVisible(true);
    auto iconOf = [&](StatusEffectType type) -> UI_StatusEffectIcon* {
        for (const auto& ref : widget->effectIcons)
            if (ref && ref->EffectType() == type) return ref.Get();
        return nullptr;
    };
    UI_StatusEffectIcon* bleed = iconOf(StatusEffectType::Blood);
    UI_StatusEffectIcon* stun = iconOf(StatusEffectType::Stun);
    ASSERT_NE(bleed, nullptr);
    ASSERT_NE(stun, nullptr);
    EXPECT_FALSE(widget->visualContainer->ActiveSelf()) << "no effects, no icons";

    StatusEffectController& effects = *unit.Stats->StatusEffects;
    effects.ApplyBlood(3, 2, true, nullptr);
    EXPECT_TRUE(widget->visualContainer->ActiveSelf());
    EXPECT_TRUE(bleed->GetNode().ActiveSelf());
    EXPECT_FALSE(bleed->stackText->GetNode().ActiveSelf()) << "one stack shows no number";
    effects.ApplyBlood(3, 2, true, nullptr);
    effects.ApplyBlood(3, 2, true, nullptr);
    EXPECT_TRUE(bleed->stackText->GetNode().ActiveSelf());
    EXPECT_EQ(bleed->stackText->Text(), "3");
    EXPECT_FALSE(stun->GetNode().ActiveSelf());
    effects.ApplyStun(1, false, nullptr, nullptr);
    EXPECT_TRUE(stun->GetNode().ActiveSelf());
    Frames(2);
    Shot("unit_status_effects");

    // A battle the player does not watch shows nothing.
    unit.SkipVisualBattle = true;
    widget->RefreshDisplay();
    EXPECT_FALSE(widget->visualContainer->ActiveSelf());
    unit.SkipVisualBattle = false;
    widget->SetBattleVisible(false);
    EXPECT_FALSE(widget->visualContainer->ActiveSelf());
}

// A flight is drawn on another layer than its source: it must keep the source's size on screen whatever the two
// layers' scales.
TEST(CollectFlyGeometry, AFlightCoversItsSourceAcrossLayersOfOtherScales) {
    engine::World world;
    engine::Node& bag = world.ActiveScene().CreateNode("Bag");
    bag.SetLocalScale(glm::vec3(2));
    engine::Node& icon = bag.AddChild("Icon");
    engine::ui::RectTransform& source = engine::ui::RectTransform::Of(icon);
    source.Place({0.5f, 0.5f}, {30, -20}, {100, 50});
    engine::Node& layer = world.ActiveScene().CreateNode("Layer");
    layer.SetLocalScale(glm::vec3(0.5f));
    engine::Node& flyNode = layer.AddChild("Fly");
    engine::ui::RectTransform& fly = engine::ui::RectTransform::Of(flyNode);

    float width = 0, height = 0;
    HUDBattle::GetWorldRectSize(source, width, height);
    EXPECT_FLOAT_EQ(width, 200);
    EXPECT_FLOAT_EQ(height, 100);
    HUDBattle::CopyWorldRectVisual(source, fly);
    EXPECT_EQ(fly.SizeDelta(), glm::vec2(400, 200)) << "in the layer's own, halved units";
    HUDBattle::GetWorldRectSize(fly, width, height);
    EXPECT_FLOAT_EQ(width, 200);
    EXPECT_FLOAT_EQ(height, 100);
    EXPECT_NEAR(glm::distance(flyNode.WorldPosition(), icon.WorldPosition()), 0, 1e-3f);
}

} // namespace
