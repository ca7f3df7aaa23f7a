// Blueprints that bag items yield at the end of a run, and the default blueprint types and ranges of item ids.
#include <gtest/gtest.h>

#include <set>

#include "../progression/current_profile.h"
#include "bag_fixture.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_run_end_blueprint.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "run/player_instance.h"

using namespace marlow;

namespace {

using Roll = BattleBagRunEndBlueprintRoll;

// Checks how many blueprints an item yields, when it yields none, and which type and range its id
// implies. Yielding builds a definition, a roll writes type and amount into a Result and adds the
// amount to the current profile, and Boots reads that back. The fixture has to unlock the
// blueprint feature first, because a locked feature grants nothing. The defaults test works on ids
// alone and needs no profile.
std::shared_ptr<BattleBagItemSO> Yielding(int min, int max, float chance = 1, bool randomType = false) {
    auto definition = bagtest::Def("Watch_1");
    definition->grantRunEndBlueprint = true;
    definition->runEndBlueprintMin = min;
    definition->runEndBlueprintMax = max;
    definition->runEndBlueprintChance = chance;
    definition->runEndBlueprintRandomType = randomType;
    definition->runEndBlueprintType = EquipmentType::Boots;
    return definition;
}

class RunEndBlueprint : public ::testing::Test {
protected:
    // The unlock is stored in the profile's data, so replacing that data later in a test locks the
    // feature again.
    void SetUp() override {
        engine::Random::Seed(11);
        const std::vector<std::string> features{std::string(GameFeatureIds::RewardBluePrint)};
        FeatureUnlockSystem::UnlockFeatures(&features);
    }
    float Boots() { return profile.Model().GetBlueprintAmount(EquipmentType::Boots); }

