/*
 * Turns configured rewards, bare codes and legacy shorthand into records of the three grantable
 * kinds: resource, item and random blueprint. The main path is ToGrantReward: ResolveForGrant
 * settles the kind and cleans up the amount, then CreateGrantReward builds a fresh record and
 * fills in code and rarity. InferRewardTypeFromCode decides the kind wherever a record does not
 * state a grantable one. The JSON functions at the end read and write records field by field and
 * do none of this resolving.
 */
#include "items/rewards/reward_data_factory.h"

#include "engine/json/json.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/config/item_config_manager.h"
#include "items/game_resource_type.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"

namespace marlow {

bool RewardDataFactory::IsExplicitGrantType(RewardType type) {
    return type == RewardType::Resource || type == RewardType::Item || type == RewardType::BlueprintRandom;
}

bool RewardDataFactory::IsBlueprintRandomCode(std::string_view code) {
    return engine::detail::EqualsIgnoringCase(code, BlueprintRandomCode);
}

// The order matters at the ends: the random-blueprint code is tested first, and Item is the answer
// for whatever is left. That answer is not checked against the item configuration, so a misspelt
// code also comes back as Item. A "ChestKey_" code counts as a resource by its prefix alone,
// whether or not a chest uses it.
RewardType RewardDataFactory::InferRewardTypeFromCode(std::string_view code) {
    if (IsBlueprintRandomCode(code)) return RewardType::BlueprintRandom;
    EquipmentType type;
    if (GearBlueprintCatalog::TryGetEquipmentType(code, type)) return RewardType::Resource;
    if (code == ChestKeyResourceCode) return RewardType::Resource;
    if (code.starts_with("ChestKey_")) return RewardType::Resource;
    if (engine::ParseEnum<GameResourceType>(code)) return RewardType::Resource;
    if (SideModeTicketSystem::IsSideModeTicket(code)) return RewardType::Resource;
    return RewardType::Item;
}

std::optional<RewardData> RewardDataFactory::CreateResourceReward(std::string_view codeReward, float rewardValue) {
    if (codeReward.empty()) return std::nullopt;
    RewardData reward;
    reward.RewardType = RewardType::Resource;
    reward.CodeReward = std::string(codeReward);
    reward.RewardValue = rewardValue;
    // Energy gets its rarity here without a configuration lookup; other codes take the base rarity
    // of an item configuration with the same code, or None.
    if (codeReward == "Energy") {
        reward.Rarity = Rarity::Rare;
    } else {
        const ItemConfig* config = ItemConfigManager::GetConfig(codeReward);
        reward.Rarity = config ? config->RarityBase : Rarity::None;
    }
    return reward;
}

// CodeReward stays empty, because the blueprint's type is unknown until it is rolled. A missing
// rarity becomes Rare.
RewardData RewardDataFactory::CreateBlueprintRandomReward(float rewardValue, Rarity rarity) {
    RewardData reward;
    reward.RewardType = RewardType::BlueprintRandom;
    reward.RewardValue = rewardValue;
    reward.Rarity = rarity == Rarity::None ? Rarity::Rare : rarity;
    return reward;
}

std::optional<RewardData> RewardDataFactory::CreateGrantReward(RewardType rewardType, std::string_view codeReward,
                                                               float rewardValue, Rarity rarity,
                                                               std::string_view defaultItemIdWhenEmpty) {
    switch (rewardType) {
    case RewardType::Resource:
        if (codeReward.empty()) return std::nullopt;
        // A resource carrying the random-blueprint code changes kind here and loses the code. In
        // the plain resource case below, the `rarity` argument is not used: CreateResourceReward
        // works it out from the code.
        if (IsBlueprintRandomCode(codeReward)) return CreateBlueprintRandomReward(rewardValue, rarity);
        return CreateResourceReward(codeReward, rewardValue);
    case RewardType::Item: {
        RewardData reward;
        reward.RewardType = RewardType::Item;
        // The default id is put in before the rarity lookup, so an item without a code also gets
        // the default item's base rarity. A rarity given by the caller is kept.
        reward.CodeReward = std::string(codeReward.empty() ? defaultItemIdWhenEmpty : codeReward);
        reward.RewardValue = rewardValue;
        reward.Rarity = rarity;
        if (rarity == Rarity::None)
            if (const ItemConfig* config = ItemConfigManager::GetConfig(reward.CodeReward))
                reward.Rarity = config->RarityBase;
        return reward;
    }
    case RewardType::BlueprintRandom:
        return CreateBlueprintRandomReward(rewardValue, rarity);
    default:
        return std::nullopt;
    }
}

// Picks the kind in order: the record's own type if grantable, else the kind its code implies,
// else the fallback, else Item. A Chest record with the code "ChestKey" therefore resolves to
// Resource, and a record with neither type nor code becomes an Item, which later takes the default
// id.
std::optional<RewardData> RewardDataFactory::ResolveForGrant(const RewardData* source, RewardType fallbackType) {
    if (!source) return std::nullopt;
    RewardType type;
    if (IsExplicitGrantType(source->RewardType))
        type = source->RewardType;
    else if (source->CodeReward.empty())
        type = IsExplicitGrantType(fallbackType) ? fallbackType : RewardType::Item;
    else
        type = InferRewardTypeFromCode(source->CodeReward);
    // The random-blueprint code wins even over an explicit type, so an Item record carrying it is
    // resolved as a random blueprint.
    if (IsBlueprintRandomCode(source->CodeReward)) type = RewardType::BlueprintRandom;

    RewardData resolved;
    resolved.RewardType = type;
    resolved.CodeReward = source->CodeReward;
    // An amount of 0, -3 or NaN becomes 1; fractions such as 0.5 are kept.
    resolved.RewardValue = source->RewardValue > 0 ? source->RewardValue : 1.0f;
    resolved.Rarity = source->Rarity;
    resolved.Level = source->Level;
    return resolved;
}

std::optional<RewardData> RewardDataFactory::ToGrantReward(const RewardData* configReward, RewardType fallbackType,
                                                           std::string_view defaultItemIdWhenEmpty) {
    // The level that ResolveForGrant copied is not passed on, so a caller that needs it must set
    // it on the result.
    auto resolved = ResolveForGrant(configReward, fallbackType);
    if (!resolved) return std::nullopt;
    return CreateGrantReward(resolved->RewardType, resolved->CodeReward, resolved->RewardValue, resolved->Rarity,
                             defaultItemIdWhenEmpty);
}

std::optional<RewardData> RewardDataFactory::FromLegacyShorthandType(std::string_view legacyType, int quantity) {
    if (legacyType.empty()) return std::nullopt;
    // Quantities below 2, negative ones included, count as one.
    float amount = quantity >= 2 ? static_cast<float>(quantity) : 1.0f;
    if (legacyType == "BlueprintRandom") return CreateBlueprintRandomReward(amount, Rarity::Rare);
    // With no code given, this yields an item reward for DefaultItemId, at that item's base
    // rarity.
    if (legacyType == "Blueprint") return CreateGrantReward(RewardType::Item, {}, amount, Rarity::None, DefaultItemId);
    // "Gem", "Coin", "ChestKey", "Energy" (which gets Rare) and any other text are resource rewards of that code.
    return CreateResourceReward(legacyType, amount);
}

bool RewardDataFactory::IsValidGrantConfig(const RewardData* reward) {
    // Checks the raw record, before ResolveForGrant would raise the amount to 1, so a configured
    // amount of 0 is invalid here.
    if (!reward || reward->RewardValue <= 0) return false;
    if (reward->RewardType == RewardType::BlueprintRandom) return true;
    return reward->HasRewardIdentity();
}

// An absent member leaves the field of `out` as it was, so the caller should pass a fresh record
// to get the defaults. A rarity that is present but unreadable does overwrite the field, with
// None.
void RewardDataFactory::ParseStandardReward(const engine::json::Reader& in, RewardData& out) {
    if (auto code = in.Member("CodeReward"); code.Present()) code.ReadString(out.CodeReward);
    if (auto value = in.Member("RewardValue"); value.Present()) value.Read(out.RewardValue);
    if (auto level = in.Member("Level"); level.Present()) level.Read(out.Level);
    if (auto type = in.Member("RewardType"); type.Present()) type.Read(out.RewardType);
    if (auto rarity = in.Member("Rarity"); rarity.Present()) out.Rarity = ConfigRarityJson::Parse(rarity);
}

// Type and amount are written even at their defaults. The conditions for leaving out the other
// members match the defaults of RewardData, so reading into a fresh record restores them; changing
// a default there means changing it here.
void RewardDataFactory::WriteRewardData(engine::json::Writer out, const RewardData& record) {
    out.SetObject();
    out.Member("RewardType").Write(record.RewardType);
    if (!record.CodeReward.empty()) out.Member("CodeReward").SetString(record.CodeReward);
    if (record.Rarity != Rarity::None) out.Member("Rarity").Write(record.Rarity);
    out.Member("RewardValue").SetFloat(record.RewardValue);
    if (record.Level != 1) out.Member("Level").SetInt(record.Level);
}

Rarity ConfigRarityJson::Parse(const engine::json::View& token) {
    if (!token.Present() || token.IsNull()) return Rarity::None;
    if (token.IsString()) {
        auto parsed = engine::ParseEnum<Rarity>(token.String());
        return parsed ? *parsed : Rarity::None;
    }
    if (token.IsInteger()) {
        auto value = token.Int();
        // The range is checked before narrowing, so a large number becomes None instead of
        // wrapping to another rarity. A value in range is cast without checking that a member has
        // it.
        if (value && *value >= INT32_MIN && *value <= INT32_MAX)
            return static_cast<Rarity>(static_cast<int32_t>(*value));
        return Rarity::None;
    }
    return Rarity::None;
}

} // namespace marlow
