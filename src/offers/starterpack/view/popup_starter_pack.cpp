/*
 * Shows the open wave of the starter pack in a popup and as a home screen button, both fed from
 * StarterPackSystem. ShowPopup opens the popup and then calls SetData, which fills the fixed parts
 * once; a tick each second runs the system's Refresh and redraws the timer. The home button ticks
 * the same way and also listens to OnChanged, so it appears, hides or drops its red dot as soon as
 * the offer changes.
 */
#include "offers/starterpack/view/popup_starter_pack.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "items/rewards/module_reward_resolver.h"
#include "items/view/ui_card_item.h"
#include "offers/starterpack/starter_pack_config.h"
#include "offers/starterpack/starter_pack_system.h"
#include "offers/view/offer_view_parts.h"
#include "ui/kit/widgets.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

template <class Owner>
void Wire(const engine::Ref<engine::ui::Button>& button, Owner& owner, void (Owner::*method)()) {
    if (!button) return;
    // Clears all listeners, including those added elsewhere, so a button wired here starts with
    // one action.
    button->OnClick.RemoveAllListeners();
    button->OnClick.Add(owner, method);
}

bool WaveOpen() {
    const StarterPackSaveData* save = StarterPackSystem::Save();
    return save && save->State == StarterPackState::Active;
}

} // namespace

void UI_StarterPackRewardCell::Bind(const RewardData* reward) {
    GetNode().SetActive(reward != nullptr);
    offer_views::ShowAmount(GetNode(), reward);
    if (reward)
        MWModuleBridge::BindRewardCard(cardRoot ? cardRoot.Get() : &GetNode(), reward, reward->RewardValue, {}, {});
}

// ---- the popup

void PopupStarterPack::Awake() {
    BaseHUD::Awake();
    Wire(btnTake, *this, &PopupStarterPack::OnButtonTake);
    // The cast is needed: Wire deduces Owner from both the object and the method, and OnButtonBack
    // belongs to BaseHUD.
    Wire(btnClose, static_cast<BaseHUD&>(*this), &BaseHUD::OnButtonBack);
    Wire(btnOutside, static_cast<BaseHUD&>(*this), &BaseHUD::OnButtonBack);
    UI_ClickScale::EnsureOn(btnTake.Get());
    UI_ClickScale::EnsureOn(btnClose.Get());
    // Taking the pack clicks in the pack's rules.
    if (btnTake) kit::TakesOwnSound(*btnTake);
}

void PopupStarterPack::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // A popup shown again without a Hide would otherwise run two ticks.
    StopTick();
    _tickRoutine = StartRoutine(CoTick());
}

void PopupStarterPack::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    StopTick();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupStarterPack::StopTick() {
    _tickRoutine.Stop();
    _tickRoutine = {};
}

engine::Routine PopupStarterPack::CoTick() {
    while (true) {
        co_await engine::RealSeconds(OneSecond);
        // An expired wave is closed here while the popup stays open; RefreshDynamic then shows the
        // expired text and locks the take button.
        StarterPackSystem::Refresh();
        RefreshDynamic();
    }
}

void PopupStarterPack::SetData() {
    if (titleText) titleText->SetText(Loc::Get("starterpack_title"));
    if (descText) descText->SetText(Loc::Get("starterpack_desc"));
    const int value = StarterPackSystem::ValuePercent();
    if (valueRoot) valueRoot->SetActive(value > 0);
    if (value > 0 && valueText) valueText->SetText(std::to_string(value) + "%");
    if (const std::string banner = StarterPackSystem::BannerSpriteId(); !banner.empty() && bannerImage)
        offer_views::SetPicture(*bannerImage, ModuleRewardResolver::GetIcon(banner));
    BindMainReward();
    BindSubRewards();
    RefreshDynamic();
}

