#include "offers/shop/shop_reward_processor.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/player/player_model.h"
#include "foundation/player/profile_documents.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/config/item_config_manager.h"
#include "items/profile_access.h"
#include "offers/chests/chest_config.h"
#include "offers/chests/chest_system.h"
#include "offers/chests/shop_chest_key_catalog.h"
#include "offers/shop/data_shop_item.h"
#include "offers/shop/shop_reset_system.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

ShopRewardProcessor* ShopRewardProcessor::Instance() {
    EnsureExists();
    return _instance.Get();
}

void ShopRewardProcessor::EnsureExists() {
    if (_instance) return;
    engine::World* world = engine::World::Current();
    if (!world || world->IsShutDown()) return;
    engine::Node& node = world->ActiveScene().Root().AddChild(NodeName);
    node.Add<ShopRewardProcessor>();
}

void ShopRewardProcessor::Awake() {
    if (_instance && _instance.Get() != this) {
        GetNode().Destroy();
        return;
    }
    _instance = engine::Ref<ShopRewardProcessor>(this);
    GetWorld().DontDestroyOnLoad(GetNode());
}

void ShopRewardProcessor::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

std::string ShopRewardProcessor::GetShopEarnSource(const DataShopItem* data) {
    const std::string name = data ? data->ItemName : std::string();
    // The gold test first: both free slots' names start alike up to "shop_free_g".
    if (name.rfind("shop_free_gold", 0) == 0) return "shop_free_gold";
    if (name.rfind("shop_free_gem", 0) == 0) return "shop_free_gem";
    return TrackingParams::GetShopPackId(data);
}

bool ShopRewardProcessor::CompleteShopPurchase(const DataShopItem* shopItemData) {
    if (!shopItemData) return true;
    return ProcessReward(shopItemData);
}

bool ShopRewardProcessor::ProcessReward(const DataShopItem* data) {
    if (!data) return true;
    bool granted = true;
    EconomyTracker::Run(EconomySource::ForEarn(GetShopEarnSource(data)),
                        [&] { granted = AddRewardToPlayer(data->Rewards); });
    return granted;
}

namespace {

bool IsNamedResource(const std::string& code) {
    const std::optional<GameResourceType> type = engine::ParseEnum<GameResourceType>(code);
    if (!type) return false;
    for (const auto& entry : engine::EnumEntries<GameResourceType>())
        if (entry.Value == *type) return true;
    return false;
}

// Whether the player model can grant a resource code: the ways it reads one, in its order.
bool IsGrantableResource(const std::string& code) {
    std::string chestId;
    EquipmentType blueprint{};
    return ShopChestKeyCatalog::TryParseChestIdFromResourceCode(code, chestId) ||
           SideModeTicketSystem::IsSideModeTicket(code) || GearBlueprintCatalog::TryGetEquipmentType(code, blueprint) ||
           code == "Shard" || IsNamedResource(code);
}

bool Deliverable(const RewardData& reward, bool insidePack, int chestDepth);

// A chest delivers what its opening may roll (for the current rank) when it rolls something and every entry it may
// roll can be delivered itself, as a direct reward would be: a combo rolls each of its chests, a rank list grants
// its whole list, rarity weights draw from the tiers they can pick. An empty entry is left out, as among direct
// rewards. A chest inside a chest holds no further chest.
bool CanRollChest(const std::string& chestId, int chestDepth, bool comboPart = false) {
    const ChestConfigTable* table = ProfileDocuments::Chests();
    if (!table) return false;
    const auto found = table->find(chestId);
    if (found == table->end()) return false;
    const ChestConfig* config = &found->second;
    const auto deliverable = [&](const RewardData& entry) { return Deliverable(entry, true, chestDepth + 1); };
    if (ChestSystem::HasListChestCombo(config)) {
        if (comboPart) return false;
        return std::all_of(config->ListChestCombo.begin(), config->ListChestCombo.end(),
                           [&](const std::string& part) { return CanRollChest(part, chestDepth, true); });
    }
    if (ChestSystem::UsesRankRewardList(config)) {
        const auto* list = ChestSystem::ResolveRankRewardList(config, {});
        return list && std::any_of(list->begin(), list->end(), [](const auto& entry) { return entry.has_value(); }) &&
               std::all_of(list->begin(), list->end(),
                           [&](const auto& entry) { return !entry || deliverable(*entry); });
    }
    const ChestTierWeights* weights = ChestSystem::ResolveRateTierConfigs(config, {});
    if (!weights || weights->empty() || config->ItemCountConfig < 1) return false;
    bool rolls = false;
    for (const auto& [tier, items] : config->RateItemConfigs) {
        const auto weight = weights->find(tier);
        const bool drawn = (weight != weights->end() && weight->second > 0) || config->GuaranteedConfigs.contains(tier);
        if (!drawn) continue;
        for (const RateItem& item : items) {
            if (!(item.Rate > 0) || !item.RewardData) continue;
            if (!deliverable(*item.RewardData)) return false;
            rolls = true;
        }
    }
    return rolls;
}

bool Deliverable(const RewardData& reward, bool insidePack, int chestDepth) {
    switch (reward.RewardType) {
    case RewardType::Resource:
        return IsGrantableResource(reward.CodeReward);
    case RewardType::Item:
        return ItemConfigManager::GetConfig(reward.CodeReward) != nullptr;
    case RewardType::Chest:
        return chestDepth <= 1 && CanRollChest(reward.CodeReward, chestDepth);
    case RewardType::BlueprintRandom:
        return true;
    case RewardType::ShopDaily: {
        // A pack inside a pack or a chest is not expanded again, so it would deliver nothing.
        if (insidePack || !ShopResetSystem::IsConfigured(reward.CodeReward)) return false;
        PlayerModel* model = CurrentPlayerModel();
        ShopResetSystem* resets = model ? model->ShopDailySystem.get() : nullptr;
        if (!resets) return false;
        const std::vector<RewardData> contents = resets->GetRewardsById(reward.CodeReward);
        return !contents.empty() && std::all_of(contents.begin(), contents.end(), [&](const RewardData& content) {
            return Deliverable(content, true, chestDepth);
        });
    }
    default:
        return false;
    }
}

} // namespace

