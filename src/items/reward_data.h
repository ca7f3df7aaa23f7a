// One reward: what kind, which code, which rarity, how many and at which level. Every feature that gives the player
// something describes it with these records and grants them through the player model.
#pragma once

#include <string>

#include "engine/json/record.h"
#include "items/rarity.h"

namespace engine::json {
class Reader;
class Writer;
} // namespace engine::json

namespace marlow {

enum class RewardType : int32_t {
    None = 0,
    Resource = 1,
    SkipAdsTicket = 2,
    Item = 3,
    ShopDaily = 4,
    Chest = 5,
    BuffStat = 6,
    Pickable = 7,
    BlueprintRandom = 8,
};
ENUM_NAMES(RewardType, None, Resource, SkipAdsTicket, Item, ShopDaily, Chest, BuffStat, Pickable, BlueprintRandom)

struct RewardData {
    marlow::RewardType RewardType = RewardType::None;
    // Empty means no code (a resource code, an item code or a chest id otherwise).
    std::string CodeReward;
    marlow::Rarity Rarity = Rarity::None;
    float RewardValue = 1;
    int32_t Level = 1;

    bool HasRewardIdentity() const;
    marlow::Rarity GetDisplayRarity() const;
    std::string GetDisplayCode() const;

    bool operator==(const RewardData&) const = default;
};

// Reward records have their own JSON form (members omitted at their defaults, and a legacy shorthand).
void JsonRead(const engine::json::Reader& in, RewardData& out);
// A JSON null and a legacy shorthand without a type hold no reward: a list leaves them out.
bool JsonIsAbsent(const engine::json::Reader& in, const RewardData*);
void JsonWrite(engine::json::Writer out, const RewardData& value);

} // namespace marlow
