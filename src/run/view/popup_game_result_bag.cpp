// Emptying the bag at the end of a run: its collectable items turn into coins, reward gear and battle chests are
// deposited to the profile, and the pickups are counted for the missions.
#include <algorithm>

#include "battlebag/battle_bag_effective_coin.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_run_end_blueprint.h"
#include "engine/core/log.h"
#include "engine/json/record.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "offers/chests/battle_chest_slot_manager.h"
#include "progression/missions/mission_config.h"
#include "progression/stats/player_statistics.h"
#include "run/end/run_end_granted_rewards.h"
#include "run/player_instance.h"
#include "run/view/popup_game_result.h"

namespace marlow {

namespace {

// Returns a copy of the list, so callers can remove items from the bag while they loop over it. A
// null manager, a null player or a bag without data gives an empty list.
std::vector<BattleBagItemRef> BagItems(BattleBagManager* bagManager, PlayerInstance* owner) {
    if (!bagManager || !owner) return {};
    std::shared_ptr<BattleBagData> data = bagManager->GetBagDataForPlayer(owner);
    return data ? data->items : std::vector<BattleBagItemRef>{};
}

PlayerModel* Model() {
    GameManager* game = GameManager::Instance();
    return game ? game->PlayerModel() : nullptr;
}

} // namespace

// Lists uid and coin value of the collectable items and removes nothing itself; the return value
// is the number of steps. The buffer is emptied before the null checks, so a reused one cannot
// carry old steps over.
int PopupGameResult::BuildCollectableStepsIntoBuffer(BattleBagManager* bagManager, PlayerInstance* owner,
                                                     std::vector<CollectableStep>& steps, bool onlyPositiveCoinValue) {
    steps.clear();
    if (!bagManager || !owner) return 0;
    BattleBagGridRef grid;
    const bool hasGrid = bagManager->TryGetGrid(owner, grid) && grid;
    // Every value is taken before any item leaves, so neighbour boosts still count.
    for (const BattleBagItemRef& item : BagItems(bagManager, owner)) {
        const BattleBagItemSO* config = item ? item->Config() : nullptr;
        if (!config || !config->Collectable()) continue;
        // Without a grid there are no neighbours to reckon with, so the item's plain price stands
        // in.
        const int coins = hasGrid ? BattleBagCoinDisplay::GetEffectiveCoinForDisplay(item.get(), grid.get(), {}, 0)
                                  : item->GetPriceItem();
        // With values 5, 0 and 12 the flag keeps 5 and 12 and the count is 2; without it all three
        // are listed, so the worthless one can be taken out of the bag as well.
        if (coins > 0 || !onlyPositiveCoinValue) steps.push_back({item->uid, coins});
    }
    return static_cast<int>(steps.size());
}

// Reads the values off the grid and leaves the bag as it is. There is no price fallback as in the
// step builder: without a grid the sum is 0.
int32_t PopupGameResult::SumCollectableCoinValue(BattleBagManager* bagManager, PlayerInstance* owner) {
    BattleBagGridRef grid;
    if (!bagManager || !owner || !bagManager->TryGetGrid(owner, grid) || !grid) return 0;
    int32_t sum = 0;
    for (const BattleBagItemRef& item : grid->Data().items) {
        const BattleBagItemSO* config = item ? item->Config() : nullptr;
        if (config && config->Collectable())
            sum += BattleBagEffectiveCoin::GetEffectiveCoinValue(grid.get(), item.get());
    }
    return sum;
}

// Works in two passes, values first and removals second. The sum goes back to the caller and is
// not credited here. A null manager or player gives no steps, so the loop never touches the
// manager.
int32_t PopupGameResult::CollectAllCollectablesFromBattleBag(BattleBagManager* bagManager, PlayerInstance* owner) {
    std::vector<CollectableStep> steps;
    // Passing false also lists items worth nothing, because they have to leave the bag too.
    BuildCollectableStepsIntoBuffer(bagManager, owner, steps, false);
    int32_t sum = 0;
    for (const CollectableStep& step : steps) {
        bagManager->RemoveItem(owner, step.Uid);
        sum += step.CoinValue;
    }
    return sum;
}

// Needs the player model: without one the bag is left untouched. Items that are neither reward
// gear nor chests stay where they are.
void PopupGameResult::DepositItemsFromBattleBag(BattleBagManager* bagManager, PlayerInstance* owner) {
    PlayerModel* model = Model();
    if (!bagManager || !owner || !model) return;
    BattleChestSlotManager::EnsureInitialized();
    std::vector<BattleBagItemRef> items = BagItems(bagManager, owner);
    // Last item first, the same order as GrantDefeatSalvage. The order matters once chest slots
    // run short: with one free slot and chests A and B in the list, B is deposited and A stays.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const BattleBagItemRef& item = *it;
        if (!item) continue;
        // A defeat handed it over with its own save: it only leaves the bag now.
        if (RunEndGrantedRewards::TakeDepositedAhead(item->uid)) {
            bagManager->RemoveItem(owner, item->uid);
            continue;
        }
        // Tested before the chest check, so an item marked as a reward is handled as gear whatever
        // its config says.
        if (item->isReward) {
            TryDepositRewardGearItem(bagManager, owner, item->uid);
            continue;
        }
        const BattleBagItemSO* config = item->Config();
        if (!config || !config->Chest()) continue;
        // With every slot taken the chest stays in the bag, unrecorded.
        int slot = -1;
        if (!BattleChestSlotManager::TryDepositFromBattleItem(*item, slot)) continue;
        RunEndGrantedRewards::RecordBattleChest(engine::EnumName(config->BattleChestType()));
        bagManager->RemoveItem(owner, item->uid);
    }
}

