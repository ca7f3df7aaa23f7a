// The Top-up page: from the top, the free gem banner (a free daily slot), the chapter pack banner, the gold panel
// (whose first cell also carries the free daily gold slot) and the gem panel. ShopFreeDailyView is the button of one
// free daily slot: it shows the next claim and claims it, and once the slot is exhausted it counts down to the next
// UTC day, or, sitting on a gold cell, hands the tap back to the cell's own buying.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "offers/shop/shop_free_daily_system.h"
#include "offers/shop/view/hud_shop.h"
#include "offers/shop/view/shop_item_base.h"
#include "telemetry/trackers/ads_tracker.h"

namespace marlow {

class UI_ShopChapterPackBanner;

class ShopFreeDailyView : public engine::Component {
public:
    using Duration = std::chrono::system_clock::duration;

    ShopFreeDailySlotId slotId = ShopFreeDailySlotId::Gem;
    engine::Ref<engine::ui::Button> btnClaim;
    engine::Ref<engine::ui::Label> btnText;
    engine::Ref<engine::Node> badge;
    engine::Ref<engine::ui::Label> badgeText;
    engine::Ref<engine::ui::Label> valueText;
    std::string valueFormat = "x{0}";
    std::string freeFormat = "common_free";
    std::string adsFormat = "shop_ads_free";
    std::string waitFormat = "shop_available_in";
    std::string countdownFormat = "shop_claim_in";
    engine::Ref<ShopItem_Resource> shopItem;
    engine::render::SpareRegion exhaustedButtonSprite;
    glm::vec4 exhaustedTextColor{0.24313726f, 0.23921569f, 0.23921569f, 1};

    ShopFreeDailySlot& Slot() const { return ShopFreeDailySystem::Get(slotId); }
    void Refresh();
    void OnClickClaim();
    void OnDayCountdown(Duration remaining);
    void ApplyExhaustedLook(bool exhausted);
    // The localized text of the key, else the argument as it stands.
    static std::string Localize(const std::string& keyOrText);
    // "HH:MM:SS" with the whole hours (past 24 too); a negative time counts as 0.
    static std::string FormatTime(Duration t);

protected:
    void Awake() override;
    void Start() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    AdsShowSession _adsShow;
    engine::render::SpareRegion _defaultButtonSprite;
    glm::vec4 _defaultTextColor{1, 1, 1, 1};
    bool _defaultTextUpperCase = false;
    bool adPending_ = false;
};

class UIShop_Topup : public UIShopBase {
public:
    engine::Ref<engine::Node> contentContainer;
    std::string prefabLayoutGold;       // a PanelItem_Layout template with placed cells
    std::string prefabLayoutGems;       // a PanelItem_Layout template
    std::string shopItemResourcePrefab; // a ShopItem_Resource template, for cells beyond the placed ones
    engine::Ref<engine::Node> freeGemBanner;
    // Right below the free gem banner; hides itself while no chapter pack is active.
    engine::Ref<UI_ShopChapterPackBanner> chapterPackBanner;

    void Init() override;
    void OpenTab() override;
    bool HasTabNoti() const override;
    void LoadShopItem(const std::vector<ShopItemPtr>& shopItemDatas, const std::string& nameShop);
    void RefreshChapterPack(bool jumpToNewest);
    void OnChapterPackChanged();

protected:
    void OnDestroy() override;
};

} // namespace marlow
