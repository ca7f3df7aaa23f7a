/*
 * Fills the page with three panels copied from one template, pairs the reset system's pack ids
 * with catalogue entries by position, and keeps rows and countdowns current through events. The
 * page's Init empties the container, builds the panels and then subscribes to the day, week and
 * month countdowns, whose handlers write into those panels. A row subscribes to the player's reset
 * system for itself, so it redraws without going through the page. Handlers are removed before
 * they are added and again on destruction, because the event sources belong to the game and the
 * player and not to this page.
 */
#include "offers/shop/view/ui_shop_reset.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/time/time_reset_system.h"
#include "items/profile_access.h"
#include "offers/shop/shop_reset_config.h"
#include "offers/shop/shop_reset_system.h"

namespace marlow {

namespace {

// Walks from the last child down, so the indices still to visit stay valid whether or not Destroy
// takes a child out at once. Switching the child off first hides it whenever the destruction takes
// effect.
void DestroyChildren(engine::Node& container) {
    for (size_t i = container.ChildCount(); i-- > 0;) {
        container.Child(i).SetActive(false);
        container.Child(i).Destroy();
    }
}

// Accepts a missing panel or label, since LoadShopItem returns null when the container or template
// is absent and countdowns still arrive.
void SetText(const engine::Ref<PanelItem_ShopReset>& panel, const std::string& text) {
    if (panel && panel->timeSpan) panel->timeSpan->SetText(text);
}

} // namespace

// ---- a panel

void PanelItem_ShopReset::InitPanel(const std::string& _namePanel) {
    if (namePanel) namePanel->SetText(_namePanel);
    if (contentContainer) DestroyChildren(*contentContainer);
}

// A panel without a container takes the copies directly under its own node.
engine::Node* PanelItem_ShopReset::Instantiate(const std::string& templatePath) {
    return GetWorld().Instantiate(templatePath, contentContainer ? contentContainer.Get() : &GetNode());
}

// ---- a pack row

const ShopResetConfig* ShopItem_Reset::config() const { return ConfigManager::ShopResetConfig().get(); }

// Looked up anew on each call and null while there is no current player model, so callers test the
// result each time.
ShopResetSystem* ShopItem_Reset::shopDaily() const {
    PlayerModel* model = CurrentPlayerModel();
    return model ? model->ShopDailySystem.get() : nullptr;
}

// _shopID has to be set before RefreshPrice and UpdateUI, because UpdateUI and CanBuy look the
// pack up by it.
void ShopItem_Reset::Init(const std::string& shopId, ShopItemPtr itemData) {
    ShopItemBase::Init(std::move(itemData));
    TakeBuySound();
    _shopID = shopId;
    if (ShopResetSystem* resets = shopDaily()) {
        ShowItemReward(resets->GetRewardsById(shopId), PackCardScale);
        // Removing first keeps a single subscription when Init runs again on the same row.
        resets->OnUpdate.RemoveAll(*this);
        resets->OnUpdate.Add(*this, [this] { UpdateUI(); });
    }
    RefreshPrice();
    UpdateUI();
}

void ShopItem_Reset::UpdateUI() {
    const ShopResetConfig* packs = config();
    const ItemShopResetConfig* pack = packs ? packs->Find(_shopID) : nullptr;
    ShopResetSystem* resets = shopDaily();
    // The label shows buys left, not buys made: a limit of 5 with 2 bought appends "(3/5)" to the
    // name. Without the pack or a player the label keeps its text, but the button below is
    // refreshed in either case.
    if (nameText && pack && resets) {
        const int max = pack->numberPackMax;
        nameText->SetText(pack->namePack + engine::Format("({0}/{1})", max - resets->GetCounterBuy(_shopID), max));
    }
    RefreshBuyButton();
}

// A row that has not been given an id yet, an id the config does not know and a missing player all
// answer no; past those, the reset system decides.
bool ShopItem_Reset::CanBuy() const {
    if (_shopID.empty() || !ShopResetSystem::IsConfigured(_shopID)) return false;
    const ShopResetSystem* resets = shopDaily();
    return resets && resets->CheckCanbuy(_shopID);
}

void ShopItem_Reset::OnDestroy() {
    // The subscribed lambda holds a bare this, so it must not stay registered after the row is
    // gone.
    if (ShopResetSystem* resets = shopDaily()) resets->OnUpdate.RemoveAll(*this);
}

// ---- the page

void UIShop_Reset::Init() {
    const ShopConfig* catalogue = ShopCatalogue();
    if (contentContainer) DestroyChildren(*contentContainer);
    // The n-th entry of a period sells its n-th pack, a missing entry included: its row shows the pack unpriced.
    const auto entries = [catalogue](ShopItemList ShopConfig::* list) {
        // Without a catalogue the list is empty, so the panel still appears with its title but has
        // no rows.
        std::vector<ShopItemPtr> entries;
        if (catalogue) entries.assign((catalogue->*list).begin(), (catalogue->*list).end());
        return entries;
    };
    panelItem_Daily = engine::Ref<PanelItem_ShopReset>(LoadShopItem(entries(&ShopConfig::listPacksDaily),
                                                                    ShopResetSystem::GetListKeyConfig("Daily"),
                                                                    Loc::Get("shop_panel_daily")));
    panelItem_Weekly = engine::Ref<PanelItem_ShopReset>(LoadShopItem(entries(&ShopConfig::listPacksWeekly),
                                                                     ShopResetSystem::GetListKeyConfig("Weekly"),
                                                                     Loc::Get("shop_panel_weekly")));
    panelItem_Monthly = engine::Ref<PanelItem_ShopReset>(LoadShopItem(entries(&ShopConfig::listPacksMonthly),
                                                                      ShopResetSystem::GetListKeyConfig("Monthly"),
                                                                      Loc::Get("shop_panel_monthly")));
    // The three panels are copies of one template; the names tell them apart in the scene tree.
    for (const auto& [panel, name] :
         {std::pair{panelItem_Daily, "Panel_Daily"}, std::pair{panelItem_Weekly, "Panel_Weekly"},
          std::pair{panelItem_Monthly, "Panel_Monthly"}})
        if (panel) panel->GetNode().SetName(name);
    GameManager* game = GameManager::Instance();
    // The panels are already built here, so without a time system the page still shows its packs
    // and just gets no countdown text.
    if (!game || !game->TimeResetSystem()) return;
    TimeResetSystem& time = *game->TimeResetSystem();
    // Remove before Add, here and below, keeps one handler per countdown if Init runs again.
    time.OnUpdateDayCountdown.Remove(*this, &UIShop_Reset::SetTimeSpanDaily);
    time.OnUpdateDayCountdown.Add(*this, &UIShop_Reset::SetTimeSpanDaily);
    time.OnUpdateWeekCountdown.Remove(*this, &UIShop_Reset::SetTimeSpanWeekly);
    time.OnUpdateWeekCountdown.Add(*this, &UIShop_Reset::SetTimeSpanWeekly);
    time.OnUpdateMonthCountdown.Remove(*this, &UIShop_Reset::SetTimeSpanMonthly);
    time.OnUpdateMonthCountdown.Add(*this, &UIShop_Reset::SetTimeSpanMonthly);
}

PanelItem_ShopReset* UIShop_Reset::LoadShopItem(const std::vector<ShopItemPtr>& shopItemDatas,
                                                const std::vector<std::string>& listKeyConfig,
                                                const std::string& nameShop) {
    if (!contentContainer) return nullptr;
    engine::Node* node = GetWorld().Instantiate(prefabLayout, contentContainer.Get());
    auto* panel = node ? node->Get<PanelItem_ShopReset>() : nullptr;
    if (!panel) return nullptr;
    panel->InitPanel(nameShop);
    // Ids and entries are paired by index, so the shorter list sets the number of rows: 6 ids with
    // 4 entries give 4 rows, and the last 2 ids are left out.
    const size_t count = std::min(listKeyConfig.size(), shopItemDatas.size());
    for (size_t n = 0; n < count; ++n)
        if (auto* row = panel->AddContent<ShopItem_Reset>(prefabShopItemResource)) {
            row->GetNode().SetName(listKeyConfig[n]);
            row->Init(listKeyConfig[n], shopItemDatas[n]);
        }
    return panel;
}

std::string UIShop_Reset::FormatHours(Duration timeSpan) {
    using namespace std::chrono;
    // A countdown already past its end is negative and reads as zero.
    const long long total = std::max<long long>(0, duration_cast<seconds>(timeSpan).count());
    // Hours are taken modulo 24, so whole days do not show. 18429 seconds give 5 hours, 7 minutes
    // and 9 seconds, "05h07m09s".
    return engine::Format("{0:D2}h{1:D2}m{2:D2}s", total / 3600 % 24, total / 60 % 60, total % 60);
}

std::string UIShop_Reset::FormatDays(Duration timeSpan) {
    using namespace std::chrono;
    const long long total = std::max<long long>(0, duration_cast<seconds>(timeSpan).count());
    // Days are not capped and leftover seconds are dropped: 277200 seconds are 3 days and 18000
    // seconds, "03d05h00m", while 59 seconds read "00d00h00m".
    return engine::Format("{0:D2}d{1:D2}h{2:D2}m", total / 86400, total / 3600 % 24, total / 60 % 60);
}

void UIShop_Reset::SetTimeSpanDaily(Duration timeSpan) { SetText(panelItem_Daily, FormatHours(timeSpan)); }
void UIShop_Reset::SetTimeSpanWeekly(Duration timeSpan) { SetText(panelItem_Weekly, FormatDays(timeSpan)); }
void UIShop_Reset::SetTimeSpanMonthly(Duration timeSpan) { SetText(panelItem_Monthly, FormatDays(timeSpan)); }

// Drops just the page's own countdown handlers; each row drops its own subscription in its
// OnDestroy.
void UIShop_Reset::OnDestroy() {
    GameManager* game = GameManager::Instance();
    if (!game || !game->TimeResetSystem()) return;
    TimeResetSystem& time = *game->TimeResetSystem();
    time.OnUpdateDayCountdown.Remove(*this, &UIShop_Reset::SetTimeSpanDaily);
    time.OnUpdateWeekCountdown.Remove(*this, &UIShop_Reset::SetTimeSpanWeekly);
    time.OnUpdateMonthCountdown.Remove(*this, &UIShop_Reset::SetTimeSpanMonthly);
}

} // namespace marlow
