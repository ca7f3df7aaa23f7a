/*
 * Fills the popup of a newly opened chapter with one cell per unlock item and passes control back
 * to the campaign session when it closes. SetChapterUnlockData stores the chapter id, which
 * IsShowingChapter compares and OnButtonBack marks as shown. Hide removes the cells but keeps that
 * id, and on its own it does not mark the chapter.
 */
#include "campaign/home/view/popup_unlock_new_chapter.h"

#include "campaign/home/hud_main_game.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/map_info.h"
#include "campaign/session/campaign_session_system.h"
#include "campaign/ui/chapter_unlock_item_preview.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "foundation/localization/localization_manager.h"

namespace marlow {

namespace {
// Gap of the content layout with and without the item container; the negative one draws the
// children together when the container is hidden.
constexpr float SpacingWithItems = 92;
constexpr float SpacingWithoutItems = -390;
} // namespace

void PopupUnlockNewChapter::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    if (textTitle) textTitle->SetText(Loc::Get("new_chapter_title"));
    if (textUnlocked) textUnlocked->SetText(Loc::Get("new_chapter_unlocked"));
    if (textClose) textClose->SetText(Loc::Get("new_chapter_ok"));
    if (btnClose) {
        // Removing the old listeners keeps a single handler however often the popup is shown.
        btnClose->OnClick.RemoveAllListeners();
        btnClose->OnClick.Add(*this, &PopupUnlockNewChapter::OnButtonBack);
    }
}

void PopupUnlockNewChapter::SetChapterUnlockData(const CampaignChapter* chapter) {
    // A null chapter leaves the previous id, texts and cells untouched.
    if (!chapter) return;
    _zoneUnlockId = chapter->ChapterId;
    if (TextZoneName) TextZoneName->SetText(chapter->GetDisplayName());
    const bool hasItems = !chapter->UnlockItems.empty();
    if (unlockContainer) unlockContainer->SetActive(hasItems);
    if (contentLayoutGroup) contentLayoutGroup->SetSpacing(hasItems ? SpacingWithItems : SpacingWithoutItems);
    // Cells of an earlier chapter are cleared before new ones are added, so a second call does not
    // mix two chapters.
    unlock_cells::Clear(zoneUnlockItemPreviewSpawned, unlockContentHolder.Get());
    if (unlockContentHolder && itemPreviewPrefab)
        for (const RankUnlockItemData& item : chapter->UnlockItems) {
            engine::Node& cell = GetWorld().Instantiate(itemPreviewPrefab, unlockContentHolder.Get(), "UnlockCell");
            zoneUnlockItemPreviewSpawned.emplace_back(&cell);
            if (auto* preview = cell.Get<ChapterUnlockItemPreview>()) preview->Init(item);
        }
    unlock_cells::PlayScaleIn(Content.Get(), contentScaleInDuration, contentScaleInEase);
}

bool PopupUnlockNewChapter::IsShowingChapter(const std::string& chapterId) const {
    // The id alone is not enough, since it stays set after the popup has closed.
    return IsShowing() && _zoneUnlockId == chapterId;
}

void PopupUnlockNewChapter::OnButtonBack() {
    // Marked before hiding, so the record is already updated when the hide callback asks the
    // session for the next pending chapter.
    CampaignSessionSystem::Instance().MarkChapterUnlockItemsPopupShown(_zoneUnlockId);
    Hide(false, [](bool) { CampaignSessionSystem::Instance().TryShowPendingChapterUnlockItemPopup(); });
}

void PopupUnlockNewChapter::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Stops the scale-in before the cells go and the popup hides.
    if (Content) engine::tween::Kill(Content.Get());
    unlock_cells::Clear(zoneUnlockItemPreviewSpawned, unlockContentHolder.Get());
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    HUDMainGame::RequestCheckShowTutTalentTree();
    HUDMainGame::RequestCheckShowTutUseEquipment();
    HUDMainGame::RequestCheckShowTutOpenChest();
}

} // namespace marlow
