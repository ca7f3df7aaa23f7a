// Greets the player on the home screen with what a campaign level brings: its unclaimed milestone rewards and the
// features it opens. Closing it grants the rewards once, marks them claimed and hands over to the next popup.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/core/object.h"
#include "engine/scene/scene.h"
#include "items/reward_data.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Label;
class VerticalLayoutGroup;
} // namespace engine::ui

namespace marlow {

class PopupUnlockFunc : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupUnlockFunc";
    static constexpr float SpacingWithItems = 92;
    static constexpr float SpacingWithoutItems = -390;

    engine::Ref<engine::ui::Label> TextUnlock, textTapToClose;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::Node> Content;
    engine::TemplateBuilder rankRewardItemPreviewPrefab;
    engine::TemplateBuilder unlockItemPreviewPrefab;
    engine::Ref<engine::Node> rewardContainer;
    engine::Ref<engine::Node> rewardContentHolder;
    engine::Ref<engine::ui::VerticalLayoutGroup> contentLayoutGroup;
    float contentScaleInDuration = 0.35f;
    engine::tween::Ease contentScaleInEase = engine::tween::Ease::OutBack;

    // Fills the popup for one campaign level and plays the scale-in; called right after the popup was shown.
    void SetLevelUnlocks(const std::string& chapterId, int levelInChapter);

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnButtonBack() override;

    void GrantPendingRewards();
    void ApplyLocalizedLabels();
    void ApplyUnlockContainer(const std::vector<RewardData>* rewards,
                              const std::optional<std::vector<std::string>>& popupFeatures);
    void ShowRewards(const std::vector<RewardData>* rewards);
    void ShowNamedUnlocks(const std::optional<std::vector<std::string>>& ids);
    void SpawnNamedUnlock(const std::string& itemId, const std::string& title);
    void ClearUnlockPreviews();
    void PlayContentScaleIn();

    // The ids, in order, that the level-up popup presents; none when none is left.
    static std::optional<std::vector<std::string>> FilterPopupUnlockFeatures(const std::vector<std::string>* features);
    static std::string GetUnlockDisplayName(const std::string& id);

    const std::vector<RewardData>& PendingRewards() const { return _pendingRewards; }
    size_t RewardCellCount() const { return rankRewardItemPreviewSpawned.size(); }
    size_t FeatureCellCount() const { return unlockItemPreviewSpawned.size(); }

private:
    std::vector<engine::Ref<engine::Node>> rankRewardItemPreviewSpawned;
    std::vector<engine::Ref<engine::Node>> unlockItemPreviewSpawned;
    std::string _pendingChapterId;
    int _pendingLevelInChapter = 0;
    std::vector<RewardData> _pendingRewards;
};

void RegisterFeatureUnlockViews();

} // namespace marlow
