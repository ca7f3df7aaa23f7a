/*
 * Drives a pager over the active chapter packs, used by both the home popup and the shop banner.
 * Rebuild is the way in: it wires the buttons once, takes a fresh list of packs, picks an index
 * and renders, and the arrows and the take button then work on that list and index. Reward cells
 * and dots are added when a render needs more, then kept and hidden when spare. The popup rebuilds
 * in SetData and, between Show and Hide, when the packs change; the banner rebuilds in Refresh.
 * Both hide when Rebuild returns false.
 */
#include "offers/packs/view/popup_chapter_pack.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "items/view/ui_card_item.h"
#include "offers/packs/chapter_pack_config.h"
#include "offers/packs/chapter_pack_system.h"
#include "offers/view/offer_view_parts.h"
#include "telemetry/trackers/iap_location_tracker.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/widgets.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

using engine::Node;

namespace {

// Clears the button's listeners before adding the method, so one click runs one handler. Listeners
// added elsewhere before this call are lost.
template <class Owner>
void Rewire(const engine::Ref<engine::ui::Button>& button, Owner& owner, void (Owner::*method)()) {
    if (!button) return;
    button->OnClick.RemoveAllListeners();
    button->OnClick.Add(owner, method);
    UI_ClickScale::EnsureOn(button.Get());
}

void SetActive(const engine::Ref<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

void SetButtonShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) button->GetNode().SetActive(shown);
}

} // namespace

// ---- a reward card

void UI_ChapterPackRewardCell::Bind(const RewardData* reward) {
    // A null reward hides the cell, which is how RenderRewards retires cells the current pack does
    // not need.
    GetNode().SetActive(reward != nullptr);
    offer_views::ShowAmount(GetNode(), reward);
    if (!reward) return;
    Node* holder = cardRoot ? cardRoot.Get() : &GetNode();
    if (!MWModuleBridge::BindRewardCard(holder, reward, reward->RewardValue, {}, {})) return;
    // The card opens its details on a tap.
    if (auto* card = holder->GetInChildren<UI_InventoryGearCard>(true)) {
        card->SetClickEnabled(true);
        // A tap needs a graphic that takes raycasts: the image on the card's own node if it has
        // one, else the first image found beneath it.
        if (auto* graphic = card->GetNode().Get<engine::ui::Image>())
            graphic->RaycastTarget = true;
        else if (auto* child = card->GetNode().GetInChildren<engine::ui::Image>(true))
            child->RaycastTarget = true;
    }
}

// ---- the pager

const ChapterPackEntry* UI_ChapterPackView::Current() const {
    // Null when there are no packs, as the index is then -1; callers test for that instead of
    // checking the index.
    return _index >= 0 && _index < Count() ? _packs[_index] : nullptr;
}

void UI_ChapterPackView::Wire() {
    // Runs once, before the first render. A later run would take the picture of whichever pack was
    // last shown as the default.
    if (_wired) return;
    _wired = true;
    if (bannerImage) _defaultBanner = bannerImage->Sprite;
    Rewire(btnTake, *this, &UI_ChapterPackView::OnTake);
    Rewire(btnPrev, *this, &UI_ChapterPackView::StepPrev);
    Rewire(btnNext, *this, &UI_ChapterPackView::StepNext);
    // Taking a pack clicks in the pack's rules, and the arrows click only when they move.
    for (const auto* own : {&btnTake, &btnPrev, &btnNext})
        if (*own) kit::TakesOwnSound(**own);
}

bool UI_ChapterPackView::Rebuild(bool jumpToNewest) {
    Wire();
    const ChapterPackEntry* current = Current();
    // The id is copied because the list is replaced on the next line, and the pack on show may not
    // be in the new one.
    const std::string rememberedId = current ? current->Id : std::string();
    _packs = ChapterPackSystem::GetActivePacks();
    if (_packs.empty()) {
        // With the index at -1, Current gives null, so stepping and taking do nothing. The old
        // content is left as it was, and the caller hides the view.
        _index = -1;
        return false;
    }
    // The newest pack is the last. With B shown from A, B, C and A gone, the list is B, C and the
    // search below moves the index to 0; had B gone too, it would stay on the last pack.
    _index = Count() - 1;
    if (!jumpToNewest && !rememberedId.empty())
        for (int i = 0; i < Count(); ++i)
            if (_packs[i]->Id == rememberedId) _index = i;
    Render();
    return true;
}