    marlow::testing::CurrentProfile profile;
};

TEST_F(RunEndBlueprint, AnItemShownWithValueGrantsAnAmountWithinItsRange) {
    struct Case {
        int min, max;
        std::set<int> allowed;
    };
    // Both ends are included. A minimum above the maximum is lowered to it (5..3 gives 3), and a
    // negative one counts as 0 (-2..1 gives 0 or 1).
    for (const Case& c : {Case{2, 4, {2, 3, 4}}, Case{5, 3, {3}}, Case{-2, 1, {0, 1}}}) {
        auto definition = Yielding(c.min, c.max);
        std::set<int> seen;
        // With at most three possible amounts, 200 rolls are ample to see each of them, which the
        // exact set comparison below needs.
        for (int i = 0; i < 200; ++i) {
            const float before = Boots();
            Roll::Result result;
            const bool granted = Roll::TryRollGrantFromConfig(definition.get(), 10, result);
            // In the -2..1 case a roll can come to 0, which must be reported as no grant.
            EXPECT_EQ(granted, result.HasGrant());
            // Grants pile up in the profile, so each roll is measured as a difference.
            EXPECT_EQ(Boots() - before, float(result.Amount));
            seen.insert(result.Amount);
            if (granted) EXPECT_EQ(result.EquipmentType, EquipmentType::Boots);
        }
        EXPECT_EQ(seen, c.allowed) << c.min << ".." << c.max;
    }
}

TEST_F(RunEndBlueprint, NothingIsRolledForAWorthlessItemAMissingRewardOrALockedFeature) {
    auto definition = Yielding(1, 1);
    Roll::Result result;
    EXPECT_FALSE(Roll::TryRollGrantFromConfig(definition.get(), 0, result));
    EXPECT_FALSE(Roll::TryRollGrantFromConfig(nullptr, 10, result));
    // A maximum of 0 pulls the minimum of 1 down to 0, leaving nothing to grant.
    EXPECT_FALSE(Roll::TryRollGrantFromConfig(Yielding(1, 0).get(), 10, result));
    EXPECT_FALSE(Roll::TryRollGrantFromConfig(Yielding(1, 1, 0).get(), 10, result));
    definition->grantRunEndBlueprint = false;
    EXPECT_FALSE(Roll::TryRollGrantFromConfig(definition.get(), 10, result));
    EXPECT_EQ(Boots(), 0);

    // Fresh player data has no unlocked features.
    profile.Data() = PlayerData();
    // The first number after seed 3 is noted and the seed set again; if the refused roll drew a
    // number, the next one would differ.
    engine::Random::Seed(3);
    const float next = engine::Random::Value();
    engine::Random::Seed(3);
    EXPECT_FALSE(Roll::TryRollGrantFromConfig(Yielding(1, 1).get(), 10, result));
    EXPECT_EQ(engine::Random::Value(), next) << "a locked feature draws no number";
}

TEST_F(RunEndBlueprint, ARandomTypeMayDifferFromGrantToGrant) {
    auto definition = Yielding(1, 1, 1, true);
    std::set<EquipmentType> types;
    for (int i = 0; i < 60; ++i) {
        Roll::Result result;
        // Must succeed, or the set would collect the type of an empty result.
        ASSERT_TRUE(Roll::TryRollGrantFromConfig(definition.get(), 1, result));
        types.insert(result.EquipmentType);
    }
    EXPECT_GT(types.size(), 3u);
}

TEST_F(RunEndBlueprint, TheRollFindsTheItemByUidInTheOwnersBag) {
    engine::World world;
    // The bag item carries only its key and level, so its definition has to be registered for the
    // roll to find the yield.
    BattleBagItemSO::UseDefinitions({Yielding(2, 2)});
    auto* owner = &world.ActiveScene().CreateNode("Squad").Add<PlayerInstance>();
    BattleBagManager::SetRunLink({[] { return std::optional(BattleBagRunLink::MapBagSize{3, 3}); },
                                  [] { return static_cast<BagOwner*>(nullptr); }});
    auto* bags = BattleBagManager::Instance();
    auto item = bagtest::Item("Watch");
    ASSERT_TRUE(bags->GetOrCreateGrid(owner)->TryPlace(item));
    Roll::Result result;
    EXPECT_FALSE(Roll::TryRollGrantFromBagItem(bags, owner, "not-in-the-bag", 5, result));
    EXPECT_FALSE(Roll::TryRollGrantFromBagItem(nullptr, owner, item->uid, 5, result));
    EXPECT_TRUE(Roll::TryRollGrantFromBagItem(bags, owner, item->uid, 5, result));
    EXPECT_EQ(result.Amount, 2);
    // Exactly one grant of 2: the unknown uid and the null manager above must have added nothing.
    EXPECT_EQ(Boots(), 2);
    // Link and definitions are static and would otherwise leak into later tests.
    BattleBagManager::SetRunLink({});
    BattleBagItemSO::UseDefinitions({});
}

TEST(RunEndBlueprintDefaults, IdsGiveTheirTypeTierAndRange) {
    using D = BattleBagRunEndBlueprintDefaults;
    EquipmentType type = EquipmentType::Boots;
    EXPECT_TRUE(D::TryGetBlueprintTypeForConfigId("Rifle_3", type));
    EXPECT_EQ(type, EquipmentType::Weapon);
    EXPECT_TRUE(D::TryGetBlueprintTypeForConfigId("Skateboard", type));
    EXPECT_EQ(type, EquipmentType::Boots);
    EXPECT_TRUE(D::TryGetBlueprintTypeForConfigId("Door_1", type));
    EXPECT_EQ(type, EquipmentType::Armor);
    // Matching is case-sensitive and needs a name before the underscore. A miss also overwrites
    // the output: `type` comes in as Armor from Door_1 and must leave as Weapon.
    for (const char* none : {"", "rifle_3", "_Rifle", "Spoon_2"}) {
        EXPECT_FALSE(D::TryGetBlueprintTypeForConfigId(none, type)) << none;
        EXPECT_EQ(type, EquipmentType::Weapon);
    }
    struct Tier {
        const char* id;
        int tier;
    };
    // The tier is the number after the last underscore (A_B_7 gives 7). A missing, partly numeric
    // or zero suffix falls back to 1.
    for (const Tier& t : {Tier{"Rifle_3", 3}, Tier{"Rifle", 1}, Tier{"", 1}, Tier{"Rifle_", 1}, Tier{"Rifle_x", 1},
                          Tier{"Rifle_0", 1}, Tier{"A_B_7", 7}, Tier{"Rifle_3a", 1}})
        EXPECT_EQ(D::ParseTierFromConfigId(t.id), t.tier) << t.id;
    int min = 0, max = 0;
    // The maximum follows the tier but is held between 1 and 5: tier 7 gives 5 and tier 0 gives 1.
    for (auto [tier, expected] : {std::pair{3, 3}, {7, 5}, {0, 1}}) {
        D::GetRollRangeForTier(tier, min, max);
        EXPECT_EQ(min, 1);
        EXPECT_EQ(max, expected) << tier;
    }
}

} // namespace
