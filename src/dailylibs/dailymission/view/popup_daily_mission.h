// The daily mission library's own popup and widgets: the popup with its mission rows, the daily and weekly point
// bars with one item per milestone, and three small helpers for host screens (an entry button with a badge, a click
// sound, a label localized by key). A template builds them and sets their fields; they reach the host only through
// the facade's hooks.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dailylibs/dailymission/daily_mission_config.h"
#include "engine/anim/tween.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace engine::ui {
class Button;
class Image;
class Label;
class Slider;
} // namespace engine::ui

namespace MW::DailyMissions {

class DailyMissionService;
class MissionPointTrack;
class MissionProgress;

// Opening and closing: drawn on top when enabled, closed by the back button unless modal.
class DailyMissionPopupBase : public engine::Component {
public:
    bool isModal = false;
    bool addToBackStack = true;
    // Closing destroys the popup; otherwise it is only hidden.
    bool hideIsDestroy = true;
    // On enable, drop the click handlers that code attached to the buttons below (those the template bound stay).
    bool IsRemoveAllListeners = true;
    engine::Event<DailyMissionPopupBase&> OnClosed;

    virtual void OnBackBtnClick();
    virtual void Close();

protected:
    void OnEnable() override;
    virtual void OnCleanUp() {}
};

class DailyMissionSlot : public engine::Component {
public:
    static constexpr const char* KEY_BTN_CLAIM = "POPUP_DM_CLAIM";
    static constexpr const char* KEY_BTN_GO = "POPUP_DM_GO";
    static constexpr const char* KEY_DONE = "POPUP_DM_DONE";

    engine::Ref<engine::Node> claimed;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Button> buttonGo;
    engine::Ref<engine::ui::Button> buttonClaim;
    engine::Ref<engine::ui::Label> textButtonGo;
    engine::Ref<engine::ui::Label> textButtonClaim;
    engine::Ref<engine::ui::Label> descriptionText;
    engine::Ref<engine::ui::Label> rewardPointText;
    engine::Ref<engine::ui::Label> progressText;
    engine::Ref<engine::ui::Image> pointIcon;
    // Replaces the default claim; the popup sets it.
    std::function<void(DailyMissionSlot&)> ClaimHandler;

    MissionProgress* Mission() const { return mission_; }
    void SetData(MissionProgress* mission);
    void RefreshTexts();
    void UpdateUI();
    void OnClickClaim();
    void OnClickButtonGo();
    bool IsMissionClaimed() const;
    float GetProgress() const;
    Sprite PointIconSprite() const;
    glm::vec3 ClaimFxPosition() const;

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();
    MissionProgress* mission_ = nullptr;
};

class MissionRewardItem : public engine::Component {
public:
    engine::Ref<engine::Node> rewardView;
    engine::Ref<engine::Node> claimedCheck;
    engine::Ref<engine::ui::Label> pointRequired;
    engine::Ref<engine::ui::Button> buttonClaim;
    engine::Ref<engine::Node> notiIcon;

    void SetData(MissionPointTrack* track, int index);
    void SetShownPoint(float point) { shownPoint_ = point; }
    void UpdateButtonClaim();
    void ClaimReward();
    void SetNoti(bool active);
    int Index() const { return index_; }

protected:
    void OnEnable() override;

private:
    MissionPointTrack* track_ = nullptr;
    int index_ = -1;
    float shownPoint_ = 0;
    std::optional<bool> badgeShown_;
};

class MissionRewardBar : public engine::Component {
public:
    engine::Ref<engine::ui::Label> textCurrentPoint;
    engine::Ref<engine::Node> rewardContainer;
    engine::Ref<engine::ui::Slider> slider;
    engine::TemplateBuilder rewardDailySlotPrefab;
    engine::Ref<engine::Node> pointFlyTarget;
    // The share of the bar's length of each segment between milestones (0, each milestone, the maximum).
    std::vector<float> chunkMutiple;

    MissionPointTrack* Track() const { return track_; }
    float ShownPoint() const { return shownPoint_; }
    int HeldPoints() const { return heldPoints_; }
    const std::vector<engine::Ref<MissionRewardItem>>& Items() const { return items_; }

    void Init(MissionPointTrack* track);
    void SetReward();
    void SetupSliderValue();
    void UpdateUI();
    void HoldPoints(int amount);
    void ReleasePoints(int amount, float duration);
    void AnimatePoint(float target, float duration);
    void SetShownPoint(float point);
    void RefreshItems();
    float GetSliderValue(float point) const;
    float GetValueInSliderChunk(int chunkIndex, float realPoint) const;
    glm::vec3 GetFillTipPosition() const;
    engine::Node* PointFlyTarget() const;

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();
    float SliderMax() const;

    MissionPointTrack* track_ = nullptr;
    std::vector<float> bounds_;
    std::vector<engine::Ref<MissionRewardItem>> items_;
    float shownPoint_ = 0;
    float targetPoint_ = 0;
    int heldPoints_ = 0;
    engine::tween::Tween countUp_;
};

class PopupDailyMission : public DailyMissionPopupBase {
public:
    static constexpr const char* KEY_TITLE = "POPUP_DM_TITLE";
    static constexpr const char* KEY_TITLE_DAILYTASK = "POPUP_DM_TITLE_DAILYTASK";
    static constexpr const char* KEY_COUNTDOWN = "POPUP_DM_COUNTDOWN";
    static constexpr float CountdownRefreshSeconds = 0.5f;

    engine::Ref<MissionRewardBar> dailyBar;
    engine::Ref<MissionRewardBar> weeklyBar;
    engine::TemplateBuilder dailyMissionSlotPrefab;
    engine::Ref<engine::Node> dailyMissionContainer;
    engine::Ref<engine::ui::Label> textTitle;
    engine::Ref<engine::ui::Label> textTitleDailyTask;
    engine::Ref<engine::ui::Label> textCountDown;
    engine::Ref<engine::Node> flyLayer;
    int pointFlyIconCount = 4;
    float pointFlyIconSize = 70;
    float pointCounterDuration = 0.5f;

    // The popup that is enabled now, or none.
    static PopupDailyMission* Instance();
    MissionRewardBar* DailyBar() const { return dailyBar.Get(); }
    MissionRewardBar* WeeklyBar() const { return weeklyBar.Get(); }
    const std::vector<engine::Ref<DailyMissionSlot>>& Rows() const { return rows_; }

    void Init();
    void LoadMission();
    void RefreshTexts();
    void UpdateCountdown();
    void UpdateMissionsOrder();
    void ClaimMissionWithFx(DailyMissionSlot& slot);
    void PlayPointFly(const Sprite& icon, glm::vec3 start, MissionRewardBar* bar, int points);
    engine::Node& EnsureFlyLayer();
    void Unsubscribe();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnCleanUp() override { Unsubscribe(); }

private:
    DailyMissionService* service_ = nullptr;
    std::vector<engine::Ref<DailyMissionSlot>> rows_;
    float countdownTimer_ = 0;
};

// A host's button that opens the popup and shows a badge while anything can be claimed.
class DailyMissionEntryButton : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button; // its own button when unset
    engine::Ref<engine::Node> notiBadge;

    void Refresh();
    void Open();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    DailyMissionService* subscribed_ = nullptr;
};

class DailyMissionButtonSound : public engine::Component {
public:
    std::string soundKey = "openclose";
    void Play();

protected:
    void Start() override;
};

class DailyMissionTextLocalizer : public engine::Component {
public:
    std::string id;
    engine::Ref<engine::ui::Label> textComponent; // its own label when unset
    void UpdateText();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace MW::DailyMissions
