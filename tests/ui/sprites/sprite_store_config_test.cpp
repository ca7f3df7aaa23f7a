/*
 * Checks the lookups that turn rarities, item codes, room damage and frame keys into pictures and
 * colours. They are static and read one store shared by the whole process, so each case puts in
 * the store it needs, or none, and unloads it at the end; a store left behind would change the
 * answers in later cases. The fixture fills a small store by hand with gaps in it, to show which
 * fallback applies, while the last store case loads the shipped asset. The bridge case at the end
 * uses no store of its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_settings.h"
#include "foundation/config/config_test_support.h"
#include "items/config/item_config_manager.h"
#include "items/item_registry_fixture.h"
#include "support/expect_log.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/mw_module_bridge.h"

namespace {

using namespace marlow;

// Holds the same store that the static lookups read, so a case can change a field and see the next
// lookup follow it.
class SpriteStore : public testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<SpriteStoreConfig>();
        // The tables are optional and start out absent; they have to be created before the lines
        // that dereference them.
        store->RarityInfo.emplace();
        (*store->RarityInfo)[Rarity::Epic].Frame = "ui/frame_purple.svg";
        store->ItemIcons.emplace();
        (*store->ItemIcons)["Coin"].Sprite = "items/Coin.svg";
        (*store->ItemIcons)["BpHelmet"].Sprite = "items/BlueprintHelmet.svg";
        (*store->ItemIcons)["Empty"].Sprite = "";
        // Short marks instead of paths make a wrong tier easy to see. The second set has one mark
        // fewer, so its last one has to serve the rarities above epic too.
        store->generalTierFrames = GeneralTierFrames{"g", "gr", "b", "p", "y"};
        store->afkRewardTierFrames = AfkRewardTierFrames{"g", "gr", "b", "e"};
        SpriteStoreConfig::Set(store);
    }
    void TearDown() override {
        // Both the store and the item definitions are global, so they are cleared here whether or
        // not the case set them.
        SpriteStoreConfig::Unload();
        ItemConfigManager::Clear();
    }
    std::shared_ptr<SpriteStoreConfig> store;
};

TEST_F(SpriteStore, RaritiesFallBackToTheirVisualRarityOnly) {
    // EpicPlus2 has no entry of its own and takes that of Epic. LegendaryPlus1 would go to
    // Legendary, which is missing too, so the answer is null and not the nearest lower rarity.
    ASSERT_NE(SpriteStoreConfig::GetRarityInfo(Rarity::EpicPlus2), nullptr);
    EXPECT_EQ(SpriteStoreConfig::GetRarityInfo(Rarity::EpicPlus2)->Frame, "ui/frame_purple.svg");
    EXPECT_EQ(SpriteStoreConfig::GetRarityInfo(Rarity::Common), nullptr);
    EXPECT_EQ(SpriteStoreConfig::GetRarityInfo(Rarity::LegendaryPlus1), nullptr);

    struct Row {
        Rarity rarity;
        const char* general;
        const char* afk;
    };
    // Where the two sets part: LegendaryPlus3 gives "y" in the general set but "e" in the AFK one,
    // which has no tier of its own above epic. None counts as the lowest tier in both.
    for (auto [rarity, general, afk] :
         {Row{Rarity::None, "g", "g"}, Row{Rarity::Common, "g", "g"}, Row{Rarity::Uncommon, "gr", "gr"},
          Row{Rarity::Rare, "b", "b"}, Row{Rarity::EpicPlus1, "p", "e"}, Row{Rarity::LegendaryPlus3, "y", "e"},
          Row{Rarity::Mythical, "y", "e"}}) {
        EXPECT_EQ(SpriteStoreConfig::TryGetGeneralTierFrame(rarity), general) << engine::EnumName(rarity);
        EXPECT_EQ(SpriteStoreConfig::TryGetAfkRewardTierFrame(rarity), afk) << engine::EnumName(rarity);
    }
}

TEST_F(SpriteStore, ItemIconsComeByCodeThenByTheDefinitionsIconIdAndOnlyAMissingOneIsLogged) {
    ResourceItemsConfig resources;
    // No icon is stored under this code, so the lookup goes on to the definition's icon id,
    // BpHelmet, which has one.
    resources.insert_or_assign("BlueprintHelmet", testsupport::Resource(Rarity::Rare, "BpHelmet"));
    resources.insert_or_assign("Gem", testsupport::Resource(Rarity::Epic, "Gem")); // its own code
    // The definition offers a usable icon id, yet the blank entry stored under the code itself
    // must win over it.
    resources.insert_or_assign("Empty", testsupport::Resource(Rarity::Rare, "BpHelmet"));
    ItemConfigManager::Init(resources, {});

    EXPECT_EQ(SpriteStoreConfig::GetItemIcon("Coin"), "items/Coin.svg");
    EXPECT_EQ(SpriteStoreConfig::GetItemIcon("BlueprintHelmet"), "items/BlueprintHelmet.svg");
    EXPECT_EQ(SpriteStoreConfig::TryGetItemIcon("Empty"), ""); // an entry with no picture is the answer
    EXPECT_EQ(SpriteStoreConfig::TryGetItemIcon("Gem"), "");
    EXPECT_EQ(SpriteStoreConfig::GetItemIcon(""), "");
    // The definition's icon id is the code that was just looked up in vain, so the fallback ends
    // with an empty result and the error checked next.
    EXPECT_EQ(SpriteStoreConfig::GetItemIcon("Gem"), "");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Item icon not found: Gem"));
    EXPECT_EQ(SpriteStoreConfig::GetItemIcon(ItemConfigManager::GetConfig("BlueprintHelmet")),
              "items/BlueprintHelmet.svg");
    EXPECT_EQ(SpriteStoreConfig::GetInlineSprite("Coin"), "items/Coin.svg"); // rich text finds item icons too
}

TEST_F(SpriteStore, RoomColoursFollowTheThresholdsEvenOutOfOrder) {
    const glm::vec4 low = store->roomHpLossLowColor, mid = store->roomHpLossMediumColor;
    EXPECT_EQ(SpriteStoreConfig::GetRoomHighlightColorByHpLoss(5), low);
    EXPECT_EQ(SpriteStoreConfig::GetRoomHighlightColorByHpLoss(35), glm::vec4(store->roomHpLossHighColor));
    // With low at 10 and medium at 20, a loss of 15 is (15 - 10) / (20 - 10) = 0.5 of the way
    // between their colours.
    const glm::vec4 halfway = SpriteStoreConfig::GetRoomHighlightColorByHpLoss(15);
    EXPECT_EQ(halfway, SpriteStoreConfig::LerpRgbInLinearSpace(low, mid, 0.5f));
    // Halfway in linear light is brighter than halfway in the encoded values.
    EXPECT_GT(halfway.r, (low.r + mid.r) / 2);

    // Thresholds that are out of order are raised to the one before. With low at 10 and high at
    // 30, medium counts as 10, so a loss of 20 lies halfway between medium and high, and no span
    // is negative.
    store->roomHpLossMediumPercent = 5; // below low: as if it equalled low
    EXPECT_EQ(SpriteStoreConfig::GetRoomHighlightColorByHpLoss(10), low);
    EXPECT_EQ(SpriteStoreConfig::GetRoomHighlightColorByHpLoss(20),
              SpriteStoreConfig::LerpRgbInLinearSpace(mid, store->roomHpLossHighColor, 0.5f));

    EXPECT_EQ(SpriteStoreConfig::GetRoomGraphDepthSelectionColor(0), glm::vec4(store->roomGraphDepthColorShallow));
    EXPECT_EQ(SpriteStoreConfig::GetRoomGraphDepthSelectionColor(4), glm::vec4(store->roomGraphDepthColorMid));
    EXPECT_EQ(SpriteStoreConfig::GetRoomGraphDepthSelectionColor(12), glm::vec4(store->roomGraphDepthColorDeep));
    // A second argument of 0 leaves no span to place the depth in; the shallow colour is the
    // answer instead of a division by zero.
    EXPECT_EQ(SpriteStoreConfig::GetRoomGraphDepthSelectionColor(3, 0), glm::vec4(store->roomGraphDepthColorShallow));

    const glm::vec4 a{0, 0, 0, 0}, b{1, 1, 1, 1};
    // The factor is clamped: 2 acts as 1, so the result cannot overshoot the end colour.
    EXPECT_EQ(SpriteStoreConfig::LerpRgbInLinearSpace(a, b, 2), b);
    // Alpha is no light value and is blended as it stands, so halfway between 0 and 1 is exactly
    // 0.5.
    EXPECT_FLOAT_EQ(SpriteStoreConfig::LerpRgbInLinearSpace(a, b, 0.5f).a, 0.5f);
}

TEST_F(SpriteStore, BagItemsNameFeaturesAndTheBagColoursFallBackToTheBuiltInSet) {
    auto medkit = std::make_shared<BattleBagItemSO>();
    medkit->itemId = "Medkit_1";
    medkit->displayName = "First-aid kit";
    BattleBagItemSO::UseDefinitions({medkit});
    // The feature is asked for as "Medkit" while the item's id is "Medkit_1", so the match has to
    // look past the level suffix. A feature with no such item shows its own name.
    EXPECT_EQ(SpriteStoreConfig::GetFeatureUnlockDisplayName("Medkit"), "First-aid kit");
    EXPECT_EQ(SpriteStoreConfig::GetFeatureUnlockDisplayName("Bandage"), "Bandage");

    store->battleBagColors->emptyCell = SpriteColor{0.1f, 0.2f, 0.3f, 1};
    EXPECT_EQ(SpriteStoreConfig::GetBagColors().EmptyCell(), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    store->battleBagColors.reset();
    // The addresses are compared: the fallback itself is returned, not a copy with equal colours.
    // The same holds below when there is no store at all.
    EXPECT_EQ(&SpriteStoreConfig::GetBagColors(), &BattleBagColors::Fallback());
    SpriteStoreConfig::Set(nullptr);
    EXPECT_EQ(&SpriteStoreConfig::GetBagColors(), &BattleBagColors::Fallback());
}

TEST(SpriteStoreMissing, WithoutTheAssetEveryLookupIsNoneAndColoursAreWhite) {
    SpriteStoreConfig::Set(nullptr);
    EXPECT_EQ(SpriteStoreConfig::TryGetItemIcon("Coin"), "");
    EXPECT_EQ(SpriteStoreConfig::GetRarityInfo(Rarity::Epic), nullptr);
    // Without a store there are no thresholds or colours to blend, so callers get plain white,
    // which leaves a tinted picture unchanged.
    EXPECT_EQ(SpriteStoreConfig::GetRoomHighlightColorByHpLoss(50), glm::vec4(1));
    EXPECT_EQ(SpriteStoreConfig::GetRoomGraphDepthSelectionColor(3), glm::vec4(1));
    EXPECT_EQ(SpriteStoreConfig::GetFeatureUnlockDisplayName("Talents"), "Talents");
    SpriteStoreConfig::Unload();
}

TEST(SpriteStoreMissing, AMissingStoreSaysNothingAndIsLookedForAgainUntilFound) {
    SpriteStoreConfig::Unload();
    {
        testsupport::ScopedResourceStore store;
        // Emptied first, so that the history checked below holds nothing but what these lookups
        // write.
        engine::Log::ClearHistory();
        EXPECT_EQ(SpriteStoreConfig::Load(), nullptr);
        EXPECT_EQ(SpriteStoreConfig::TryGetItemIcon("Coin"), "");
        EXPECT_TRUE(engine::Log::History().empty()) << "a missing store is no failure to report";
        // An empty object is enough to count as a store. The earlier miss must not be remembered,
        // or this file would never be picked up.
        store.Write("SpriteStoreConfig.json", "{}");
        EXPECT_NE(SpriteStoreConfig::Load(), nullptr) << "looked for again while none is held";
    }
    // What was loaded came from the temporary store, which is gone by now, so it is dropped before
    // another case can read it.
    SpriteStoreConfig::Unload();
}

TEST(SpriteStoreShipped, TheShippedAssetHasAFrameForEveryRarityAndAPictureForEveryItem) {
    SpriteStoreConfig::Unload();
    ASSERT_NE(SpriteStoreConfig::Load(), nullptr);
    // Some of the rarities are upgraded steps such as EpicPlus2, which may be served by their
    // visual rarity's entry, so the asset does not need a row for each step.
    for (Rarity rarity :
         {Rarity::Common, Rarity::Uncommon, Rarity::Rare, Rarity::EpicPlus2, Rarity::LegendaryPlus3, Rarity::Mythical})
        ASSERT_NE(SpriteStoreConfig::GetRarityInfo(rarity), nullptr) << engine::EnumName(rarity);
    // Goes through the quiet lookup and names the code in the message, so a missing picture can be
    // told from the test's output.
    for (const char* code : {"Coin", "Gem", "SkipAdsTicket", "Energy", "Shard", "Hammer", "ChestKey", "BlueprintWeapon",
                             "Weapon_2_Shotgun"})
        EXPECT_NE(SpriteStoreConfig::TryGetItemIcon(code), "") << code;
    EXPECT_NE(SpriteStoreConfig::GetInlineSprite("star"), "");
    SpriteStoreConfig::Unload();
}

TEST(ModuleBridge, FrameKeysAreColoursThenRarityNamesInAnyCase) {
    struct Row {
        const char* key;
        Rarity rarity;
    };
    // Keys are trimmed and matched in any case, first as colours and then as rarity names. "3"
    // gives None because a number is not read as an enum value.
    for (auto [key, rarity] : {Row{"purple", Rarity::Epic}, Row{" PURPLE ", Rarity::Epic}, Row{"Gray", Rarity::Common},
                               Row{"legendary", Rarity::Legendary}, Row{"EpicPlus1", Rarity::EpicPlus1},
                               Row{"3", Rarity::None}, Row{"pink", Rarity::None}, Row{"", Rarity::None}})
        EXPECT_EQ(MWModuleBridge::ParseFrameTier(key), rarity) << key;
    // An unknown frame key gives no frame, even though a reward code is passed along with it.
    EXPECT_EQ(MWModuleBridge::GetRewardFrame("Coin", false, "pink"), "");
    MWModuleBridge::PlayClickSound(); // no sound manager: silent, no error
    // No popup manager exists in this case, so there is no parent to hand out, and the caller gets
    // null.
    EXPECT_EQ(MWModuleBridge::GetPopupParent(), nullptr);
}

} // namespace