// Looks the item up again by uid and returns true only after a deposit. A null argument, an
// unknown uid, an item that is no reward and a reward without data all give false.
bool PopupGameResult::TryDepositRewardGearItem(BattleBagManager* bagManager, PlayerInstance* owner,
                                               const std::string& uid) {
    if (!bagManager || !owner) return false;
    for (const BattleBagItemRef& item : BagItems(bagManager, owner)) {
        if (!item || !item->isReward || item->uid != uid) continue;
        // A reward without data cannot be deposited, but it still leaves the bag, so false does
        // not mean that the bag is unchanged.
        if (!item->rewardData) {
            engine::Log::Warning("[BattleBag] isReward item missing rewardData — skipped deposit.");
            bagManager->RemoveItem(owner, uid);
            return false;
        }
        if (PlayerModel* model = Model()) model->AddRewardItem(*item->rewardData);
        RunEndGrantedRewards::RecordRewardItem(item->rewardData.get());
        bagManager->RemoveItem(owner, uid);
        return true;
    }
    return false;
}

// Reads the items in the bag, so it has to run before they are collected or deposited. If the
// defeat salvage has already counted this bag, the remembered mark ends the call here and nothing
// is counted twice.
void PopupGameResult::RecordRunEndBagEarnStatistics(BattleBagManager* bagManager, PlayerInstance* owner) {
    if (RunEndGrantedRewards::TakeBagCountedAhead()) return;
    for (const BattleBagItemRef& item : BagItems(bagManager, owner)) {
        if (!item) continue;
        PlayerStatistics::AddStatistic("EarnItem_" + item->itemId, 1);
        const int32_t rarity = item->GetCollectRarityForStatistics();
        // A rarity of -1 skips the rarity statistic; the item's own count has been raised by then.
        if (rarity == -1) continue;
        PlayerStatistics::AddStatistic(
            MissionConfig::GetEarnItemPickupRarityStatisticKey(item->itemId, static_cast<Rarity>(rarity)), 1);
    }
}

// Counting comes first because the two later steps empty the bag. The returned coins are those of
// the collectables alone.
int32_t PopupGameResult::FinalizeRunEndBagLoot(BattleBagManager* bagManager, PlayerInstance* owner) {
    RecordRunEndBagEarnStatistics(bagManager, owner);
    const int32_t coins = CollectAllCollectablesFromBattleBag(bagManager, owner);
    DepositItemsFromBattleBag(bagManager, owner);
    return coins;
}

// Grants the bag's worth while the items still lie in it, and leaves marks that make a later
// FinalizeRunEndBagLoot skip the counting and the deposits. A null argument or a missing model
// returns 0 before anything is counted or marked.
int32_t PopupGameResult::GrantDefeatSalvage(BattleBagManager* bagManager, PlayerInstance* owner) {
    PlayerModel* model = Model();
    if (!bagManager || !owner || !model) return 0;
    RecordRunEndBagEarnStatistics(bagManager, owner);
    // Set after the count: the counting method stops at this mark, so setting it earlier would
    // suppress the count itself.
    RunEndGrantedRewards::RememberBagCountedAhead();
    // The coins the defeat's presentation collects (its coin items worth something, valued as they lie now). Their
    // blueprints are rolled by the presentation as it collects each item; a bag that cannot be shown rolls none.
    std::vector<CollectableStep> steps;
    BuildCollectableStepsIntoBuffer(bagManager, owner, steps, true);
    int32_t coins = 0;
    for (const CollectableStep& step : steps)
        coins += std::max(0, step.CoinValue);
    RunEndGrantedRewards::GrantBaseCoinsAhead(coins);
    // The reward gear and the chests, deposited in the order the bag's deposit takes them; they stay in the bag for
    // the presentation, which lets them leave without granting them again.
    BattleChestSlotManager::EnsureInitialized();
    std::vector<BattleBagItemRef> items = BagItems(bagManager, owner);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const BattleBagItemRef& item = *it;
        if (!item) continue;
        if (item->isReward) {
            if (item->rewardData) {
                model->AddRewardItem(*item->rewardData);
                RunEndGrantedRewards::RecordRewardItem(item->rewardData.get());
            } else {
                engine::Log::Warning("[BattleBag] isReward item missing rewardData — skipped deposit.");
            }
            // Marked with or without data, so the bag's deposit just removes the item and does not
            // log the warning again.
            RunEndGrantedRewards::RememberDepositedAhead(item->uid);
            continue;
        }
        const BattleBagItemSO* config = item->Config();
        int slot = -1;
        // The deposit is the last condition, so a slot is asked for only when the item is a chest.
        // A chest that gets no slot is not marked, and the bag's own deposit will try it again.
        if (!config || !config->Chest() || !BattleChestSlotManager::TryDepositFromBattleItem(*item, slot)) continue;
        RunEndGrantedRewards::RecordBattleChest(engine::EnumName(config->BattleChestType()));
        RunEndGrantedRewards::RememberDepositedAhead(item->uid);
    }
    return coins;
}

} // namespace marlow
