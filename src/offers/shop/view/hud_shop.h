// The screen behind the home screen's Shop tab: a row of tab buttons over one page per tab (Top-up, Deals, limited
// packs, chests) under the resource bar. It always opens on its first page. UIShopBase is the base of a page, with
// the red dot on its tab button; UIShop_Deal is the Deals page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "offers/shop/shop_config.h"
#include "offers/shop/view/shop_item_base.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

class ResourceBar;

class UIShopBase : public engine::Component {
public:
    // The red dot on this page's tab button; unset for a page without one.
    engine::Ref<engine::Node> tabNotiIcon;

    // Builds the page, once.
    virtual void Init() {}
    // Each time the page is opened.
    virtual void OpenTab() {}
    virtual bool HasTabNoti() const { return false; }
    void RefreshTabNoti();
};

class PanelShop : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Button>> buttons;
    std::vector<engine::Ref<engine::ui::Image>> buttonFrames;
    engine::render::SpareRegion selectedFrame;
    engine::render::SpareRegion unselectedFrame;
    std::vector<engine::Ref<engine::ui::Label>> buttonTexts;
    std::vector<engine::Ref<UIShopBase>> shopTabs;
    glm::vec4 ColorNormal{1, 1, 1, 1};
    glm::vec4 ColorClick{1, 0.92156863f, 0.015686275f, 1};

    // Builds every page and wires the tab buttons; once.
    void Init();
    // Opens the page (and closes the others); an index past the last page changes nothing.
    void ShowShop(int index);
    int OpenIndex() const { return openIndex_; }

private:
    bool _initialized = false;
    int openIndex_ = -1;
};

class HUDShop : public BaseHUD {
public:
    static constexpr const char* HudName = "HUDShop";

    engine::Ref<PanelShop> shopPanel;
    engine::Ref<marlow::ResourceBar> resourceBar;

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
};

// The catalogue, or null with an error logged once (the pages then show nothing of it).
const ShopConfig* ShopCatalogue();
// The entries of a list that are not null.
std::vector<ShopItemPtr> PresentEntries(const ShopItemList& list);

class PanelItem_Layout;

// The Deals page: one titled panel of deal rows.
class UIShop_Deal : public UIShopBase {
public:
    engine::Ref<engine::Node> contentContainer;
    std::string prefabLayout;       // a PanelItem_Layout template
    std::string prefabShopItemDeal; // a ShopItem_Deal template

    void Init() override;
    void LoadShopItem(const std::vector<ShopItemPtr>& shopItemDatas, const std::string& nameShop);
};

} // namespace marlow
