// The mystery box: its settings and counters, the situations that make a box worth showing and what they put first
// in it, and the gap and chance between regular boxes; in the pick popup, the free introduction that cannot be
// dismissed, the reveal that appends its items, and a regular box that a ticket pays for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../battlebag/bag_fixture.h"
#include "../../progression/current_profile.h"
#include "../../ui/hud/hud_fixture.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/battle_bag_pick_views.h"
#include "battlebag/view/battle_bag_views.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "foundation/core/seeded_random.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "rooms/mysterybox/mystery_box_config.h"
#include "rooms/mysterybox/mystery_box_run_state.h"
#include "rooms/mysterybox/mystery_box_situations.h"
#include "rooms/mysterybox/mystery_box_system.h"
#include "rooms/mysterybox/view/ui_mystery_box_bubble.h"
#include "run/player_instance.h"
#include "run/save/in_progress_run_save_data.h"
#include "ui/popups/popup_message.h"

using namespace marlow;

namespace {

using bagtest::Item;

// Builds a pool entry of the pickable kind; the default window of depths 0 to 40 is wide, and a
// test narrows it to put an entry out of reach.
RoomRewardPoolEntryDto Pickable(std::string code, float weight = 1, int minDepth = 0, int maxDepth = 40) {
    RoomRewardPoolEntryDto entry;
    entry.rewardType = "pickable";
    entry.codeReward = std::move(code);
    entry.weight = weight;
    entry.minDistance = minDepth;
    entry.maxDistance = maxDepth;
    return entry;
}

// Rules without a popup. The context holds plain pointers to the fixture's own members, so a test
// that changes the config, the pool or the grid changes what the next call sees. The run state is
// static and shared by the whole test program, which is why it is cleared both before and after
// each test.
class MysteryBoxRules : public ::testing::Test {
protected:
    // The bag is a single row of three cells, and the cell counts in the tests below start from
    // that 3. The fixed seed makes the rolls repeatable.
    MysteryBoxRules() : grid(std::make_shared<BattleBagData>(3, 1)), rng(7) {
        bagtest::UseBasicCatalogue();
        MysteryBoxRunState::Clear();
        // The two entries that must never be rolled weigh 5 each against 1 for Dot. If the filter
        // were lost, about 10 of 11 rolls would show it.
        rewards.pool = {Pickable("Dot"), Pickable("RoomKey", 5), Pickable("Weapon_1", 5)};
        ctx.Grid = &grid;
        ctx.Config = &config;
        ctx.RewardConfig = &rewards;
        ctx.Rng = &rng;
    }
    ~MysteryBoxRules() override { MysteryBoxRunState::Clear(); }
    // A failed assertion marks the test as failed but leaves only this helper; the calling test
    // carries on.
    void Place(const BattleBagItemRef& item) { ASSERT_TRUE(grid.TryPlace(item)); }

