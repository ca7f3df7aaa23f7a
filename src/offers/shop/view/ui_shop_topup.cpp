/*
 * Runs the top-up page and the buttons of its free daily slots. A slot button goes through three
 * states, free claim, rewarded ad and spent, and Refresh redraws it from the slot whenever
 * ShopFreeDailySystem reports a change. On a shop cell the spent state hands the button back to
 * the cell's own purchase; a button without a cell counts down to the next day instead. The page
 * builds the gold and gem panels under its banners' container, then refreshes the slots inside
 * them, since a slot on a cell cannot draw before the cell has its entry. The same change event
 * also updates the page's tab dot.
 */
#include "offers/shop/view/ui_shop_topup.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "foundation/core/number_format.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/time/time_reset_system.h"
#include "items/game_resource_type_display.h"
#include "offers/packs/chapter_pack_system.h"
#include "offers/packs/view/popup_chapter_pack.h"
#include "offers/shop/shop_noti_state.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

// ---- a free daily slot's button

std::string ShopFreeDailyView::Localize(const std::string& keyOrText) {
    // Text that is not a known key comes back unchanged, so the format fields may hold either a
    // key or literal text.
    std::string text;
    return Loc::TryGet(keyOrText, text) ? text : keyOrText;
}

std::string ShopFreeDailyView::FormatTime(Duration t) {
    using namespace std::chrono;
    // Negative time reads as zero. Hours do not wrap into days: 3661 seconds give "01:01:01" and
    // 90000 give "25:00:00".
    const long long total = std::max<long long>(0, duration_cast<seconds>(t).count());
    return engine::Format("{0:D2}:{1:D2}:{2:D2}", total / 3600, total / 60 % 60, total % 60);
}

// Records the button's original sprite, colour and letter case before ApplyExhaustedLook can
// change them; these are the values it restores when the slot opens again.
void ShopFreeDailyView::Awake() {
    if (btnClaim) {
        btnClaim->OnClick.Add(*this, &ShopFreeDailyView::OnClickClaim);
        if (auto* image = btnClaim->GetNode().Get<engine::ui::Image>()) _defaultButtonSprite = image->Sprite;
    }
    if (btnText) {
        _defaultTextColor = btnText->Color;
        _defaultTextUpperCase = btnText->Style.UpperCase;
    }
}

// Changes are not heard while the view is disabled, so enabling subscribes again and ends with a
// full Refresh to catch up. Remove before Add keeps each handler registered once.
void ShopFreeDailyView::OnEnable() {
    _adsShow.Reset();
    ShopFreeDailySystem::Changed.Remove(*this, &ShopFreeDailyView::Refresh);
    ShopFreeDailySystem::Changed.Add(*this, &ShopFreeDailyView::Refresh);
    if (GameManager* game = GameManager::Instance(); game && game->TimeResetSystem()) {
        game->TimeResetSystem()->OnUpdateDayCountdown.Remove(*this, &ShopFreeDailyView::OnDayCountdown);
        game->TimeResetSystem()->OnUpdateDayCountdown.Add(*this, &ShopFreeDailyView::OnDayCountdown);
    }
    Refresh();
}

void ShopFreeDailyView::OnDisable() {
    ShopFreeDailySystem::Changed.Remove(*this, &ShopFreeDailyView::Refresh);
    if (GameManager* game = GameManager::Instance(); game && game->TimeResetSystem())
        game->TimeResetSystem()->OnUpdateDayCountdown.Remove(*this, &ShopFreeDailyView::OnDayCountdown);
}

void ShopFreeDailyView::Refresh() {
    const GameManager* game = GameManager::Instance();
    if (!game || !game->IsInitialized()) return;
    // A cell can be active before its entry arrives. Drawing waits until then, and LoadShopItem
    // calls Refresh again once the cells are filled.
    if (shopItem && !shopItem->ShopItemData()) return;
    const ShopFreeDailySlot& slot = Slot();
    const bool hasFree = slot.HasFree();
    const int adsLeft = slot.AdsLeft();
    const bool exhausted = slot.IsExhausted();
    // True when the slot is spent and there is a cell to take over. From then on the cell's Init
    // sets up the button, and the steps below leave the value and the button alone.
    const bool handOver = exhausted && shopItem;
    NotiIconView::SetVisible(badge.Get(), !exhausted);
    // A free claim shows "!", otherwise the badge counts the ads left, for example "2". A spent
    // slot has its badge hidden above.
    if (badgeText) badgeText->SetText(hasFree ? std::string("!") : std::to_string(adsLeft));
    if (shopItem) {
        // The cell answers its own button only once the slot has nothing left today.
        shopItem->SetEnabled(handOver);
        if (handOver) shopItem->Init(shopItem->shopItemData);
    }
    if (!handOver) {
        if (btnClaim) btnClaim->SetInteractable(true);
        if (valueText) {
            const int amount = slot.NextAmount();
            valueText->SetText(engine::Format(valueFormat, GameResourceTypeDisplay::IsGoldCode(slot.ResourceCode())
                                                               ? Extensions_Number::FormatGold(amount)
                                                               : std::to_string(amount)));
        }
    }
    // A free claim comes before ads, the same order OnClickClaim follows, so the label matches
    // what a tap does.
    if (hasFree) {
        if (btnText) btnText->SetText(Localize(freeFormat));
    } else if (adsLeft > 0) {
        if (btnText) btnText->SetText(Localize(adsFormat));
        _adsShow.Show(slot.Placement());
    } else if (!handOver && game->TimeResetSystem()) {
        // Writes the time at once, so the label does not keep its old text until the next
        // countdown event.
        OnDayCountdown(game->TimeResetSystem()->TimeUntilNextDay());
    }
    // On a shop cell the look is left to the cell.
    if (!shopItem) ApplyExhaustedLook(exhausted);
}

