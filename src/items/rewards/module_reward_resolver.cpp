/*
 * Checks configured rewards, turns them into concrete records and grants them. The IsSupported
 * overloads test a code or a record without changing anything; the TryAdd methods build records
 * through RewardDataFactory or by rolling a chest, and pass them to AddConcrete, which appends to
 * the caller's list. Grant then hands that list to the current player model and saves, and
 * GrantAndShow adds the popup. The methods keep no state of their own: the list travels from step
 * to step in the caller's hands, so building must come before granting.
 */
#include "items/rewards/module_reward_resolver.h"

#include "battlebag/battle_bag_item_so.h"
#include "engine/core/log.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/player/profile_documents.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/config/item_config_manager.h"
#include "items/game_resource_type.h"
#include "items/game_resource_type_display.h"
#include "items/profile_access.h"
#include "items/rewards/blueprint_random_reward.h"
#include "items/rewards/reward_data_factory.h"
#include "offers/chests/chest_config.h"
#include "offers/chests/chest_system.h"
#include "offers/chests/shop_chest_key_catalog.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

namespace {
bool NamesAResource(std::string_view code) {
    auto type = engine::ParseEnum<GameResourceType>(code);
    if (!type) return false;
    // The name reader takes any number; only members can be changed ("99" would throw halfway through a grant).
    for (const auto& entry : engine::EnumEntries<GameResourceType>())
        if (entry.Value == *type) return true;
    return false;
}
} // namespace

bool ModuleRewardResolver::CanGrantResourceCode(std::string_view code) {
    if (code.empty()) return false;
    // Built for granting, a resource of this code becomes random blueprints.
    if (RewardDataFactory::IsBlueprintRandomCode(code)) return true;
    // The codes that follow are resource codes by rule, so they are accepted without being members
    // of GameResourceType. The enum lookup comes last, for plain resource names.
    if (GearBlueprintCatalog::EquipmentTypeOf(code)) return true;
    if (code == "Shard") return true;
    // A key code that some chest uses grants keys of that chest, as the player model does; without the chest table
    // no key can be granted.
    std::string chestId;
    if (ShopChestKeyCatalog::TryParseChestIdFromResourceCode(code, chestId)) return true;
    if (SideModeTicketSystem::IsSideModeTicket(code)) return true;
    return NamesAResource(code);
}

// Judges a bare code by the kind InferRewardTypeFromCode gives it, the same call TryAddGameRewards
// uses to build it, so check and build agree on the kind. The inferred kind alone is not enough:
// "99" parses as a number and counts as a resource, but CanGrantResourceCode refuses it because no
// member has to carry that value.
bool ModuleRewardResolver::IsSupported(std::string_view codeName, bool isChest, std::string& reason) {
    reason.clear();
    if (codeName.empty()) {
        reason = "empty CodeName";
        return false;
    }
    if (isChest) {
        // A null table, meaning no chest configuration is available, gives the same answer as an
        // unknown chest id.
        const ChestConfigTable* chests = ProfileDocuments::Chests();
        if (chests && chests->contains(std::string(codeName))) return true;
        reason = "chest '" + std::string(codeName) + "' not found in ChestConfigs.json";
        return false;
    }
    switch (RewardDataFactory::InferRewardTypeFromCode(codeName)) {
    case RewardType::BlueprintRandom:
        return true;
    case RewardType::Resource:
        if (CanGrantResourceCode(codeName)) return true;
        break;
    default:
        if (ItemConfigManager::GetConfig(codeName)) return true;
        break;
    }
    reason = "'" + std::string(codeName) + "' is not a GameResourceType / Blueprint / ChestKey / item id";
    return false;
}

// Unlike the overload for codes, this one goes by the record's declared type and infers nothing. A
// record of type None is therefore refused even when its code names a known item.
bool ModuleRewardResolver::IsSupported(const RewardData* reward, std::string& reason) {
    reason.clear();
    if (!reward) {
        reason = "empty Reward";
        return false;
    }
    switch (reward->RewardType) {
    case RewardType::Resource:
        if (reward->CodeReward.empty()) {
            reason = "Resource reward without CodeReward";
            return false;
        }
        if (!CanGrantResourceCode(reward->CodeReward)) {
            reason = "'" + reward->CodeReward + "' is not a GameResourceType / Blueprint / ChestKey / item id";
            return false;
        }
        return true;
    // A random blueprint needs no code, since its type is rolled when it is made concrete.
    case RewardType::BlueprintRandom:
        return true;
    case RewardType::Item:
        if (ItemConfigManager::GetConfig(reward->CodeReward)) return true;
        reason = "item '" + reward->CodeReward + "' not found in ItemConfig";
        return false;
    case RewardType::Chest:
        return IsSupported(reward->CodeReward, true, reason);
    default:
        reason = "RewardType " + engine::EnumName(reward->RewardType) + " is not supported";
        return false;
    }
}