    MysteryBoxConfig config;
    RoomRewardMergedConfig rewards;
    BattleBagGrid grid;
    SeededRandom rng;
    MysteryBoxContext ctx;
};

TEST(MysteryBoxConfig, NormalisingKeepsRangesInOrderAndRollsIncludeBothEnds) {
    MysteryBoxConfig config;
    // Values are set out of range on purpose. The chance 3 is cut to 1, GapMin -2 is raised to 0
    // and GapMax -5 then follows it to 0. For the item counts the maximum gives way: 2 is raised
    // to the minimum of 4.
    config.AppearChance = 3;
    config.GapMin = -2;
    config.GapMax = -5;
    config.ItemCountMin = 4;
    config.ItemCountMax = 2;
    config.NormalizeAfterLoad();
    EXPECT_EQ(config.AppearChance, 1);
    EXPECT_EQ(config.GapMin, 0);
    EXPECT_EQ(config.GapMax, 0);
    EXPECT_EQ(config.ItemCountMax, 4);

    SeededRandom rng(1);
    // Both ends must turn up within 200 rolls, so a roll that left out the upper end 4 would be
    // caught here.
    bool low = false, high = false;
    for (int i = 0; i < 200; ++i) {
        const int gap = MysteryBoxConfig::RollInclusive(rng, 2, 4);
        ASSERT_GE(gap, 2);
        ASSERT_LE(gap, 4);
        low |= gap == 2;
        high |= gap == 4;
    }
    EXPECT_TRUE(low && high);
    // Reversed or negative ends still give a range from 0 up.
    EXPECT_EQ(MysteryBoxConfig::RollInclusive(rng, -3, -1), 0);
}

TEST(MysteryBoxRunState, CountsLootsSinceTheLastBoxAndTheCheckpointKeepsThem) {
    MysteryBoxRunState::Clear();
    // -1 stands for no fixed battle won so far. It differs from 0, which is what a win recorded
    // with a negative number of turns becomes further down.
    EXPECT_EQ(MysteryBoxRunState::LastFixBattleAttackTurns(), -1);
    MysteryBoxRunState::RegisterRoomLoot();
    // An encounter starts the count again, so the loot registered just before it is forgotten, and
    // the negative gap is stored as 0.
    MysteryBoxRunState::RegisterEncounter(-4);
    EXPECT_TRUE(MysteryBoxRunState::HasEncounteredThisRun());
    EXPECT_EQ(MysteryBoxRunState::LootsSinceLastBox(), 0);
    EXPECT_EQ(MysteryBoxRunState::RequiredGap(), 0);
    MysteryBoxRunState::RegisterEncounter(3);
    MysteryBoxRunState::RegisterRoomLoot();
    MysteryBoxRunState::RecordFixBattleWin(-2);
    EXPECT_EQ(MysteryBoxRunState::LastFixBattleAttackTurns(), 0);

    InProgressRunSaveData save;
    MysteryBoxRunState::CaptureForSave(&save);
    // Cleared between capture and restore, so that whatever is read afterwards can only have come
    // from the save.
    MysteryBoxRunState::Clear();
    save.MysteryBoxLootsSinceLast = -9;
    MysteryBoxRunState::RestoreFromSave(&save);
    EXPECT_TRUE(MysteryBoxRunState::HasEncounteredThisRun());
    EXPECT_EQ(MysteryBoxRunState::LootsSinceLastBox(), 0) << "a damaged count is raised to 0";
    EXPECT_EQ(MysteryBoxRunState::RequiredGap(), 3);
    EXPECT_EQ(MysteryBoxRunState::LastFixBattleAttackTurns(), 0);
    // Restoring from no save at all resets the state instead of keeping the values of the run
    // before.
    MysteryBoxRunState::RestoreFromSave(nullptr);
    EXPECT_FALSE(MysteryBoxRunState::HasEncounteredThisRun());
}

TEST_F(MysteryBoxRules, TheWeaponSituationNeedsMoreAttackTurnsThanTheThreshold) {
    const MysteryBoxWeaponSituation weapon;
    EXPECT_FALSE(weapon.IsActive(ctx)) << "no fixed battle won yet";
    // The comparison is strict: with the default settings 6 turns are not enough and 7 are.
    MysteryBoxRunState::RecordFixBattleWin(6);
    EXPECT_FALSE(weapon.IsActive(ctx));
    MysteryBoxRunState::RecordFixBattleWin(7);
    EXPECT_TRUE(weapon.IsActive(ctx));
}

TEST_F(MysteryBoxRules, SpaceCountsFreeCellsLessOffersThatWouldNotMergeIntoTheBag) {
    const MysteryBoxSpaceSituation space;
    EXPECT_EQ(MysteryBoxSpaceSituation::RemainingCells(ctx), 3);
    EXPECT_TRUE(space.IsActive(ctx)) << "exactly the threshold";
    Place(Item("Dot", 1, {0, 0}));
    // Dot fills one of the three cells and the offered Dot of the same tier costs nothing, which
    // leaves 2. The Bar added next has no twin in the bag and needs two cells, so 2 - 2 = 0.
    ctx.HandItems = {Item("Dot", 1)};
    EXPECT_EQ(MysteryBoxSpaceSituation::RemainingCells(ctx), 2) << "the offer merges onto its twin";
    ctx.HandItems.push_back(Item("Bar", 1));
    EXPECT_EQ(MysteryBoxSpaceSituation::RemainingCells(ctx), 0);
    EXPECT_FALSE(space.IsActive(ctx));
    ctx.Grid = nullptr;
    EXPECT_FALSE(space.IsActive(ctx));
}

TEST_F(MysteryBoxRules, MergeOffersTheLowerOfTwoNeighbouringTiersAcrossBagAndOffers) {
    const MysteryBoxMergeSituation merge;
    Place(Item("Dot", 2, {0, 0}));
    EXPECT_FALSE(merge.IsActive(ctx)) << "one tier alone";
    // Tier 1 on offer and tier 2 in the bag are neighbours. The box puts the lower one first:
    // another Dot of tier 1 can merge with the offer, and the result matches the one in the bag.
    ctx.HandItems = {Item("Dot", 1)};
    EXPECT_TRUE(merge.IsActive(ctx));
    BattleBagItemRef priority = merge.RollPriorityItem(ctx);
    ASSERT_TRUE(priority);
    EXPECT_EQ(priority->itemKeyConfig(), "Dot_1");
    // A top tier has nothing to merge into, and reward items never count.
    ctx.HandItems = {Item("Dot", 3)};
    // The same tier that completed the pair above, so the reward flag alone keeps the situation
    // off.
    auto reward = Item("Dot", 1);
    reward->isReward = true;
    ctx.HandItems.push_back(reward);
    EXPECT_FALSE(merge.IsActive(ctx));
}

TEST_F(MysteryBoxRules, RandomItemsSkipRoomKeysAndWeaponSlotPlaceholders) {
    for (int i = 0; i < 20; ++i) {
        BattleBagItemRef item = MysteryBoxItems::RollPickable(ctx);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->itemKeyConfig(), "Dot_1");
    }
    // Out of every depth window the pool is rolled again without one.
    rewards.pool = {Pickable("Bar", 1, 30, 31)};
    EXPECT_TRUE(MysteryBoxItems::RollPickable(ctx));
    // A pool that misses the depth window still yields an item, but without any reward config
    // there is nothing to roll from and the result is empty.
    ctx.RewardConfig = nullptr;
    EXPECT_FALSE(MysteryBoxItems::RollPickable(ctx));
}

