/*
 * Draws the daily reward cycle, lets the player claim a day and shows a badge while one is
 * waiting. The entry button opens the main popup through the DailyReward facade; that popup binds
 * a cell to each day it has room for and redraws the cells when the service reports a change. A
 * click on a cell only asks the facade for a claim, and the claim popup reports its outcome once
 * through a callback. InitLoad must come after OnEnable, because enabling may strip the click
 * listeners of every child button.
 */
#include "dailylibs/dailyreward/view/daily_reward_popups.h"

#include <algorithm>
#include <cctype>

#include "dailylibs/dailyreward/daily_reward.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace MW::DailyRewards {

namespace {

// An unassigned node is skipped, as is an unassigned label in SetText, so a layout may leave out
// parts it does not use.
void Show(const engine::Ref<engine::Node>& node, bool show) {
    if (node) node->SetActive(show);
}

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// A picture path on an image at the image's own size; an empty path leaves the image as it is.
bool SetPicture(engine::ui::Image* image, const std::string& path) {
    // True means a picture was requested, not that one was found; a caller that cares must look at
    // Sprite afterwards.
    if (!image || path.empty()) return false;
    const glm::vec2 size = engine::ui::RectTransform::Of(image->GetNode()).Size();
    // Each side is raised to at least 8, so an image that has no size yet asks for 8x8 and one of
    // 120x4 asks for 120x8.
    image->Sprite = engine::render::PictureStore::Main().Get(path, glm::max(size, glm::vec2(8)));
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first so that std::equal cannot run past the end of b. The casts are
    // needed because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// ---- base

void DailyRewardPopupBase::OnEnable() {
    GetNode().SetAsLastSibling();
    // With the flag set, listeners added before this point are lost, including those from an
    // earlier showing. Derived popups add theirs in InitLoad.
    if (!IsRemoveAllListeners) return;
    std::vector<engine::ui::Button*> buttons;
    GetNode().GetAllInChildren<engine::ui::Button>(buttons, true);
    for (engine::ui::Button* button : buttons)
        button->OnClick.RemoveAllListeners();
}

void DailyRewardPopupBase::OnBackBtnClick() {
    if (!isModal && addToBackStack) Close();
}

// Clean-up comes first, so the popup has dropped its service events before OnClosed is heard.
// OnClosed comes before the node is destroyed because listeners receive the popup itself. A popup
// that is only hidden can be shown and loaded again.
void DailyRewardPopupBase::Close() {
    OnCleanUp();
    OnClosed.Raise(*this);
    if (hideIsDestroy)
        GetNode().Destroy();
    else
        GetNode().SetActive(false);
}

// ---- day cells

void DailyRewardItemUI::InitLoadData(int dayId, const ItemDailyRewardSpecialData* data) {
    // The entry is not owned: it points into the config that the main popup keeps alive through
    // config_.
    CurrentData = data;
    DayId = dayId;
    SetText(TextDay, DailyReward::GetText(KEY_DAY, dayId));
    if (BtnClickClaim) {
        // Removing before adding keeps a single handler however often the cell is loaded;
        // otherwise one click would ask for several claims.
        BtnClickClaim->OnClick.Remove(*this, &DailyRewardItemUI::OnClick);
        BtnClickClaim->OnClick.Add(*this, &DailyRewardItemUI::OnClick);
    }
    DailyReward::BindRewardView(RewardView.Get(), data);
}

void DailyRewardItemUI::OnActiveClaimed(bool claimed) { Show(ContainerClaimed, claimed); }

void DailyRewardItemUI::OnActiveEffect(bool active) {
    Show(EffectView, active);
    Show(NotiClaim, active);
}

// The day is sent whether or not it can be claimed now; the cell makes no check of its own.
void DailyRewardItemUI::OnClick() { DailyReward::RequestClaim(DayId); }

// Unlike an ordinary cell, which shows one entry, this one takes the whole list of the cycle's
// last day.
void DailyRewardItemUISpecial::InitLoadData(int dayId, const std::vector<ItemDailyRewardSpecialData>* items) {
    CurrentRewards = items;
    DayId = dayId;
    SetText(TextDay, DailyReward::GetText(DailyRewardItemUI::KEY_DAY, dayId));
    if (BtnClickClaim) {
        BtnClickClaim->OnClick.Remove(*this, &DailyRewardItemUISpecial::OnClick);
        BtnClickClaim->OnClick.Add(*this, &DailyRewardItemUISpecial::OnClick);
    }
    CreateListRewardItem(items);
}

// Entries go to views by position, so the third lands in the chest view whatever its type. With
// two entries, or a null list, the views left over are bound to null rather than skipped.
void DailyRewardItemUISpecial::CreateListRewardItem(const std::vector<ItemDailyRewardSpecialData>* items) {
    const engine::Ref<engine::Node>* views[] = {&RewardView1, &RewardView2, &RewardViewChest};
    for (size_t i = 0; i < 3; ++i) {
        const ItemDailyRewardSpecialData* entry = items && i < items->size() ? &(*items)[i] : nullptr;
        DailyReward::BindRewardView(views[i]->Get(), entry);
    }
}

void DailyRewardItemUISpecial::OnActiveClaimed(bool claimed) { Show(ContainerClaimed, claimed); }

void DailyRewardItemUISpecial::OnActiveEffect(bool active) {
    Show(EffectView, active);
    Show(NotiClaim, active);
}

void DailyRewardItemUISpecial::OnClick() { DailyReward::RequestClaim(DayId); }

void RewardItemDailyUI::InitLoadItemRewardView(const ItemDailyRewardSpecialData* data) {
    // Stored even when null, because the popup later picks the frame from CurrentData.
    CurrentData = data;
    if (!data || !data->RewardType) return;
    const std::string icon = DailyReward::GetIcon(data->RewardType->GetIconKey());
    if (ImageIcon) {
        SetPicture(ImageIcon.Get(), icon);
        // Without a sprite the image is switched off instead of drawing blank. An empty icon path
        // leaves an earlier sprite in place, and the image then stays on with it.
        ImageIcon->SetEnabled(static_cast<bool>(ImageIcon->Sprite));
    }
    SetText(TextValue, data->GetDisplayValue());
}

void RewardItemDailyUI::SetFrame(const std::string& sprite) { SetPicture(ImageFrame.Get(), sprite); }

// ---- the popup

engine::Ref<PopupDailyReward> PopupDailyReward::instance_;

void PopupDailyReward::OnEnable() {
    DailyRewardPopupBase::OnEnable();
    instance_ = engine::Ref<PopupDailyReward>(*this);
    // The callback holds a Ref and tests it before use, so it does nothing once the popup is gone.
    // The token is kept because a lambda can only be removed by it.
    languageToken_ = DailyReward::OnLanguageChanged.Add([ref = engine::Ref<PopupDailyReward>(*this)] {
        if (ref) ref->RefreshTexts();
    });
}

void PopupDailyReward::OnDisable() {
    // Another popup may have registered itself since; its registration must not be cleared by this
    // one.
    if (instance_.Get() == this) instance_.Reset();
    DailyReward::OnLanguageChanged.Remove(languageToken_);
}

// Covers a popup destroyed without Close. After a normal Close the second call finds subscribed_
// false and removes nothing.
void PopupDailyReward::OnDestroy() { Unsubscribe(); }

void PopupDailyReward::OnCleanUp() { Unsubscribe(); }

// Can be called again on a living popup: buttons are rebound, texts and cells refreshed, and the
// service subscription is made only once. The counts drawn first are the arguments; later ones
// come from the service.
void PopupDailyReward::InitLoad(std::shared_ptr<DailyRewardConfigs> config, int countClaimed, int idCanClaim) {
    config_ = std::move(config);
    countClaimed_ = countClaimed;
    idCanClaim_ = idCanClaim;
    for (const auto* button : {&BtnClose, &BtnCloseBackGround})
        if (*button) {
            (*button)->OnClick.Remove(*this, &PopupDailyReward::OnClickClose);
            (*button)->OnClick.Add(*this, &PopupDailyReward::OnClickClose);
        }
    RefreshTexts();
    CreateView();
    DailyRewardService* service = DailyReward::Service.get();
    if (service && !subscribed_) {
        subscribed_ = true;
        // The event reports only later changes, so the current status is applied by hand.
        HandleChangeStatusUpdateTimer(service->IsReadyToClaim());
        service->OnReadyStatusChanged.Add(*this, &PopupDailyReward::HandleChangeStatusUpdateTimer);
        service->OnStateChanged.Add(*this, &PopupDailyReward::HandleStateChanged);
    }
}

void PopupDailyReward::RefreshTexts() {
    SetText(TextTitle, DailyReward::GetText(KEY_TITLE));
    SetText(TextDes, DailyReward::GetText(KEY_DESC));
}

void PopupDailyReward::CreateView() {
    if (!config_ || config_->DayCount() < 1) return;
    const int dayCount = config_->DayCount();
    // The last day belongs to the special cell, so ordinary cells stop one short. With 7 days and
    // 6 cells, n is 6 and day 7 is special; with 5 days and 6 cells, n is 4 and the last two cells
    // are not loaded.
    const int n = std::min(static_cast<int>(DailyRewardItemUIs.size()), dayCount - 1);
    for (int day = 1; day <= n; ++day) {
        DailyRewardItemUI* cell = DailyRewardItemUIs[static_cast<size_t>(day - 1)].Get();
        const auto* entries = config_->GetRewards(day);
        // An ordinary cell shows only the first entry of its day; an empty day is passed as null.
        if (cell) cell->InitLoadData(day, entries && !entries->empty() ? &entries->front() : nullptr);
    }
    if (DailyRewardItemUISpecial_) DailyRewardItemUISpecial_->InitLoadData(dayCount, config_->GetRewards(dayCount));
    // Frames depend on each view's CurrentData, so this pass follows the binding of all cells. It
    // searches the whole popup and so covers ordinary and special cells alike.
    std::vector<RewardItemDailyUI*> views;
    GetNode().GetAllInChildren<RewardItemDailyUI>(views, true);
    for (RewardItemDailyUI* view : views)
        view->SetFrame(GetRewardFrame(view->CurrentData));
    viewBuilt_ = true;
    UpdateDataToView();
}

// Clears the effect on each cell and then lights at most one. With countClaimed_ 3 and idCanClaim_
// 4, indexes 0 to 2 are marked claimed and index 3, day 4, is lit.
void PopupDailyReward::UpdateDataToView() {
    const int special = SpecialDayId();
    // State can arrive before the cells are loaded; until then their claimed marks and effects are
    // not reset.
    if (viewBuilt_) {
        for (size_t i = 0; i < DailyRewardItemUIs.size(); ++i)
            if (DailyRewardItemUI* cell = DailyRewardItemUIs[i].Get()) {
                cell->OnActiveClaimed(static_cast<int>(i) < countClaimed_);
                cell->OnActiveEffect(false);
            }
        if (DailyRewardItemUISpecial_) {
            DailyRewardItemUISpecial_->OnActiveClaimed(countClaimed_ >= special);
            DailyRewardItemUISpecial_->OnActiveEffect(false);
        }
    }
    IsUpdateNextTime = true;
    // Below 1 means no day has been checked yet, and equal numbers mean the current day is already
    // claimed: with both at 3, nothing is lit.
    if (idCanClaim_ < 1 || idCanClaim_ == countClaimed_) return;
    if (idCanClaim_ == special) {
        if (DailyRewardItemUISpecial_) DailyRewardItemUISpecial_->OnActiveEffect(true);
        IsUpdateNextTime = false;
        return;
    }
    const size_t index = static_cast<size_t>(idCanClaim_ - 1);
    // A day beyond the cells, or one whose cell is unassigned, lights nothing.
    if (index < DailyRewardItemUIs.size() && DailyRewardItemUIs[index]) {
        DailyRewardItemUIs[index]->OnActiveEffect(true);
        IsUpdateNextTime = false;
    }
}

void PopupDailyReward::HandleStateChanged() {
    if (!DailyReward::Service) return;
    UpdateDataUI(DailyReward::Service->CountClaimed, DailyReward::Service->IdCanClaim);
}

void PopupDailyReward::UpdateDataUI(int countClaimed, int idCanClaim) {
    countClaimed_ = countClaimed;
    idCanClaim_ = idCanClaim;
    UpdateDataToView();
}

// The countdown and its description are shown only while there is nothing to claim.
void PopupDailyReward::HandleChangeStatusUpdateTimer(bool isReadyToClaim) {
    Show(ViewTimerContainer, !isReadyToClaim);
    Show(ViewTextDesContainer, !isReadyToClaim);
}

void PopupDailyReward::Update() {
    // Unscaled time keeps the countdown running while the game's time scale is zero. The timer
    // restarts at the full interval, so a long frame causes one refresh, not a burst.
    timer_ -= engine::Clock::Main().UnscaledDeltaTime();
    if (timer_ > 0) return;
    timer_ = TimerInterval;
    if (DailyReward::Service) UpdateNextTime(DailyReward::Service->GetTimeToNextDayString());
}

void PopupDailyReward::UpdateNextTime(const std::string& timeContent) { SetText(TextNextTimeCurrentShow, timeContent); }

std::string PopupDailyReward::GetRewardFrame(const ItemDailyRewardSpecialData* data) {
    if (!data) return {};
    // The host's provider has first say; an empty answer falls through to the popup's own table,
    // looked up by the entry's frame key.
    if (DailyReward::RewardFrameProvider && data->RewardType) {
        std::string sprite = DailyReward::RewardFrameProvider(*data->RewardType, data->Frame);
        if (!sprite.empty()) return sprite;
    }
    return GetRewardFrame(data->Frame);
}

// No key or no table is a normal case and passes silently; a key that the table lacks is logged.
// Case is ignored and the first matching row wins. An empty result makes SetFrame keep the current
// picture.
std::string PopupDailyReward::GetRewardFrame(const std::string& key) {
    if (key.empty() || RewardFrames.empty()) return {};
    for (const RewardFrameSprite& row : RewardFrames)
        if (EqualsIgnoringCase(row.Key, key)) return row.Sprite;
    engine::Log::Warning("[DailyReward] Reward frame '" + key + "' is not mapped in PopupDailyReward.RewardFrames");
    return {};
}

// Takes the same path as the back action, so isModal and addToBackStack decide here too.
void PopupDailyReward::OnClickClose() { OnBackBtnClick(); }

// The flag is cleared even when the service is gone, so a later InitLoad can subscribe afresh.
void PopupDailyReward::Unsubscribe() {
    if (subscribed_ && DailyReward::Service) {
        DailyReward::Service->OnReadyStatusChanged.Remove(*this, &PopupDailyReward::HandleChangeStatusUpdateTimer);
        DailyReward::Service->OnStateChanged.Remove(*this, &PopupDailyReward::HandleStateChanged);
    }
    subscribed_ = false;
}

// ---- the claim popup

void DailyRewardClaimItemUI::InitLoadUI(const std::string& icon, const std::string& content, bool isChest) {
    if (imageIcon) SetPicture(imageIcon.Get(), icon);
    if (textValue) textValue->SetText(content);
    // Scale is set for ordinary rewards as well, so an item that showed a chest before returns to
    // 1.
    GetNode().SetLocalScale(glm::vec3(isChest ? chestScale : 1.0f));
}

void PopupDailyRewardClaim::OnEnable() {
    DailyRewardPopupBase::OnEnable();
    languageToken_ = DailyReward::OnLanguageChanged.Add([ref = engine::Ref<PopupDailyRewardClaim>(*this)] {
        if (ref) ref->RefreshTexts();
    });
}

void PopupDailyRewardClaim::OnDisable() { DailyReward::OnLanguageChanged.Remove(languageToken_); }

void PopupDailyRewardClaim::InitLoad(int dayId, const std::vector<ItemDailyRewardSpecialData>* rewards,
                                     std::function<void(bool)> callback) {
    dayId_ = dayId;
    callback_ = std::move(callback);
    // A hidden popup can be loaded again for another day, and Complete would ignore every claim if
    // the flag stayed set.
    isClaimed_ = false;
    if (btnClaim) {
        btnClaim->OnClick.Remove(*this, &PopupDailyRewardClaim::OnClickClaim);
        btnClaim->OnClick.Add(*this, &PopupDailyRewardClaim::OnClickClaim);
    }
    if (btnClaimAds) {
        btnClaimAds->OnClick.Remove(*this, &PopupDailyRewardClaim::OnClickClaimAds);
        btnClaimAds->OnClick.Add(*this, &PopupDailyRewardClaim::OnClickClaimAds);
        const bool hide = DailyReward::Options && DailyReward::Options->HideAdButtonWithoutAds;
        // The button is hidden only when there is no ads hook and the option asks for hiding; with
        // no options at all it stays visible.
        btnClaimAds->GetNode().SetActive(DailyReward::Ads != nullptr || !hide);
    }
    RefreshTexts();
    CreateView(rewards);
}

void PopupDailyRewardClaim::RefreshTexts() {
    SetText(titleText, DailyReward::GetText(KEY_TITLE));
    SetText(textClaimAds,
            DailyReward::GetText(KEY_CLAIM_X, DailyReward::Options ? DailyReward::Options->AdMultiplier : 2));
}

// The template doubles as the first item, so three entries need two copies. Everything starts
// hidden, and only entries with a reward are shown.
void PopupDailyRewardClaim::CreateView(const std::vector<ItemDailyRewardSpecialData>* rewards) {
    if (!rewards || !ItemRewardUI) return;
    engine::Node& templateNode = ItemRewardUI->GetNode();
    templateNode.SetActive(false);
    ItemRewardUIs.clear();
    ItemRewardUIs.push_back(ItemRewardUI);
    engine::Node* parent = parentContent ? parentContent.Get() : templateNode.Parent();
    engine::World* world = engine::World::Current();
    for (size_t i = 1; i < rewards->size() && world && parent; ++i) {
        if (!ItemRewardTemplate) break;
        engine::Node& copy = world->Instantiate(ItemRewardTemplate, parent, templateNode.Name());
        // A copy of the hidden template: hidden until an entry with a reward shows it.
        copy.SetActive(false);
        if (auto* item = copy.GetInChildren<DailyRewardClaimItemUI>(true)) ItemRewardUIs.emplace_back(*item);
    }
    int lastChest = -1;
    // Both sizes bound the loop, since fewer items than entries may have been made, for example
    // when there is no template to copy.
    for (size_t i = 0; i < rewards->size() && i < ItemRewardUIs.size(); ++i) {
        const ItemDailyRewardSpecialData& entry = (*rewards)[i];
        DailyRewardClaimItemUI* item = ItemRewardUIs[i].Get();
        if (!item || !entry.RewardType) continue;
        const RewardData& reward = *entry.RewardType;
        const std::string content = DailyReward::FormatNumber ? DailyReward::FormatNumber(reward.Quantity)
                                                              : engine::Format("{0}", reward.Quantity);
        item->InitLoadUI(DailyReward::GetIcon(reward.GetIconKey()), content, reward.IsChest());
        item->GetNode().SetActive(true);
        // With several chests the last one is remembered, and only that one is moved.
        if (reward.IsChest()) lastChest = static_cast<int>(i);
    }
    // A lone entry needs no reordering. For A, B and a chest with the template at place 0, the
    // chest moves to place 1 and the order becomes A, chest, B.
    if (lastChest < 0 || rewards->size() < 2) return;
    // The chest shows second: right after the template's place (one later when the template is the chest).
    DailyRewardClaimItemUI* chest = ItemRewardUIs[static_cast<size_t>(lastChest)].Get();
    if (!chest) return;
    // The template moving itself lands one place later; any other item lands right after the template.
    chest->GetNode().SetSiblingIndex(templateNode.SiblingIndex() + 1);
}

void PopupDailyRewardClaim::OnClickClaim() {
    if (DailyReward::PlaySound) DailyReward::PlaySound(DailyReward::SOUND_CLAIM);
    Complete(false);
}

void PopupDailyRewardClaim::OnClickClaimAds() {
    // A day already claimed (the popup on its way out) takes no ad or skip-ads ticket that nothing would pay.
    if (isClaimed_) return;
    if (DailyReward::PlaySound) DailyReward::PlaySound(DailyReward::SOUND_CLAIM);
    // A local copy of the pointer keeps the hook alive through the call even if the facade's hook
    // is replaced meanwhile.
    const std::shared_ptr<IDailyRewardAds> ads = DailyReward::Ads;
    if (ads && ads->IsRewardedReady()) {
        ads->ShowRewarded(
            DailyReward::Options ? DailyReward::Options->AdPlacement : "DAILY_REWARD",
            [ref = engine::Ref<PopupDailyRewardClaim>(*this)] {
                if (ref) ref->Complete(true);
            },
            [] {
                if (DailyReward::ShowMessage) DailyReward::ShowMessage(DailyReward::GetText(KEY_AD_NOT_READY));
            });
        return;
    }
    if (DailyReward::ShowMessage) DailyReward::ShowMessage(DailyReward::GetText(KEY_AD_NOT_READY));
}

void PopupDailyRewardClaim::Complete(bool watchedAd) {
    if (isClaimed_) return;
    // Set before the callback so that a claim arriving from inside it is turned away; the callback
    // runs at most once per InitLoad.
    isClaimed_ = true;
    if (callback_) callback_(watchedAd);
    Close();
}

// ---- entry button

void DailyRewardEntryButton::Awake() {
    // A button assigned beforehand is kept; otherwise the one on this node is used, if there is
    // one.
    if (!button)
        if (auto* own = GetNode().Get<engine::ui::Button>()) button = engine::Ref<engine::ui::Button>(*own);
}

void DailyRewardEntryButton::OnEnable() {
    // Whichever entry button is enabled first starts the library if nothing has done so yet; this
    // must come before the service is read below.
    if (!DailyReward::IsInitialized()) DailyReward::Initialize(std::string_view());
    if (button) {
        button->OnClick.Remove(*this, &DailyRewardEntryButton::Open);
        button->OnClick.Add(*this, &DailyRewardEntryButton::Open);
    }
    if (const std::shared_ptr<DailyRewardService>& service = DailyReward::Service) {
        readyToken_ = service->OnReadyStatusChanged.Add([ref = engine::Ref<DailyRewardEntryButton>(*this)](bool ready) {
            if (ref) ref->SetBadge(ready);
        });
        // The service is remembered weakly, so OnDisable removes the token from the very service
        // that issued it, even if the facade holds another by then, and the button does not keep
        // it alive.
        subscribedService_ = service;
        // The event speaks only on a change, so the badge is set once from the current status.
        SetBadge(service->IsReadyToClaim());
    }
}

void DailyRewardEntryButton::OnDisable() {
    if (button) button->OnClick.Remove(*this, &DailyRewardEntryButton::Open);
    if (auto service = subscribedService_.lock()) service->OnReadyStatusChanged.Remove(readyToken_);
    subscribedService_.reset();
}

void DailyRewardEntryButton::SetBadge(bool ready) { Show(notiBadge, ready); }

void DailyRewardEntryButton::Open() { DailyReward::OpenPopup(); }

} // namespace MW::DailyRewards
