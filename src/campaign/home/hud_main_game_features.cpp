// The home screen's feature buttons: wiring that never stacks however often the screen shows, the gates of their
// feature ids, the red dots and the one-second loop that keeps them current.
#include "campaign/home/hud_main_game.h"

#include "campaign/model/chapter_mission_manager.h"
#include "dailylibs/adapters/daily_mission_manager.h"
#include "dailylibs/adapters/daily_reward_manager.h"
#include "dailylibs/adapters/seven_day_challenge_game_manager.h"
#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/daily_mission_service.h"
#include "dailylibs/dailyreward/daily_reward.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "foundation/settings/view/popup_setting.h"
#include "items/view/popup_buy_energy.h"
#include "offers/chapterreward/chapter_reward_manager.h"
#include "offers/chapterreward/view/popup_chapter_reward.h"
#include "offers/growthfund/growth_fund_game_manager.h"
#include "progression/afk/afk_manager.h"
#include "progression/collection/collection_manager.h"
#include "progression/collection/view/popup_collection_list.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "sidemodes/system/side_mode_system.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "sidemodes/view/popup_side_mode.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

// Source name handed to PopupBuyEnergy when it is opened from the energy icon.
constexpr const char* EnergyIconSource = "HUDMainGame_EnergyParentIcon";
constexpr const char* SettingSource = "HUDMainGame_SettingButton";
// The chapter missions that count for the play button's dot.
constexpr int ChapterMissionSlots = 3;

bool Unlocked(std::string_view featureId) { return FeatureUnlockSystem::IsFeatureUnlocked(featureId); }

// A dot the layout lacks is skipped, so the refresh methods below can compute their condition
// without testing the reference first.
void ShowDot(const engine::Ref<NotiIconView>& dot, bool show) {
    if (dot) dot->SetVisible(show);
}

} // namespace

// ---- wiring

void HUDMainGame::PlayFeatureClickSound() { MWModuleBridge::PlayClickSound(); }

void HUDMainGame::WireButton(engine::ui::Button* button, void (HUDMainGame::*onClick)(), HUDMainGame& owner) {
    // Callers pass buttons straight from the scene references, so a layout without one of them
    // simply leaves that feature unwired.
    if (!button) return;
    // Each handler is removed before it is added, so a repeated call ends with one registration:
    // after three calls a tap still plays one sound and runs onClick once. The sound and onClick
    // are separate registrations, so both need the pair.
    button->OnClick.Remove(owner, &HUDMainGame::PlayFeatureClickSound);
    button->OnClick.Add(owner, &HUDMainGame::PlayFeatureClickSound);
    // The shared click is the tap's one sound: a kit button stops playing its own.
    kit::TakesOwnSound(*button);
    button->OnClick.Remove(owner, onClick);
    button->OnClick.Add(owner, onClick);
    // The press shrink is a component on the button's node, so it is added only where the node has
    // none yet.
    if (!button->GetNode().Get<UI_ClickScale>()) UI_ClickScale::EnsureOn(button);
}

// Wires the handler alone: unlike WireButton, it adds neither the shared click sound nor the press
// shrink.
void HUDMainGame::WirePatrolButton() {
    if (!patrolButton) return;
    patrolButton->OnClick.Remove(*this, &HUDMainGame::OnPatrolClicked);
    patrolButton->OnClick.Add(*this, &HUDMainGame::OnPatrolClicked);
}

void HUDMainGame::WireChestButton() {
    if (!chestButton) return;
    chestButton->OnClick.Remove(*this, &HUDMainGame::OnChestClicked);
    chestButton->OnClick.Add(*this, &HUDMainGame::OnChestClicked);
    // The reward item is tied to the chest button itself, so this comes after the null test above;
    // without a chest button the item is never bound here.
    if (chapterRewardItem) chapterRewardItem->Bind(chestButton.Get());
}

// Adds the press shrink but not the shared click sound, which is why it does not go through
// WireButton.
void HUDMainGame::WireEnergyParentIconButton() {
    if (!energyParentIconButton) return;
    energyParentIconButton->OnClick.Remove(*this, &HUDMainGame::OnEnergyParentIconClicked);
    energyParentIconButton->OnClick.Add(*this, &HUDMainGame::OnEnergyParentIconClicked);
    UI_ClickScale::EnsureOn(energyParentIconButton.Get());
}

void HUDMainGame::WireSideModeButton() {
    WireButton(sideModeButton.Get(), &HUDMainGame::OnSideModeClicked, *this);
    // The children are searched only when the layout set no dot. The result is kept in the field,
    // so later calls skip the search and RefreshSideModeNotiIcon can use it.
    if (!sideModeNotiIconView && sideModeButton)
        if (auto* dot = sideModeButton->GetNode().GetInChildren<NotiIconView>(true))
            sideModeNotiIconView = engine::Ref<NotiIconView>(*dot);
}