// Appends to `output` and leaves what is already there, apart from rolled blueprints, which may
// raise an existing entry. A false result means nothing was added.
bool ModuleRewardResolver::TryAddGameRewards(std::string_view codeName, double quantity, bool isChest,
                                             std::vector<RewardData>& output) {
    if (codeName.empty()) return false;
    if (!isChest) {
        // Rarity None lets the factory choose: an item takes the base rarity of its configuration
        // and a random blueprint becomes Rare.
        auto reward = RewardDataFactory::CreateGrantReward(RewardDataFactory::InferRewardTypeFromCode(codeName),
                                                           codeName, static_cast<float>(quantity), Rarity::None,
                                                           RewardDataFactory::DefaultItemId);
        if (!reward) return false;
        AddConcrete(output, &*reward);
        return true;
    }
    // A chest is opened at least once: 0.4 rounds to 0 and becomes 1, 2.5 rounds to 2, and 3.5
    // rounds to 4.
    int openings = RoundHalfEven(static_cast<float>(quantity));
    if (openings < 2) openings = 1;
    const auto rolled = ChestSystem::Instance().RollRewardChestIncludingCombo(std::string(codeName), openings, {});
    if (!rolled || rolled->empty()) return false;
    for (const RewardData& reward : *rolled)
        AddConcrete(output, &reward);
    return true;
}

bool ModuleRewardResolver::TryAddGameReward(const RewardData* configReward, double quantity,
                                            std::vector<RewardData>& output) {
    if (!configReward) return false;
    // A chest has to branch off here, because the factory would not roll it: it would infer
    // another kind from the chest's code.
    if (configReward->RewardType == RewardType::Chest)
        return TryAddGameRewards(configReward->CodeReward, quantity, true, output);
    RewardData copy = *configReward;
    // The quantity replaces the configured amount instead of multiplying it. A quantity of zero or
    // less becomes 1 in ResolveForGrant.
    copy.RewardValue = static_cast<float>(quantity);
    auto reward = RewardDataFactory::ToGrantReward(&copy, RewardType::None, RewardDataFactory::DefaultItemId);
    if (!reward) return false;
    // The factory's result has Level 1, so the configured level is put back. This must happen
    // before AddConcrete, which passes the level on to each rolled blueprint.
    reward->Level = configReward->Level;
    AddConcrete(output, &*reward);
    return true;
}

void ModuleRewardResolver::AddConcrete(std::vector<RewardData>& output, const RewardData* reward) {
    if (!reward) return;
    if (reward->RewardType == RewardType::BlueprintRandom) {
        // Rolling here fixes the blueprint types in the list, so the records that are granted are
        // the same ones that can be shown afterwards.
        BlueprintRandomReward::CommitUnitsToList(&output, RoundHalfEven(reward->RewardValue), reward->Rarity,
                                                 reward->Level);
        return;
    }
    output.push_back(*reward);
}

// The result is false only when there is no player model. Skipped records do not change it, so
// true does not mean that every record was granted.
bool ModuleRewardResolver::Grant(const std::vector<RewardData>& rewards, std::string_view logKey) {
    PlayerModel* model = CurrentPlayerModel();
    if (!model) {
        engine::Log::Error("{} Grant failed: PlayerModel is null", logKey);
        return false;
    }
    for (const auto& reward : rewards) {
        // Checked first: a resource code the granting path cannot take would throw halfway through the list and
        // leave a partial, unsaved grant.
        if (reward.RewardType == RewardType::Resource && !CanGrantResourceCode(reward.CodeReward)) {
            engine::Log::Error("{} Grant skipped '{}': not a GameResourceType / Blueprint / ChestKey / item id", logKey,
                               reward.CodeReward);
            continue;
        }
        model->AddRewardItem(reward);
    }
    // Saved after the loop, so one save covers the whole list. Without a game manager the save is
    // left out and the result is still true.
    if (GameManager* manager = GameManager::Instance()) manager->SaveGameNow();
    return true;
}

std::string ModuleRewardResolver::GetIcon(std::string_view iconKey) {
    if (iconKey.empty()) return {};
    // A key that parses as a resource but has no sprite falls through to the chest and item
    // lookups instead of ending with an empty icon.
    if (auto type = engine::ParseEnum<GameResourceType>(iconKey))
        if (std::string icon = SpriteStoreConfig::TryGetItemIcon(GameResourceTypeDisplay::GetTmpSpriteName(*type));
            !icon.empty())
            return icon;
    if (const BattleBagItemSO* chest = BattleBagItemSO::GetPresentationForChestTypeId(iconKey);
        chest && !chest->Icon().empty())
        return chest->Icon();
    return SpriteStoreConfig::TryGetItemIcon(iconKey);
}

bool ModuleRewardResolver::GrantAndShow(const std::vector<RewardData>& rewards, std::string_view logKey,
                                        const RewardFlyTarget* flyTarget, std::string_view claimX2AdsPlacement) {
    // Granting comes first because the popup is told the rewards are already granted; when Grant
    // returns false no popup opens.
    if (!Grant(rewards, logKey)) return false;
    PopupRewardOverView::ShowAlreadyGrantedRewards(rewards, {}, flyTarget, std::string(claimX2AdsPlacement));
    return true;
}

} // namespace marlow
