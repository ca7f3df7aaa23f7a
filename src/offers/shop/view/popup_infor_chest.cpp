/*
 * SetData rebuilds the dialog for one chest: it removes the old sections, writes the footer, then
 * walks the tier keys in display order and hands the tiers that have items to AddItemByTier. That
 * method instantiates a section under contentContainer, heads it with the summed rate and adds a
 * card per item. OnPointerClick closes the popup.
 */
#include "offers/shop/view/popup_infor_chest.h"

#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "items/view/ui_card_item.h"
#include "offers/chests/chest_system.h"
#include "offers/chests/shop_chest_ui_text.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

void UI_CardItem_Rate::SetData(const RewardData& reward, float ratePercent) {
    if (ratePercentText) ratePercentText->SetText(engine::Format("{0:F2}%", ratePercent));
    if (!visualItem) return;
    visualItem->SetRewardSGradeIcon(false);
    visualItem->SetData(reward);
}

void PopupInforChest::SetData(const std::string& chestId) {
    _chestId = chestId;
    ChestSystem& chests = ChestSystem::Instance();
    const auto lists = chests.GetListRewardChestByTier(chestId, {});
    const std::vector<std::string> order = chests.GetOrderedTierKeysForDisplay(chestId, {});
    // Children are walked from last to first, so removing one leaves the indexes still to visit
    // unchanged. Each is hidden before Destroy, so it does not show beside the new sections.
    if (contentContainer)
        for (size_t i = contentContainer->ChildCount(); i-- > 0;) {
            contentContainer->Child(i).SetActive(false);
            contentContainer->Child(i).Destroy();
        }
    if (footerNote) footerNote->SetText(ShopChestUiText::DropRateFooterNote());
    // A chest without rates still gets its old sections removed and its footer set.
    if (lists.empty()) return;
    for (const std::string& tierKey : order) {
        // The order list decides the sequence; the lookup only supplies the items of a tier.
        const auto found = lists.find(tierKey);
        if (found != lists.end() && !found->second.empty()) AddItemByTier(tierKey, found->second);
    }
}

void PopupInforChest::AddItemByTier(const std::string& tierKey, const std::vector<RateItem>& rateItems) {
    if (!contentContainer) return;
    engine::Node* node = GetWorld().Instantiate(prefabLayout, contentContainer.Get());
    auto* section = node ? node->Get<PanelItem_Layout>() : nullptr;
    if (!section) return;
    // The header shows the sum of the item rates: 1.5 and 2.25 give 3.75.
    float total = 0;
    for (const RateItem& item : rateItems)
        total += item.Rate;
    const std::string title =
        "<color=#FFFFFF>" + ShopChestUiText::GetDropRateTierDisplayName(tierKey, _chestId) + "</color>";
    section->InitDropRateSection(title, ShopChestUiText::FormatDropRateSectionHeader(total), tierKey == "S_Epic",
                                 ChestSystem::ResolveTierRarity(ChestSystem::GetChestConfig(_chestId), tierKey));
    for (const RateItem& item : rateItems) {
        if (!item.RewardData) continue;
        if (auto* card = section->AddContent<UI_CardItem_Rate>(prefabCardItemRate))
            card->SetData(*item.RewardData, item.Rate);
    }
}

void PopupInforChest::OnPointerClick(engine::input::PointerEvent& event) {
    // A tap on a card or section has another target node and leaves the popup open.
    engine::Node* hit = event.CurrentRaycast.Target.Get();
    if (hit && (hit == &GetNode() || hit == backdrop.Get())) OnButtonBack();
}

} // namespace marlow
