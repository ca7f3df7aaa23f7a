// The point bars with their milestone items, and the mission rows.
#include <algorithm>
#include <cmath>

#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/daily_mission_service.h"
#include "dailylibs/dailymission/view/popup_daily_mission.h"
#include "engine/anim/ease.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace MW::DailyMissions {

namespace {

// Halfway between two opposite corners, which is the centre even when the rectangle is rotated.
// The const_cast is there because RectTransform::Of is given a non-const node; only the corners
// are read.
glm::vec3 RectCentre(const engine::Node& node) {
    const auto corners = engine::ui::RectTransform::Of(const_cast<engine::Node&>(node)).WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

} // namespace

// ---- MissionRewardBar

void MissionRewardBar::Unsubscribe() {
    // The track is a member of the service, so once there is no service the pointer must not be
    // followed.
    if (track_ && DailyMission::Service()) track_->OnChanged.Remove(*this, &MissionRewardBar::UpdateUI);
}

void MissionRewardBar::OnDestroy() { Unsubscribe(); }

// Can be called again with another track. Unsubscribe has to run while track_ still names the old
// one. The running count-up and the held points belong to that old track too; left in place, they
// would keep UpdateUI from showing the new track's points.
void MissionRewardBar::Init(MissionPointTrack* track) {
    Unsubscribe();
    countUp_.Kill();
    heldPoints_ = 0;
    track_ = track;
    if (!track_) return;
    SetReward();
    // Sets the slider range and the segment bounds, which SetShownPoint needs to place the fill.
    SetupSliderValue();
    targetPoint_ = float(track_->CurrentPoint());
    SetShownPoint(float(track_->CurrentPoint()));
    track_->OnChanged.Add(*this, &MissionRewardBar::UpdateUI);
}

void MissionRewardBar::SetReward() {
    items_.clear();
    if (!rewardContainer || !rewardDailySlotPrefab || !track_) return;
    engine::Node& container = *rewardContainer;
    // Counting down keeps the remaining indexes valid even if a destroyed child leaves the list at
    // once.
    for (size_t i = container.ChildCount(); i-- > 0;)
        container.Child(i).Destroy();
    for (int i = 0; i < int(track_->Rewards().size()); ++i) {
        engine::Node& node = GetNode().GetWorld().Instantiate(rewardDailySlotPrefab, &container, "MissionRewardItem");
        auto* item = node.GetInChildren<MissionRewardItem>(true);
        if (!item) continue;
        // The item gets the milestone's index, not its place in items_, as the two differ once a
        // prefab without a MissionRewardItem has been skipped.
        item->SetData(track_, i);
        items_.emplace_back(*item);
    }
}

// Builds the segment edges: milestones at 20 and 50 with a maximum of 100 give {0, 20, 50, 100},
// which is three segments. Milestones are expected in ascending order, since a segment whose width
// is zero or negative adds nothing to the fill.
void MissionRewardBar::SetupSliderValue() {
    bounds_.assign(1, 0.0f);
    if (!track_) return;
    for (const RewardMissionDaily& milestone : track_->Rewards())
        bounds_.push_back(float(milestone.Point));
    bounds_.push_back(float(track_->MaxPoint()));
    if (slider) slider->SetRange(0, float(track_->MaxPoint()));
}

float MissionRewardBar::SliderMax() const {
    if (slider) return slider->MaxValue();
    return track_ ? float(track_->MaxPoint()) : 1.0f;
}

// The slider length that one segment contributes: the part of it already passed, times its share
// of the whole slider from chunkMutiple. With the edges 20 and 50, a share of 0.3 and a slider
// maximum of 100, 35 points give 100 * 15 / 30 * 0.3 = 15. Points beyond the segment count as its
// full width.
float MissionRewardBar::GetValueInSliderChunk(int chunkIndex, float realPoint) const {
    if (chunkIndex < 0 || size_t(chunkIndex) + 1 >= bounds_.size() || size_t(chunkIndex) >= chunkMutiple.size())
        return 0;
    const float low = bounds_[size_t(chunkIndex)];
    const float width = bounds_[size_t(chunkIndex) + 1] - low;
    if (realPoint <= low || width <= 0) return 0;
    return SliderMax() * std::min(realPoint - low, width) / width * chunkMutiple[size_t(chunkIndex)];
}

// Adds up the segments, so milestones can sit at chosen places on the bar whatever their point
// gaps. With edges {0, 20, 50, 100} and shares 0.3, 0.3 and 0.4, 35 points give 30 + 15 + 0 = 45.
float MissionRewardBar::GetSliderValue(float point) const {
    const size_t segments = bounds_.empty() ? 0 : bounds_.size() - 1;
    // With fewer shares than segments the points are used as they are, which gives a plain linear
    // bar. Surplus shares are ignored.
    if (chunkMutiple.size() < segments || segments == 0) return point;
    float value = 0;
    for (size_t k = 0; k < segments; ++k)
        value += GetValueInSliderChunk(int(k), point);
    return value;
}

// Text, fill and milestone items all follow the number passed here, which during a count-up lags
// behind the track's real points.
void MissionRewardBar::SetShownPoint(float point) {
    shownPoint_ = point;
    // Halves go to the even neighbour, as everywhere an amount is rounded.
    if (textCurrentPoint) textCurrentPoint->SetText(std::to_string(int64_t(std::nearbyint(point))));
    // Only the fill is capped: 120 points on a bar of 100 show a full bar and the text 120.
    if (slider) slider->SetValueWithoutNotify(std::min(GetSliderValue(point), slider->MaxValue()));
    RefreshItems();
}

void MissionRewardBar::RefreshItems() {
    for (const auto& item : items_) {
        if (!item) continue;
        item->SetShownPoint(shownPoint_);
        item->UpdateButtonClaim();
    }
}

// Handles the track's OnChanged. While points are held or a count-up runs, only the items are
// refreshed, since taking the real points now would jump ahead of the animation. The end of the
// count-up calls this again to catch up.
void MissionRewardBar::UpdateUI() {
    if (!track_) return;
    if (heldPoints_ > 0 || countUp_.Valid()) {
        RefreshItems();
        return;
    }
    targetPoint_ = float(track_->CurrentPoint());
    SetShownPoint(float(track_->CurrentPoint()));
}

// Call before the claim, because the track raises OnChanged during it. Each hold needs a matching
// ReleasePoints; until then UpdateUI leaves the number and the fill alone.
void MissionRewardBar::HoldPoints(int amount) {
    if (amount > 0) heldPoints_ += amount;
}

// Lets several claims arrive one after another. From 50 points, claims of 10 and 20 hold 30 while
// the track already has 80. Releasing 10 leaves 20 held and aims at min(50 + 10, 80) = 60;
// releasing 20 leaves none and aims at the real 80. The minimum also keeps the goal from passing
// the track if its points were reset meanwhile.
void MissionRewardBar::ReleasePoints(int amount, float duration) {
    if (!track_) return;
    const int remaining = heldPoints_ - std::max(amount, 0);
    heldPoints_ = std::max(remaining, 0);
    const float current = float(track_->CurrentPoint());
    const float target = remaining < 1 ? current : std::min(targetPoint_ + float(amount), current);
    AnimatePoint(target, duration);
}

void MissionRewardBar::AnimatePoint(float target, float duration) {
    // Stored before the animation starts, so the next release adds to this goal and not to the
    // number shown halfway.
    targetPoint_ = target;
    countUp_.Kill();
    if (duration <= 0 || !IsActiveAndEnabled()) {
        SetShownPoint(target);
        return;
    }
    // Starts from the number on display, so a count-up that replaces another continues without a
    // jump.
    countUp_ = engine::tween::To([this] { return shownPoint_; }, [this](float value) { SetShownPoint(value); }, target,
                                 duration)
                   .SetEase(engine::tween::Ease::OutCubic)
                   .RealTime()
                   .SetLink(*this)
                   .OnComplete([this] {
                       // Cleared before UpdateUI, whose Valid() test must not take the finished
                       // count-up for a running one.
                       countUp_ = {};
                       UpdateUI();
                   });
}

// The middle of the fill's moving edge. Without a fill it falls back to the fly target, then to
// the bar's own node.
glm::vec3 MissionRewardBar::GetFillTipPosition() const {
    engine::ui::RectTransform* fill = slider ? slider->FillRect.Get() : nullptr;
    if (!fill) {
        if (engine::Node* target = PointFlyTarget()) return target->WorldPosition();
        return GetNode().WorldPosition();
    }
    const auto c = fill->WorldCorners(); // bottom-left, top-left, top-right, bottom-right
    switch (slider->Dir) {
    case engine::ui::Slider::Direction::RightToLeft:
        return (c[0] + c[1]) * 0.5f;
    case engine::ui::Slider::Direction::BottomToTop:
        return (c[1] + c[2]) * 0.5f;
    case engine::ui::Slider::Direction::TopToBottom:
        return (c[0] + c[3]) * 0.5f;
    default:
        // Left to right, where the right edge moves.
        return (c[2] + c[3]) * 0.5f;
    }
}

// Tries the assigned node, then the label's parent if that has a RectTransform, then the label,
// then the slider. The result is null when none of them is set.
engine::Node* MissionRewardBar::PointFlyTarget() const {
    if (pointFlyTarget) return pointFlyTarget.Get();
    if (textCurrentPoint) {
        engine::Node* parent = textCurrentPoint->GetNode().Parent();
        if (parent && parent->Get<engine::ui::RectTransform>()) return parent;
        return &textCurrentPoint->GetNode();
    }
    return slider ? &slider->GetNode() : nullptr;
}

// ---- MissionRewardItem

void MissionRewardItem::SetData(MissionPointTrack* track, int index) {
    // A refused call leaves the item as it was. An accepted index stays valid, because a track's
    // milestone list does not change after construction.
    if (!track || index < 0 || size_t(index) >= track->Rewards().size()) return;
    track_ = track;
    index_ = index;
    shownPoint_ = float(track->CurrentPoint());
    const RewardMissionDaily& milestone = track->Rewards()[size_t(index)];
    if (pointRequired) {
        const auto& format =
            DailyMission::FormatNumber ? DailyMission::FormatNumber : &DailyMission::DefaultFormatNumber;
        pointRequired->SetText(format(double(milestone.Point)));
    }
    DailyMission::BindRewardView(rewardView.Get(), &milestone);
    if (buttonClaim) {
        // Removing first leaves a single handler when SetData runs again on the same item.
        buttonClaim->OnClick.Remove(*this, &MissionRewardItem::ClaimReward);
        buttonClaim->OnClick.Add(*this, &MissionRewardItem::ClaimReward);
    }
    UpdateButtonClaim();
}

void MissionRewardItem::UpdateButtonClaim() {
    if (!track_ || !DailyMission::Service()) return;
    // Both the real and the shown points must have reached the milestone. With a milestone at 50,
    // 60 real points and 42 on display, the button stays off until the count-up passes 50.
    const bool active = track_->CanClaimReward(index_) && shownPoint_ >= float(track_->Rewards()[size_t(index_)].Point);
    if (buttonClaim) buttonClaim->SetInteractable(active);
    if (claimedCheck) claimedCheck->SetActive(track_->IsClaimed(index_));
    SetNoti(active);
}

// The service checks the claim again. If it succeeds, the track's OnChanged goes to the bar, whose
// RefreshItems updates this button.
void MissionRewardItem::ClaimReward() {
    if (!track_) return;
    if (DailyMission::PlaySound) DailyMission::PlaySound(DailyMission::SOUND_CLAIM);
    if (DailyMissionService* service = DailyMission::Service()) service->ClaimReward(track_->TrackType(), index_);
}

void MissionRewardItem::SetNoti(bool active) {
    // Runs at each step of a count-up, so only a change is passed on.
    if (!notiIcon || badgeShown_ == active) return;
    badgeShown_ = active;
    DailyMission::SetNotiVisible(notiIcon.Get(), active);
}

void MissionRewardItem::OnEnable() {
    // Sent directly, as SetNoti would drop the unchanged state.
    if (badgeShown_ == true) DailyMission::SetNotiVisible(notiIcon.Get(), true);
}

// ---- DailyMissionSlot

void DailyMissionSlot::Unsubscribe() {
    // The service owns the mission, so the pointer is followed only while a service exists.
    if (mission_ && DailyMission::Service()) mission_->OnChanged.Remove(*this, &DailyMissionSlot::UpdateUI);
}

void DailyMissionSlot::OnDestroy() { Unsubscribe(); }

void DailyMissionSlot::SetData(MissionProgress* mission) {
    Unsubscribe();
    mission_ = mission;
    if (!mission_) return;
    if (rewardPointText) rewardPointText->SetText("+" + std::to_string(mission_->PointReward()));
    for (auto* button : {buttonClaim.Get(), buttonGo.Get()})
        if (button) button->OnClick.RemoveAllListeners();
    if (buttonClaim) buttonClaim->OnClick.Add(*this, &DailyMissionSlot::OnClickClaim);
    if (buttonGo) buttonGo->OnClick.Add(*this, &DailyMissionSlot::OnClickButtonGo);
    RefreshTexts();
    mission_->OnChanged.Add(*this, &DailyMissionSlot::UpdateUI);
    UpdateUI();
}

void DailyMissionSlot::RefreshTexts() {
    if (!mission_) return;
    if (descriptionText) {
        descriptionText->SetText(mission_->Description());
        engine::ui::LayoutRebuilder::ForceRebuild(descriptionText->GetNode());
    }
    if (textButtonGo) textButtonGo->SetText(DailyMission::GetText(KEY_BTN_GO));
    if (textButtonClaim) textButtonClaim->SetText(DailyMission::GetText(KEY_BTN_CLAIM));
}

// Shows one of three states: the go button while unfinished, the claim button at 3/3 unclaimed,
// the mark once claimed. The go button can also stay hidden when no GoHandler is set, depending on
// the options.
void DailyMissionSlot::UpdateUI() {
    if (!mission_) return;
    if (progressText) progressText->SetText(mission_->ProgressText());
    if (slider) slider->SetValueWithoutNotify(mission_->Progress());
    const bool finished = mission_->IsFinished();
    const bool claimedNow = mission_->IsClaimed();
    const bool goAllowed = DailyMission::GoHandler || !DailyMission::Options().HideGoButtonWithoutHandler;
    if (buttonGo) buttonGo->GetNode().SetActive(!finished && !claimedNow && goAllowed);
    if (buttonClaim) buttonClaim->GetNode().SetActive(finished && !claimedNow);
    if (claimed) claimed->SetActive(claimedNow);
}

void DailyMissionSlot::OnClickClaim() {
    if (DailyMission::PlaySound) DailyMission::PlaySound(DailyMission::SOUND_CLAIM);
    // A set handler takes over the whole claim; the popup uses this to hold the bars' points
    // first. Otherwise the service is called directly.
    if (ClaimHandler) {
        ClaimHandler(*this);
        return;
    }
    if (DailyMissionService* service = DailyMission::Service(); service && mission_)
        service->ClaimMission(mission_->CodeName());
}

void DailyMissionSlot::OnClickButtonGo() {
    if (mission_) DailyMission::Go(mission_->CodeName());
}

bool DailyMissionSlot::IsMissionClaimed() const { return mission_ && mission_->IsClaimed(); }

// A row without a mission counts as 0, which sorts it behind unclaimed rows that have progress.
float DailyMissionSlot::GetProgress() const { return mission_ ? mission_->Progress() : 0.0f; }

// An empty result makes the popup skip the icon flight and count up the bars at once.
Sprite DailyMissionSlot::PointIconSprite() const {
    if (pointIcon) return pointIcon->Sprite;
    if (rewardPointText)
        if (engine::Node* parent = rewardPointText->GetNode().Parent())
            if (auto* image = parent->Get<engine::ui::Image>()) return image->Sprite;
    return {};
}

// Read before the claim, which hides the button and may move the row.
glm::vec3 DailyMissionSlot::ClaimFxPosition() const {
    return RectCentre(buttonClaim ? buttonClaim->GetNode() : GetNode());
}

} // namespace MW::DailyMissions
