// The shipped power-ups, the level table and the rarity weights, and the catalogue check itself on broken
// catalogues.
#include <gtest/gtest.h>

#include <map>

#include "engine/json/json.h"
#include "foundation/config/config_helpers.h"
#include "foundation/localization/localization_table.h"
#include "platform/resource_store.h"
#include "power_up_catalogue_check.h"
#include "rooms/roguelike/level_in_battle.h"
#include "ui/sprites/sprite_store_config.h"

namespace {

using marlow::ConfigDict;
using marlow::PowerUpConfig;

// Each step that can fail (reading, parsing, filling the record) ends in a null pointer, so
// callers need one null check and never see a half-filled record. The file path is also passed to
// the parser and to Populate as the document's name.
template <class T>
std::shared_ptr<T> ReadShipped(const std::string& file) {
    auto text = platform::ResourceStore::Main().ReadText(file);
    if (!text) return nullptr;
    engine::json::Value document;
    if (!engine::json::Parse(*text, document, file)) return nullptr;
    auto record = std::make_shared<T>();
    if (!engine::json::Populate(*record, document.Read(), file)) return nullptr;
    return record;
}

// Loads the shipped data once per test object. The members are initialised in declaration order
// and before the constructor body, and a catalogue that fails to load stays null, so each test
// asserts on it before dereferencing it.
struct Shipped {
    std::shared_ptr<ConfigDict<PowerUpConfig>> catalogue =
        ReadShipped<ConfigDict<PowerUpConfig>>("Configs/PowerUpConfig.json");
    // Neither value_or lets a missing file or a failed parse stop the construction. A load that
    // yields no table leaves a default one here, which the assertion on the number of languages is
    // there to catch.
    marlow::LocalizationTable texts =
        marlow::ParseLocalizationCsv(
            platform::ResourceStore::Main().ReadText("Localization/Localization.csv").value_or(""))
            .Table.value_or(marlow::LocalizationTable{});
    // The ids of the shipped weapons, handed to the check. It stays empty when the inventory
    // cannot be read, with no error raised at this point.
    std::vector<std::string> weapons;
    Shipped() {
        if (auto inventory = ReadShipped<marlow::WeaponInventoryConfig>("Configs/WeaponInventoryConfig.json"))
            for (const auto& [id, entry] : inventory->Weapons)
                weapons.push_back(id);
    }
    // `rewritten` replaces the shipped text of a key in every language.
    std::vector<std::string> Check(const ConfigDict<PowerUpConfig>& catalogue,
                                   const std::map<std::string, std::string>& rewritten = {}) const {
        std::vector<std::string> problems;
        // The check reaches texts and pictures only through the two callbacks, so a test can swap
        // a text without touching the localization table. Problems are collected in a list instead
        // of being reported to gtest, which lets the second test expect them.
        roguelikeTest::CheckPowerUpCatalogue(
            catalogue, texts.Languages, weapons,
            [&](const std::string& language, const std::string& key) {
                // An override wins before the table is consulted and ignores the language.
                // Otherwise the lookup goes by key and then by language, and a gap at either step
                // gives an empty string, so the check sees a missing row and a missing translation
                // alike.
                if (auto found = rewritten.find(key); found != rewritten.end()) return found->second;
                auto row = texts.Rows.find(key);
                if (row == texts.Rows.end()) return std::string();
                auto cell = row->second.find(language);
                return cell == row->second.end() ? std::string() : cell->second;
            },
            [](const std::string& icon) {
                // An icon passes only if both steps hold: its name maps to a picture path, and a
                // resource exists at that path. The picture is not decoded here; the icon shots
                // test loads it.
                const std::string picture = marlow::SpriteStoreConfig::GetPowerUpIcon(icon);
                return !picture.empty() && platform::ResourceStore::Main().Exists(picture);
            },
            problems);
        return problems;
    }
};

TEST(PowerUpContent, TheShippedCatalogueHoldsEverythingTheGameOffers) {
    marlow::SpriteStoreConfig::Unload();
    const Shipped shipped;
    ASSERT_NE(shipped.catalogue, nullptr);
    ASSERT_GE(shipped.texts.Languages.size(), 3u);
    // Each problem becomes its own non-fatal failure, so one run lists everything wrong with the
    // catalogue instead of stopping at the first entry.
    for (const std::string& problem : shipped.Check(*shipped.catalogue))
        ADD_FAILURE() << problem;
}

TEST(PowerUpContent, TheCheckRefusesACatalogueThatBreaksTheRules) {
    marlow::SpriteStoreConfig::Unload();
    const Shipped shipped;
    ASSERT_NE(shipped.catalogue, nullptr);
    // Builds a deep copy. The dictionary holds shared pointers, so copying it alone would let a
    // break write into the shipped records and spoil the cases after it. The tiers are cloned too,
    // because one case changes a flag on a tier.
    auto copy = [&] {
        ConfigDict<PowerUpConfig> catalogue;
        for (const auto& [id, config] : *shipped.catalogue) {
            auto record = std::make_shared<PowerUpConfig>(*config);
            for (auto& tier : record->powerUpPerlevelConfigs)
                tier = std::make_shared<marlow::PowerUpPerlevel>(*tier);
            catalogue[id] = record;
        }
        return catalogue;
    };
    // One way to break a valid catalogue. `apply` damages the copy, `expected` is a fragment of
    // the problem that must then be reported, and `rewritten` carries text overrides for the cases
    // where the fault lies in a description.
    struct Break {
        const char* what;
        std::function<void(ConfigDict<PowerUpConfig>&)> apply;
        const char* expected;
        std::map<std::string, std::string> rewritten = {};
    };
    // Leaves the catalogue as it is, for the cases that break only a text.
    auto keep = [](auto&) {};
    // The text case stores a copy of the first record under the new id "Unwritten". The fragment
    // it looks for, powerup_desc_unwritten, shows that the description key is built from the id in
    // lower case.
    const Break breaks[] = {
        {"weight", [](auto& c) { c.begin().value()->Weight = 0; }, "never offered"},
        {"icon", [](auto& c) { c.begin().value()->Icon = "NoSuchIcon"; }, "no picture"},
        {"text", [](auto& c) { c["Unwritten"] = std::make_shared<PowerUpConfig>(*c.begin()->second); },
         "text for powerup_desc_unwritten"},
        {"early tier back",
         [](auto& c) {
             // Only a power-up with several tiers will do, since a single tier is also the last
             // one and may come back. The first one found is enough.
             for (auto& [id, config] : c)
                 if (config->powerUpPerlevelConfigs.size() > 1) {
                     // Both flags are needed: a tier's own flag only narrows a power-up that
                     // reappears as a whole, so setting the tier's flag alone would not bring the
                     // tier back.
                     config.get()->CanReappear = true;
                     config->powerUpPerlevelConfigs[0]->CanReappear = true;
                     return;
                 }
         },
         "comes back but is not the last"},
        {"mechanic gone",
         [](auto& c) {
             // Renames the code on every power-up that has it, not just the first, because a
             // single one left over would still grant the mechanic and hide the break.
             for (auto& [id, config] : c)
                 if (config->PlayerRoguelikeBuffCodeName == "FIRST_DEATH_REVIVE")
                     config->PlayerRoguelikeBuffCodeName = "REVIVE";
         },
         "no power-up grants FIRST_DEATH_REVIVE"},
        {"legendaries conflict",
         [](auto& c) {
             // Two power-ups with the same weapon condition conflict and cannot share a set of
             // offers. With all Legendary ones tied to "Rifle", at most one fits into a set,
             // however many the catalogue holds.
             for (auto& [id, config] : c)
                 if (config->ResolvePoolRarity() == marlow::Rarity::Legendary) config->ConditionUnlock = "Rifle";
         },
         "fewer than three Legendary"},
        {"value left out",
         keep,
         "powerup_desc_vitamins has no {#}",
         {{"powerup_desc_vitamins", "Max health rises. Can be taken again."}}},
        {"threshold left out",
         keep,
         "powerup_desc_laststand has no {threshold}",
         {{"powerup_desc_laststand", "Your hero deals {#} more damage and takes {#2} less."}}},
        {"perk without a stat",
         [](auto& c) {
             // Clears the stat on each power-up with this perk and leaves the perk code in place,
             // so the complaint is about the stat and not about a missing mechanic.
             for (auto& [id, config] : c)
                 if (config->WeaponPerkCodeName == "ABSORB_COUNTER") config->statType = marlow::StatType::NONE;
         },
         "names no stat"},
        {"too few",
         [](auto& c) {
             // Trims from the end down to 40 entries. The case relies on the shipped catalogue
             // holding more than 40; with fewer, nothing would be removed.
             while (c.size() > 40)
                 c.erase(std::prev(c.end()));
         },
         "power-ups"},
    };
    for (const Break& b : breaks) {
        // A fresh copy per case keeps the breaks independent of each other and of their order.
        ConfigDict<PowerUpConfig> catalogue = copy();
        b.apply(catalogue);
        const std::vector<std::string> problems = shipped.Check(catalogue, b.rewritten);
        // One break may raise several problems, such as a removed entry that also takes a mechanic
        // with it, so the test asks for one matching message and not for an exact list.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(b.expected) != std::string::npos;
        })) << b.what;
    }
}