void PopupStarterPack::BindMainReward() {
    const RewardData* reward = StarterPackSystem::MainReward();
    if (!mainCard) return;
    mainCard->GetNode().SetActive(reward != nullptr);
    // A wave may have no main reward if neither gear nor a default was found; the card is then
    // hidden and left unfilled.
    if (!reward) return;
    mainCard->SetShowEquippedFrameIndicator(false);
    mainCard->SetShowLevelText(false);
    mainCard->SetData(*reward);
    mainCard->SetClickEnabled(false);
    mainCard->SetPointerInteractionEnabled(false);
}

void PopupStarterPack::BindSubRewards() {
    const std::vector<RewardData> rewards = StarterPackSystem::SubRewards();
    // Cells beyond the rewards get null and hide: with two rewards and four cells, the last two
    // go. The pointers lead into the local list and hold only during this method.
    for (size_t i = 0; i < subCells.size(); ++i)
        if (subCells[i]) subCells[i]->Bind(i < rewards.size() ? &rewards[i] : nullptr);
}

void PopupStarterPack::RefreshDynamic() {
    const bool active = WaveOpen();
    if (timerText)
        timerText->SetText(
            active ? Loc::F("starterpack_time_left", StarterPackSystem::FormatCountdown(StarterPackSystem::Remaining()))
                   : Loc::Get("starterpack_expired"));
    if (btnTake) btnTake->SetInteractable(active);
}

void PopupStarterPack::OnButtonBuy() { StarterPackSystem::TakePack(); }

// ---- the home button

void UI_StarterPackHomeButton::Awake() {
    if (!button) return;
    // Removed first so that the handler is held once, without touching other listeners.
    button->OnClick.Remove(*this, &UI_StarterPackHomeButton::OnClick);
    button->OnClick.Add(*this, &UI_StarterPackHomeButton::OnClick);
    kit::TakesOwnSound(*button);
    UI_ClickScale::EnsureOn(button.Get());
}

void UI_StarterPackHomeButton::OnEnable() {
    // Paired with the Remove in OnDisable, so a disabled button gets no events. The Refresh at the
    // end catches up on changes missed meanwhile.
    StarterPackSystem::OnChanged().Add(*this, &UI_StarterPackHomeButton::Refresh);
    _tickRoutine.Stop();
    _tickRoutine = StartRoutine(CoTick());
    Refresh();
}

void UI_StarterPackHomeButton::OnDisable() {
    StarterPackSystem::OnChanged().Remove(*this, &UI_StarterPackHomeButton::Refresh);
    _tickRoutine.Stop();
    _tickRoutine = {};
}

engine::Routine UI_StarterPackHomeButton::CoTick() {
    while (true) {
        co_await engine::RealSeconds(OneSecond);
        GameManager* manager = GameManager::Instance();
        // Before the game is initialized the offer isn't touched; the loop keeps waiting and tries
        // again a second later.
        if (!manager || !manager->IsInitialized()) continue;
        StarterPackSystem::Refresh();
        Refresh();
    }
}

void UI_StarterPackHomeButton::Refresh() {
    GameManager* manager = GameManager::Instance();
    // The button shows only in an open wave; while the offer is Locked, Cooldown or Taken both it
    // and the dot are hidden.
    const bool active = manager && manager->IsInitialized() && WaveOpen();
    if (buttonRoot) buttonRoot->SetActive(active);
    if (redDot) redDot->SetVisible(active && StarterPackSystem::HasRedDot());
    RefreshTimer();
}

void UI_StarterPackHomeButton::RefreshTimer() {
    // Once the wave is closed the last text stays, as Refresh has hidden the button by then.
    if (timerText && WaveOpen()) timerText->SetText(StarterPackSystem::FormatCountdown(StarterPackSystem::Remaining()));
}

void UI_StarterPackHomeButton::OnClick() {
    MWModuleBridge::PlayClickSound();
    StarterPackSystem::ShowPopup("HomeButton");
}

} // namespace marlow
