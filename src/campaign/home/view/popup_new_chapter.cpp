/*
 * Gathers a completed chapter's unclaimed milestone rewards and the current chapter's unseen
 * unlock items, spawns a card for each, and hands the rewards out on close. SetEnteredNewChapter
 * does the filling; SetData and SetCampaignLevel reach it through the id saved in the player data.
 * The pending members carry the offer from the fill to OnButtonBack, which has to take the rewards
 * out before it calls Hide, because Hide clears them. A Hide that does not come from OnButtonBack
 * grants nothing and leaves the saved id and the claim mark alone, so the same rewards can be
 * offered again.
 */
#include "campaign/home/view/popup_new_chapter.h"

#include "campaign/home/hud_main_game.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/chapter_run_stats_data.h"
#include "campaign/model/map_info.h"
#include "campaign/session/campaign_session_system.h"
#include "campaign/ui/chapter_unlock_item_preview.h"
#include "campaign/ui/rank_reward_item_preview.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/profile_access.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

void PopupNewChapter::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_FeatureUnlock);
    // The listener is replaced on each Show; adding without removing would make one click run
    // OnButtonBack once for every earlier Show.
    if (btnClose) {
        btnClose->OnClick.RemoveAllListeners();
        btnClose->OnClick.Add(*this, &PopupNewChapter::OnButtonBack);
    }
}

// Without player data or a saved id nothing is filled, and the content of an earlier fill stays.
void PopupNewChapter::SetFromSavedChapter() {
    const PlayerData* data = CurrentPlayerData();
    if (data && !data->PendingChapterCompleteId.empty()) SetEnteredNewChapter(data->PendingChapterCompleteId);
}

void PopupNewChapter::SetData(int) { SetFromSavedChapter(); }
void PopupNewChapter::SetCampaignLevel(int) { SetFromSavedChapter(); }

void PopupNewChapter::SetEnteredNewChapter(const std::string& completedChapterId) {
    _pendingChapterId = completedChapterId;
    // Cleared before the checks below, so a chapter without rewards or unlocks cannot inherit
    // those of the previous fill.
    _newChapterUnlockId.clear();
    _pendingRankRewards.clear();
    if (PlayerModel* model = CurrentPlayerModel()) model->IsChangeCampaignLevel = false;

    CampaignSystem& campaign = CampaignSystem::Instance();
    const CampaignChapter* chapter = campaign.GetCurrentChapter();
    if (ChapterIcon) {
        const std::string sprite = chapter ? SpriteStoreConfig::GetZoneThemeIcon(chapter->GetPrimaryThemeType()) : "";
        // No chapter or no theme icon gives an empty region and a hidden node, so an earlier
        // chapter's picture does not remain.
        ChapterIcon->Sprite = sprite.empty()
                                  ? engine::render::Region{}
                                  : kit::Picture(sprite, engine::ui::RectTransform::Of(ChapterIcon->GetNode()).Size());
        ChapterIcon->GetNode().SetActive(!sprite.empty());
    }
    if (TextChapterName) TextChapterName->SetText(chapter ? chapter->GetDisplayName() : campaign.GetCurrentChapterId());

    // Rewards come from the completed chapter and unlock items from the current one, so either
    // list can be present alone. Null means nothing to offer.
    const std::vector<RewardData>* rewards = nullptr;
    if (!completedChapterId.empty() && !campaign.HasClaimedChapterMilestoneReward(completedChapterId))
        rewards = campaign.GetChapterMilestoneRewards(completedChapterId);

    const std::vector<RankUnlockItemData>* unlockItems = nullptr;
    if (chapter && !chapter->UnlockItems.empty()) {
        CampaignSessionSystem& session = CampaignSessionSystem::Instance();
        const ChapterRunStatsData* record = session.GetOrCreateProgress(chapter->ChapterId);
        // A missing progress record counts as not shown yet.
        if (!record || !record->HasShownUnlockItemsPopup) {
            unlockItems = &chapter->UnlockItems;
            _newChapterUnlockId = chapter->ChapterId;
            // Listed once, even when the popup is dropped without its button.
            session.MarkChapterUnlockItemsPopupShown(chapter->ChapterId);
        }
    }
    FillContainer(rewards, unlockItems);
    unlock_cells::PlayScaleIn(Content.Get(), contentScaleInDuration, contentScaleInEase);
}

