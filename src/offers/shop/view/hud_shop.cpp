/*
 * Builds the shop screen's tabs and fills the Deals page from the shop catalogue. The first
 * HUDShop::Show has PanelShop::Init set up the pages and wire their buttons; every show then opens
 * tab 0 through ShowShop, which also serves the button clicks. The Deals page clears its
 * container, then makes one titled panel with a row per sale entry. Pages, buttons, texts and
 * frames are matched by index, and unset ones are skipped.
 */
#include "offers/shop/view/hud_shop.h"

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/config/config_manager.h"
#include "foundation/localization/localization_manager.h"
#include "offers/shop/view/shop_item_base.h"
#include "ui/effects/resource_bar.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

const ShopConfig* ShopCatalogue() {
    const ShopConfig* config = ConfigManager::ShopConfig().get();
    static bool reported = false;
    // The static flag limits the error to one per run, however many pages ask for the catalogue.
    if (!config && !reported) {
        reported = true;
        engine::Log::Error("[Shop] No shop catalogue: the shop's pages stay empty");
    }
    return config;
}

std::vector<ShopItemPtr> PresentEntries(const ShopItemList& list) {
    std::vector<ShopItemPtr> entries;
    for (const auto& entry : list)
        if (entry) entries.push_back(entry);
    return entries;
}

// ---- a page

void UIShopBase::RefreshTabNoti() {
    if (tabNotiIcon) NotiIconView::SetVisible(tabNotiIcon.Get(), HasTabNoti());
}

// ---- the tabs

void PanelShop::Init() {
    // Show calls this every time; the flag keeps later shows from building the pages again.
    if (_initialized) return;
    _initialized = true;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A page is set up even when its button is unset, which is why this comes before the
        // button test.
        if (i < shopTabs.size() && shopTabs[i]) shopTabs[i]->Init();
        if (!buttons[i]) continue;
        buttons[i]->OnClick.RemoveAllListeners();
        // The index is captured by value, so each button keeps its own tab number after the loop
        // ends.
        buttons[i]->OnClick.Add(*this, [this, i] { ShowShop(static_cast<int>(i)); });
    }
}

void PanelShop::ShowShop(int index) {
    // An index outside the pages leaves the open tab and openIndex_ as they were.
    if (index < 0 || static_cast<size_t>(index) >= shopTabs.size()) return;
    openIndex_ = index;
    for (size_t i = 0; i < shopTabs.size(); ++i) {
        const bool open = static_cast<int>(i) == index;
        if (shopTabs[i]) {
            // The page is activated before OpenTab runs, so it opens on an active node.
            shopTabs[i]->GetNode().SetActive(open);
            if (open) shopTabs[i]->OpenTab();
        }
        if (i < buttonTexts.size() && buttonTexts[i]) buttonTexts[i]->Color = open ? ColorClick : ColorNormal;
        if (i < buttonFrames.size() && buttonFrames[i])
            buttonFrames[i]->Sprite = open ? selectedFrame : unselectedFrame;
    }
}

// ---- the screen

void HUDShop::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // The pages are built on the first show, once every control of the template has woken: a button greyed out
    // before its own set-up would take the grey for its normal face.
    if (shopPanel) shopPanel->Init();
    if (shopPanel) shopPanel->ShowShop(0);
    if (resourceBar) resourceBar->Show();
}

void HUDShop::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    if (resourceBar) resourceBar->Hide();
}

// ---- the Deals page

void UIShop_Deal::Init() {
    if (!contentContainer) return;
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once: three children go as 2, 1, 0.
    for (size_t i = contentContainer->ChildCount(); i-- > 0;) {
        contentContainer->Child(i).SetActive(false);
        contentContainer->Child(i).Destroy();
    }
    const ShopConfig* catalogue = ShopCatalogue();
    if (!catalogue) return;
    LoadShopItem(PresentEntries(catalogue->listPacksSale), Loc::Get("shop_panel_sale"));
}

void UIShop_Deal::LoadShopItem(const std::vector<ShopItemPtr>& shopItemDatas, const std::string& nameShop) {
    // An empty list returns before the panel is made, so no title stands over nothing.
    if (shopItemDatas.empty() || !contentContainer) return;
    engine::Node* node = GetWorld().Instantiate(prefabLayout, contentContainer.Get());
    auto* panel = node ? node->Get<PanelItem_Layout>() : nullptr;
    if (!panel) return;
    panel->InitPanel(&nameShop);
    for (const ShopItemPtr& entry : shopItemDatas)
        if (auto* row = panel->AddContent<ShopItem_Deal>(prefabShopItemDeal)) row->Init(entry);
}

} // namespace marlow
