/*
 * Presents what a campaign level unlocks and pays out its milestone rewards when the player closes
 * the popup. Showing only prepares the texts, the sound and the close button; filling it for a
 * level copies the rewards into a pending list and spawns the preview cells. That pending list
 * links filling to closing: the back action grants it first and hides the popup second, because
 * hiding empties it.
 */
#include "progression/features/view/popup_unlock_func.h"

#include "campaign/home/hud_main_game.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/map_info.h"
#include "campaign/session/campaign_session_system.h"
#include "campaign/ui/chapter_unlock_item_preview.h"
#include "campaign/ui/rank_reward_item_preview.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/profile_access.h"
#include "progression/features/feature_unlock_system.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

void PopupUnlockFunc::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    ApplyLocalizedLabels();
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_FeatureUnlock);
    if (btnClose) {
        // Show can run more than once on the same popup, so earlier listeners are dropped;
        // otherwise one tap would run the back action several times.
        btnClose->OnClick.RemoveAllListeners();
        btnClose->OnClick.Add(*this, &PopupUnlockFunc::OnButtonBack);
    }
}

void PopupUnlockFunc::ApplyLocalizedLabels() {
    if (TextUnlock) TextUnlock->SetText(Loc::Get("feature_unlock_title"));
    if (textTapToClose) textTapToClose->SetText(Loc::Get("feature_unlock_tap_continue"));
}

// Records the level together with its rewards, since closing needs both to mark the right
// milestone as claimed. The old pending list is emptied first: a level without unclaimed rewards
// then leaves nothing to grant.
void PopupUnlockFunc::SetLevelUnlocks(const std::string& chapterId, int levelInChapter) {
    _pendingChapterId = chapterId;
    _pendingLevelInChapter = levelInChapter;
    _pendingRewards.clear();
    if (PlayerModel* model = CurrentPlayerModel()) model->IsChangeCampaignLevel = false;
    CampaignSystem& campaign = CampaignSystem::Instance();
    const std::vector<RewardData>* rewards = campaign.GetUnclaimedLevelMilestoneRewards(chapterId, levelInChapter);
    ApplyUnlockContainer(rewards,
                         FilterPopupUnlockFeatures(campaign.GetLevelUnlockFeatures(chapterId, levelInChapter)));
    PlayContentScaleIn();
}

// A null list, an empty list and a list whose ids are all hidden end the same way, as no value.
// With three ids of which the second is hidden, the first and third are returned in that order.
std::optional<std::vector<std::string>>
PopupUnlockFunc::FilterPopupUnlockFeatures(const std::vector<std::string>* features) {
    if (!features || features->empty()) return std::nullopt;
    std::vector<std::string> shown;
    for (const std::string& id : *features)
        if (!FeatureUnlockSystem::IsHiddenFromLevelUnlockPopup(id)) shown.push_back(id);
    if (shown.empty()) return std::nullopt;
    return shown;
}

std::string PopupUnlockFunc::GetUnlockDisplayName(const std::string& id) {
    return SpriteStoreConfig::GetFeatureUnlockDisplayName(id);
}

void PopupUnlockFunc::ApplyUnlockContainer(const std::vector<RewardData>* rewards,
                                           const std::optional<std::vector<std::string>>& popupFeatures) {
    // Cells of an earlier fill go first, so that filling twice doesn't stack the old unlocks above
    // the new ones.
    ClearUnlockPreviews();
    const bool hasRewards = rewards && !rewards->empty();
    // A copy is kept, so the later grant doesn't depend on the campaign's own list staying
    // unchanged while the popup is open.
    if (hasRewards) _pendingRewards = *rewards;
    // Either kind of unlock is enough to show the shared container; with neither it is hidden and
    // the layout takes its other spacing.
    const bool shown = hasRewards || (popupFeatures && !popupFeatures->empty());
    if (rewardContainer) rewardContainer->SetActive(shown);
    if (contentLayoutGroup) contentLayoutGroup->SetSpacing(shown ? SpacingWithItems : SpacingWithoutItems);
    ShowRewards(hasRewards ? rewards : nullptr);
    ShowNamedUnlocks(popupFeatures);
}