void HUDMainGame::WireMetaFeatureButtons() {
    WireButton(settingButton.Get(), &HUDMainGame::OnSettingClicked, *this);
    WireButton(dailyRewardButton.Get(), &HUDMainGame::OnDailyRewardClicked, *this);
    WireButton(dailyMissionButton.Get(), &HUDMainGame::OnDailyMissionClicked, *this);
    WireButton(growthFundButton.Get(), &HUDMainGame::OnGrowthFundClicked, *this);
    WireButton(sevenDayChallengeButton.Get(), &HUDMainGame::OnSevenDayChallengeClicked, *this);
    WireButton(collectionButton.Get(), &HUDMainGame::OnCollectionClicked, *this);
    WireButton(missionButton.Get(), &HUDMainGame::OnMissionButtonClicked, *this);
}

// ---- what the buttons open

void HUDMainGame::OnPatrolClicked() {
    // The button can be tapped while it is locked, because only an overlay covers it. The gate
    // therefore has to stand here, and a locked tap ends in the message without reaching the
    // manager.
    if (!Unlocked(GameFeatureIds::AFK)) {
        ShowFeatureLockedFeedback(GameFeatureIds::AFK);
        return;
    }
    // The feature can be unlocked while the manager does not exist; the tap is then logged and
    // dropped.
    AfkManager* afk = AfkManager::Instance();
    if (!afk) {
        engine::Log::Warning("[AFK] AfkManager is not ready.");
        return;
    }
    afk->ShowPopup("PatrolButton");
}

void HUDMainGame::OnChestClicked() {
    // The same gate as for the patrol button: this one also stays visible while locked, so each
    // tap tests the feature before anything opens.
    if (!Unlocked(GameFeatureIds::ChapterReward)) {
        ShowFeatureLockedFeedback(GameFeatureIds::ChapterReward);
        return;
    }
    if (ChapterRewardManager* rewards = ChapterRewardManager::Instance()) {
        rewards->ShowPopup();
        return;
    }
    engine::Log::Warning("[ChapterReward] ChapterRewardManager is not ready.");
}

void HUDMainGame::OnEnergyParentIconClicked() { PopupBuyEnergy::Show(EnergyIconSource); }

// No feature test is made here, because RefreshMetaFeatureButtonsVisibility hides this button
// while its feature is locked. The daily reward, daily mission, growth fund, seven-day challenge
// and collection handlers below rely on the same rule; a new way to call them would need its own
// gate.
void HUDMainGame::OnSideModeClicked() { PopupSideMode::Show(); }

void HUDMainGame::OnSettingClicked() { PopupSetting::Show(SettingSource); }

void HUDMainGame::OnDailyRewardClicked() { DailyRewardManager::ShowPopup("HUDMainGame_DailyRewardButton"); }

void HUDMainGame::OnDailyMissionClicked() { DailyMissionManager::ShowPopup(DailyMissionManager::PopupSource); }

void HUDMainGame::OnGrowthFundClicked() { GrowthFundGameManager::ShowPopup("HUDMainGame_GrowthFundButton"); }

void HUDMainGame::OnSevenDayChallengeClicked() {
    SevenDayChallengeGameManager::ShowPopup("HUDMainGame_SevenDayChallengeButton");
}

void HUDMainGame::OnCollectionClicked() { PopupCollectionList::Open(); }

// ---- gates

void HUDMainGame::ShowFeatureLockedFeedback(std::string_view featureId) {
    const std::string message = FeatureUnlockSystem::FormatFeatureUnlockRequirementMessage(featureId);
    if (message.empty()) return;
    PopupMessage::Show(message, -1);
}

void HUDMainGame::SetLockFunctionVisible(engine::Node* lockFunction, bool visible) {
    if (lockFunction) lockFunction->SetActive(visible);
}

void HUDMainGame::SetFeatureButtonVisible(engine::Node* root, std::string_view featureId) {
    if (!root) return;
    const bool unlocked = Unlocked(featureId);
    if (root->ActiveSelf() != unlocked) root->SetActive(unlocked);
}

void HUDMainGame::RefreshMetaFeatureButtonsVisibility() {
    SetFeatureButtonVisible(dailyRewardRoot.Get(), GameFeatureIds::DailyReward);
    SetFeatureButtonVisible(dailyMissionRoot.Get(), GameFeatureIds::DailyMission);
    SetFeatureButtonVisible(growthFundRoot.Get(), GameFeatureIds::GrowthFund);
    SetFeatureButtonVisible(sevenDayChallengeRoot.Get(), GameFeatureIds::SevenDayChallenge);
    SetFeatureButtonVisible(collectionRoot.Get(), GameFeatureIds::Collection);
    // The side mode has no root reference of its own, so the button's node is switched instead.
    // The button must be tested first, since its node is reached through it.
    if (sideModeButton) SetFeatureButtonVisible(&sideModeButton->GetNode(), GameFeatureIds::SideMode);
}