bool ShopRewardProcessor::CanDeliver(const RewardData& reward, bool insidePack) {
    return Deliverable(reward, insidePack, 0);
}

bool ShopRewardProcessor::CanGrant(const DataShopItem* data) {
    if (!data) return false;
    for (const std::optional<RewardData>& reward : data->Rewards)
        if (reward && !CanDeliver(*reward)) {
            engine::Log::Warning("[Shop] {} offers {}, which cannot be delivered: it is not sold", data->ItemName,
                                 reward->GetDisplayCode());
            return false;
        }
    return true;
}

bool ShopRewardProcessor::AddRewardToPlayer(const std::vector<std::optional<RewardData>>& rewards) {
    bool all = true;
    for (const std::optional<RewardData>& reward : rewards)
        if (reward && !GrantOne(*reward)) all = false;
    return all;
}

bool ShopRewardProcessor::GrantOne(const RewardData& reward) {
    PlayerModel* model = CurrentPlayerModel();
    if (!model) {
        engine::Log::Error("[Shop] No profile to grant {} to", reward.GetDisplayCode());
        return false;
    }
    // One reward that cannot be granted must not cost the player the rest of what was paid for.
    try {
        if (reward.RewardType != RewardType::ShopDaily) {
            model->AddRewardItem(reward);
            return true;
        }
        ShopResetSystem* resets = model->ShopDailySystem.get();
        if (!resets) throw UnknownShopPackError("no shop reset system");
        // Counted first, so that the pack's row redraws before its rewards arrive.
        const std::vector<RewardData> contents = resets->GetRewardsById(reward.CodeReward);
        resets->IncreaseCounterBuyID(reward.CodeReward);
        bool all = true;
        for (const RewardData& content : contents) {
            try {
                // A pack inside a pack is not expanded again; the player model grants nothing for it.
                model->AddRewardItem(content);
            } catch (const std::exception& error) {
                engine::Log::Error("[Shop] Pack {}: reward {} not granted: {}", reward.CodeReward,
                                   content.GetDisplayCode(), error.what());
                all = false;
            }
        }
        return all;
    } catch (const std::exception& error) {
        engine::Log::Error("[Shop] Reward {} not granted: {}", reward.GetDisplayCode(), error.what());
        return false;
    }
}

} // namespace marlow