TEST(PowerUpContent, TheLevelTableRisesAndTheRarityWeightsCoverTheCards) {
    auto levels = ReadShipped<marlow::LevelInBattleConfig>("Configs/LevelInBattleConfig.json");
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->XpLevels.size(), 10u);
    // Every row but the last (the cap) is a real need, and none is smaller than the one before.
    for (size_t i = 0; i + 1 < levels->XpLevels.size(); ++i) {
        EXPECT_GT(levels->XpLevels[i].XpToNextLevel, 0) << i;
        // Equal neighbours are allowed: needs of 10, 20, 20 pass, while 10, 20, 15 fail at index
        // 2. The first row has nothing before it to compare with.
        if (i > 0) EXPECT_GE(levels->XpLevels[i].XpToNextLevel, levels->XpLevels[i - 1].XpToNextLevel) << i;
    }
    auto tiers = ReadShipped<marlow::RoguelikeTierConfig>("Configs/RoguelikeTierConfig.json");
    ASSERT_NE(tiers, nullptr);
    // Collects the rarities that can really be rolled. Null entries and weights of zero or less do
    // not count, and several entries for one rarity collapse into one, so a rarity is covered by a
    // single positive weight.
    std::set<marlow::Rarity> weighted;
    for (const auto& entry : tiers->TierWeights)
        if (entry && entry->Weight > 0) weighted.insert(entry->Rarity);
    for (marlow::Rarity rarity :
         {marlow::Rarity::Common, marlow::Rarity::Rare, marlow::Rarity::Epic, marlow::Rarity::Legendary})
        EXPECT_TRUE(weighted.contains(rarity)) << engine::EnumName(rarity);
}

} // namespace