// Redraws the locks, the button roots and three of the dots. The five dots of
// RefreshMetaFeatureNotiIcons are not part of it; they follow their own events and the one-second
// loop.
void HUDMainGame::RefreshFeatureLockUi() {
    SetLockFunctionVisible(chapterRewardLockFunction.Get(), !Unlocked(GameFeatureIds::ChapterReward));
    SetLockFunctionVisible(afkLockFunction.Get(), !Unlocked(GameFeatureIds::AFK));
    SevenDayChallengeGameManager::TryStartEvent();
    RefreshMetaFeatureButtonsVisibility();
    RefreshChapterRewardNotiIcon();
    RefreshAfkNotiIcon();
    RefreshSideModeNotiIcon();
}

// ---- red dots

void HUDMainGame::RefreshPlayButtonNoti() {
    bool show = ChapterMissionManager::Instance().HasAnyClaimableMission(ChapterMissionSlots);
    // Either source is enough: with no claimable mission but one claimable chapter reward, show
    // goes from false to true. Without a reward manager the missions alone decide.
    if (ChapterRewardManager* rewards = ChapterRewardManager::Instance()) show = show || rewards->HasAnyClaimable();
    NotiIconView::SetVisible(playNotiIcon.Get(), show);
    // The chest button's dot reads the same chapter rewards, so it is redrawn together with the
    // play button's dot.
    RefreshChapterRewardNotiIcon();
}

void HUDMainGame::RefreshChapterRewardNotiIcon() {
    ChapterRewardManager* rewards = ChapterRewardManager::Instance();
    // A locked feature or a missing manager hides the dot rather than leaving its last state on
    // screen.
    ShowDot(chapterRewardNotiIconView,
            Unlocked(GameFeatureIds::ChapterReward) && rewards && rewards->HasAnyClaimable());
}

void HUDMainGame::RefreshAfkNotiIcon() {
    const AfkManager* afk = AfkManager::Instance();
    // The dot means that the accumulation is full, not merely that something can be collected. No
    // event subscribed here reports that moment, so the one-second loop asks for it.
    ShowDot(afkNotiIconView, Unlocked(GameFeatureIds::AFK) && afk && afk->IsAtMaxAccumulation());
}

// The one-second loop does not call this: between calls of RefreshFeatureLockUi the dot depends on
// the ticket and progress events.
void HUDMainGame::RefreshSideModeNotiIcon() {
    ShowDot(sideModeNotiIconView, Unlocked(GameFeatureIds::SideMode) && SideModeSystem::HasPlayableSideMode());
}

// Each dot is computed afresh and nothing is remembered between calls. Taking no arguments, the
// method serves directly as the handler of every change event subscribed below, and the loop can
// call it too.
void HUDMainGame::RefreshMetaFeatureNotiIcons() {
    // A locked feature hides its whole button root, dot included: the dots themselves test no feature.
    ShowDot(dailyRewardNotiIconView, DailyRewardManager::IsReadyToClaim());
    ShowDot(dailyMissionNotiIconView, DailyMissionManager::IsAnythingClaimable());
    ShowDot(growthFundNotiIconView, GrowthFundGameManager::HasClaimable());
    ShowDot(sevenDayChallengeNotiIconView, SevenDayChallengeGameManager::HasClaimable());
    ShowDot(collectionNotiIconView, CollectionManager::HasClaimable());
}

// ---- subscriptions and the loop

void HUDMainGame::SubscribeSideModeNoti(bool value) {
    // The flag alone prevents stacking here: two calls with true add one pair of handlers, and one
    // call with false removes it. It must therefore change only together with the Add and Remove
    // calls below.
    if (_sideModeNotiSubscribed == value) return;
    _sideModeNotiSubscribed = value;
    if (value) {
        SideModeTicketSystem::OnTicketChanged.Add(*this, &HUDMainGame::OnSideModeTicketChanged);
        SideModeSystem::OnProgressChanged.Add(*this, &HUDMainGame::OnSideModeProgressChanged);
    } else {
        SideModeTicketSystem::OnTicketChanged.Remove(*this, &HUDMainGame::OnSideModeTicketChanged);
        SideModeSystem::OnProgressChanged.Remove(*this, &HUDMainGame::OnSideModeProgressChanged);
    }
}

// The event's values are ignored, because the dot depends on whether any side mode is playable,
// not on the one ticket that changed.
void HUDMainGame::OnSideModeTicketChanged(std::string, int, int) { RefreshSideModeNotiIcon(); }

