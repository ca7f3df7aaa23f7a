/*
 * Checks reward records from their JSON text to the reward that is finally granted. The JSON tests
 * cover the compact form, the older shorthand keyed by "Type" and entries that hold no reward,
 * mostly through one helper that reads into a used record. The factory tests then build records by
 * hand and follow how kind, amount, rarity and level are settled, with missing values taken from
 * the item and resource definitions. A record that can't be turned into a grant gives an empty
 * result, not an exception.
 */
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "items/item_registry_fixture.h"
#include "items/rewards/reward_data_factory.h"

using marlow::Rarity;
using marlow::RewardData;
using marlow::RewardDataFactory;
using marlow::RewardType;

namespace {

RewardData Read(std::string_view text) {
    RewardData reward;
    // The leftover code shows whether reading clears what the text does not mention; a reader that
    // only overwrote given members would return "stale".
    reward.CodeReward = "stale";
    auto status = engine::json::Populate(reward, text, "test");
    // ASSERT_TRUE can't be used here, since it returns without a value and this function returns a
    // record.
    EXPECT_TRUE(status.Ok()) << status.Message();
    return reward;
}

class RewardDataTest : public testsupport::ItemRegistryTest {};

} // namespace

TEST_F(RewardDataTest, WritesOnlyTheMembersThatDifferFromTheDefaults) {
    // The kind and the amount are written even at their defaults of 0 and 1; the other members are
    // left out.
    EXPECT_EQ(engine::json::ToText(RewardData{}, engine::json::Style::Compact),
              R"({"RewardType":0,"RewardValue":1.0})");

    RewardData full;
    full.RewardType = RewardType::Item;
    full.CodeReward = "Helmet_Cap";
    full.Rarity = Rarity::Epic;
    full.RewardValue = 2.5f;
    full.Level = 3;
    std::string text = engine::json::ToText(full, engine::json::Style::Compact);
    // Enums are written as numbers, so the first 3 is the kind Item and the second is the rarity
    // Epic.
    EXPECT_EQ(text, R"({"RewardType":3,"CodeReward":"Helmet_Cap","Rarity":3,"RewardValue":2.5,"Level":3})");
    EXPECT_EQ(Read(text), full);
    // This text has no CodeReward, so the records are equal only if reading resets the leftover
    // code.
    EXPECT_EQ(Read(engine::json::ToText(RewardData{})), RewardData{});
}

TEST_F(RewardDataTest, ReadsTheLegacyShorthand) {
    struct Case {
        const char* Json;
        RewardType Type;
        const char* Code;
        float Value;
    };
    // Quantity becomes the amount, and a missing or zero one counts as 1. "Blueprint" stands for
    // the default item, and in the last case the explicit RewardType and CodeReward win over
    // "Type".
    for (const auto& c : std::vector<Case>{
             {R"({"Type":"Gem"})", RewardType::Resource, "Gem", 1},
             {R"({"Type":"Gem","Quantity":0})", RewardType::Resource, "Gem", 1},
             {R"({"Type":"Coin","Quantity":250})", RewardType::Resource, "Coin", 250},
             {R"({"Type":"Blueprint","Quantity":3})", RewardType::Item, "Weapon_2_Shotgun", 3},
             {R"({"Type":"BlueprintRandom","Quantity":2})", RewardType::BlueprintRandom, "", 2},
             {R"({"Type":"Gem","RewardType":3,"CodeReward":"Helmet_Cap"})", RewardType::Item, "Helmet_Cap", 1},
         }) {
        RewardData reward = Read(c.Json);
        EXPECT_EQ(reward.RewardType, c.Type) << c.Json;
        EXPECT_EQ(reward.CodeReward, c.Code) << c.Json;
        EXPECT_FLOAT_EQ(reward.RewardValue, c.Value) << c.Json;
    }
    EXPECT_EQ(Read(R"({"Type":"Blueprint"})").Rarity, Rarity::Uncommon); // the shotgun's base rarity
    EXPECT_EQ(Read(R"({"Type":"Energy"})").Rarity, Rarity::Rare);
}

