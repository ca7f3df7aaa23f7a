// Greets the player on the home screen after a chapter was completed: the chapter now current, the completed
// chapter's milestone rewards while they are unclaimed, and the items the new chapter brings the first time it is
// shown. Its close grants the rewards once.
#pragma once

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
class Image;
class Label;
class VerticalLayoutGroup;
} // namespace engine::ui

namespace marlow {

struct RankUnlockItemData;

class PopupNewChapter : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupNewChapter";
    static constexpr float SpacingWithItems = 92;
    static constexpr float SpacingWithoutItems = -390;

    engine::Ref<engine::ui::Image> ChapterIcon;
    engine::Ref<engine::ui::Label> TextChapterName;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::Node> Content;
    engine::TemplateBuilder rankRewardItemPreviewPrefab;
    engine::TemplateBuilder unlockItemPreviewPrefab;
    engine::Ref<engine::Node> rewardContainer;
    engine::Ref<engine::Node> rewardContentHolder;
    engine::Ref<engine::ui::VerticalLayoutGroup> contentLayoutGroup;
    float contentScaleInDuration = 0.35f;
    engine::tween::Ease contentScaleInEase = engine::tween::Ease::OutBack;

    // Fills the popup for the chapter the player just completed (may be empty: no rewards offered).
    void SetEnteredNewChapter(const std::string& completedChapterId);
    void SetChapterComplete(const std::string& chapterId) { SetEnteredNewChapter(chapterId); }
    // Both take the saved completed chapter, when one is set; their arguments are not used.
    void SetData(int rankingType);
    void SetCampaignLevel(int level);
    void SetCampaignProgress(const std::string&, int) {}

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnButtonBack() override;

    const std::string& PendingChapterId() const { return _pendingChapterId; }
    const std::vector<RewardData>& PendingRankRewards() const { return _pendingRankRewards; }
    size_t RewardCardCount() const { return rankRewardItemPreviewSpawned.size(); }
    size_t UnlockCardCount() const { return unlockItemPreviewSpawned.size(); }

private:
    void SetFromSavedChapter();
    void FillContainer(const std::vector<RewardData>* rewards, const std::vector<RankUnlockItemData>* unlockItems);
    void RemoveCards();

    std::vector<engine::Ref<engine::Node>> rankRewardItemPreviewSpawned;
    std::vector<engine::Ref<engine::Node>> unlockItemPreviewSpawned;
    std::string _pendingChapterId;
    std::string _newChapterUnlockId;
    std::vector<RewardData> _pendingRankRewards;
};

} // namespace marlow
