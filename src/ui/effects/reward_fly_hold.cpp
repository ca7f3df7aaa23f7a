/*
 * Chooses a bar for each granted resource, makes that bar take the amount back off its label, and
 * later hands the amount back once, through Arrive with a count-up or through Release without one.
 * The two maps of a hold share their keys: they are filled together and emptied together, and a
 * type missing from them is no longer owed.
 */
#include "ui/effects/reward_fly_hold.h"

#include "campaign/home/hud_main_game.h"
#include "ui/hud/base_manager_hud.h"

#include <algorithm>

#include "ui/effects/collect_fly_fx_system.h"
#include "ui/effects/resource_bar.h"

namespace marlow {

// ---- target

RewardFlyTarget::RewardFlyTarget(ResourceBar* bar, std::vector<GameResourceType> resourceTypes)
    : _resourceTypes(std::move(resourceTypes)),
      bar_(bar ? engine::Ref<ResourceBar>(*bar) : engine::Ref<ResourceBar>()) {}

ResourceBar* RewardFlyTarget::GetBar(GameResourceType type) const {
    ResourceBar* bar = bar_.Get();
    // A hidden bar counts as no bar, so Resolve moves on to its fallbacks.
    if (!bar || !bar->IsActiveAndEnabled()) return nullptr;
    if (!_resourceTypes.empty() &&
        std::find(_resourceTypes.begin(), _resourceTypes.end(), type) == _resourceTypes.end())
        return nullptr;
    return bar;
}

ResourceBar* RewardFlyTarget::Resolve(const RewardFlyTarget* target, GameResourceType type) {
    if (target)
        if (ResourceBar* bar = target->GetBar(type)) return bar;
    // Other types, such as shards, skip the home bar and go straight to the active one.
    if (type == GameResourceType::Coin || type == GameResourceType::Gem || type == GameResourceType::Energy) {
        const ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
        const auto* home = screens ? screens->GetHUD<HUDMainGame>() : nullptr;
        if (ResourceBar* bar = home ? home->ResourceBar() : nullptr; bar && bar->IsActiveAndEnabled()) return bar;
    }
    // May be null; HoldGrantedDeltas then leaves the type unheld and its label simply follows the
    // model.
    return ResourceBar::GetActiveBar();
}

// ---- hold

std::shared_ptr<RewardFlyHold> RewardFlyHold::HoldGrantedRewards(std::span<const RewardData> rewards,
                                                                 const RewardFlyTarget* target) {
    if (rewards.empty()) return nullptr;
    std::map<GameResourceType, float> sums;
    for (const RewardData& reward : rewards) {
        const auto type = UI_CollectFlyFXSystem::TryGetBarResourceType(reward);
        if (!type || reward.RewardValue <= 0) continue;
        // Rewards of one type are merged, so coins of 20 and 30 become one hold of 50 and one
        // count-up.
        sums[*type] += reward.RewardValue;
    }
    // The amounts are copied into the hold, so passing the local map is enough.
    return HoldGrantedDeltas(&sums, target);
}

std::shared_ptr<RewardFlyHold> RewardFlyHold::HoldGrantedDeltas(const std::map<GameResourceType, float>* deltas,
                                                                const RewardFlyTarget* target) {
    if (!deltas) return nullptr;
    std::shared_ptr<RewardFlyHold> hold;
    for (const auto& [type, amount] : *deltas) {
        if (amount <= 0) continue;
        ResourceBar* bar = RewardFlyTarget::Resolve(target, type);
        if (!bar) continue;
        // Made only when the first bar takes an amount, which is why the result is null when none
        // does.
        if (!hold) hold = std::make_shared<RewardFlyHold>();
        hold->_deltas[type] = amount;
        hold->_bars[type] = engine::Ref<ResourceBar>(*bar);
        // Changes the label at once by subtracting from the model's amount, so the grant must
        // already be in the model.
        bar->RegisterCollectFlyPendingGranted(type, amount);
    }
    return hold;
}

ResourceBar* RewardFlyHold::GetBar(GameResourceType type) const {
    auto found = _bars.find(type);
    // Also null once the type has arrived or the hold was released.
    return found == _bars.end() ? nullptr : found->second.Get();
}

float RewardFlyHold::HeldAmount(GameResourceType type) const {
    auto found = _deltas.find(type);
    return found == _deltas.end() ? 0.0f : found->second;
}

bool RewardFlyHold::Arrive(GameResourceType type, float counterDuration) {
    auto delta = _deltas.find(type);
    auto bar = _bars.find(type);
    if (delta == _deltas.end() || bar == _bars.end()) return false;
    const float amount = delta->second;
    const engine::Ref<ResourceBar> target = bar->second;
    // Erased before the bar is called, after copying both values out: a second landing of the type
    // finds nothing and returns false. The type is used up even if its bar no longer exists.
    _deltas.erase(delta);
    _bars.erase(bar);
    if (!target) return false;
    target->OnCollectFlyFirstCoinArrived(type, amount, counterDuration);
    // The call above has started or queued a count-up, so this one returns early and the amount is
    // settled when the count-up ends.
    target->OnCollectFlyLastCoinArrived(type, amount);
    return true;
}

void RewardFlyHold::Release() {
    for (const auto& [type, amount] : _deltas) {
        // Types that already arrived are gone from the maps, so their count-ups run on
        // undisturbed.
        auto bar = _bars.find(type);
        if (bar != _bars.end() && bar->second && amount > 0) bar->second->FinishHeldDelta(type, amount);
    }
    // Emptying both maps makes a second Release do nothing.
    _deltas.clear();
    _bars.clear();
}

} // namespace marlow
