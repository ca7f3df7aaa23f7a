// The limited packs page: a daily, a weekly and a monthly panel, each with the time left to its reset and one row
// per pack showing its name, its buys left this period, its contents and its price. The n-th catalogue entry of a
// period sells the n-th pack of that period.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "offers/shop/view/hud_shop.h"
#include "offers/shop/view/shop_item_base.h"

namespace marlow {

class ShopResetSystem;
struct ShopResetConfig;

class PanelItem_ShopReset : public engine::Component {
public:
    engine::Ref<engine::ui::Label> namePanel;
    engine::Ref<engine::ui::Label> timeSpan;
    engine::Ref<engine::Node> contentContainer;

    void InitPanel(const std::string& _namePanel);
    // Instantiates a template under the container and returns its T.
    template <class T>
    T* AddContent(const std::string& templatePath) {
        engine::Node* copy = Instantiate(templatePath);
        return copy ? copy->Get<T>() : nullptr;
    }

private:
    engine::Node* Instantiate(const std::string& templatePath);
};

// One pack: a deal row whose contents are the pack's and whose button turns off at the pack's limit.
class ShopItem_Reset : public ShopItem_Deal {
public:
    static constexpr float PackCardScale = 0.8f;

    const ShopResetConfig* config() const;
    ShopResetSystem* shopDaily() const;
    const std::string& ShopId() const { return _shopID; }

    using ShopItem_Deal::Init;
    void Init(const std::string& shopId, ShopItemPtr itemData);
    void UpdateUI();
    bool CanBuy() const override;
    void OnPurchaseCompleteForUIOnly() override { UpdateUI(); }

protected:
    void OnDestroy() override;

private:
    std::string _shopID;
};

class UIShop_Reset : public UIShopBase {
public:
    using Duration = std::chrono::system_clock::duration;

    engine::Ref<engine::Node> contentContainer;
    std::string prefabLayout;           // a PanelItem_ShopReset template
    std::string prefabShopItemResource; // a ShopItem_Reset template
    engine::Ref<PanelItem_ShopReset> panelItem_Daily, panelItem_Weekly, panelItem_Monthly;

    void Init() override;
    PanelItem_ShopReset* LoadShopItem(const std::vector<ShopItemPtr>& shopItemDatas,
                                      const std::vector<std::string>& listKeyConfig, const std::string& nameShop);
    void SetTimeSpanDaily(Duration timeSpan);
    void SetTimeSpanWeekly(Duration timeSpan);
    void SetTimeSpanMonthly(Duration timeSpan);

    // "05h07m09s" and "03d05h00m".
    static std::string FormatHours(Duration timeSpan);
    static std::string FormatDays(Duration timeSpan);

protected:
    void OnDestroy() override;
};

} // namespace marlow