void PopupUnlockFunc::ShowRewards(const std::vector<RewardData>* rewards) {
    if (!rankRewardItemPreviewPrefab || !rewards || !rewardContentHolder) return;
    for (const RewardData& reward : *rewards) {
        engine::Node& cell = GetWorld().Instantiate(rankRewardItemPreviewPrefab, rewardContentHolder.Get(), "Reward");
        // Each spawned cell is remembered, as the clearing step works from this list.
        rankRewardItemPreviewSpawned.emplace_back(&cell);
        if (auto* preview = cell.Get<RankRewardItemPreview>()) preview->Init(&reward);
    }
}

void PopupUnlockFunc::ShowNamedUnlocks(const std::optional<std::vector<std::string>>& ids) {
    if (!unlockItemPreviewPrefab || !ids) return;
    for (const std::string& id : *ids)
        SpawnNamedUnlock(id, GetUnlockDisplayName(id));
}

void PopupUnlockFunc::SpawnNamedUnlock(const std::string& itemId, const std::string& title) {
    if (!rewardContentHolder) return;
    engine::Node& cell = GetWorld().Instantiate(unlockItemPreviewPrefab, rewardContentHolder.Get(), "Feature");
    unlockItemPreviewSpawned.emplace_back(&cell);
    // An unlock without a display name falls back to its raw id, so the tooltip isn't left blank.
    if (auto* preview = cell.Get<ChapterUnlockItemPreview>())
        preview->Init(RankUnlockItemData{.ItemId = itemId, .Tooltip = title.empty() ? itemId : title});
}

void PopupUnlockFunc::ClearUnlockPreviews() {
    unlock_cells::Clear(rankRewardItemPreviewSpawned, nullptr);
    unlock_cells::Clear(unlockItemPreviewSpawned, rewardContentHolder.Get());
}

void PopupUnlockFunc::PlayContentScaleIn() {
    unlock_cells::PlayScaleIn(Content.Get(), contentScaleInDuration, contentScaleInEase);
}

// Safe to reach twice for one level: the first call empties the pending list and the chapter id,
// so a second one neither marks nor grants anything. Without rewards no claim is recorded.
void PopupUnlockFunc::GrantPendingRewards() {
    // Marked before granting, as a reward that saves the profile on its way must not find it still unclaimed.
    if (!_pendingChapterId.empty() && !_pendingRewards.empty())
        CampaignSystem::Instance().MarkLevelMilestoneRewardClaimed(_pendingChapterId, _pendingLevelInChapter);
    // The rewards move to a local list before the first is granted, so code that runs during a
    // grant sees nothing pending. The clear that follows is needed because a moved-from vector has
    // no guaranteed content.
    const std::vector<RewardData> rewards = std::move(_pendingRewards);
    _pendingRewards.clear();
    if (PlayerModel* model = CurrentPlayerModel())
        for (const RewardData& reward : rewards)
            model->AddRewardItem(reward);
    _pendingChapterId.clear();
    _pendingLevelInChapter = 0;
}

void PopupUnlockFunc::OnButtonBack() {
    // The grant must come before Hide, which discards the pending rewards. The next popup is
    // requested from the completion callback, not while this one is still closing.
    GrantPendingRewards();
    Hide(false, [](bool) { CampaignSessionSystem::Instance().TryShowPendingChapterUnlockItemPopupWhenReady(); });
}

void PopupUnlockFunc::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Stops a scale-in that may still be running on the content before the cells are taken away.
    if (Content) engine::tween::Kill(Content.Get());
    ClearUnlockPreviews();
    // When the popup is hidden without the back action, the rewards are dropped here ungranted,
    // and this class hasn't marked the milestone as claimed either.
    _pendingRewards.clear();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    HUDMainGame::RequestCheckShowTutTalentTree();
    HUDMainGame::RequestCheckShowTutUseEquipment();
    HUDMainGame::RequestCheckShowTutOpenChest();
}

} // namespace marlow