TEST_F(MysteryBoxRules, RegularBoxesWaitForTheGapAndTheChanceWhileTheIntroNeedsNeither) {
    std::string reason;
    // A chance of 1 takes luck out of the test. With an empty bag, no offers and no battle won,
    // free space is the one situation that applies.
    config.AppearChance = 1;
    auto first = MysteryBoxSystem::TryBuildRegularOffer(ctx, reason);
    ASSERT_TRUE(first) << "no gap before the first box of a run: " << reason;
    EXPECT_EQ(first->Situations, "space");
    EXPECT_FALSE(first->IsIntro);
    EXPECT_FALSE(first->Items.empty());

    MysteryBoxRunState::RegisterEncounter(3);
    // The required gap is 3, so the first and second loot are refused and the third, which reaches
    // the gap exactly, is let through.
    for (int loot = 1; loot <= 3; ++loot) {
        MysteryBoxRunState::RegisterRoomLoot();
        const bool shown = MysteryBoxSystem::TryBuildRegularOffer(ctx, reason).has_value();
        EXPECT_EQ(shown, loot == 3) << "loot " << loot << ": " << reason;
    }
    // Building an offer does not count as meeting a box. The count still stands at 3 after the
    // offer made in the loop, so asking again succeeds; only RegisterEncounter starts a new gap.
    EXPECT_TRUE(MysteryBoxSystem::TryBuildRegularOffer(ctx, reason));

    // The gap is met and space is still free here, so the chance is the one condition left to
    // refuse the box. The introduction is built under this same chance of 0.
    config.AppearChance = 0;
    EXPECT_FALSE(MysteryBoxSystem::TryBuildRegularOffer(ctx, reason));
    EXPECT_EQ(reason, "chance roll failed (0)");
    const MysteryBoxOffer intro = MysteryBoxSystem::BuildIntroOffer(ctx);
    EXPECT_TRUE(intro.IsIntro);
    EXPECT_EQ(intro.Situations, "intro");
    EXPECT_FALSE(intro.Items.empty());

    config.AppearChance = 1;
    // Bar takes two of the three cells. One free cell is under the threshold, and the -1 in the
    // reason is the value for no fixed battle won.
    Place(Item("Bar", 1, {0, 0}));
    EXPECT_FALSE(MysteryBoxSystem::TryBuildRegularOffer(ctx, reason));
    EXPECT_EQ(reason, "no situation (freeCells=1, lastFixTurns=-1)");
}

