/*
 * Fills a reward cell either from a real reward or as a preview of a roll that has no amount yet.
 * Both ways end in SetData, which decides whether the cell shows and passes the reward to the gear
 * card; a preview then blanks the amount. The static functions turn a roll's config into a reward
 * to draw and touch no cell.
 */
#include "progression/afk/view/item_reward_afk_ui.h"

#include "engine/json/record.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/rarity.h"
#include "items/view/ui_card_item.h"
#include "progression/afk/afk_config.h"

namespace marlow {

namespace {

constexpr std::string_view BlueprintRandomCode = "BlueprintRandom";
// Marks "no tier given" in the int tier parameters below, leaving the rarity to the reward or the
// item config.
constexpr int NoTier = static_cast<int>(Rarity::None);

bool IsBlueprintRandomCode(std::string_view code) {
    return engine::detail::EqualsIgnoringCase(code, BlueprintRandomCode);
}

void HideQuantityChild(UI_InventoryGearCard& card) {
    if (engine::Node* quantity = card.GetNode().Find("Quantity")) quantity->SetActive(false);
}

} // namespace

void ItemRewardAFKUI::Awake() {
    // Only for a cell whose builder did not set the card.
    if (!inventoryGearCard)
        inventoryGearCard = engine::Ref<UI_InventoryGearCard>(GetNode().GetInChildren<UI_InventoryGearCard>(true));
    if (UI_InventoryGearCard* card = inventoryGearCard.Get()) {
        card->SetShowEquippedFrameIndicator(false);
        card->SetShowLevelText(false);
        HideQuantityChild(*card);
    }
}

// Shows the cell only for a reward with an identity and, unless zero is allowed, a positive
// quantity. A hidden cell keeps its old content.
void ItemRewardAFKUI::SetData(const RewardData& reward, bool allowZeroQuantity) {
    const int64_t quantity = UI_CardItem::RewardQuantity(reward);
    const bool shown = reward.HasRewardIdentity() && (quantity > 0 || allowZeroQuantity);
    UI_InventoryGearCard* card = inventoryGearCard.Get();
    if (!shown || !card) {
        GetNode().SetActive(false);
        return;
    }
    GetNode().SetActive(true);
    card->GetNode().SetActive(true);
    RewardData shownReward = reward;
    // The card is given at least 1 while the label keeps the true figure: an allowed quantity of 0
    // draws the card as for 1, with the text for 0 below.
    if (quantity <= 0) shownReward.RewardValue = 1;
    card->SetRewardOverviewData(shownReward);
    // Repeated after each fill, so the amount appears only in the cell's own label even if filling
    // the card brought its counter back.
    HideQuantityChild(*card);
    if (engine::ui::Label* value = textValue.Get()) {
        value->GetNode().SetActive(true);
        value->SetText(UI_CardItem::QuantityText(reward.CodeReward, quantity));
    }
}

void ItemRewardAFKUI::SetValueText(const std::string& text) {
    engine::ui::Label* value = textValue.Get();
    if (!value) return;
    value->GetNode().SetActive(!text.empty());
    value->SetText(text);
}

void ItemRewardAFKUI::SetClickEnabled(bool enabled) {
    if (UI_InventoryGearCard* card = inventoryGearCard.Get()) card->SetClickEnabled(enabled);
}

// Returns a changed copy and leaves the reward as it was. Only the five fields named here are
// carried over; any other keeps its default.
RewardData ItemRewardAFKUI::ApplyAfkDisplayOverride(const RewardData& reward, const std::string& displayIconId,
                                                    int displayTier) {
    RewardData copy{.RewardType = reward.RewardType,
                    .CodeReward = reward.CodeReward,
                    .Rarity = reward.Rarity,
                    .RewardValue = reward.RewardValue,
                    .Level = reward.Level};
    if (displayTier != NoTier) copy.Rarity = static_cast<Rarity>(displayTier);
    // The generic blueprint code must not replace the code of a random blueprint reward. A reward
    // of that type with display icon "blueprintrandom" keeps its own code, since case is ignored;
    // any other icon id replaces it.
    const bool keepsBlueprintCode =
        copy.RewardType == RewardType::BlueprintRandom && IsBlueprintRandomCode(displayIconId);
    if (!displayIconId.empty() && !keepsBlueprintCode) copy.CodeReward = displayIconId;
    return copy;
}

// Tries the id as the random blueprint code, then as a configured item, and takes whatever is left
// as a resource. Without a tier, an item uses its config's base rarity and the other two use Rare.
RewardData ItemRewardAFKUI::BuildDisplayIconPreview(const std::string& displayIconId, int displayTier) {
    const bool tierGiven = displayTier != NoTier;
    if (IsBlueprintRandomCode(displayIconId))
        return {.RewardType = RewardType::BlueprintRandom,
                .CodeReward = displayIconId,
                .Rarity = tierGiven ? static_cast<Rarity>(displayTier) : Rarity::Rare,
                .RewardValue = 1};
    if (const ItemConfig* config = ItemConfigManager::GetConfig(displayIconId))
        return {.RewardType = RewardType::Item,
                .CodeReward = displayIconId,
                .Rarity = tierGiven ? static_cast<Rarity>(displayTier) : config->RarityBase,
                .RewardValue = 1};
    return {.RewardType = RewardType::Resource,
            .CodeReward = displayIconId,
            .Rarity = tierGiven ? static_cast<Rarity>(displayTier) : Rarity::Rare,
            .RewardValue = 1};
}

std::optional<RewardData> ItemRewardAFKUI::BuildRollPreviewReward(const AfkRollConfig* rollConfig) {
    if (!rollConfig) return std::nullopt;
    if (!rollConfig->DisplayIconId.empty())
        return BuildDisplayIconPreview(rollConfig->DisplayIconId, static_cast<int>(rollConfig->DisplayTier));
    // Pool order matters: the first entry that converts is the one shown.
    for (const AfkPoolEntry& entry : rollConfig->Pool)
        if (std::optional<RewardData> reward = entry.ToRewardData(*rollConfig)) return reward;
    return std::nullopt;
}

void ItemRewardAFKUI::SetRollPreview(const AfkRollConfig* rollConfig) {
    std::optional<RewardData> preview =
        rollConfig && rollConfig->HasQuickPreview() ? BuildRollPreviewReward(rollConfig) : std::nullopt;
    if (!preview) {
        GetNode().SetActive(false);
        return;
    }
    // A preview exists only when rollConfig is not null, so it can be dereferenced. For a pool
    // entry the display icon is empty, and only the tier can change here.
    SetData(ApplyAfkDisplayOverride(*preview, rollConfig->DisplayIconId, static_cast<int>(rollConfig->DisplayTier)),
            false);
    // Must follow SetData, which has just switched the label on and written the amount.
    if (engine::ui::Label* value = textValue.Get()) {
        value->SetText("");
        value->GetNode().SetActive(false);
    }
}

} // namespace marlow
