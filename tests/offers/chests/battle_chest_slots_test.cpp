// The four battle chest slots: repairs of a damaged save, deposits, one unlock at a time on the UTC clock (also
// across a restart), and opening a ready slot, which keeps its chest when the roll gives nothing.
#include <chrono>

#include "chest_fixture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "offers/chests/battle_chest_slot_manager.h"
#include "offers/chests/chest_open_flow.h"
#include "offers/chests/view/ui_battle_chest_slots.h"
#include "support/expect_log.h"

namespace marlow::chesttest {
namespace {

using namespace std::chrono;
using Phase = BattleChestSlotPhase;

// An occupied slot with no chest named gets "A", while an empty one keeps an empty id, so a row
// can be written by phase alone. The default end is the clock's epoch, which stands for no end.
BattleChestSlotData Slot(Phase phase, std::string chest = {}, system_clock::time_point end = {}) {
    return {.Phase = phase, .ChestType = chest.empty() && phase != Phase::Empty ? "A" : chest, .UnlockEndUtc = end};
}

// Phases and Chests flatten the row so that one comparison covers its length, order and content.
std::vector<Phase> Phases(const PlayerData& data) {
    std::vector<Phase> phases;
    for (const BattleChestSlotData& slot : data.battleChestSlots)
        phases.push_back(slot.Phase);
    return phases;
}

std::vector<std::string> Chests(const PlayerData& data) {
    std::vector<std::string> ids;
    for (const BattleChestSlotData& slot : data.battleChestSlots)
        ids.push_back(slot.ChestType);
    return ids;
}

class BattleChestSlots : public ChestScene {
protected:
    void SetUp() override {
        ChestScene::SetUp();
        // The fixed UTC start makes unlock ends exact: a test moves time by jumping this clock
        // instead of waiting.
        engine::Clock::Main().UseVirtualUtc(sys_days{2026y / 3 / 1} + hours(9));
        ChestConfigTable table;
        table["A"] = FixedChest({Coins(100)});
        // "A" has a duration below one second to exercise rounding, while "B" keeps the default of
        // 300 seconds that the longer countdowns rely on.
        table["A"].UnlockDurationSeconds = 0.5f;
        table["B"] = FixedChest({Coins(7)});
        table["Empty"] = ChestConfig{};
        table["Empty"].RateRarityConfigs = {{"Rare", 1}};
        // The only rarity leads to a single item without reward data, so each roll of this chest
        // ends with nothing to give.
        table["Empty"].RateItemConfigs["Rare"].push_back({.RewardData = std::nullopt, .Rate = 1});
        UseChests(table);
    }
    system_clock::time_point Now() const { return engine::Clock::Main().UtcNow(); }
};

TEST_F(BattleChestSlots, ADamagedSlotArrayIsRepairedWithoutLosingItsChests) {
    struct Case {
        const char* what;
        std::vector<BattleChestSlotData> saved;
        std::vector<Phase> phases;
        std::vector<std::string> chests;
    };
    const auto now = Now();
    // In the first case five of the seven slots are occupied. The first four keep their order, and
    // the last one, holding "Empty", is dropped, which is what the allowed error is about. In the
    // last case B ends after a minute and A after an hour, so B goes on unlocking and A falls back
    // to Stored.
    const Case cases[] = {
        {"too long: the first four occupied slots stay",
         {Slot(Phase::Empty), Slot(Phase::Stored, "A"), Slot(Phase::Ready, "B"), Slot(Phase::Empty),
          Slot(Phase::Stored, "A"), Slot(Phase::Stored, "B"), Slot(Phase::Stored, "Empty")},
         {Phase::Stored, Phase::Ready, Phase::Stored, Phase::Stored},
         {"A", "B", "A", "B"}},
        {"too short: padded with empty slots",
         {Slot(Phase::Ready, "B")},
         {Phase::Ready, Phase::Empty, Phase::Empty, Phase::Empty},
         {"B", "", "", ""}},
        {"occupied slots move left",
         {Slot(Phase::Empty), Slot(Phase::Stored, "A"), Slot(Phase::Empty), Slot(Phase::Ready, "B")},
         {Phase::Stored, Phase::Ready, Phase::Empty, Phase::Empty},
         {"A", "B", "", ""}},
        {"two unlocking: the earlier end keeps unlocking",
         {Slot(Phase::Unlocking, "A", now + hours(1)), Slot(Phase::Unlocking, "B", now + minutes(1))},
         {Phase::Stored, Phase::Unlocking, Phase::Empty, Phase::Empty},
         {"A", "B", "", ""}},
    };
    for (const Case& c : cases) {
        Data().battleChestSlots = c.saved;
        testsupport::AllowLoggedError("chests beyond the four slots");
        BattleChestSlotManager::EnsureInitialized();
        EXPECT_EQ(Phases(Data()), c.phases) << c.what;
        EXPECT_EQ(Chests(Data()), c.chests) << c.what;
    }
    // This looks at the row left by the last case, where slot 0 held A with an end one hour ahead.
    // Going back to Stored has to clear that end too.
    EXPECT_EQ(Data().battleChestSlots[0].UnlockEndUtc, system_clock::time_point{})
        << "returned to Stored without an end";

    // A slot that has a zone but no rank gets its rank from the zone, here Lv2, and the zone is
    // then emptied. Both are set by hand because Slot() fills in neither.
    Data().battleChestSlots = {Slot(Phase::Stored), Slot(Phase::Empty), Slot(Phase::Empty), Slot(Phase::Empty)};
    Data().battleChestSlots[0].ZoneId = "Zone_Hospital";
    Data().battleChestSlots[0].RankId.clear();
    BattleChestSlotManager::EnsureInitialized();
    EXPECT_EQ(Data().battleChestSlots[0].RankId, "Lv2");
    EXPECT_TRUE(Data().battleChestSlots[0].ZoneId.empty());
}

TEST_F(BattleChestSlots, OneChestUnlocksAtATimeAndIsReadyAfterARestartPastItsEnd) {
    Data().battleChestSlots = std::vector<BattleChestSlotData>(4);
    int slot = -1;
    // The index of the slot used comes back through the second argument. With no zone given, the
    // deposit takes the player's current rank; with "Zone_Office" the next one takes Lv3.
    ASSERT_TRUE(BattleChestSlotManager::TryAddChestById("A", slot, {}));
    EXPECT_EQ(slot, 0);
    ASSERT_TRUE(BattleChestSlotManager::TryAddChestById("B", slot, "Zone_Office"));
    EXPECT_EQ(Data().battleChestSlots[1].RankId, "Lv3");
    EXPECT_EQ(Data().battleChestSlots[0].RankId, BattleChestSlotManager::GetCurrentRankId());

    EXPECT_TRUE(BattleChestSlotManager::TryStartUnlock(0));
    EXPECT_FALSE(BattleChestSlotManager::TryStartUnlock(1)) << "a second chest refuses to start";
    EXPECT_FALSE(BattleChestSlotManager::TryStartUnlock(0)) << "already unlocking";
    // The half second is rounded up when the unlock starts, not when the remaining time is read:
    // the countdown test further down reads 400 ms back unrounded.
    EXPECT_EQ(BattleChestSlotManager::GetRemainingUnlock(0), seconds(1)) << "half a second counts as one";

    Restart();
    // The jump goes well past the one-second end. The remaining time stops at zero instead of
    // turning negative, and frames have to run before the phase is checked as Ready.
    engine::Clock::Main().JumpUtc(seconds(5));
    EXPECT_EQ(BattleChestSlotManager::GetRemainingUnlock(0), seconds(0));
    Run(0.1);
    EXPECT_EQ(Data().battleChestSlots[0].Phase, Phase::Ready);
    // The end of one unlock does not start the next chest by itself.
    EXPECT_EQ(Data().battleChestSlots[1].Phase, Phase::Stored);
    auto* bar = world.FindFirst<UI_BattleChestSlots>(true);
    ASSERT_NE(bar, nullptr) << "the home screen shows the slot bar";
    ASSERT_NE(bar->TryGetSlotView(0), nullptr);
    EXPECT_EQ(bar->TryGetSlotView(0)->label->Text(), "Open");
    // Valid indexes are 0 to 3, so 4 gives no view; a phase that no slot is in gives -1.
    EXPECT_EQ(bar->TryGetSlotView(4), nullptr);
    EXPECT_EQ(bar->TryGetFirstSlotIndex(Phase::Ready), 0);
    EXPECT_EQ(bar->TryGetFirstSlotIndex(Phase::Unlocking), -1);

    // Every slot taken: the fifth chest stays where it was.
    ASSERT_TRUE(BattleChestSlotManager::TryAddChestById("A", slot, {}));
    // Slots 0 and 1 are still taken, so these two deposits fill 2 and 3. The refused one also
    // resets the index to -1, so the 3 from the deposit before it cannot be mistaken for its
    // result.
    ASSERT_TRUE(BattleChestSlotManager::TryAddChestById("A", slot, {}));
    EXPECT_FALSE(BattleChestSlotManager::TryAddChestById("A", slot, {}));
    EXPECT_EQ(slot, -1);
}

TEST_F(BattleChestSlots, AStartedUnlockSurvivesTheAppBeingKilled) {
    Data().battleChestSlots = {Slot(Phase::Stored, "A"), Slot(Phase::Empty), Slot(Phase::Empty), Slot(Phase::Empty)};
    // This puts the slot in the file as Stored. If it is Unlocking after the reload, starting the
    // unlock must have saved by itself. Restart() would hide that, because it saves first.
    GameManager::Instance()->SaveGameNow();
    ASSERT_TRUE(BattleChestSlotManager::TryStartUnlock(0));
    const auto end = Data().battleChestSlots[0].UnlockEndUtc;
    // Killed: the scene starts again from the file, with no save on the way out.
    ASSERT_TRUE(world.LoadScene(MainSceneName));
    // Six frames are far less than the one-second unlock, so the slot must not be ready yet.
    Run(0.1);
    EXPECT_EQ(Data().battleChestSlots[0].Phase, Phase::Unlocking);
    // The end has been through the save file, so it may differ by up to a millisecond.
    EXPECT_LE(std::chrono::abs(Data().battleChestSlots[0].UnlockEndUtc - end), milliseconds(1));
}

TEST_F(BattleChestSlots, AnUnlockStartedUnderACalendarSetBackLaterStartsAgainInsteadOfTakingAYear) {
    constexpr hours Year{365 * 24};
    Data().battleChestSlots = {Slot(Phase::Stored, "B"), Slot(Phase::Stored, "A"), Slot(Phase::Empty),
                               Slot(Phase::Empty)};
    // The unlock starts with the clock a year ahead, so its end is a year and 300 seconds away
    // once the clock is set back. That is more than the chest's whole unlock time, and the next
    // frames start it again from the present.
    engine::Clock::Main().JumpUtc(Year);
    ASSERT_TRUE(BattleChestSlotManager::TryStartUnlock(0));
    engine::Clock::Main().JumpUtc(-Year);
    Run(0.1);
    // The range leaves room for the frames already run: up to 300 seconds may remain, but more
    // than 299.
    EXPECT_GT(BattleChestSlotManager::GetRemainingUnlock(0), seconds(299)) << "the whole unlock time, not a year";
    EXPECT_LE(BattleChestSlotManager::GetRemainingUnlock(0), seconds(300));
    EXPECT_EQ(Data().battleChestSlots[0].Phase, Phase::Unlocking);
    engine::Clock::Main().JumpUtc(seconds(301));
    Run(0.1);
    // B becomes ready 301 seconds later, which shows that the restarted unlock still finishes
    // normally.
    EXPECT_EQ(Phases(Data()), (std::vector{Phase::Ready, Phase::Stored, Phase::Empty, Phase::Empty}));
}

TEST_F(BattleChestSlots, OpeningAReadySlotGrantsWithTheRankOfItsDepositAndPacksTheRow) {
    Data().battleChestSlots = {Slot(Phase::Ready, "B"), Slot(Phase::Stored, "A"), Slot(Phase::Empty),
                               Slot(Phase::Empty)};
    // The rank is set on the slot itself, as the deposit would have stored it.
    Data().battleChestSlots[0].RankId = "Lv1";
    const float before = CoinsHeld();
    BattleChestSlotManager::OpenSlot(0);
    EXPECT_FLOAT_EQ(CoinsHeld(), before + 7);
    // Opening slot 0 empties it and moves A from slot 1 into its place, so slot indexes held from
    // before the call no longer point to the same chests.
    EXPECT_EQ(Phases(Data()), (std::vector<Phase>{Phase::Stored, Phase::Empty, Phase::Empty, Phase::Empty}));
    EXPECT_EQ(Data().battleChestSlots[0].ChestType, "A");
    ASSERT_EQ(Data().PendingChestOpens.size(), 1u) << "saved until it has been shown";
}

TEST_F(BattleChestSlots, AChestThatRollsNothingStaysReadyAndSpendsNothing) {
    // Two ways to get nothing: "Empty" is in the table but rolls no reward, and "Unknown" has no
    // table entry at all.
    Data().battleChestSlots = {Slot(Phase::Ready, "Empty"), Slot(Phase::Ready, "Unknown"), Slot(Phase::Empty),
                               Slot(Phase::Empty)};
    const int opened = Data().PlayerStatisticsData["OpenChest_Times"];
    testsupport::AllowLoggedError("Empty");
    BattleChestSlotManager::OpenSlot(0);
    BattleChestSlotManager::OpenSlot(1);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "[BattleChest] Invalid chest type id: Unknown"));
    // Had either slot been cleared, the row would have been packed and the phases would differ.
    // The open counter and the pending list must stay untouched as well.
    EXPECT_EQ(Phases(Data()), (std::vector<Phase>{Phase::Ready, Phase::Ready, Phase::Empty, Phase::Empty}));
    EXPECT_EQ(Data().PlayerStatisticsData["OpenChest_Times"], opened);
    EXPECT_TRUE(Data().PendingChestOpens.empty());
    EXPECT_FALSE(ChestOpenFlow::HasPending());
}

