/*
 * Connects the mission popup and the button that opens it to the service. Init hands the two
 * tracks to the bars and builds a row per mission; after that, the service's OnStateChanged keeps
 * the rows sorted while the bars listen to their tracks. A claim runs from the row through
 * ClaimMissionWithFx to the service, with the new points held back on the bars until the flying
 * icons arrive. Service pointers kept by the widgets go through Live before they are used for
 * cleanup or later calls.
 */
#include "dailylibs/dailymission/view/popup_daily_mission.h"

#include <algorithm>

#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/daily_mission_service.h"
#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace MW::DailyMissions {

namespace {

engine::Ref<PopupDailyMission>& CurrentPopup() {
    static engine::Ref<PopupDailyMission> popup;
    return popup;
}

// The service the widget still may use: the one it took, while the facade keeps it.
DailyMissionService* Live(DailyMissionService* service) {
    // Only the addresses are compared, so a pointer to a service the facade has dropped is never
    // followed.
    return service && service == DailyMission::Service() ? service : nullptr;
}

void SetLabel(const engine::Ref<engine::ui::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

} // namespace

// ---- DailyMissionPopupBase

void DailyMissionPopupBase::OnEnable() {
    GetNode().SetAsLastSibling();
    if (!IsRemoveAllListeners) return;
    // Clears the handlers of inactive buttons as well. Anything that binds buttons, such as the
    // rows and milestone items built by PopupDailyMission::Init, therefore has to run after this.
    std::vector<engine::ui::Button*> buttons;
    GetNode().GetAllInChildren<engine::ui::Button>(buttons, true);
    for (engine::ui::Button* button : buttons)
        button->OnClick.RemoveAllListeners();
}

void DailyMissionPopupBase::OnBackBtnClick() {
    // The back button closes only a popup that is not modal and takes part in the back stack.
    if (!isModal && addToBackStack) Close();
}

void DailyMissionPopupBase::Close() {
    OnCleanUp();
    // Raised before the node is destroyed or hidden, so listeners still receive a usable popup.
    OnClosed.Raise(*this);
    if (hideIsDestroy)
        GetNode().Destroy();
    else
        GetNode().SetActive(false);
}

// ---- PopupDailyMission

PopupDailyMission* PopupDailyMission::Instance() { return CurrentPopup().Get(); }

void PopupDailyMission::OnEnable() {
    DailyMissionPopupBase::OnEnable();
    CurrentPopup() = engine::Ref<PopupDailyMission>(*this);
    // Removed first so that enabling again cannot leave two subscriptions.
    DailyMission::OnLanguageChanged.Remove(*this, &PopupDailyMission::RefreshTexts);
    DailyMission::OnLanguageChanged.Add(*this, &PopupDailyMission::RefreshTexts);
    // Zero makes the next Update refresh the countdown straight away.
    countdownTimer_ = 0;
}

void PopupDailyMission::OnDisable() {
    // Another popup may have been enabled since and taken the place; its entry must stay.
    if (CurrentPopup().Get() == this) CurrentPopup() = {};
    DailyMission::OnLanguageChanged.Remove(*this, &PopupDailyMission::RefreshTexts);
}

// The service subscription ends here and not in OnDisable, so a popup that is only hidden keeps
// sorting its rows.
void PopupDailyMission::OnDestroy() { Unsubscribe(); }

void PopupDailyMission::Unsubscribe() {
    if (DailyMissionService* service = Live(service_))
        service->OnStateChanged.Remove(*this, &PopupDailyMission::UpdateMissionsOrder);
    service_ = nullptr;
}

// Can be called again, for instance after the facade has a new service. Unsubscribe has to come
// before service_ is replaced, and service_ must be set before LoadMission, which returns early
// without it.
void PopupDailyMission::Init() {
    Unsubscribe();
    service_ = DailyMission::Service();
    if (!service_) return;
    if (dailyBar) dailyBar->Init(&service_->Daily());
    if (weeklyBar) weeklyBar->Init(&service_->Weekly());
    LoadMission();
    RefreshTexts();
    UpdateCountdown();
    service_->OnStateChanged.Add(*this, &PopupDailyMission::UpdateMissionsOrder);
}

void PopupDailyMission::LoadMission() {
    if (!dailyMissionContainer || !dailyMissionSlotPrefab || !Live(service_)) return;
    engine::Node& container = *dailyMissionContainer;
    for (size_t i = container.ChildCount(); i-- > 0;)
        container.Child(i).Destroy();
    rows_.clear();
    for (MissionProgress* mission : service_->Missions()) {
        engine::Node& node =
            GetNode().GetWorld().Instantiate(dailyMissionSlotPrefab, &container, "Mission_" + mission->CodeName());
        auto* slot = node.GetInChildren<DailyMissionSlot>(true);
        if (!slot) continue;
        slot->SetData(mission);
        // Replaces the row's direct claim, because the bars must hold the points before the
        // service adds them.
        slot->ClaimHandler = [this](DailyMissionSlot& row) { ClaimMissionWithFx(row); };
        rows_.emplace_back(*slot);
    }
    UpdateMissionsOrder();
}

void PopupDailyMission::RefreshTexts() {
    SetLabel(textTitle, DailyMission::GetText(KEY_TITLE));
    SetLabel(textTitleDailyTask, DailyMission::GetText(KEY_TITLE_DAILYTASK));
    for (const auto& row : rows_)
        if (row) row->RefreshTexts();
    // The sentence around the remaining time is translated too, so it is rebuilt with the other
    // texts.
    UpdateCountdown();
}

void PopupDailyMission::UpdateCountdown() {
    DailyMissionService* service = Live(service_);
    if (!textCountDown || !service) return;
    textCountDown->SetText(DailyMission::GetText(KEY_COUNTDOWN, {service->GetTimeToNextDayString()}));
}

void PopupDailyMission::Update() {
    // Unscaled time keeps the countdown going while game time is slowed or paused. The text is
    // computed from the clock at each refresh, so late frames add no error.
    countdownTimer_ -= engine::Clock::Main().UnscaledDeltaTime();
    if (countdownTimer_ > 0) return;
    countdownTimer_ = CountdownRefreshSeconds;
    UpdateCountdown();
}

void PopupDailyMission::UpdateMissionsOrder() {
    if (!DailyMission::Options().SortMissions) return;
    // Has to come before the sort, whose comparison uses each row without a check.
    std::erase_if(rows_, [](const auto& row) { return !row; });
    // Unclaimed first, then the furthest along; ties keep their order.
    std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) {
        if (a->IsMissionClaimed() != b->IsMissionClaimed()) return !a->IsMissionClaimed();
        return a->GetProgress() > b->GetProgress();
    });
    for (size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->GetNode().SetSiblingIndex(i);
}