TEST_F(MysteryBoxRules, FillKeepsThePriorityItemsFirstAndRollsUpToTheCount) {
    // Equal ends make the count exact: one priority item and two rolled ones give 3.
    config.ItemCountMin = config.ItemCountMax = 3;
    auto items = MysteryBoxSystem::FillWithRandom(ctx, {Item("Bar", 1)});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->itemKeyConfig(), "Bar_1");
    // More priority items than the count: all of them and no more.
    config.ItemCountMin = config.ItemCountMax = 1;
    EXPECT_EQ(MysteryBoxSystem::FillWithRandom(ctx, {Item("Bar", 1), Item("Dot", 2)}).size(), 2u);
    // A pool without pickables gives an empty box, which is never shown.
    rewards.pool.clear();
    // With nothing to roll, the fill ends short of the count of 1 instead of trying on.
    EXPECT_TRUE(MysteryBoxSystem::FillWithRandom(ctx, {}).empty());
}

// ---- the box in the pick popup

class MysteryBoxPopup : public hudtest::HudFixture {
protected:
    void SetUp() override {
        bagtest::UseBasicCatalogue();
        RegisterBattleBagPickViews();
        RegisterBattleBagViews();
        bags = BattleBagManager::Instance();
        // The link can be set before the squad exists because the second function reads the owner
        // when it is called, not when it is stored.
        BattleBagManager::SetRunLink({[] { return std::optional(BattleBagRunLink::MapBagSize{4, 3}); },
                                      [this]() -> BagOwner* { return owner; }});
        owner = &world.ActiveScene().CreateNode("Squad").Add<PlayerInstance>();
    }
    // The link is static and its function holds this fixture's address, so it must be emptied
    // before the fixture goes away.
    void TearDown() override { BattleBagManager::SetRunLink({}); }
    PopupBattleBagPick& Open() {
        EXPECT_TRUE(bags->ShowPickPopup({Item("Dot")}, owner));
        auto* popup = Popups().GetHUD<PopupBattleBagPick>();
        EXPECT_NE(popup, nullptr);
        Run(0.5);
        return *popup;
    }
    // Two items in the box plus the one Dot that Open offers make the 3 pending offers the tests
    // count after opening.
    static MysteryBoxOffer Offer(bool intro) {
        MysteryBoxOffer offer;
        offer.IsIntro = intro;
        offer.Items = {Item("Bar"), Item("Dot", 2)};
        return offer;
    }

    BattleBagManager* bags = nullptr;
    PlayerInstance* owner = nullptr;
};