// Tries the free claim, then an ad. When both are used up, a tap on a shop cell does nothing here
// because the cell handles its own purchase, and a standalone button tells the player how long to
// wait.
void ShopFreeDailyView::OnClickClaim() {
    // On a shop cell whose buy button sounds its own taps, the claim clicks for it.
    if (btnClaim && !kit::PlaysTap(*btnClaim) && !(shopItem && shopItem->Enabled())) MWModuleBridge::PlayClickSound();
    ShopFreeDailySlot& slot = Slot();
    if (slot.HasFree()) {
        slot.ClaimFree();
        return;
    }
    if (slot.AdsLeft() > 0) {
        // One ad at a time: a second tap while it plays must not claim twice.
        if (adPending_) return;
        adPending_ = true;
        // The view may be gone when the ad ends, so the callbacks test self before touching it,
        // and the claim goes by the copied slot id, which does not need the view.
        const engine::Ref<ShopFreeDailyView> self(this);
        const ShopFreeDailySlotId id = slotId;
        const auto answered = [self] {
            if (self) self->adPending_ = false;
        };
        // Each callback handed over clears adPending_. If one did not, the button would ignore
        // later ad taps on this view.
        ShopItemBase::ShowRewardedAdPaid(
            [id, answered](bool) {
                answered();
                ShopFreeDailySystem::Get(id).ClaimAd();
            },
            [answered] {
                answered();
                PopupMessage::ShowAdsNotReady();
            },
            slot.Placement(), answered);
        return;
    }
    if (shopItem) return;
    const GameManager* game = GameManager::Instance();
    if (!PopupManagerHUD::Instance() || !game || !game->TimeResetSystem()) return;
    PopupMessage::Show(engine::Format(Localize(waitFormat), FormatTime(game->TimeResetSystem()->TimeUntilNextDay())),
                       -1);
}

void ShopFreeDailyView::OnDayCountdown(Duration remaining) {
    // The event keeps arriving whatever the slot's state; without these checks it would overwrite
    // the free or ad label, or the text of a shop cell.
    if (shopItem || !Slot().IsExhausted() || !btnText) return;
    btnText->SetText(engine::Format(Localize(countdownFormat), FormatTime(remaining)));
}

void ShopFreeDailyView::ApplyExhaustedLook(bool exhausted) {
    // Without a sprite for the spent state the button keeps its image, and just the text changes.
    if (btnClaim && exhaustedButtonSprite)
        if (auto* image = btnClaim->GetNode().Get<engine::ui::Image>())
            image->Sprite = exhausted ? exhaustedButtonSprite : _defaultButtonSprite;
    if (!btnText) return;
    btnText->Color = exhausted ? exhaustedTextColor : _defaultTextColor;
    // The countdown of a spent slot reads in its own case.
    const bool upper = !exhausted && _defaultTextUpperCase;
    // Letter case changes the width of the text, so the layout is marked for another pass, but
    // only when the case really changes.
    if (btnText->Style.UpperCase != upper) {
        btnText->Style.UpperCase = upper;
        btnText->MarkLayoutDirty();
    }
}

// ---- the page

void UIShop_Topup::Init() {
    if (!contentContainer) return;
    // The two banners stay; everything else the template left in the content goes.
    engine::Node* packBanner = chapterPackBanner ? &chapterPackBanner->GetNode() : nullptr;
    // The banners are moved out to the page's own node while the container is emptied, or they
    // would be destroyed with the rest. They go back before the panels are added.
    if (freeGemBanner) freeGemBanner->SetParent(&GetNode());
    if (packBanner) packBanner->SetParent(&GetNode());
    for (size_t i = contentContainer->ChildCount(); i-- > 0;) {
        contentContainer->Child(i).SetActive(false);
        contentContainer->Child(i).Destroy();
    }
    if (freeGemBanner) freeGemBanner->SetParent(contentContainer.Get());
    if (packBanner) packBanner->SetParent(contentContainer.Get());
    if (const ShopConfig* catalogue = ShopCatalogue()) {
        LoadShopItem(PresentEntries(catalogue->listItemGold), "Gold");
        LoadShopItem(PresentEntries(catalogue->listItemGem), "Gems");
    }
    RefreshChapterPack(true);
    // This handler is a lambda, with no method to name in Remove, so RemoveAll clears it before a
    // repeated Init adds it again.
    ShopFreeDailySystem::Changed.RemoveAll(*this);
    ShopFreeDailySystem::Changed.Add(*this, [this] { RefreshTabNoti(); });
    ChapterPackSystem::OnChanged().Remove(*this, &UIShop_Topup::OnChapterPackChanged);
    ChapterPackSystem::OnChanged().Add(*this, &UIShop_Topup::OnChapterPackChanged);
    RefreshTabNoti();
}