TEST_F(RewardDataTest, RarityTokens) {
    EXPECT_EQ(Read(R"({"Rarity":"epic"})").Rarity, Rarity::Epic);
    // Read also expects an Ok status, so a blank, fractional or boolean rarity falls back to None
    // without failing the whole read.
    EXPECT_EQ(Read(R"({"Rarity":"  "})").Rarity, Rarity::None);
    EXPECT_EQ(Read(R"({"Rarity":2.5})").Rarity, Rarity::None);
    EXPECT_EQ(Read(R"({"Rarity":true})").Rarity, Rarity::None);
    // A number in quotes is read as the number, not as a name.
    EXPECT_EQ(Read(R"({"Rarity":"7"})").Rarity, Rarity::EpicPlus1);
    EXPECT_EQ(static_cast<int>(Read(R"({"Rarity":42})").Rarity), 42);
    EXPECT_EQ(Read(R"({"RewardType":"Chest","CodeReward":null})").RewardType, RewardType::Chest);
    EXPECT_EQ(Read(R"({"CodeReward":null})").CodeReward, "");
}

TEST_F(RewardDataTest, ANullOrTypelessLegacyEntryHoldsNoReward) {
    // Neither may become a default record, which a grant would turn into the default item.
    std::vector<RewardData> rewards;
    // The first two entries are dropped, so the reward of 5 moves from the third place to the
    // first. The 7 makes the read fail but still takes the second place.
    auto status = engine::json::Populate(
        rewards, R"([null, {"Type":""}, {"RewardType":1,"CodeReward":"Gem","RewardValue":5}, 7])", "test");
    EXPECT_FALSE(status.Ok()); // the number is not a reward
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_FLOAT_EQ(rewards[0].RewardValue, 5);

    std::vector<std::shared_ptr<RewardData>> held;
    // Pointers can show an absent reward, so here the places are kept and the first two hold null.
    ASSERT_TRUE(engine::json::Populate(held, R"([null, {"Type":""}, {"Type":"Gem"}])", "test").Ok());
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0], nullptr);
    EXPECT_EQ(held[1], nullptr);
    ASSERT_NE(held[2], nullptr);
    EXPECT_EQ(held[2]->CodeReward, "Gem");

    // It starts with a value, so the check below proves that the read empties it and does not just
    // leave it alone.
    std::optional<RewardData> one = RewardData{};
    ASSERT_TRUE(engine::json::Populate(one, R"({"Type":""})", "test").Ok());
    EXPECT_FALSE(one.has_value());
}

TEST_F(RewardDataTest, DisplayRarityAndCode) {
    RewardData item;
    item.RewardType = RewardType::Item;
    item.CodeReward = "Potion";
    // The record has no rarity of its own, so the one shown comes from the item's definition.
    EXPECT_EQ(item.GetDisplayRarity(), Rarity::Common);
    EXPECT_EQ(item.GetDisplayCode(), "Potion");
    EXPECT_TRUE(item.HasRewardIdentity());

    RewardData random;
    random.RewardType = RewardType::BlueprintRandom;
    EXPECT_EQ(random.GetDisplayRarity(), Rarity::Rare);
    EXPECT_EQ(random.GetDisplayCode(), "BlueprintRandom");
    // The kind alone identifies this reward, although its CodeReward is empty.
    EXPECT_TRUE(random.HasRewardIdentity());
    EXPECT_FALSE(RewardData{}.HasRewardIdentity());
}

TEST_F(RewardDataTest, InfersTheKindFromTheCode) {
    struct Case {
        const char* Code;
        RewardType Type;
    };
    // Only the text is judged, not whether the reward exists: "99" counts as a resource and
    // "Sword" as an item. "BlueprintRandom" matches in any letter case, but before a slot name the
    // prefix must be written "Blueprint", so "blueprintHelmet" falls through to Item while
    // "Blueprinthelmet" does not.
    for (const auto& c : std::vector<Case>{{"BlueprintRandom", RewardType::BlueprintRandom},
                                           {"blueprintRANDOM", RewardType::BlueprintRandom},
                                           {"BlueprintHelmet", RewardType::Resource},
                                           {"Blueprint_Helmet", RewardType::Resource},
                                           {"Blueprinthelmet", RewardType::Resource},
                                           {"blueprintHelmet", RewardType::Item},
                                           {"Blueprint7", RewardType::Item},
                                           {"Blueprint", RewardType::Item},
                                           {"ChestKey", RewardType::Resource},
                                           {"ChestKey_Gear_Epic", RewardType::Resource},
                                           {"gem", RewardType::Resource},
                                           {"99", RewardType::Resource},
                                           {"Helmet_Cap", RewardType::Item},
                                           {"Sword", RewardType::Item}})
        EXPECT_EQ(RewardDataFactory::InferRewardTypeFromCode(c.Code), c.Type) << c.Code;
}