void PopupDailyMission::ClaimMissionWithFx(DailyMissionSlot& slot) {
    MissionProgress* mission = slot.Mission();
    DailyMissionService* service = Live(service_);
    if (!mission || !service || !mission->CanClaim()) return;
    // Points, position and icon are read before the claim, since the claim raises OnStateChanged,
    // which can move the row, and hides its button.
    const int points = mission->PointReward();
    const glm::vec3 start = slot.ClaimFxPosition();
    const Sprite icon = slot.PointIconSprite();
    // Held first, so that the track changes inside the claim move only the milestone items, not the bars.
    if (points > 0)
        for (MissionRewardBar* bar : {DailyBar(), WeeklyBar()})
            if (bar) bar->HoldPoints(points);
    if (service->ClaimMission(mission->CodeName())) {
        PlayPointFly(icon, start, DailyBar(), points);
        PlayPointFly(icon, start, WeeklyBar(), points);
        return;
    }
    // The claim was refused, so the hold is undone at once; left in place, it would stop the bars
    // from following their tracks.
    for (MissionRewardBar* bar : {DailyBar(), WeeklyBar()})
        if (bar) bar->ReleasePoints(points, 0);
}

// Ends the hold that ClaimMissionWithFx placed on this bar, either when the first icon arrives or
// right here if nothing flies.
void PopupDailyMission::PlayPointFly(const Sprite& icon, glm::vec3 start, MissionRewardBar* bar, int points) {
    if (!bar) return;
    // The callbacks may run after the bar is gone, so they hold a reference they can test instead
    // of the plain pointer.
    const engine::Ref<MissionRewardBar> target(*bar);
    const float duration = pointCounterDuration;
    if (DailyMission::PointFlyHandler && pointFlyIconCount > 0 && icon) {
        MissionPointFlyRequest request;
        request.Icon = icon;
        request.WorldStart = start;
        // A function and not a fixed point, because the tip of the fill moves while the bar counts
        // up.
        request.Target = [target, start] { return target ? target->GetFillTipPosition() : start; };
        request.Layer = &EnsureFlyLayer();
        request.Count = pointFlyIconCount;
        request.IconSize = {pointFlyIconSize, pointFlyIconSize};
        request.PunchTarget = bar->PointFlyTarget();
        // The first arrival releases the whole amount, not a share per icon.
        request.OnFirstArrived = [target, points, duration] {
            if (target) target->ReleasePoints(points, duration);
        };
        // True means the handler took the flight and will report the arrival. On false the points
        // are released below, or they would stay held.
        if (DailyMission::PointFlyHandler(request)) return;
    }
    bar->ReleasePoints(points, duration);
}