void UI_ChapterPackView::Step(int delta) {
    const int target = _index + delta;
    // Paging stops at both ends instead of wrapping: with three packs, a step of 1 from index 2
    // gives 3 and returns before the click sounds.
    if (target < 0 || target >= Count()) return;
    MWModuleBridge::PlayClickSound();
    _index = target;
    Render();
}

void UI_ChapterPackView::Render() {
    const ChapterPackEntry* pack = Current();
    if (!pack) return;
    // Paging from A to B and back to A reports two offers, not three. The list empties when the
    // popup is shown again or the view is disabled.
    if (std::ranges::find(_offersReported, pack->Id) == _offersReported.end()) {
        _offersReported.push_back(pack->Id);
        IapLocationTracker::OfferShown(IapProductKey::Of(pack->Id), offerLocation);
    }
    if (titleText) titleText->SetText(ChapterPackSystem::GetDisplayName(pack));
    if (oneTimeText) oneTimeText->SetText(Loc::Get("chapterpack_one_time"));
    SetActive(valueRoot, pack->ValuePercent > 0);
    if (pack->ValuePercent > 0 && valueText) valueText->SetText(Loc::F("chapterpack_value", pack->ValuePercent));
    if (bannerImage) {
        const std::string picture = IsPopupChapterPackInHome ? SpriteStoreConfig::TryGetChapterPackArt(pack->Id)
                                                             : SpriteStoreConfig::TryGetChapterPackBanner(pack->Id);
        // Going back to the default matters when paging, since the image would otherwise keep the
        // previous pack's picture.
        if (picture.empty())
            bannerImage->Sprite = _defaultBanner;
        else
            offer_views::SetPicture(*bannerImage, picture);
    }
    RenderRewards();
    RenderPaging();
    if (btnTake) btnTake->SetInteractable(true);
}

void UI_ChapterPackView::RenderRewards() {
    const ChapterPackEntry* pack = Current();
    Node* root = rewardRoot ? rewardRoot.Get() : &GetNode();
    // Cells grow to the longest pack shown so far. Packs of 3, 5 and 2 rewards make three cells,
    // add two, then hide three. Without a template none are made.
    while (rewardCellTemplate && _cells.size() < pack->Rewards.size()) {
        Node& cell = GetWorld().Instantiate(rewardCellTemplate, root, "RewardCell");
        auto* component = cell.Get<UI_ChapterPackRewardCell>();
        if (!component) component = &cell.Add<UI_ChapterPackRewardCell>();
        _cells.emplace_back(*component);
    }
    for (size_t i = 0; i < _cells.size(); ++i)
        if (_cells[i]) _cells[i]->Bind(i < pack->Rewards.size() ? pack->Rewards[i].get() : nullptr);
}

void UI_ChapterPackView::RenderPaging() {
    const int n = Count();
    // An arrow that leads nowhere is hidden: on the first of three packs just the next arrow
    // shows, and a single pack shows neither.
    SetButtonShown(btnPrev, n >= 2 && _index > 0);
    SetButtonShown(btnNext, n >= 2 && _index < n - 1);
    if (!dotsRoot || !dotTemplate) return;
    dotsRoot->SetActive(n > 1);
    while (static_cast<int>(_dots.size()) < n) {
        Node& dot = GetWorld().Instantiate(dotTemplate, dotsRoot.Get(), "Dot");
        auto* image = dot.Get<engine::ui::Image>();
        if (!image) image = &dot.Add<engine::ui::Image>();
        _dots.emplace_back(*image);
    }
    for (int k = 0; k < static_cast<int>(_dots.size()); ++k) {
        engine::ui::Image* dot = _dots[k].Get();
        if (!dot) continue;
        dot->GetNode().SetActive(k < n);
        if (k >= n) continue;
        const bool current = k == _index;
        dot->Color = current ? dotOnColor : dotOffColor;
        // Both sizes are written on each render, because the dot that was current before has to
        // shrink from 80 wide back to 24. Axis 0 is the width and axis 1 the height.
        if (IsPopupChapterPackInHome) {
            auto& rect = engine::ui::RectTransform::Of(dot->GetNode());
            const glm::vec2 size = current ? CurrentDotSize : DotSize;
            rect.SetSizeWithCurrentAnchors(0, size.x);
            rect.SetSizeWithCurrentAnchors(1, size.y);
        }
    }
}

