// The idle reward popup: how long the squad has been on patrol and its limit, the fixed rates, what a claim would
// give now (refreshed every second), the claim button with its countdown, and the way to quick idle.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/scene.h"
#include "items/reward_data.h"
#include "progression/afk/afk_config.h"
#include "ui/hud/base_hud.h"

namespace engine::ui {
class Button;
class Label;
} // namespace engine::ui

namespace marlow {

class ItemRewardAFKUI;
class GroupItemAFKUI;

class PopupAfkReward : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupAfkReward";
    static constexpr float CellIntroSeconds = 0.2f;
    static constexpr double LiveRefreshSeconds = 1;

    // ---- set by the template; found by child name when left unset
    engine::Ref<engine::ui::Label> textMiningTime;
    engine::Ref<engine::ui::Label> textLimit;
    engine::Ref<engine::ui::Label> textClaim;
    engine::Ref<engine::ui::Label> textCountDownClaim;
    engine::Ref<engine::Node> containerNoItemView;
    engine::Ref<engine::Node> rewardsScrollView;
    engine::Ref<engine::ui::Label> tapToCloseText;
    engine::Ref<engine::Node> content;
    engine::Ref<engine::Node> resourceRateContainer;
    engine::TemplateBuilder rewardCellPrefab;
    engine::Ref<ItemRewardAFKUI> rewardCellTemplate;
    engine::TemplateBuilder groupCellPrefab;
    engine::Ref<GroupItemAFKUI> groupCellTemplate;
    engine::Ref<engine::ui::Button> claimButton;
    engine::Ref<engine::ui::Button> claimCountDownButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> backdropButton;
    engine::Ref<engine::ui::Button> quickMineButton;
    engine::Ref<engine::ui::Label> textQuickMineUses;
    // The limit shown when none is given.
    int maxAccumulateHours = 8;
    // The rate rows shown when none are given.
    std::vector<AfkFixedResource> resourceRateRows;

    void SetData(float accumulatedSeconds, const std::vector<RewardData>& rewards, bool canClaim,
                 const std::vector<AfkFixedResource>& fixedResources, float minSecondsToClaim,
                 float maxAccumulateSeconds);

    void OnClickClaim();
    void OnClickQuick();

    // The rewards that round to at least 1, in order.
    std::vector<RewardData> VisibleRewards() const;
    bool CanPressClaim() const;
    float AccumulatedSeconds() const { return _accumulatedSeconds; }
    size_t SpawnedCellCount() const { return _spawnedRewardItems.size(); }

    void OnShowComplete() override;
    void OnHideComplete() override;

protected:
    void Awake() override;

private:
    void ResolveMissingReferences();
    void RefreshContent();
    void RefreshStaticLabels();
    void WireButtons();
    void RefreshRateRows();
    void RefreshEarnedRewards(bool intro);
    void RefreshView();
    void ClearRewardCells();
    void TakeLiveValues();
    engine::Routine LiveRefresh();
    engine::Routine ApplySafeAreaLater();

    float _accumulatedSeconds = 0;
    float _maxAccumulateSeconds = 0;
    float _minSecondsToClaim = 300;
    bool _canClaim = false;
    std::vector<RewardData> _rewards;
    std::vector<AfkFixedResource> _fixedResources;
    std::vector<engine::Ref<ItemRewardAFKUI>> _spawnedRewardItems;
    engine::RoutineHandle _safeAreaRoutine;
    engine::RoutineHandle _liveRoutine;
};

} // namespace marlow