engine::Node& PopupDailyMission::EnsureFlyLayer() {
    if (!flyLayer) {
        engine::Node& layer = GetNode().AddChild("PointFlyLayer");
        engine::ui::RectTransform::Of(layer).Stretch();
        flyLayer = engine::Ref<engine::Node>(layer);
    }
    // Moved to the end at each use, so the icons are drawn over content added to the popup since.
    flyLayer->SetAsLastSibling();
    return *flyLayer;
}

// ---- DailyMissionEntryButton

void DailyMissionEntryButton::OnEnable() {
    // Whichever comes first sets up the facade, so the badge has a service to ask.
    if (!DailyMission::IsInitialized()) DailyMission::Initialize(std::string_view());
    if (!button) button = engine::Ref<engine::ui::Button>(GetNode().Get<engine::ui::Button>());
    if (button) {
        button->OnClick.Remove(*this, &DailyMissionEntryButton::Open);
        button->OnClick.Add(*this, &DailyMissionEntryButton::Open);
    }
    if (DailyMissionService* service = DailyMission::Service()) {
        service->OnStateChanged.Add(*this, &DailyMissionEntryButton::Refresh);
        // Remembered so that OnDisable removes the handler from this same service, and only while
        // the facade still keeps it.
        subscribed_ = service;
        Refresh();
    }
}

void DailyMissionEntryButton::OnDisable() {
    if (button) button->OnClick.Remove(*this, &DailyMissionEntryButton::Open);
    if (DailyMissionService* service = Live(subscribed_))
        service->OnStateChanged.Remove(*this, &DailyMissionEntryButton::Refresh);
    subscribed_ = nullptr;
}

void DailyMissionEntryButton::Refresh() {
    DailyMissionService* service = DailyMission::Service();
    // Asks the facade's current service; without one the badge is off.
    if (notiBadge) notiBadge->SetActive(service && service->IsAnythingClaimable());
}

void DailyMissionEntryButton::Open() { DailyMission::OpenPopup(); }

// ---- DailyMissionButtonSound, DailyMissionTextLocalizer

void DailyMissionButtonSound::Start() {
    // A later RemoveAllListeners on the same button, as in DailyMissionSlot::SetData, takes this
    // handler away too.
    if (auto* own = GetNode().Get<engine::ui::Button>()) {
        own->OnClick.Remove(*this, &DailyMissionButtonSound::Play);
        own->OnClick.Add(*this, &DailyMissionButtonSound::Play);
    }
}

void DailyMissionButtonSound::Play() {
    if (DailyMission::PlaySound) DailyMission::PlaySound(soundKey);
}

void DailyMissionTextLocalizer::OnEnable() {
    DailyMission::OnLanguageChanged.Remove(*this, &DailyMissionTextLocalizer::UpdateText);
    DailyMission::OnLanguageChanged.Add(*this, &DailyMissionTextLocalizer::UpdateText);
    // The language may have changed while the component was disabled and not listening.
    UpdateText();
}

void DailyMissionTextLocalizer::OnDisable() {
    DailyMission::OnLanguageChanged.Remove(*this, &DailyMissionTextLocalizer::UpdateText);
}

void DailyMissionTextLocalizer::UpdateText() {
    if (!textComponent) textComponent = engine::Ref<engine::ui::Label>(GetNode().Get<engine::ui::Label>());
    // Without a localizer or an id the label keeps the text it already has.
    if (!textComponent || id.empty() || !DailyMission::Localizer()) return;
    // An empty translation does not blank the label.
    if (std::string text = DailyMission::GetText(id); !text.empty()) textComponent->SetText(std::move(text));
}

} // namespace MW::DailyMissions