TEST_F(RewardDataTest, ResolvesAndBuildsGrantRewards) {
    RewardData zero;
    zero.RewardType = RewardType::Resource;
    zero.CodeReward = "Gem";
    zero.RewardValue = 0;
    zero.Level = 4;
    auto resolved = RewardDataFactory::ResolveForGrant(&zero, RewardType::None);
    ASSERT_TRUE(resolved);
    EXPECT_FLOAT_EQ(resolved->RewardValue, 1);
    EXPECT_EQ(resolved->Level, 4);
    EXPECT_FLOAT_EQ(zero.RewardValue, 0); // the source is never changed

    RewardData empty;
    // A record with neither kind nor code becomes the fallback item passed last, with the rarity
    // of that item's definition.
    auto item = RewardDataFactory::ToGrantReward(&empty, RewardType::None, RewardDataFactory::DefaultItemId);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->RewardType, RewardType::Item);
    EXPECT_EQ(item->CodeReward, "Weapon_2_Shotgun");
    EXPECT_EQ(item->Rarity, Rarity::Uncommon);

    RewardData wrongType;
    wrongType.RewardType = RewardType::Item;
    wrongType.CodeReward = "BlueprintRandom";
    // The code overrides the stated kind, because "BlueprintRandom" is no item.
    auto random = RewardDataFactory::ToGrantReward(&wrongType, RewardType::None, RewardDataFactory::DefaultItemId);
    ASSERT_TRUE(random);
    EXPECT_EQ(random->RewardType, RewardType::BlueprintRandom);
    EXPECT_EQ(random->Rarity, Rarity::Rare);

    RewardData chest;
    chest.RewardType = RewardType::Chest;
    chest.CodeReward = "Gear_Epic";
    chest.Level = 5;
    auto fromChest = RewardDataFactory::ToGrantReward(&chest, RewardType::None, RewardDataFactory::DefaultItemId);
    ASSERT_TRUE(fromChest); // an inferred item, since no explicit kind fits
    // The level of 5 is not carried over when the kind had to be inferred.
    EXPECT_EQ(fromChest->Level, 1);

    EXPECT_FALSE(RewardDataFactory::ToGrantReward(nullptr, RewardType::None, "x"));
    // The fallback "x" does not stand in for a resource's missing code.
    EXPECT_FALSE(RewardDataFactory::CreateGrantReward(RewardType::Resource, "", 1, Rarity::None, "x"));
    // Asked for directly, a chest is refused, whereas ToGrantReward above turns the same code into
    // an item.
    EXPECT_FALSE(RewardDataFactory::CreateGrantReward(RewardType::Chest, "Gear_Epic", 1, Rarity::None, "x"));
    EXPECT_EQ(RewardDataFactory::CreateResourceReward("Gem", 3)->Rarity, Rarity::Epic);
    EXPECT_EQ(RewardDataFactory::CreateResourceReward("Hammer", 3)->Rarity, Rarity::None);
    EXPECT_EQ(RewardDataFactory::CreateGrantReward(RewardType::Resource, "Gem", 3, Rarity::Mythical, "x")->Rarity,
              Rarity::Epic); // a resource takes its definition's rarity, not the given one

    RewardData negative;
    negative.RewardType = RewardType::Resource;
    negative.CodeReward = "Gem";
    negative.RewardValue = -1;
    EXPECT_FALSE(RewardDataFactory::IsValidGrantConfig(&negative));
    // ToGrantReward would turn this blank record into the default item, so blank entries have to
    // be caught by this check before converting.
    EXPECT_FALSE(RewardDataFactory::IsValidGrantConfig(&empty));
    EXPECT_TRUE(RewardDataFactory::IsValidGrantConfig(&*resolved));
}