TEST(BattleChestSlotLabel, ShortTimesReadAsHoursMinutesAndSecondsCutOffNotRoundedUp) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Below an hour the hours are left out,
    // below a minute only seconds with an "s" remain, and 27 hours do not turn into days. 59400 ms
    // reads "59s" because the fraction is dropped.
    const std::pair<milliseconds, const char*> cases[] = {
        {seconds(3725), "1:02:05"}, {seconds(65), "1:05"},        {seconds(59), "59s"},
        {hours(27), "27:00:00"},    {milliseconds(59400), "59s"}, {milliseconds(3725900), "1:02:05"},
        {milliseconds(400), "0s"}};
    for (const auto& [left, text] : cases)
        EXPECT_EQ(UI_BattleChestSlotView::FormatShortTime(left), text) << left.count();
}

TEST_F(BattleChestSlots, TheCountdownShowsTheWholeSecondsLeftAndABareSlotDropsItsBackground) {
    Data().battleChestSlots = {Slot(Phase::Stored, "B"), Slot(Phase::Stored, "A"), Slot(Phase::Empty),
                               Slot(Phase::Empty)};
    Run(0.1);
    auto* bar = world.FindFirst<UI_BattleChestSlots>(true);
    ASSERT_NE(bar, nullptr);
    UI_BattleChestSlotView* view = bar->TryGetSlotView(0);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(BattleChestSlotManager::TryStartUnlock(0)); // the default 300 s
    const auto end = Data().battleChestSlots[0].UnlockEndUtc;
    const std::pair<milliseconds, const char*> cases[] = {
        {milliseconds(60500), "1:00"}, {milliseconds(59400), "59s"}, {milliseconds(400), "0s"}, {seconds(0), "..."}};
    // Each step sets the clock back from the stored end, so exactly the wanted time is left.
    // Refresh is called directly and no frame runs between, so at zero the slot is not yet Ready
    // and shows "..." rather than "Open".
    for (const auto& [left, text] : cases) {
        engine::Clock::Main().UseVirtualUtc(end - left);
        EXPECT_EQ(BattleChestSlotManager::GetRemainingUnlock(0), left);
        view->Refresh();
        EXPECT_EQ(view->label->Text(), text) << left.count();
    }

    // A slot without a picture for its phase shows no background at all.
    engine::Node& bare = world.ActiveScene().CreateNode("BareSlot");
    auto& background = bare.Add<engine::ui::Image>();
    auto& plain = bare.Add<UI_BattleChestSlotView>();
    // The references are set before Initialize, since the background is checked right after it
    // without a frame. Index 1 is the Stored slot, so the missing picture is the reason for the
    // hidden background, not an empty slot.
    plain.imageBackground = engine::Ref<engine::ui::Image>(background);
    plain.label = engine::Ref<engine::ui::Label>(bare.AddChild("Label").Add<engine::ui::Label>());
    plain.Initialize(1);
    EXPECT_FALSE(background.Enabled());
    EXPECT_TRUE(bare.ActiveSelf()) << "its button and label stay";
}

