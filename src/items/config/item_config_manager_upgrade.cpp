// Upgrading the slot of a worn gear item: one level for the slot's coin and blueprint costs at its current level.
#include <cmath>

#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_slot_upgrade_config_table.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

namespace {
constexpr const char* UpgradeCoinSink = "equipment_upgrade";
} // namespace

// Checks in the order the later steps need: the player model, the item being worn, its gear
// definition, the slot's cost list, and last the balances.
bool ItemConfigManager::CanUpgradeItem(const ItemData* item) {
    if (!item) return false;
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    if (!model || !model->EquipmentPlayer.HasItem(item)) return false;
    const ItemEquipmentConfig* gear = GetEquipmentConfig(item->codeItem);
    if (!gear) return false;
    const GearSlotUpgradeSlotCosts* costs = GearSlotUpgradeConfigTable::GetCosts(gear->EquipmentType);
    if (!costs || costs->CostCoinUpgrade.empty()) return false;
    const int level = GearSlotUpgradeService::GetSlotLevel(&model->playerData, gear->EquipmentType);
    // The length of the coin list is the highest level: with three costs, a slot at level 2 can
    // still be upgraded and one at level 3 cannot.
    if (level >= static_cast<int>(costs->CostCoinUpgrade.size())) return false;
    // Fractions do not count towards the price, so 99.9 coins are 99 and do not pay a cost of 100.
    const int coins = static_cast<int>(std::trunc(model->GetResourceValue(GameResourceType::Coin)));
    const int blueprints = static_cast<int>(std::trunc(model->GetBlueprintAmount(gear->EquipmentType)));
    return coins >= GetCostCoinUpgrade(item) && blueprints >= GetCostBlueprintUpgrade(item);
}

void ItemConfigManager::UpgradeItem(const ItemData* item) {
    if (!CanUpgradeItem(item)) return;
    const ItemEquipmentConfig* gear = GetEquipmentConfig(item->codeItem);
    // Dereferenced without a test because CanUpgradeItem has just returned true, which needs both
    // the game manager and its model.
    PlayerModel& model = *GameManager::Instance()->PlayerModel();
    const EquipmentType type = gear->EquipmentType;
    // The level and both costs are read before anything changes. They follow the slot's current
    // level, so reading them after SetSlotLevel would charge and report the price of the next
    // step.
    const int level = GearSlotUpgradeService::GetSlotLevel(&model.playerData, type);
    const int coinCost = GetCostCoinUpgrade(item);
    const int blueprintCost = GetCostBlueprintUpgrade(item);
    // The code first: re-levelling touches the record the caller may hold.
    const std::string code = item->codeItem;

    EconomySource source;
    source.CoinSpent = UpgradeCoinSink;
    // The coin change runs inside the tracker's callback so that it happens under the source that
    // names this spend; the blueprints are taken outside it.
    EconomyTracker::Run(source, [&] { model.ChangeResource(GameResourceType::Coin, -static_cast<float>(coinCost)); });
    model.ChangeBlueprint(type, -static_cast<float>(blueprintCost));
    GearSlotUpgradeService::SetSlotLevel(&model.playerData, type, level + 1);
    // Both notifications come after the payment and the new level are written, so listeners
    // reached by them read the finished state.
    model.InventoryPlayer.NotifyUpdated();
    model.EquipmentPlayer.NotifyUpdated();
    // The event uses the copied code and the costs and level taken earlier, and is skipped without
    // a FirebaseManager.
    if (FirebaseManager::Instance())
        FirebaseManager::UpgradeGearEvent(TrackingParams::GetCurrentLevel(), code,
                                          FirebaseManager::GetTotalPlaytimeSeconds(), coinCost, blueprintCost,
                                          level + 1);
}

} // namespace marlow