// An empty list adds no panel at all. Any name other than "Gold" takes the gems template and
// title.
void UIShop_Topup::LoadShopItem(const std::vector<ShopItemPtr>& shopItemDatas, const std::string& nameShop) {
    if (shopItemDatas.empty() || !contentContainer) return;
    const bool gold = nameShop == "Gold";
    engine::Node* node = GetWorld().Instantiate(gold ? prefabLayoutGold : prefabLayoutGems, contentContainer.Get());
    auto* panel = node ? node->Get<PanelItem_Layout>() : nullptr;
    if (!panel) return;
    node->SetName(gold ? "Panel_Gold" : "Panel_Gems");
    const std::string title = Loc::Get(gold ? "shop_panel_gold" : "shop_panel_gems");
    panel->InitPanel(&title);
    std::vector<ShopItem_Resource*> placed = panel->GetDirectContentItems<ShopItem_Resource>();
    // Cells already in the template are hidden first and switched on again as entries claim them,
    // so with 4 cells and 3 entries the fourth stays hidden.
    for (ShopItem_Resource* cell : placed)
        cell->GetNode().SetActive(false);
    for (size_t n = 0; n < shopItemDatas.size(); ++n) {
        ShopItem_Resource* cell = n < placed.size() ? placed[n] : nullptr;
        if (!cell) {
            // Entries beyond the placed cells need a cell template. With 6 entries and 4 cells it
            // supplies 2 more; if no template is set, the first 4 are shown and the rest are
            // logged and skipped.
            if (shopItemResourcePrefab.empty()) {
                engine::Log::Warning("[{0}] Shop config has {1} items but panel only has {2} slots.", nameShop,
                                     shopItemDatas.size(), placed.size());
                break;
            }
            cell = panel->AddContent<ShopItem_Resource>(shopItemResourcePrefab);
            if (!cell) break;
        }
        // Switching the cell on may run its free slot's Refresh before Init has supplied an entry;
        // that call returns early, and the pass after the loop draws the slot.
        cell->GetNode().SetActive(true);
        cell->Init(shopItemDatas[n]);
    }
    // A free slot on a cell waits for the cell's entry before it shows itself.
    std::vector<ShopFreeDailyView*> views;
    panel->GetNode().GetAllInChildren(views, true);
    for (ShopFreeDailyView* view : views)
        view->Refresh();
}

void UIShop_Topup::RefreshChapterPack(bool jumpToNewest) {
    if (!chapterPackBanner) return;
    chapterPackBanner->Refresh(jumpToNewest);
    // The banner shares the container with the panels, so the whole column is laid out again after
    // it changes.
    if (contentContainer) engine::ui::LayoutRebuilder::ForceRebuild(*contentContainer);
}

// Packs are marked seen before the dot is refreshed, so the dot is worked out from the new state.
void UIShop_Topup::OpenTab() {
    ChapterPackSystem::MarkAllSeen();
    // Opening the page shows its pack anew: one offer seen, however often the page refreshes while open.
    if (chapterPackBanner && chapterPackBanner->view) chapterPackBanner->view->ForgetOffersShown();
    RefreshChapterPack(true);
    RefreshTabNoti();
}

void UIShop_Topup::OnChapterPackChanged() {
    // Marking them seen reports the change again, and that second call refreshes. A hidden shop keeps its last page
    // active: only a page the player is looking at sees the packs, or the Shop tab would never get its dot.
    const auto* shop = GetNode().GetInParent<HUDShop>(true);
    const bool looking = GetNode().ActiveInHierarchy() && (!shop || shop->IsShowing());
    // The nested call ends the loop: once the packs are seen there is no red dot, so it passes
    // this test and does the refresh. Returning here avoids doing the same work twice.
    if (looking && ChapterPackSystem::HasRedDot()) {
        ChapterPackSystem::MarkAllSeen();
        return;
    }
    // Passing false keeps a change that arrives while the page is open from jumping to the newest
    // pack, unlike Init and OpenTab.
    RefreshChapterPack(false);
    RefreshTabNoti();
}

bool UIShop_Topup::HasTabNoti() const { return ShopNotiState::HasTopupNoti(); }

// Both events are reached without going through the page, and the lambda holds a bare this, so
// neither handler may remain after the page is destroyed.
void UIShop_Topup::OnDestroy() {
    ShopFreeDailySystem::Changed.RemoveAll(*this);
    ChapterPackSystem::OnChanged().Remove(*this, &UIShop_Topup::OnChapterPackChanged);
}

} // namespace marlow
