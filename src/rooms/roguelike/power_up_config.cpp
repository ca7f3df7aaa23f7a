/*
 * Answers questions about one power-up record and supplies the rarity weights of an offer roll.
 * The methods read the record's fields without changing them, and most rules build on a few basic
 * checks: IsConditionUnlockOpen feeds ResolvePoolUnlockWeaponId and through it the conflict test,
 * while IsAllBeneficiaries decides the beneficiary methods. An empty text or list usually means no
 * restriction. RoguelikeTierConfig::Resolve falls back to built-in weights, so its callers get a
 * table with entries.
 */
#include "rooms/roguelike/power_up_config.h"

#include <algorithm>
#include <cctype>

#include "foundation/config/config_manager.h"
#include "foundation/localization/localization_manager.h"

namespace marlow {

namespace {

constexpr std::string_view DescriptionKeyPrefix = "powerup_desc_";
constexpr std::string_view AllToken = "all";
constexpr std::string_view RaritySuffixes[] = {"Common", "Rare", "Epic", "Legend"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The parameters are unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold. The size test comes first so that std::equal cannot run past
    // the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

std::string PowerUpConfig::LocalizedDescription() const {
    if (!Id.empty()) {
        std::string text;
        if (Loc::TryGet(std::string(DescriptionKeyPrefix) + ToLower(StripRaritySuffix(Id)), text)) return text;
    }
    return Description;
}

// Cuts at the last underscore, and only for an exact, case-sensitive match: "Big_Shield_Rare"
// gives "Big_Shield", while "Big_Shield" and "Shield_rare" come back whole. An underscore at
// position 0 is left alone, so the result is not emptied.
std::string PowerUpConfig::StripRaritySuffix(std::string_view id) {
    const auto underscore = id.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0) return std::string(id);
    const std::string_view suffix = id.substr(underscore + 1);
    for (std::string_view known : RaritySuffixes)
        if (suffix == known) return std::string(id.substr(0, underscore));
    return std::string(id);
}

bool PowerUpConfig::HasWeaponPerk() const {
    return PowerUpType == marlow::PowerUpType::Buff_Weapon && !WeaponPerkCodeName.empty();
}

bool PowerUpConfig::HasPlayerRoguelikeMechanic() const {
    return !PlayerRoguelikeBuffCodeName.empty() && (PowerUpType == marlow::PowerUpType::Buff_Player ||
                                                    PowerUpType == marlow::PowerUpType::Buff_PlayerAndWeapon);
}

// An empty TargetBuff fits every weapon; otherwise the id must match exactly, including case.
bool PowerUpConfig::AppliesToWeapon(std::string_view weaponInventoryId) const {
    return TargetBuff.empty() || TargetBuff == weaponInventoryId;
}

bool PowerUpConfig::IsConditionUnlockOpen() const {
    return ConditionUnlock.empty() || EqualsIgnoreCase(ConditionUnlock, AllToken);
}

std::string PowerUpConfig::ResolvePoolUnlockWeaponId() const {
    return IsConditionUnlockOpen() ? std::string() : ConditionUnlock;
}

bool PowerUpConfig::IsAllBeneficiaries() const { return Beneficiaries.empty() || ContainsBeneficiaryToken(AllToken); }

bool PowerUpConfig::ContainsBeneficiaryToken(std::string_view token) const {
    if (token.empty()) return false;
    return std::any_of(Beneficiaries.begin(), Beneficiaries.end(),
                       [&](const std::string& entry) { return EqualsIgnoreCase(entry, token); });
}

// The "all" token is matched without regard to case, but weapon ids must match exactly. An empty
// weapon id benefits only when everybody does.
bool PowerUpConfig::AppliesToBeneficiary(std::string_view weaponInventoryId) const {
    if (IsAllBeneficiaries()) return true;
    return !weaponInventoryId.empty() &&
           std::find(Beneficiaries.begin(), Beneficiaries.end(), weaponInventoryId) != Beneficiaries.end();
}

std::string PowerUpConfig::FormatBeneficiaryScope() const {
    if (IsAllBeneficiaries()) return std::string(AllToken);
    std::string joined;
    for (const auto& entry : Beneficiaries) {
        if (!joined.empty()) joined += ',';
        joined += entry;
    }
    return joined;
}

// TargetBuff counts only when no beneficiaries are listed. A list that contains "all" gives
// nullopt even if it also names single weapons.
std::optional<std::vector<std::string>> PowerUpConfig::ResolveBeneficiaryDisplayWeaponIds() const {
    if (!Beneficiaries.empty()) {
        if (IsAllBeneficiaries()) return std::nullopt;
        return Beneficiaries;
    }
    if (!TargetBuff.empty()) return std::vector<std::string>{TargetBuff};
    return std::nullopt;
}

// The order matters: a Buff_Weapon with a perk code would also pass the direct stat test, so the
// perk and mechanic checks must come before it.
WeaponRoguelikeBuffCategory PowerUpConfig::ResolveBuffCategory() const {
    if (HasWeaponPerk()) return WeaponRoguelikeBuffCategory::PerkMechanic;
    if (HasPlayerRoguelikeMechanic()) return WeaponRoguelikeBuffCategory::PlayerMechanic;
    if (PowerUpTypeExtensions::IsBagSkillCellType(PowerUpType)) return WeaponRoguelikeBuffCategory::BagCell;
    if (PowerUpTypeExtensions::IsDirectStatBoostType(PowerUpType)) return WeaponRoguelikeBuffCategory::StatBoost;
    return WeaponRoguelikeBuffCategory::None;
}

Rarity PowerUpConfig::ResolvePoolRarity() const {
    if (powerUpPerlevelConfigs.empty() || !powerUpPerlevelConfigs.front()) return Rarity::None;
    return powerUpPerlevelConfigs.front()->rarity;
}

bool PowerUpConfig::ResolveTierCanReappear(const PowerUpPerlevel& tier) const {
    return tier.CanReappear.value_or(CanReappear);
}

// Two power-ups with open conditions do not share anything, because an empty unlock weapon is
// ruled out before the comparison.
bool PowerUpConfig::SharesWeaponUnlockWith(const PowerUpConfig* other) const {
    if (!other) return false;
    const std::string own = ResolvePoolUnlockWeaponId();
    return !own.empty() && own == other->ResolvePoolUnlockWeaponId();
}

bool PowerUpConfig::ConflictsWithOffer(const PowerUpConfig* other) const {
    if (!other) return false;
    if (SharesWeaponUnlockWith(other)) return true;
    // Empty codes are skipped, or any two power-ups without a perk would count as conflicting. The
    // power-up type plays no part here.
    if (!WeaponPerkCodeName.empty() && WeaponPerkCodeName == other->WeaponPerkCodeName) return true;
    return !PlayerRoguelikeBuffCodeName.empty() && PlayerRoguelikeBuffCodeName == other->PlayerRoguelikeBuffCodeName;
}

std::shared_ptr<RoguelikeTierConfig> RoguelikeTierConfig::CreateDefault() {
    auto config = std::make_shared<RoguelikeTierConfig>();
    // The weights are relative and need not add up to 100: they total 101 here, so Rare is drawn
    // with a chance of 25 in 101 when every rarity has cards.
    const std::pair<Rarity, float> defaults[] = {
        {Rarity::Common, 70}, {Rarity::Rare, 25}, {Rarity::Epic, 5}, {Rarity::Legendary, 1}};
    for (const auto& [rarity, weight] : defaults)
        config->TierWeights.push_back(std::make_shared<RoguelikeTierWeight>(RoguelikeTierWeight{rarity, weight}));
    return config;
}

std::shared_ptr<const RoguelikeTierConfig> RoguelikeTierConfig::Resolve() {
    const auto& loaded = ConfigManager::RoguelikeTierConfig();
    if (loaded && !loaded->TierWeights.empty()) return loaded;
    return CreateDefault();
}

} // namespace marlow