TEST_F(MysteryBoxPopup, TheIntroBlocksClosingThenOpensFreeAndItsItemsJoinTheList) {
    PopupBattleBagPick& popup = Open();
    popup.ShowMysteryBox(Offer(true));
    UI_MysteryBoxBubble* bubble = popup.mysteryBoxBubble.Get();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->IsBlockingClose());
    popup.OnButtonBack();
    popup.OnButtonBack();
    Run(0.5);
    EXPECT_TRUE(popup.IsShowing()) << "the back action only nudges the box";

    popup.OnMysteryBoxClicked();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "[MysteryBox] opened intro=True items=2"));
    // The opening and the reveal follow one another. At 0.2 seconds the box is still opening, by
    // 1.2 seconds its items are listed and the reveal runs, and after another 2.1 seconds the
    // reveal is over.
    Run(0.2);
    EXPECT_FALSE(popup.IsMysteryRevealRunning()) << "the box is still opening";
    Run(1.0);
    EXPECT_FALSE(bubble->IsActive());
    ASSERT_EQ(popup.PendingOffers().size(), 3u);
    // The box's items go behind the offer that was already there and keep their own order.
    EXPECT_EQ(popup.PendingOffers()[1]->itemKeyConfig(), "Bar_1");
    EXPECT_EQ(popup.PendingOffers()[2]->itemKeyConfig(), "Dot_2");
    EXPECT_TRUE(popup.IsMysteryRevealRunning());
    popup.OnButtonBack();
    Run(0.1);
    EXPECT_TRUE(popup.IsShowing()) << "no closing during the reveal";
    Run(2.0);
    EXPECT_FALSE(popup.IsMysteryRevealRunning());
    // Opening twice is impossible: the bubble no longer holds the offer.
    popup.OpenMysteryBox(Offer(true));
    Run(1.0);
    EXPECT_EQ(popup.PendingOffers().size(), 3u);
}

TEST_F(MysteryBoxPopup, ARegularBoxIsPaidWithATicketAndANewSetOfOffersHidesIt) {
    marlow::testing::CurrentProfile profile;
    PlayerModel* model = &profile.Model();
    // A single ticket is granted, so a remaining count of 0 shows that opening the box took
    // exactly one.
    model->ChangeResource(GameResourceType::SkipAdsTicket, 1);
    PopupBattleBagPick& popup = Open();
    popup.ShowMysteryBox(Offer(false));
    EXPECT_FALSE(popup.mysteryBoxBubble->IsBlockingClose());
    popup.OnMysteryBoxClicked();
    Run(1.5);
    EXPECT_EQ(model->CurSkipAdsTicket(), 0);
    EXPECT_EQ(popup.PendingOffers().size(), 3u);

    // The second box is left unopened: replacing the offers through SetData must put it away, as
    // it belonged to the set before.
    popup.ShowMysteryBox(Offer(false));
    EXPECT_TRUE(popup.mysteryBoxBubble->IsActive());
    popup.SetData({Item("Dot")}, owner);
    EXPECT_FALSE(popup.mysteryBoxBubble->IsActive());
}

TEST_F(MysteryBoxPopup, WithoutATicketOrAReadyAdTheBoxSaysSoOnceAndStaysClosed) {
    marlow::testing::CurrentProfile profile;
    PopupBattleBagPick& popup = Open();
    popup.ShowMysteryBox(Offer(false));
    // Counts only the moments a message popup becomes visible; hiding one, or showing another
    // popup, adds 0.
    int toasts = 0;
    const auto listener = BaseHUD::AnyVisibilityChanged.Add(
        [&](BaseHUD* hud, bool shown) { toasts += shown && dynamic_cast<PopupMessage*>(hud) != nullptr; });
    popup.OnMysteryBoxClicked();
    Run(0.5);
    // The listener refers to the local counter while the event outlives this test, so it has to be
    // removed before the function returns.
    BaseHUD::AnyVisibilityChanged.Remove(listener);
    EXPECT_EQ(toasts, 1);
    EXPECT_TRUE(popup.mysteryBoxBubble->IsActive()) << "still on offer";
    EXPECT_EQ(popup.PendingOffers().size(), 1u);
}

} // namespace
