/*
 * Checks how an experience gain is shown, from the plan of the bar's fill to the panel that plays
 * it, and how armour and health are written. A gain is split into fill steps, one for each level
 * reached and one for the rest; the panel plays them over several frames and holds back the
 * callbacks given to it until the last has ended. The panel tests feed hand-made plans to a bare
 * panel. The run tests go through AddExperience instead, so they also catch a display that
 * disagrees with the level-up rule.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "foundation/config/config_manager.h"
#include "rooms/roguelike/level_in_battle.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/view/hud_battle.h"
#include "run/view/ui_stat_player.h"
#include "run_screen_fixture.h"

namespace {

using namespace marlow;

// Levels count from 1, so level 1 reads needs[0], and a level past the list needs 999999. The list
// is captured by value because the plan outlives this call. Mind the order: the gain is the third
// argument here but comes after the end fraction in the plan.
XpGainPlan Plan(int startLevel, float startXp, float gain, int endLevel, float endFraction, std::vector<float> needs) {
    return {startLevel, startXp,
            endLevel,   endFraction,
            gain,       [needs](int level) { return level - 1 < int(needs.size()) ? needs[level - 1] : 999999.0f; }};
}

TEST(StatPlayerXp, TheFillStepsThroughEveryLevelReached) {
    struct Case {
        const char* name;
        XpGainPlan plan;
        std::vector<XpFillStep> steps;
    };
    // In the first case 30 + 250 = 280 points: 100 fill level 1, 150 fill level 2, and 30 of 200
    // remain in level 3, a fraction of 0.15. A step's last number is the level to show after it, 0
    // for no change. In the second case 50 + 50 just fills level 1, and as the plan ends in level
    // 1 no new level is shown.
    const Case cases[] = {
        {"two level-ups",
         Plan(1, 30, 250, 3, 30.0f / 200, {100, 150, 200}),
         {{1, 0.2f, 2}, {1, 0.2f, 3}, {30.0f / 200, 0.25f, 0}}},
        {"ends on a boundary", Plan(1, 50, 50, 1, 1, {100}), {{1, 0.25f, 0}}},
        // The last level's need is the level-up rule's: a gain there only fills, it never levels up.
        {"last level", Plan(5, 0, 500, 5, 500.0f / 999999, {100, 100, 100, 100}), {{500.0f / 999999, 0.25f, 0}}},
    };
    for (const Case& c : cases) {
        // A step that ends in a level-up takes 0.2 s here, and the closing one 0.25 s.
        const auto steps = UI_StatPlayer::PlanXpFill(c.plan, 0.2f, 0.25f);
        // Has to stop the test on a mismatch, since the loop below indexes both lists by this
        // size.
        ASSERT_EQ(steps.size(), c.steps.size()) << c.name;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_NEAR(steps[i].target, c.steps[i].target, 1e-5) << c.name << " " << i;
            EXPECT_FLOAT_EQ(steps[i].seconds, c.steps[i].seconds) << c.name << " " << i;
            EXPECT_EQ(steps[i].levelAfter, c.steps[i].levelAfter) << c.name << " " << i;
        }
    }
}

class StatPanel : public ::testing::Test {
protected:
    // Wires only the experience bar and the level text, the two parts these tests read; the
    // panel's other references are left as they are.
    StatPanel() {
        engine::Node& node = world.ActiveScene().CreateNode("Panel");
        panel = &node.Add<UI_StatPlayer>();
        engine::Node& xp = node.AddChild("Xp");
        engine::Node& fill = xp.AddChild("Fill");
        auto& slider = xp.Add<engine::ui::Slider>();
        slider.FillRect = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(fill));
        panel->sliderXP = engine::Ref<engine::ui::Slider>(slider);
        panel->textLevel = engine::Ref<engine::ui::Label>(node.AddChild("Level").Add<engine::ui::Label>());
        world.Frame(1.0 / 60, false);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60)
            world.Frame(1.0 / 60, false);
    }
    engine::World world;
    UI_StatPlayer* panel = nullptr;
};

TEST_F(StatPanel, AGainAnimatesAndThenReleasesEveryWaitingCallbackOnce) {
    int called = 0;
    panel->RunWhenXpGainPresentationComplete([&] { ++called; });
    EXPECT_EQ(called, 1); // nothing runs: at once
    panel->PlayXpGainAnimation(Plan(1, 30, 250, 3, 0.15f, {100, 150, 200}));
    EXPECT_EQ(panel->textLevel->Text(), "Lv.1");
    panel->RunWhenXpGainPresentationComplete([&] { ++called; });
    EXPECT_TRUE(panel->IsXpGainPresentationActive());
    // Long enough for the first level-up and too short for the second, so the next gain interrupts
    // a fill that is under way.
    Run(0.3);
    EXPECT_EQ(panel->textLevel->Text(), "Lv.2");
    // A second gain restarts from its own start; the first one's callback waits for it.
    panel->PlayXpGainAnimation(Plan(2, 0, 10, 2, 10.0f / 150, {100, 150, 200}));
    panel->RunWhenXpGainPresentationComplete([&] { ++called; });
    Run(0.5);
    EXPECT_FALSE(panel->IsXpGainPresentationActive());
    // One call came at once and two were queued, one in each gain. The further half second below
    // makes sure that none of them is called again.
    EXPECT_EQ(called, 3);
    EXPECT_EQ(panel->textLevel->Text(), "Lv.2");
    EXPECT_NEAR(panel->sliderXP->NormalizedValue(), 10.0f / 150, 1e-4);
    Run(0.5);
    EXPECT_EQ(called, 3);
}

TEST_F(StatPanel, AChangeOfNoExperienceEndsTheFillAndReleasesTheQueue) {
    int called = 0;
    panel->PlayXpGainAnimation(Plan(1, 0, 50, 1, 0.5f, {100}));
    panel->RunWhenXpGainPresentationComplete([&] { ++called; });
    // No frame runs before the checks, so the fill must end and the queue be released inside this
    // call.
    panel->OnExperienceChanged(0);
    EXPECT_FALSE(panel->IsXpGainPresentationActive());
    EXPECT_EQ(called, 1);
    // Outlasts the fill that was cut short, which must not release the callback a second time when
    // its end would have come.
    Run(0.5);
    EXPECT_EQ(called, 1);
}

// The squad's leader gains a quarter more experience: 10 points are 12.5, and the fill keeps the half.
class StatPanelInARun : public marlow::testing::RunScreenFixture {
protected:
    StatPanelInARun() {
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", std::make_shared<MapInfo>()));
        Frames(2);
    }
};

TEST_F(StatPanelInARun, AGainThatReachesTheNextLevelOnlyByItsFractionFillsThroughTheLevelUp) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_TRUE(main && main->Roguelike() && main->Roguelike()->levelInBattle());
    LevelInBattle& level = *main->Roguelike()->levelInBattle();
    UI_StatPlayer* panel = HUDBattle::Instance() ? HUDBattle::Instance()->uiStatPlayer.Get() : nullptr;
    ASSERT_NE(panel, nullptr);
    main->Leader()->AddModifier(StatType::ExpGainPercent, 0.25f);
    ASSERT_FLOAT_EQ(level.GetEffectiveExperienceGain(10), 12.5f);
    const int start = level.CurrentLevel;
    // The level lacks 12.4 points. The plain 10 would fall short, while the effective 12.5 pass it
    // by 0.1, so a fill planned from the plain number would show no level-up although the level
    // has risen.
    level.CurrentXP = level.XpToNextLevel() - 12.4f;
    level.AddExperience(10);
    ASSERT_EQ(level.CurrentLevel, start + 1);
    // The bar fills to the top, shows the new level, then fills on: the gain is still being shown after one step.
    Run(0.3);
    EXPECT_TRUE(panel->IsXpGainPresentationActive());
    EXPECT_EQ(panel->textLevel->Text(), "Lv." + std::to_string(start + 1));
    Run(0.5);
    EXPECT_FALSE(panel->IsXpGainPresentationActive());
}

// The last level never levels up: its fill must not show a level the squad does not reach.
TEST_F(StatPanelInARun, AGainAtTheLastLevelFillsWithoutShowingALevelUp) {
    PlayerInstance* main = run->MainPlayer();
    ASSERT_TRUE(main && main->Roguelike() && main->Roguelike()->levelInBattle());
    LevelInBattle& level = *main->Roguelike()->levelInBattle();
    UI_StatPlayer* panel = HUDBattle::Instance() ? HUDBattle::Instance()->uiStatPlayer.Get() : nullptr;
    ASSERT_NE(panel, nullptr);
    const LevelInBattleConfig* table = ConfigManager::LevelInBattleConfig().get();
    ASSERT_TRUE(table && !table->XpLevels.empty());
    // Levels count from 1, so the number of rows is also the last level.
    const int last = static_cast<int>(table->XpLevels.size());
    level.CurrentLevel = last;
    level.CurrentXP = 0;
    // More than the last level's whole need, so on an earlier level this gain would level up. The
    // extra 10 also makes up for the fraction lost in the cast.
    level.AddExperience(static_cast<int>(level.GetXpToNextLevelForLevel(last)) + 10);
    ASSERT_EQ(level.CurrentLevel, last);
    const std::string shown = "Lv." + std::to_string(last);
    // Looks at the text after every frame, because a wrong level shown only for a moment would be
    // gone by the end. 40 frames are about 0.67 s.
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        ASSERT_EQ(panel->textLevel->Text(), shown) << frame;
    }
}

TEST(StatPlayerText, ArmourKeepsTwoDecimalsRoundedToEven) {
    struct Case {
        float armor;
        const char* text;
    };
    // 7.125 lies exactly between two results and goes to the even 7.12, where rounding halves up
    // would give 7.13. Likewise 12.345 stays at the even 4, and 7.135 goes up from the odd 3 to 4.
    // A whole number is written without decimals.
    for (const Case& c : {Case{10, "10"}, Case{12.345f, "12.34"}, Case{7.125f, "7.12"}, Case{7.135f, "7.14"}})
        EXPECT_EQ(UI_StatPlayer::FormatArmor(c.armor), c.text) << c.armor;
    // Without a unit the health text is empty.
    EXPECT_EQ(UI_StatPlayer::FormatHp(nullptr), "");
}

} // namespace
