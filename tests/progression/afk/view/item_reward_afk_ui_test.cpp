// The reward cell: a gear card with its amount under it.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "items/rarity.h"
#include "items/view/ui_card_item.h"
#include "progression/afk/view/item_reward_afk_ui.h"
#include "ui/kit/widgets.h"

namespace {

using namespace marlow;

// Checks what a reward cell shows for a given reward and how display overrides change its look.
// The first test builds a cell in a world, runs one frame so that it can find its card, and then
// feeds it rewards through SetData, reading the node's active state and the label. The second
// needs no scene, as the override and preview functions are static and return plain reward data.
RewardData Reward(RewardType type, std::string code, float value, Rarity rarity = Rarity::Common) {
    return RewardData{.RewardType = type, .CodeReward = std::move(code), .Rarity = rarity, .RewardValue = value};
}

// Only the label is wired by hand. The card is left for the cell to find among its children, which
// the test checks.
void BuildCell(engine::Node& root) {
    BuildInventoryGearCard(root.AddChild("Card"), 160);
    auto& value = kit::Label(root, "", {.at = kit::Bottom(-40), .width = 200});
    root.Add<ItemRewardAFKUI>().textValue = engine::Ref<engine::ui::Label>(&value);
}

TEST(ItemRewardAFKUI, ShowsAmountsInTheirFormatsAndHidesWhatRoundsToNothing) {
    engine::World world;
    engine::Node& node = world.Instantiate(BuildCell, nullptr, "Cell");
    world.Frame(1.0 / 60, false);
    auto& cell = *node.Get<ItemRewardAFKUI>();
    ASSERT_TRUE(cell.inventoryGearCard) << "found among its children";
    EXPECT_FALSE(cell.inventoryGearCard->showEquippedFrameIndicator);

    struct Case {
        RewardData reward;
        bool allowZero;
        bool shown;
        std::string text;
    };
    // 0.4 rounds to zero, so it hides the cell unless zero is allowed, and then reads "x0". A
    // reward of type None hides it even with a value of 5.
    const Case cases[] = {
        {Reward(RewardType::Resource, "Coin", 15000), false, true, "x15K"},
        {Reward(RewardType::Resource, "gold", 2.5f), false, true, "x2"}, // half to even
        {Reward(RewardType::Resource, "Gem", 3), false, true, "x3"},
        {Reward(RewardType::Resource, "Gem", 0.4f), false, false, ""},
        {Reward(RewardType::Resource, "Gem", 0.4f), true, true, "x0"},
        {Reward(RewardType::None, "", 5), false, false, ""},
    };
    // One cell serves all the cases, so the fifth also checks that a cell hidden by the fourth
    // comes back.
    for (const Case& c : cases) {
        cell.SetData(c.reward, c.allowZero);
        EXPECT_EQ(node.ActiveSelf(), c.shown) << c.reward.CodeReward << " " << c.reward.RewardValue;
        if (c.shown) EXPECT_EQ(cell.textValue->Text(), c.text) << c.reward.CodeReward;
    }
    cell.SetValueText("");
    EXPECT_FALSE(cell.textValue->GetNode().ActiveSelf());
    cell.SetClickEnabled(false);
    EXPECT_FALSE(cell.inventoryGearCard->ClickEnabled());
}

TEST(ItemRewardAFKUI, DisplayOverridesKeepTheRewardAndSwapOnlyItsLook) {
    const RewardData blueprint = Reward(RewardType::BlueprintRandom, "BP_Weapon", 2, Rarity::Common);
    // The override name matches without regard to case, and a rarity of -1 leaves the reward's own
    // rarity in place.
    const RewardData kept = ItemRewardAFKUI::ApplyAfkDisplayOverride(blueprint, "blueprintrandom", -1);
    EXPECT_EQ(kept.CodeReward, "BP_Weapon");
    EXPECT_EQ(kept.Rarity, Rarity::Common);
    EXPECT_FLOAT_EQ(kept.RewardValue, 2);
    const RewardData swapped =
        ItemRewardAFKUI::ApplyAfkDisplayOverride(Reward(RewardType::Resource, "Coin", 9), "Gem", int(Rarity::Epic));
    EXPECT_EQ(swapped.CodeReward, "Gem");
    EXPECT_EQ(swapped.Rarity, Rarity::Epic);

    EXPECT_EQ(ItemRewardAFKUI::BuildDisplayIconPreview("BlueprintRandom", -1).RewardType, RewardType::BlueprintRandom);
    // With no rarity given, a blueprint preview falls back to Rare, whereas the override above
    // keeps what the reward had.
    EXPECT_EQ(ItemRewardAFKUI::BuildDisplayIconPreview("BlueprintRandom", -1).Rarity, Rarity::Rare);
    // A code that is not known is still previewed, as a resource with an amount of 1.
    const RewardData unknown = ItemRewardAFKUI::BuildDisplayIconPreview("Stardust", int(Rarity::Uncommon));
    EXPECT_EQ(unknown.RewardType, RewardType::Resource);
    EXPECT_EQ(unknown.Rarity, Rarity::Uncommon);
    EXPECT_FLOAT_EQ(unknown.RewardValue, 1);
}

} // namespace
