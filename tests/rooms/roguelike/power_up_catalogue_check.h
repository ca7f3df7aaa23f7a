// What the shipped power-up catalogue must hold: every power-up offerable, with its picture and its text in every
// language, the text showing the tier's value (and a low-health threshold); every player mechanic, every weapon perk,
// stat boosts and both bag cells; three power-ups of each rarity that can be offered together; a pool that never
// empties; and only last tiers that come back.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "campaign/model/weapon_inventory_config.h"
#include "combat/perks/weapon_perk_codes.h"
#include "foundation/config/config_helpers.h"
#include "rooms/roguelike/power_up_config.h"

namespace roguelikeTest {

// The text of a key in a language; empty when it has none.
using TextLookup = std::function<std::string(const std::string& language, const std::string& key)>;
// Whether the sprite store has a picture for an icon key (and the picture is shipped).
using IconLookup = std::function<bool(const std::string& icon)>;

inline constexpr std::string_view PlayerMechanicCodes[] = {"LOW_HP_ATK_DEF", "LOW_HP_ATK_KILL_HEAL",
                                                           "LOW_HP_ATK_PLAYER_AND_WEAPON", "LOW_HP_FIRST_HIT_LIFESTEAL",
                                                           "FIRST_DEATH_REVIVE"};
// Stats past this one are kept by other tables: no unit answers to them.
inline constexpr marlow::StatType LastUnitStat = marlow::StatType::ExpGainPercent;
inline constexpr size_t MinimumPowerUps = 50;

inline void CheckPowerUpCatalogue(const marlow::ConfigDict<marlow::PowerUpConfig>& catalogue,
                                  const std::vector<std::string>& languages, const std::vector<std::string>& weapons,
                                  const TextLookup& text, const IconLookup& icon, std::vector<std::string>& problems) {
    using marlow::PowerUpConfig;
    using marlow::PowerUpType;
    using marlow::Rarity;
    auto knownWeapon = [&](const std::string& id) {
        return std::find(weapons.begin(), weapons.end(), id) != weapons.end();
    };
    if (catalogue.size() < MinimumPowerUps)
        problems.push_back("only " + std::to_string(catalogue.size()) + " power-ups");
    std::set<std::string> mechanics, perks;
    bool statBoost = false, goldCell = false, attackCell = false, endlessCommon = false;
    for (const auto& [id, config] : catalogue) {
        const std::string at = "power-up " + id + ": ";
        if (!config) {
            problems.push_back(at + "null");
            continue;
        }
        if (config->Weight <= 0)
            problems.push_back(at + "never offered (weight " + std::to_string(config->Weight) + ")");
        if (config->powerUpPerlevelConfigs.empty() ||
            std::any_of(config->powerUpPerlevelConfigs.begin(), config->powerUpPerlevelConfigs.end(),
                        [](const auto& tier) { return !tier; })) {
            problems.push_back(at + "a missing tier");
            continue;
        }
        const Rarity pool = config->ResolvePoolRarity();
        for (auto [suffix, rarity] : {std::pair{"_Common", Rarity::Common},
                                      {"_Rare", Rarity::Rare},
                                      {"_Epic", Rarity::Epic},
                                      {"_Legend", Rarity::Legendary}})
            if (id.ends_with(suffix) && pool != rarity) problems.push_back(at + "its name says another rarity");
        const std::string key = "powerup_desc_" + [&] {
            std::string lower = PowerUpConfig::StripRaritySuffix(id);
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            return lower;
        }();
        // The card writes the tier's value where the text says "{#}", and a low-health threshold at "{threshold}":
        // without them every tier of a power-up reads the same.
        const bool hasValue = std::any_of(config->powerUpPerlevelConfigs.begin(), config->powerUpPerlevelConfigs.end(),
                                          [](const auto& tier) { return tier->value != 0; });
        const bool lowHealth = config->HasPlayerRoguelikeMechanic() &&
                               std::string_view(config->PlayerRoguelikeBuffCodeName).starts_with("LOW_HP_");
        for (const std::string& language : languages) {
            const std::string written = text(language, key);
            if (written.empty()) {
                problems.push_back(at + "no " + language + " text for " + key);
                continue;
            }
            if (hasValue && written.find("{#}") == std::string::npos)
                problems.push_back(at + "the " + language + " text of " + key + " has no {#} for its value");
            if (lowHealth && written.find("{threshold}") == std::string::npos)
                problems.push_back(at + "the " + language + " text of " + key + " has no {threshold}");
        }
        // A perk or a stat boost without a stat shows its value as a multiplier: 0.05 would read -95%.
        if (config->ResolveBuffCategory() != marlow::WeaponRoguelikeBuffCategory::PlayerMechanic &&
            config->statType == marlow::StatType::NONE &&
            std::any_of(config->powerUpPerlevelConfigs.begin(), config->powerUpPerlevelConfigs.end(),
                        [](const auto& tier) { return tier->value < 1; }))
            problems.push_back(at + "names no stat to show its value as");
        if (config->Icon.empty() || !icon(config->Icon)) problems.push_back(at + "no picture '" + config->Icon + "'");
        // Only a last tier may come back: an earlier one would be offered again before the chain moves on.
        if (config->CanReappear)
            for (size_t i = 0; i + 1 < config->powerUpPerlevelConfigs.size(); ++i)
                if (config->ResolveTierCanReappear(*config->powerUpPerlevelConfigs[i]))
                    problems.push_back(at + "tier " + std::to_string(i + 1) + " comes back but is not the last");
        if (config->CanReappear && config->powerUpPerlevelConfigs.size() == 1 && pool == Rarity::Common &&
            !config->RequiresWeaponForPool() && config->LevelUnlock <= 1)
            endlessCommon = true;
        for (const std::string* weapon : {&config->TargetBuff, &config->ConditionUnlock})
            if (!weapon->empty() && !config->IsConditionUnlockOpen() && !knownWeapon(*weapon))
                problems.push_back(at + "unknown weapon " + *weapon);
        for (const std::string& weapon : config->Beneficiaries)
            if (!knownWeapon(weapon) && weapon != "all") problems.push_back(at + "unknown beneficiary " + weapon);
        switch (config->ResolveBuffCategory()) {
        case marlow::WeaponRoguelikeBuffCategory::PerkMechanic: {
            const auto& codes = marlow::WeaponPerkCode::All;
            if (std::find(std::begin(codes), std::end(codes), config->WeaponPerkCodeName) == std::end(codes))
                problems.push_back(at + "unknown perk " + config->WeaponPerkCodeName);
            perks.insert(config->WeaponPerkCodeName);
            if (config->WeaponPerkCodeName == marlow::WeaponPerkCode::EnvEnemyScaling && (config->IsAllBeneficiaries()))
                problems.push_back(at + "the enemy-count perk needs a named beneficiary");
            if (config->WeaponPerkCodeName == marlow::WeaponPerkCode::BleedCritExecute &&
                !(config->powerUpPerlevelConfigs.front()->value > 1))
                problems.push_back(at + "the execute multiplier must be above 1");
            break;
        }
        case marlow::WeaponRoguelikeBuffCategory::PlayerMechanic:
            if (std::find(std::begin(PlayerMechanicCodes), std::end(PlayerMechanicCodes),
                          config->PlayerRoguelikeBuffCodeName) == std::end(PlayerMechanicCodes))
                problems.push_back(at + "unknown mechanic " + config->PlayerRoguelikeBuffCodeName);
            mechanics.insert(config->PlayerRoguelikeBuffCodeName);
            break;
        case marlow::WeaponRoguelikeBuffCategory::StatBoost:
            statBoost = true;
            if (config->statType == marlow::StatType::NONE || config->statType > LastUnitStat)
                problems.push_back(at + "boosts no stat a unit has");
            break;
        case marlow::WeaponRoguelikeBuffCategory::BagCell:
            (config->PowerUpType == PowerUpType::Buff_BagCellGold ? goldCell : attackCell) = true;
            break;
        default:
            problems.push_back(at + "does nothing when picked");
        }
        if (!config->PlayerRoguelikeBuffCodeName.empty() && !config->HasPlayerRoguelikeMechanic())
            problems.push_back(at + "a mechanic on a power-up that cannot carry one");
        if (!config->WeaponPerkCodeName.empty() && !config->HasWeaponPerk())
            problems.push_back(at + "a perk on a power-up that cannot carry one");
    }
    for (std::string_view code : PlayerMechanicCodes)
        if (!mechanics.contains(std::string(code))) problems.push_back("no power-up grants " + std::string(code));
    for (std::string_view code : marlow::WeaponPerkCode::All)
        if (!perks.contains(std::string(code))) problems.push_back("no power-up grants " + std::string(code));
    if (!statBoost) problems.push_back("no stat boost");
    if (!goldCell || !attackCell) problems.push_back("a bag cell kind is missing");
    if (!endlessCommon) problems.push_back("no one-tier Common comes back: the pool can empty");
    // Three cards of each rarity that may be dealt together (greedy, in document order).
    for (Rarity rarity : {Rarity::Common, Rarity::Rare, Rarity::Epic, Rarity::Legendary}) {
        std::vector<const PowerUpConfig*> set;
        for (const auto& [id, config] : catalogue) {
            if (!config || config->powerUpPerlevelConfigs.empty() || config->ResolvePoolRarity() != rarity) continue;
            if (std::none_of(set.begin(), set.end(),
                             [&](const PowerUpConfig* kept) { return kept->ConflictsWithOffer(config.get()); }))
                set.push_back(config.get());
        }
        if (set.size() < 3)
            problems.push_back("fewer than three " + std::string(engine::EnumName(rarity)) +
                               " power-ups dealt together");
    }
}

} // namespace roguelikeTest
