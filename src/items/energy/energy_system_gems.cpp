/*
 * Sells energy for gems within a daily limit. CanPurchaseEnergyWithGems only answers;
 * TryPurchaseEnergyWithGems repeats the tests itself, then charges, counts the purchase and
 * grants, in that order, so a refusal changes nothing.
 */
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "items/energy/energy_system.h"
#include "items/profile_access.h"
#include "telemetry/economy/economy_tracker.h"

namespace marlow {

bool EnergySystem::CanPurchaseEnergyWithGems() {
    if (GetRemainingGemPurchasesToday() <= 0) return false;
    int cost = GetGemPurchaseCost();
    if (cost <= 0) return true;
    PlayerModel* model = CurrentPlayerModel();
    return model && model->GetResourceValue(GameResourceType::Gem) >= static_cast<float>(cost);
}

bool EnergySystem::TryPurchaseEnergyWithGems() {
    auto* data = PlayerData();
    PlayerModel* model = CurrentPlayerModel();
    if (!data || !model) return false;
    if (GetRemainingGemPurchasesToday() <= 0) return false;
    int cost = GetGemPurchaseCost();
    // A cost of 0 or less is free: the balance test and the charge are skipped, but the purchase
    // still counts towards the day's limit.
    if (cost >= 1) {
        if (model->GetResourceValue(GameResourceType::Gem) < static_cast<float>(cost)) return false;
        EconomySource source;
        source.GemSpent = "buy_energy";
        EconomyTracker::Run(source, [&] { model->ChangeResource(GameResourceType::Gem, static_cast<float>(-cost)); });
    }
    ++data->EnergyGemPurchasesToday;
    // Grants at least 1, even when the configured amount is 0 or negative.
    AddEnergy(std::max(1, Config().EnergyGemPurchaseGrant));
    return true;
}

} // namespace marlow