void UI_ChapterPackView::OnTake() {
    const ChapterPackEntry* pack = Current();
    if (!pack) return;
    // The location is recorded before the pack is taken, so the tracker already has it while
    // TakePack runs.
    IapLocationTracker::SetLocation(IapProductKey::Of(pack->Id), offerLocation);
    ChapterPackSystem::TakePack(std::string(pack->Id));
}

// ---- the popup

void PopupChapterPack::Awake() {
    BaseHUD::Awake();
    if (btnClose) {
        btnClose->OnClick.RemoveAllListeners();
        // The cast makes the listener's owner the same class as the method pointer, which belongs
        // to BaseHUD.
        btnClose->OnClick.Add(static_cast<BaseHUD&>(*this), &BaseHUD::OnButtonBack);
        UI_ClickScale::EnsureOn(btnClose.Get());
    }
    if (btnOutside) {
        btnOutside->OnClick.RemoveAllListeners();
        btnOutside->OnClick.Add(static_cast<BaseHUD&>(*this), &BaseHUD::OnButtonBack);
    }
}

void PopupChapterPack::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    // Opening the popup counts as a new showing, so the record of reported offers is emptied
    // before SetData renders a pack.
    if (view) view->ForgetOffersShown();
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // The flag keeps a second Show without a Hide from adding the listener twice.
    if (!_subscribed) {
        ChapterPackSystem::OnChanged().Add(*this, &PopupChapterPack::OnPacksChanged);
        _subscribed = true;
    }
    if (textTitleChapterPacks) textTitleChapterPacks->SetText(Loc::Get("chapterpack_ribbon"));
}

void PopupChapterPack::Unsubscribe() {
    if (!_subscribed) return;
    ChapterPackSystem::OnChanged().Remove(*this, &PopupChapterPack::OnPacksChanged);
    _subscribed = false;
}

void PopupChapterPack::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    Unsubscribe();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupChapterPack::OnDestroy() {
    // Covers a popup destroyed without Hide, whose listener would otherwise outlive it. After a
    // Hide the flag makes this do nothing.
    Unsubscribe();
    BaseHUD::OnDestroy();
}

void PopupChapterPack::SetData() {
    if (!view || !view->Rebuild(true)) Hide(true);
}

// Null, with a warning, when there is no popup manager or it gives back no popup. No pack is
// loaded here; that is left to SetData.
PopupChapterPack* PopupChapterPack::Open() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    PopupChapterPack* popup = popups ? popups->ShowHUD<PopupChapterPack>() : nullptr;
    if (!popup) engine::Log::Warning("[PopupChapterPack] Prefab missing (Resources/HUD/PopupChapterPack).");
    return popup;
}

void PopupChapterPack::OnPacksChanged() {
    // Unlike SetData, this keeps the player on the same pack if it is still active, and closes
    // without the instant flag when no pack is left.
    if ((!view || !view->Rebuild(false)) && IsShowing()) Hide(false);
}

// ---- the shop banner

void UI_ShopChapterPackBanner::Refresh(bool jumpToNewest) {
    if (ribbonText) ribbonText->SetText(Loc::Get("chapterpack_ribbon"));
    // Set before Rebuild, whose render reports the offer with this location.
    if (view) view->offerLocation = IapLocationTracker::HomeShop;
    const bool shown = view && view->Rebuild(jumpToNewest);
    GetNode().SetActive(shown);
}

} // namespace marlow