// Replaces the cards of an earlier fill. A null list and an empty one are treated alike.
void PopupNewChapter::FillContainer(const std::vector<RewardData>* rewards,
                                    const std::vector<RankUnlockItemData>* unlockItems) {
    RemoveCards();
    const bool hasRewards = rewards && !rewards->empty();
    const bool hasUnlocks = unlockItems && !unlockItems->empty();
    // Copied before the holder check, so the grant on close does not depend on any card having
    // been built.
    if (hasRewards) _pendingRankRewards = *rewards;
    if (rewardContainer) rewardContainer->SetActive(hasRewards || hasUnlocks);
    // With cards the gap is 92; without them the container is hidden and the gap of -390 draws the
    // remaining children together.
    if (contentLayoutGroup)
        contentLayoutGroup->SetSpacing(hasRewards || hasUnlocks ? SpacingWithItems : SpacingWithoutItems);
    engine::Node* holder = rewardContentHolder.Get();
    if (!holder) return;
    if (hasRewards && rankRewardItemPreviewPrefab)
        for (const RewardData& reward : *rewards) {
            engine::Node& card = GetWorld().Instantiate(rankRewardItemPreviewPrefab, holder, "RewardCard");
            rankRewardItemPreviewSpawned.emplace_back(&card);
            if (auto* preview = card.Get<RankRewardItemPreview>()) preview->Init(&reward);
        }
    if (hasUnlocks && unlockItemPreviewPrefab)
        for (const RankUnlockItemData& item : *unlockItems) {
            engine::Node& card = GetWorld().Instantiate(unlockItemPreviewPrefab, holder, "UnlockCard");
            unlockItemPreviewSpawned.emplace_back(&card);
            if (auto* preview = card.Get<ChapterUnlockItemPreview>()) preview->Init(item);
        }
}

void PopupNewChapter::RemoveCards() {
    unlock_cells::Clear(rankRewardItemPreviewSpawned, nullptr);
    unlock_cells::Clear(unlockItemPreviewSpawned, rewardContentHolder.Get());
}

// Settles the saved id, the claim mark, the grant and the unlock mark, in that order, and hides
// last. The saved id is cleared only if it still names this popup's chapter, so a different one
// saved meanwhile is kept.
void PopupNewChapter::OnButtonBack() {
    CampaignSystem& campaign = CampaignSystem::Instance();
    // Marked before granting: a chest among the rewards saves the profile as it opens, and a game killed then must
    // not offer the same rewards again.
    if (PlayerData* data = CurrentPlayerData(); data && data->PendingChapterCompleteId == _pendingChapterId)
        data->PendingChapterCompleteId.clear();
    if (!_pendingRankRewards.empty()) {
        if (!_pendingChapterId.empty()) campaign.MarkChapterMilestoneRewardClaimed(_pendingChapterId);
        // Moved to a local list so the member is already empty while the rewards are granted; a
        // second press during the hide then finds nothing to grant.
        const std::vector<RewardData> rewards = std::move(_pendingRankRewards);
        _pendingRankRewards.clear();
        if (PlayerModel* model = CurrentPlayerModel())
            for (const RewardData& reward : rewards)
                model->AddRewardItem(reward);
    }
    _pendingChapterId.clear();
    if (!_newChapterUnlockId.empty()) {
        CampaignSessionSystem::Instance().MarkChapterUnlockItemsPopupShown(_newChapterUnlockId);
        _newChapterUnlockId.clear();
    }
    // The next unlock popup is requested from the hide callback, so the request waits for this
    // popup's hide. The lambda captures nothing and does not depend on the popup's lifetime.
    Hide(false, [](bool) { CampaignSessionSystem::Instance().TryShowPendingChapterUnlockItemPopupWhenReady(); });
}

void PopupNewChapter::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Stops a scale-in that may still be running on the content about to close.
    if (Content) engine::tween::Kill(Content.Get());
    RemoveCards();
    _pendingRankRewards.clear();
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    HUDMainGame::RequestCheckShowTutTalentTree();
    HUDMainGame::RequestCheckShowTutUseEquipment();
    HUDMainGame::RequestCheckShowTutOpenChest();
}

} // namespace marlow
