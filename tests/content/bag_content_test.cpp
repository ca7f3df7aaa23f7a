// The bag's items as shipped: every item document reads cleanly, has its picture, its texts and a shape that fits
// the bag, its tiers run without a gap; the catalogue holds every item the game names; and the weapons' profiles
// and skills pass their validator.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battlebag/battle_bag_item_so.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "foundation/localization/localization_manager.h"
#include "platform/resource_store.h"

#include "content_checks.h"

namespace {

using testsupport::HasText;
using testsupport::Lower;
using testsupport::ReadProblems;

// Every JSON document in the folder counts as an item, apart from the two named here. Another
// settings document put beside them has to be added to this condition, or the tests will try to
// read it as an item.
std::vector<std::string> BagItemDocuments() {
    std::vector<std::string> documents;
    for (const std::string& file : platform::ResourceStore::Main().List("BattleBag", {".json"}))
        if (file != "BattleBag/BattleBagDragFeel.json" && file != "BattleBag/RunEndBagPresentation.json")
            documents.push_back(file);
    return documents;
}

TEST(Content, EveryBagItemReadsCleanlyAndHasItsPictureAndTexts) {
    marlow::LocalizationManager::Instance().Load();
    const std::vector<std::string> documents = BagItemDocuments();
    // Guards against an empty or misplaced folder, with which every loop below would run zero
    // times and the test would pass without checking anything.
    ASSERT_GT(documents.size(), 100u);
    for (const std::string& file : documents)
        for (const std::string& problem : ReadProblems<marlow::BattleBagItemSO>(file))
            ADD_FAILURE() << problem;
    // Marks the end of the log before the reload, so that the loop below judges only the lines the
    // reload itself wrote. A warning there fails the test just as an error does.
    const size_t logged = engine::Log::History().size();
    marlow::BattleBagItemSO::ReloadFromResources();
    const auto all = marlow::BattleBagItemSO::All();
    // Two documents sharing an id would leave fewer items than documents.
    EXPECT_EQ(all.size(), documents.size()) << "every document registers under an id of its own";
    for (size_t i = logged; i < engine::Log::History().size(); ++i)
        EXPECT_EQ(engine::Log::History()[i].Level, engine::LogLevel::Info) << engine::Log::History()[i].Message;

    std::map<std::string, std::vector<const marlow::BattleBagItemSO*>> byBase;
    for (const auto* item : all) {
        const std::string& id = item->ConfigId();
        EXPECT_FALSE(item->Icon().empty()) << id << " has no icon";
        EXPECT_TRUE(platform::ResourceStore::Main().Exists(item->Icon())) << id << ": no picture " << item->Icon();
        // The text keys are built from the base id in lower case, so all tiers of an item share
        // one name and one description.
        EXPECT_TRUE(HasText("item_name_" + Lower(item->BaseId()))) << id << ": no name text";
        EXPECT_TRUE(HasText("item_desc_" + Lower(item->BaseId()))) << id << ": no description text";
        const auto shape = item->GetShapeCopy();
        EXPECT_NE(std::find(shape.begin(), shape.end(), marlow::BagCell{0, 0}), shape.end()) << id << " lacks (0,0)";
        // Cells count from 0, so x runs from 0 to 5 and y from 0 to 3. As (0,0) is required and no
        // coordinate may be negative, the shape always starts at the bag's corner.
        for (marlow::BagCell cell : shape)
            EXPECT_TRUE(cell.x >= 0 && cell.y >= 0 && cell.x < 6 && cell.y < 4) << id << " does not fit a 6x4 bag";
        byBase[item->BaseId()].push_back(item);
    }
    for (const auto& [base, tiers] : byBase) {
        // A lone item whose id is its own base, such as Gear, has no tier to check. A lone item
        // with a suffix is still held to the rules below.
        if (tiers.size() == 1 && tiers.front()->ConfigId() == base) continue; // untiered
        // The set sorts the levels and drops duplicates. If it starts at 1 and its largest level
        // equals its size, there is no gap: {1, 2, 3} gives 3 = 3, but {1, 3} gives 3 against 2.
        std::set<int> levels;
        for (const auto* tier : tiers) {
            levels.insert(marlow::BattleBagItemSO::ParseTierSuffix(tier));
            EXPECT_EQ(tier->GetShapeCopy(), tiers.front()->GetShapeCopy()) << base << ": shapes differ across tiers";
        }
        EXPECT_EQ(*levels.begin(), 1) << base;
        EXPECT_EQ(*levels.rbegin(), int(levels.size())) << base << ": a gap in its tiers";
        EXPECT_LE(levels.size(), 5u) << base << ": the rarity table has five tiers";
    }
}

TEST(Content, TheBagCatalogueHasEveryItemTheGameNames) {
    using marlow::BattleBagItemSO;
    BattleBagItemSO::ReloadFromResources();
    for (const char* base :
         {"Handgun",  "Rifle",  "Shotgun", "Revolver", "Knife",   "Machete",    "Bat",         "SMG",    "Shield",
          "Armor",    "Helmet", "Gloves",  "Boots",    "Belt",    "Binoculars", "BoostDamage", "Bottle", "CannedFood",
          "DishSoap", "Door",   "Fire",    "Fuse",     "Measure", "Skateboard", "Star",        "Watch"}) {
        EXPECT_NE(BattleBagItemSO::GetFromID(std::string(base) + "_1"), nullptr) << base;
        EXPECT_TRUE(platform::ResourceStore::Main().Exists("items/bag/" + std::string(base) + ".svg")) << base;
    }
    // Gear itself is checked first, so that the missing Gear_2 below means there is no second tier
    // and not that gear is absent altogether.
    ASSERT_NE(BattleBagItemSO::GetFromID("Gear"), nullptr);
    EXPECT_EQ(BattleBagItemSO::GetFromID("Gear_2"), nullptr) << "gear must not merge";
    ASSERT_NE(BattleBagItemSO::GetFromID("RoomKey"), nullptr);
    EXPECT_TRUE(BattleBagItemSO::GetFromID("RoomKey")->IsRoomKey());
    EXPECT_NE(BattleBagItemSO::GetFromID("Chest_1"), nullptr);
    for (const char* chest : {"CHEST_1", "CHEST_2", "CHEST_3", "CHEST_4", "CHEST_5"})
        EXPECT_NE(BattleBagItemSO::GetPresentationForChestTypeId(chest), nullptr) << chest;
    std::set<marlow::BlueprintFragmentType> fragments;
    // Each flag needs just one item in the whole catalogue to set it, so this asks whether the
    // kind exists and not which item provides it.
    bool shield = false, booster = false, moveHeal = false, battleHeal = false, collectable = false;
    for (const auto* item : BattleBagItemSO::All()) {
        if (item->IsBlueprintFragment()) fragments.insert(item->BlueprintFragmentType());
        shield |= item->IsShieldSource();
        // A coin booster counts only if both its localized and its plain description contain the
        // {#} placeholder, where its number has to appear.
        booster |= item->IsCoinValueBoostSource() && item->LocalizedDescription().find("{#}") != std::string::npos &&
                   item->Description().find("{#}") != std::string::npos;
        moveHeal |= item->IsRoomMoveHealSource();
        battleHeal |= item->IsBattleStartHealSource();
        collectable |= item->Collectable();
    }
    EXPECT_EQ(fragments.size(), 7u);
    EXPECT_TRUE(shield && booster && moveHeal && battleHeal && collectable);
}

TEST(Content, TheWeaponProfilesAndSkillsPassTheirValidator) {
    // Loads the shipped configs that the validator and the look-ups below work on, so it has to
    // come first.
    marlow::ConfigManager::Instance().ReadLocalConfigs();
    // Every weapon of the weapon inventory has a valid profile with a known, valid skill.
    EXPECT_EQ(marlow::WeaponSkillConfigValidator::Validate(), std::vector<std::string>{});
    // The perk families the weapons are built around: the shotgun splashes, the SMG bursts and bleeds, the bat stuns.
    using marlow::WeaponSkillConfigRegistry;
    // Goes from weapon to profile to skill and dereferences the profile unchecked, so it suits
    // only weapons that are known to have one.
    auto skillOf = [](const char* weapon) {
        return WeaponSkillConfigRegistry::GetSkill(WeaponSkillConfigRegistry::GetProfile(weapon)->SkillId);
    };
    EXPECT_EQ(skillOf("Shotgun")->SkillType, marlow::WeaponSkillType::SplashAdjacent);
    EXPECT_EQ(skillOf("SMG")->SkillType, marlow::WeaponSkillType::BurstRandom);
    EXPECT_EQ(skillOf("SMG")->OnHitEffect, marlow::StatusEffectType::Blood);
    EXPECT_EQ(skillOf("Bat")->OnCritEffect, marlow::StatusEffectType::Stun);
    // The registry is static, so the shipped skills are cleared out before another test in the
    // same process uses it.
    marlow::WeaponSkillConfigRegistry::Clear();
}

} // namespace
