/*
 * Turns idle seconds and tuning rows into rewards and rate texts. A fixed row first resolves its
 * code, amount and kind, letting a grant override them, and the earning, icon and rate methods
 * build on those resolved values. A pool entry takes its kind from itself, its roll or its item
 * code, and both entry forms end in FinishPoolReward.
 */
#include "progression/afk/afk_config.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/json/json.h"
#include "foundation/core/number_format.h"
#include "foundation/localization/localization_manager.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/rewards/blueprint_random_reward.h"

namespace marlow {

namespace {

constexpr float SecondsPerHour = 3600;
constexpr float ShortGoldFrom = 10000;

bool IsGoldCode(std::string_view code) {
    return engine::detail::EqualsIgnoringCase(code, "Coin") || engine::detail::EqualsIgnoringCase(code, "Gold");
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (size_t i = 0; i + part.size() <= text.size(); ++i)
        if (engine::detail::EqualsIgnoringCase(text.substr(i, part.size()), part)) return true;
    return false;
}

// False for None and for numbers outside the enum, which JsonRead accepts from a document; the
// pool entry then falls back to its next source of a kind.
bool IsKindOfReward(AfkPoolRewardType type) {
    return type == AfkPoolRewardType::Resource || type == AfkPoolRewardType::Equipment ||
           type == AfkPoolRewardType::BlueprintRandom;
}

} // namespace

void JsonRead(const engine::json::Reader& in, AfkPoolRewardType& out) {
    if (in.IsString()) {
        const std::string_view text = in.String();
        if (engine::detail::EqualsIgnoringCase(text, "Item")) {
            out = AfkPoolRewardType::Equipment;
            return;
        }
        if (auto parsed = engine::ParseEnum<AfkPoolRewardType>(text)) {
            out = *parsed;
            return;
        }
        in.Fail("'" + std::string(text) + "' is not an AfkPoolRewardType");
        return;
    }
    int64_t number = 0;
    if (in.ReadInteger(number, INT32_MIN, INT32_MAX)) out = static_cast<AfkPoolRewardType>(number);
}

void JsonWrite(engine::json::Writer out, const AfkPoolRewardType& value) { out.SetString(engine::EnumName(value)); }

// ---- fixed rows

std::string AfkFixedResource::GetEffectiveCodeReward() const {
    // The override works field by field: a grant with an empty code still uses the row's own code,
    // and GetEffectiveRewardValue likewise passes over a grant amount of 0 or less.
    if (GrantReward && !GrantReward->CodeReward.empty()) return GrantReward->CodeReward;
    return CodeReward;
}

float AfkFixedResource::GetEffectiveRewardValue() const {
    if (GrantReward && GrantReward->RewardValue > 0) return GrantReward->RewardValue;
    return RewardValue;
}

AfkPoolRewardType AfkFixedResource::MapGrantRewardType(RewardType rewardType) {
    switch (rewardType) {
    case RewardType::Item:
        return AfkPoolRewardType::Equipment;
    case RewardType::BlueprintRandom:
        return AfkPoolRewardType::BlueprintRandom;
    default:
        return AfkPoolRewardType::Resource;
    }
}

AfkPoolRewardType AfkFixedResource::GetEffectiveFixedRewardType() const {
    if (GrantReward) return MapGrantRewardType(GrantReward->RewardType);
    // Without a grant, a row typed Equipment or None counts as Resource.
    return FixedRewardType == AfkPoolRewardType::BlueprintRandom ? AfkPoolRewardType::BlueprintRandom
                                                                 : AfkPoolRewardType::Resource;
}

bool AfkFixedResource::IsConfigured() const {
    // A random blueprint row needs no code, since ToEarnedRewardData fills in the shared icon id.
    return Duration > 0 && GetEffectiveRewardValue() > 0 &&
           (GetEffectiveFixedRewardType() == AfkPoolRewardType::BlueprintRandom || !GetEffectiveCodeReward().empty());
}

float AfkFixedResource::CalculateEarnedValue(float accumulatedSeconds) const {
    // Duration is the divisor, so zero or less earns nothing. Half an hour on a row worth 100 per
    // 3600 seconds gives 1800 / 3600 * 100 = 50.
    if (accumulatedSeconds <= 0 || Duration <= 0) return 0;
    return accumulatedSeconds / Duration * GetEffectiveRewardValue();
}

std::optional<RewardData> AfkFixedResource::ToEarnedRewardData(float accumulatedSeconds) const {
    const float amount = CalculateEarnedValue(accumulatedSeconds);
    // Half-even rounding sends 0.5 to 0, so exactly 0.5 gives no reward while 0.6 does. Rounding
    // only decides this test: an amount of 2.4 is passed on as 2.4.
    if (RoundHalfEven(amount) < 1) return std::nullopt;
    if (GetEffectiveFixedRewardType() == AfkPoolRewardType::BlueprintRandom)
        return RewardData{.RewardType = RewardType::BlueprintRandom,
                          .CodeReward = std::string(BlueprintRandomReward::DisplayIconId),
                          .Rarity = DisplayTier == Rarity::None ? Rarity::Rare : DisplayTier,
                          .RewardValue = amount};
    return RewardData{.RewardType = RewardType::Resource,
                      .CodeReward = GetEffectiveCodeReward(),
                      .Rarity = DisplayTier,
                      .RewardValue = amount};
}

std::string AfkFixedResource::GetDisplayIconId() const {
    if (!DisplayIconId.empty()) return DisplayIconId;
    if (GetEffectiveFixedRewardType() == AfkPoolRewardType::BlueprintRandom)
        return std::string(BlueprintRandomReward::DisplayIconId);
    return GetEffectiveCodeReward();
}

bool AfkFixedResource::IsPerSecondFormat() const {
    if (RateDisplay.empty()) return false;
    return RateDisplay == "Second" || (RateDisplay != "Hour" && ContainsIgnoringCase(RateDisplay, "/s"));
}

float AfkFixedResource::GetDisplayRateValue() const {
    // The floor of 1 guards the division, so a shorter duration is displayed as one second. A row
    // worth 100 per 1800 seconds shows 100 * 3600 / 1800 = 200 an hour, or about 0.06 a second.
    const float duration = std::max(1.0f, Duration);
    if (IsPerSecondFormat()) return GetEffectiveRewardValue() / duration;
    return GetEffectiveRewardValue() * SecondsPerHour / duration;
}

std::string AfkFixedResource::FormatRateDisplayValue(float value) {
    if (!std::isfinite(value)) return "0";
    const double rounded = std::nearbyint(static_cast<double>(value));
    // Float division can narrowly miss a whole number, so nearly whole values print as integers.
    // For 200 the tolerance is 0.0002: 200.0001 prints as 200, while 200.25 keeps its decimals.
    // The 1e-9 floor takes over near zero, where the relative part vanishes.
    const double tolerance = std::max(1e-6 * std::fabs(rounded), 1e-9);
    if (std::fabs(value - rounded) <= tolerance) return engine::Format("{0}", static_cast<int64_t>(rounded));
    return engine::Format("{0:0.##}", value);
}

std::string AfkFixedResource::GetFormattedDisplayRate() const {
    const float rate = GetDisplayRateValue();
    const std::string number = std::fabs(rate) >= ShortGoldFrom && IsGoldCode(GetEffectiveCodeReward())
                                   ? Extensions_Number::FormatGold(rate)
                                   : FormatRateDisplayValue(rate);
    if (RateDisplay.empty()) return number;
    // Text holding {0} is used directly as the format, so "{0}/h" with 200 gives "200/h"; other
    // text goes to Loc::F as a key.
    if (RateDisplay.find("{0}") != std::string::npos) return engine::Format(RateDisplay, number);
    return Loc::F(RateDisplay, number);
}

// ---- pool entries

AfkPoolRewardType AfkPoolEntry::GetEffectivePoolRewardType(const AfkRollConfig& rollConfig) const {
    // The entry's own kind wins, then the roll's default. Without either, an item code for which
    // the gear blueprint catalog has an equipment type counts as Resource, and any other code as
    // Equipment.
    if (IsKindOfReward(PoolRewardType)) return PoolRewardType;
    if (IsKindOfReward(rollConfig.DefaultPoolRewardType)) return rollConfig.DefaultPoolRewardType;
    return GearBlueprintCatalog::EquipmentTypeOf(Item) ? AfkPoolRewardType::Resource : AfkPoolRewardType::Equipment;
}

RewardType AfkPoolEntry::ToGrantRewardType(AfkPoolRewardType poolRewardType) {
    switch (poolRewardType) {
    case AfkPoolRewardType::Resource:
        return RewardType::Resource;
    case AfkPoolRewardType::BlueprintRandom:
        return RewardType::BlueprintRandom;
    default:
        return RewardType::Item;
    }
}

namespace {

// The common tail of both entry forms: the roll's tier for a missing rarity, a code where one is needed, and a
// value of at least 1.
std::optional<RewardData> FinishPoolReward(RewardType type, std::string code, Rarity rarity, float value, int level,
                                           const AfkRollConfig& rollConfig) {
    // Rarity falls back to the roll's tier, and after that to Rare for a random blueprint only.
    // With neither set, a resource or item keeps None.
    if (rarity == Rarity::None) rarity = rollConfig.DisplayTier;
    const float amount = value > 0 ? value : 1;
    if (type == RewardType::BlueprintRandom)
        return RewardData{.RewardType = RewardType::BlueprintRandom,
                          .CodeReward = std::move(code),
                          .Rarity = rarity == Rarity::None ? Rarity::Rare : rarity,
                          .RewardValue = amount,
                          .Level = level};
    // Random blueprints have returned by now, so their code may be empty; any other type without a
    // code gives no reward.
    if (code.empty()) return std::nullopt;
    return RewardData{
        .RewardType = type, .CodeReward = std::move(code), .Rarity = rarity, .RewardValue = amount, .Level = level};
}

} // namespace

std::optional<RewardData> AfkPoolEntry::ToRewardDataFromGrant(const RewardData& grant,
                                                              const AfkRollConfig& rollConfig) {
    return FinishPoolReward(grant.RewardType, grant.CodeReward, grant.Rarity, grant.RewardValue, grant.Level,
                            rollConfig);
}

std::optional<RewardData> AfkPoolEntry::ToRewardData(const AfkRollConfig& rollConfig) const {
    // A grant replaces the whole entry: its empty code is not filled from Item, unlike the
    // field-by-field override of a fixed row. Its Level is kept, while a plain entry gets level 1.
    if (GrantReward) return ToRewardDataFromGrant(*GrantReward, rollConfig);
    const AfkPoolRewardType kind = GetEffectivePoolRewardType(rollConfig);
    const RewardType type = kind == AfkPoolRewardType::BlueprintRandom ? RewardType::BlueprintRandom
                            : kind == AfkPoolRewardType::Resource      ? RewardType::Resource
                                                                       : RewardType::Item;
    return FinishPoolReward(type, Item, Rarity, RewardValue, 1, rollConfig);
}

} // namespace marlow