void HUDMainGame::OnSideModeProgressChanged(std::string) { RefreshSideModeNotiIcon(); }

void HUDMainGame::SubscribeMetaFeatureNoti() {
    // The flag covers only the three manager events, whose sources stay the same between calls.
    if (!_metaFeatureNotiSubscribed) {
        _metaFeatureNotiSubscribed = true;
        GrowthFundGameManager::OnChanged().Remove(*this, &HUDMainGame::RefreshMetaFeatureNotiIcons);
        GrowthFundGameManager::OnChanged().Add(*this, &HUDMainGame::RefreshMetaFeatureNotiIcons);
        CollectionManager::OnChanged().Remove(*this, &HUDMainGame::RefreshMetaFeatureNotiIcons);
        CollectionManager::OnChanged().Add(*this, &HUDMainGame::RefreshMetaFeatureNotiIcons);
        SevenDayChallengeGameManager::OnChanged.Remove(*this, &HUDMainGame::RefreshMetaFeatureNotiIcons);
        SevenDayChallengeGameManager::OnChanged.Add(*this, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    }
    // This stands outside the flag on purpose: a daily service may have been replaced since the
    // last call, so even a repeated subscribe has to look again.
    ResubscribeModuleServices();
}

// Runs in full whatever the flag says. A service that no longer exists fails to lock and needs no
// removal.
void HUDMainGame::UnsubscribeMetaFeatureNoti() {
    _metaFeatureNotiSubscribed = false;
    if (auto rewards = _subscribedDailyRewardService.lock())
        rewards->OnStateChanged.Remove(*this, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    // Forgetting the service is as important as removing the handler. If it were still remembered,
    // the next FollowService would find current equal to old, return early and leave the dots
    // without its events.
    _subscribedDailyRewardService.reset();
    if (auto missions = _subscribedDailyMissionService.lock())
        missions->OnStateChanged.Remove(*this, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    _subscribedDailyMissionService.reset();
    GrowthFundGameManager::OnChanged().Remove(*this, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    CollectionManager::OnChanged().Remove(*this, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    SevenDayChallengeGameManager::OnChanged.Remove(*this, &HUDMainGame::RefreshMetaFeatureNotiIcons);
}

namespace {

// The red dots follow the service a daily library holds now, and stop listening to one it has replaced.
template <class Service>
void FollowService(HUDMainGame& home, std::weak_ptr<Service>& subscribed, const std::shared_ptr<Service>& current) {
    // An expired pointer locks to null, so a destroyed service counts as having none.
    std::shared_ptr<Service> old = subscribed.lock();
    // Covers both the unchanged service and the case of none before and none now. The loop comes
    // through here every second, so the usual pass ends at this line. When service A gives way to
    // B, the handler leaves A, joins B, and B is remembered.
    if (current == old) return;
    if (old) old->OnStateChanged.Remove(home, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    if (current) {
        current->OnStateChanged.Remove(home, &HUDMainGame::RefreshMetaFeatureNotiIcons);
        current->OnStateChanged.Add(home, &HUDMainGame::RefreshMetaFeatureNotiIcons);
    }
    // Only a weak pointer is kept, so listening does not keep a replaced service alive. A null
    // current empties it, and a service that appears later is then seen as new.
    subscribed = current;
}

} // namespace

void HUDMainGame::ResubscribeModuleServices() {
    FollowService(*this, _subscribedDailyRewardService, MW::DailyRewards::DailyReward::Service);
    // This library is reached through a weak handle, so it is locked first; null means that there
    // is no service to follow now.
    FollowService(*this, _subscribedDailyMissionService, MW::DailyMissions::DailyMission::ServiceHandle().lock());
}

void HUDMainGame::StartAfkNotiRefresh() {
    // Stopping first keeps a second start from leaving two loops running.
    StopAfkNotiRefresh();
    // The loop waits before its first pass, so the AFK dot is drawn now instead of up to a second
    // late.
    RefreshAfkNotiIcon();
    _afkNotiRefreshRoutine = StartRoutine(CoRefreshNotiEverySecond());
}

void HUDMainGame::StopAfkNotiRefresh() {
    _afkNotiRefreshRoutine.Stop();
    _afkNotiRefreshRoutine = {};
}

engine::Routine HUDMainGame::CoRefreshNotiEverySecond() {
    // The loop has no exit of its own, so whoever starts it must end it through
    // StopAfkNotiRefresh.
    while (true) {
        co_await AfkNotiRefreshWait;
        RefreshAfkNotiIcon();
        // Replaced services are followed before the dots are drawn, so both steps of a pass work
        // with the current ones. Nothing here announces a replacement; this poll is how it is
        // noticed.
        ResubscribeModuleServices();
        RefreshMetaFeatureNotiIcons();
    }
}

} // namespace marlow
