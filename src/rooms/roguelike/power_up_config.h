// The power-up catalogue ("PowerUpConfig", keyed by power-up id, in document order) and the rarity weights of an
// offer roll ("RoguelikeTierConfig"). A power-up has a kind, optional links to a weapon perk or a player mechanic,
// the weapon that must be in the level's pool for it to be offered, and its tiers; tier values are increments.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/perks/weapon_perk_codes.h"
#include "combat/stats/stat.h"
#include "engine/json/record.h"
#include "items/rarity.h"
#include "rooms/power_up_type.h"

namespace marlow {

// What a power-up does, by the way it is applied.
enum class WeaponRoguelikeBuffCategory : int32_t {
    None = 0,
    StatBoost = 1,
    PerkMechanic = 2,
    PlayerMechanic = 3,
    BagCell = 4
};
ENUM_NAMES(WeaponRoguelikeBuffCategory, None, StatBoost, PerkMechanic, PlayerMechanic, BagCell)

// One tier of a power-up; tier L is entry L - 1.
struct PowerUpPerlevel {
    Rarity rarity = Rarity::Common;
    float value = 0;
    float value2 = 0;
    // 0 or less: the mechanic's default.
    float lowHpThresholdPercent = 0;
    // Absent: the power-up's CanReappear.
    std::optional<bool> CanReappear;
    RECORD(rarity, value, value2, lowHpThresholdPercent, CanReappear)
};

struct PowerUpConfig {
    // The member name in the document; set after loading, never read from the record.
    std::string Id;
    std::string DisplayName;
    std::string Description;
    std::string Icon;
    int LevelUnlock = 1;
    int Weight = 0;
    marlow::PowerUpType PowerUpType = marlow::PowerUpType::None;
    std::string TargetBuff;
    std::string ConditionUnlock;
    std::vector<std::string> Beneficiaries;
    std::string WeaponPerkCodeName;
    std::string PlayerRoguelikeBuffCodeName;
    StatType statType = StatType::NONE;
    StatType statType2 = StatType::NONE;
    bool CanReappear = false;
    std::vector<std::shared_ptr<PowerUpPerlevel>> powerUpPerlevelConfigs;
    RECORD(DisplayName, Description, Icon, LevelUnlock, Weight, PowerUpType, TargetBuff, ConditionUnlock, Beneficiaries,
           WeaponPerkCodeName, PlayerRoguelikeBuffCodeName, statType, statType2, CanReappear, powerUpPerlevelConfigs)

    // "powerup_desc_" + the lower-case id without its rarity suffix when that text exists, else Description.
    std::string LocalizedDescription() const;
    // The id without a trailing "_Common", "_Rare", "_Epic" or "_Legend".
    static std::string StripRaritySuffix(std::string_view id);
    bool IsWeaponTargeted() const { return !TargetBuff.empty(); }
    bool HasWeaponPerk() const;
    bool HasPlayerRoguelikeMechanic() const;
    bool AppliesToWeapon(std::string_view weaponInventoryId) const;
    bool IsConditionUnlockOpen() const;
    // Empty when the condition is open.
    std::string ResolvePoolUnlockWeaponId() const;
    bool RequiresWeaponForPool() const { return !ResolvePoolUnlockWeaponId().empty(); }
    bool IsAllBeneficiaries() const;
    bool ContainsBeneficiaryToken(std::string_view token) const;
    bool AppliesToBeneficiary(std::string_view weaponInventoryId) const;
    // "all", else the beneficiaries joined with ",".
    std::string FormatBeneficiaryScope() const;
    std::string ResolveBeneficiaryScope() const { return FormatBeneficiaryScope(); }
    // None when everybody benefits; else the list (or the single target weapon).
    std::optional<std::vector<std::string>> ResolveBeneficiaryDisplayWeaponIds() const;
    WeaponRoguelikeBuffCategory ResolveBuffCategory() const;
    // The first tier's rarity; None without tiers.
    Rarity ResolvePoolRarity() const;
    bool ResolveTierCanReappear(const PowerUpPerlevel& tier) const;
    bool SharesWeaponUnlockWith(const PowerUpConfig* other) const;
    // Same unlock weapon, perk code or mechanic code: never offered together.
    bool ConflictsWithOffer(const PowerUpConfig* other) const;
};

struct PowerUpTypeExtensions {
    static bool IsBagSkillCellType(PowerUpType type) {
        return type == PowerUpType::Buff_BagCellGold || type == PowerUpType::Buff_BagCellAttack;
    }
    static bool IsDirectStatBoostType(PowerUpType type) {
        return type == PowerUpType::Buff_Player || type == PowerUpType::Buff_Weapon ||
               type == PowerUpType::Buff_PlayerAndWeapon;
    }
    static bool AppliesWeaponStatOnSync(PowerUpType type) {
        return type == PowerUpType::Buff_Weapon || type == PowerUpType::Buff_PlayerAndWeapon;
    }
};

struct RoguelikeTierWeight {
    marlow::Rarity Rarity = marlow::Rarity::Common;
    float Weight = 0;
    RECORD(Rarity, Weight)
};

struct RoguelikeTierConfig {
    std::vector<std::shared_ptr<RoguelikeTierWeight>> TierWeights;
    RECORD(TierWeights)

    // Common 70, Rare 25, Epic 5, Legendary 1.
    static std::shared_ptr<RoguelikeTierConfig> CreateDefault();
    // The loaded document when it holds an entry, else a fresh default.
    static std::shared_ptr<const RoguelikeTierConfig> Resolve();
};

} // namespace marlow