// The home screen's row comes from its slot template; one without the slot's view is named in the error, and its
// instances stay in the row without a view.
TEST_F(BattleChestSlots, TheRowIsBuiltFromItsTemplateAndOneWithoutTheViewIsNamed) {
    auto* home = world.FindFirst<UI_BattleChestSlots>(true);
    ASSERT_NE(home, nullptr);
    ASSERT_FALSE(home->chestSlotPrefab.empty());
    for (int index = 0; index < BattleChestSlotManager::SlotCount; ++index) {
        ASSERT_NE(home->TryGetSlotView(index), nullptr) << index;
        EXPECT_EQ(home->TryGetSlotView(index)->GetNode().Name(), "ChestSlot_" + std::to_string(index));
    }

    // The builder adds nothing, so the root of each instance lacks the slot view.
    engine::World::RegisterTemplate("Test/ChestSlots/PlainSlot", [](engine::Node&) {});
    testsupport::AllowLoggedError("missing UI_BattleChestSlotView");
    UI_BattleChestSlots* built = nullptr;
    // The component and its prefab name are set in one build step, so the row is not built before
    // it knows which template to use.
    world.BuildTogether([&] {
        built = &world.ActiveScene().CreateNode("Row").Add<UI_BattleChestSlots>();
        built->chestSlotPrefab = "Test/ChestSlots/PlainSlot";
    });
    UI_BattleChestSlots& row = *built;
    row.EnsureBuilt();
    // The error names the template by the last part of its path, "PlainSlot", not by the full name
    // it was registered under.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error,
                                    "[UI_BattleChestSlots] Prefab 'PlainSlot' is missing UI_BattleChestSlotView on "
                                    "the root. Assign Button, Icon, and Label in the inspector."));
    EXPECT_EQ(row.TryGetSlotView(0), nullptr);
    // The last of the four instances exists, so a missing view does not stop the row from being
    // built to its end.
    EXPECT_NE(row.GetNode().Find("ChestSlot_3"), nullptr);
}

} // namespace
} // namespace marlow::chesttest
