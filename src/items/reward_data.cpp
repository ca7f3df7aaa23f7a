/*
 * Reads and writes rewards as JSON and supplies what a screen shows for them. Reading accepts two
 * shapes, the legacy shorthand and the standard object, and RewardDataFactory interprets both. A
 * random blueprint is the special case throughout: it counts as identified without a code and has
 * its own display code and default rarity.
 */
#include "items/reward_data.h"

#include "engine/json/json.h"
#include "items/rewards/reward_data_factory.h"

namespace marlow {

bool RewardData::HasRewardIdentity() const {
    if (RewardType == RewardType::BlueprintRandom) return true;
    return !CodeReward.empty();
}

Rarity RewardData::GetDisplayRarity() const {
    if (Rarity != Rarity::None) return Rarity;
    return RewardType == RewardType::BlueprintRandom ? Rarity::Rare : Rarity::Common;
}

std::string RewardData::GetDisplayCode() const {
    if (RewardType == RewardType::BlueprintRandom) return std::string(RewardDataFactory::BlueprintRandomCode);
    return CodeReward;
}

namespace {

// The legacy shorthand: {"Type": "Gem", "Quantity": 3}.
bool IsLegacyShorthand(const engine::json::Reader& in) {
    // An object with both members is read as the standard form.
    return in.IsObject() && in.Find("Type").Present() && !in.Find("RewardType").Present();
}

std::string LegacyType(const engine::json::Reader& in) {
    return in.Find("Type").IsNull() ? std::string() : in.Find("Type").Text();
}

} // namespace

bool JsonIsAbsent(const engine::json::Reader& in, const RewardData*) {
    if (in.IsNull()) return true;
    // The quantity of 1 is only a probe: what matters is whether the factory knows the type.
    return IsLegacyShorthand(in) && !RewardDataFactory::FromLegacyShorthandType(LegacyType(in), 1);
}

void JsonRead(const engine::json::Reader& in, RewardData& out) {
    // Cleared first, so that a reused record keeps nothing from before, even when reading fails or
    // the legacy type is unknown.
    out = RewardData{};
    if (in.IsNull()) return;
    if (!in.IsObject()) {
        in.Fail("expected an object");
        return;
    }
    if (IsLegacyShorthand(in)) {
        std::string type = LegacyType(in);
        // A shorthand without "Quantity" means one.
        int32_t quantity = 1;
        if (auto member = in.Member("Quantity"); member.Present()) member.Read(quantity);
        if (auto legacy = RewardDataFactory::FromLegacyShorthandType(type, quantity)) out = *legacy;
        return;
    }
    RewardDataFactory::ParseStandardReward(in, out);
}

void JsonWrite(engine::json::Writer out, const RewardData& value) { RewardDataFactory::WriteRewardData(out, value); }

} // namespace marlow
