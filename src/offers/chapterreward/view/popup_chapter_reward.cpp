/*
 * Runs the chapter reward popup and the home screen's claim dot. The popup loads a list of track
 * entries from the manager, keeps one as the current entry, and repaints the whole panel from it
 * whenever the carousel reports a new selection or a claim goes through. scrollAllChapterEntries
 * picks between two modes: the full track with free scrolling, or the entries up to the reached
 * chapter with scroll input off and an animated move after a claim. SetData may choose the entry
 * before the popup is shown; otherwise OnShowComplete chooses one. Hide drops the selection, so
 * the next showing chooses again.
 */
#include "offers/chapterreward/view/popup_chapter_reward.h"

#include <algorithm>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/profile_access.h"
#include "items/rewards/reward_data_factory.h"
#include "offers/chapterreward/chapter_reward_config.h"
#include "offers/chapterreward/chapter_reward_manager.h"
#include "offers/chapterreward/view/ui_chapter_reward_arc_scroller.h"
#include "offers/view/offer_view_parts.h"
#include "progression/afk/view/item_reward_afk_ui.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

using engine::Node;

namespace {

// Fills an empty reference from the first path whose node carries a T. A node found without that
// component does not end the search, and a field already set is never replaced.
template <class T>
void Resolve(engine::Ref<T>& field, Node* root, std::initializer_list<const char*> paths) {
    if (field || !root) return;
    for (const char* path : paths)
        if (Node* found = root->Find(path))
            if (T* component = found->Get<T>()) {
                field = engine::Ref<T>(*component);
                return;
            }
}

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// Clears the button's listeners before adding the handler, because wiring runs in Awake and again
// on each Show; without that, one click would call the handler several times. Listeners added to
// these buttons elsewhere are dropped too.
void Rewire(const engine::Ref<engine::ui::Button>& button, PopupChapterReward& popup,
            void (PopupChapterReward::*method)()) {
    if (!button) return;
    button->OnClick.RemoveAllListeners();
    button->OnClick.Add(popup, method);
}

} // namespace

// ---- set-up

void PopupChapterReward::Awake() {
    BaseHUD::Awake();
    // References come first, since wiring and the carousel subscription skip whatever is still
    // null.
    ResolveReferences();
    WireButtons();
    if (arcScroller) {
        arcScroller->OnSelectionChanged.Remove(*this, &PopupChapterReward::OnScrollerSelectionChanged);
        arcScroller->OnSelectionChanged.Add(*this, &PopupChapterReward::OnScrollerSelectionChanged);
    }
    SyncScrollSurface();
}

void PopupChapterReward::ResolveReferences() {
    Node* view = GetNode().Find("View");
    if (!view) return;
    Resolve(textTitle, view, {"PanelTitle/ViewTitle/TitleRewardLine/TextReward"});
    Resolve(textChapter, view, {"TextChapter"});
    Resolve(textRequirement, view, {"TextDescription"});
    Resolve(btnBack, &GetNode(), {"PanelBack/BtnBack", "BtnBack"});
    Resolve(textRewardTitle, view, {"ContainerRewards/PanelReward/TextReward"});
    // The paths are tried in order and the first node found is kept; the check inside the loop
    // stops "Content" from replacing it.
    if (!rewardContentHolder)
        for (const char* path : {"ContainerRewards/ScrollReward/ScrollRect/Content", "Content"})
            if (Node* found = view->Find(path); found && !rewardContentHolder)
                rewardContentHolder = engine::Ref<Node>(*found);
    // Unlike Resolve, this adds the missing button component to a node that exists, so the claim
    // node can be clicked either way.
    if (!btnClaim)
        if (Node* claim = view->Find("BtnClaim")) {
            auto* button = claim->Get<engine::ui::Button>();
            btnClaim = engine::Ref<engine::ui::Button>(button ? *button : claim->Add<engine::ui::Button>());
        }
    Resolve(textClaim, view, {"BtnClaim/TextClaim"});
    if (!content) content = engine::Ref<Node>(*view);
    if (!arcScroller)
        if (Node* scroll = view->Find("ScrollItem")) {
            auto* scroller = scroll->Get<UI_ChapterRewardArcScroller>();
            arcScroller = engine::Ref<UI_ChapterRewardArcScroller>(
                scroller ? *scroller : scroll->Add<UI_ChapterRewardArcScroller>());
        }
    // Runs after the carousel lookup because the image is taken from the carousel's node.
    if (!scrollItemImage && arcScroller)
        if (auto* image = arcScroller->GetNode().Get<engine::ui::Image>())
            scrollItemImage = engine::Ref<engine::ui::Image>(*image);
}

void PopupChapterReward::WireButtons() {
    Rewire(btnBack, *this, &PopupChapterReward::OnButtonBack);
    Rewire(backdropButton, *this, &PopupChapterReward::OnButtonBack);
    Rewire(btnClaim, *this, &PopupChapterReward::OnClickClaim);
    // A claim sounds its chime.
    if (btnClaim) kit::TakesOwnSound(*btnClaim);
}

void PopupChapterReward::SyncScrollSurface() {
    if (scrollItemImage) scrollItemImage->RaycastTarget = enableScrollItem && scrollAllChapterEntries;
}

void PopupChapterReward::OnButtonBack() { Hide(false); }

// ---- opening

void PopupChapterReward::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    WireButtons();
}

// The list holds plain pointers to entries the popup does not own. Without a manager it becomes
// empty, which the selection and carousel steps treat as nothing to do.
void PopupChapterReward::LoadEntries() {
    ChapterRewardManager* manager = ChapterRewardManager::Instance();
    _entries = !manager                  ? std::vector<const ChapterRewardEntry*>{}
               : scrollAllChapterEntries ? manager->GetAllEntriesOrdered()
                                         : manager->GetEntriesUpToReachedChapter();
}

// A requested entry wins over the mode's default. With none requested, the full track uses the
// manager's default selection and the shorter list uses its scroller focus.
int PopupChapterReward::StartIndex(const ChapterRewardEntry* entry) const {
    ChapterRewardManager* manager = ChapterRewardManager::Instance();
    if (!manager) return 0;
    if (entry) return ChapterRewardManager::GetEntryIndex(_entries, entry->Id);
    return scrollAllChapterEntries ? manager->GetDefaultSelectedIndex(_entries)
                                   : manager->GetChapterScrollerFocusIndex(_entries);
}

void PopupChapterReward::SetData(const ChapterRewardEntry* entry) {
    // Reset before the set-up below, which sets it again once the carousel is filled. If the list
    // is empty it stays false, and OnShowComplete tries again.
    _scrollerInitialized = false;
    LoadEntries();
    const int start = StartIndex(entry);
    SelectEntryByIndex(start, false);
    SetupScroller(start);
}

void PopupChapterReward::SelectEntryByIndex(int index, bool animate) {
    // An empty list must leave here: the upper bound below would be -1, under the lower bound 0,
    // which std::clamp does not allow.
    if (_entries.empty()) return;
    // With five entries, 7 becomes 4 and -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(_entries.size()) - 1);
    _entry = _entries[index];
    if (animate && arcScroller) arcScroller->SelectIndex(index, true);
}

void PopupChapterReward::SetupScroller(int start) {
    if (!arcScroller || _entries.empty()) return;
    arcScroller->_scrollInputEnabled = scrollAllChapterEntries;
    arcScroller->Setup(_entries, start);
    _scrollerInitialized = true;
}

void PopupChapterReward::OnScrollerSelectionChanged(int index) {
    // Passes false because the carousel itself reported this move and must not be told to make it
    // again.
    SelectEntryByIndex(index, false);
    RefreshView();
}

void PopupChapterReward::OnShowComplete() {
    BaseHUD::OnShowComplete();
    if (_entries.empty()) LoadEntries();
    // Skipped when SetData has already chosen an entry and filled the carousel, so a requested
    // entry is not replaced by the default.
    if (!_scrollerInitialized) {
        const int start = StartIndex(nullptr);
        SelectEntryByIndex(start, false);
        SetupScroller(start);
    }
    RefreshView();
    if (content) {
        // An earlier scale tween has to end first, or it would keep writing over the zero scale
        // set next.
        engine::tween::Kill(content.Get());
        content->SetLocalScale({0, 0, 0});
        engine::tween::Scale(*content, 1.0f, ScaleInSeconds).SetEase(engine::tween::Ease::OutBack).RealTime();
    }
}

// ---- the panel

void PopupChapterReward::RefreshView() {
    ChapterRewardManager* manager = ChapterRewardManager::Instance();
    // No entry is chosen yet, so the default one is taken; if the list is still empty, the panel
    // is left as it was.
    if (!_entry) {
        if (_entries.empty()) LoadEntries();
        SelectEntryByIndex(StartIndex(nullptr), false);
        if (!_entry) return;
    }
    SetText(textTitle, Loc::Get("feature_unlock_name_chapterreward"));
    const CampaignConfig* campaign = CampaignSystem::Config();
    const CampaignChapter* chapter = campaign ? campaign->GetChapterById(_entry->ChapterId) : nullptr;
    // A chapter the campaign does not have shows its raw id instead of a name.
    SetText(textChapter, chapter ? chapter->GetDisplayName() : _entry->ChapterId);
    SetText(textRewardTitle, _entry->GetLevelLabel());
    const bool won = manager && manager->HasWonLevel(_entry);
    SetText(textBuildingProgress, Loc::Get(won ? "chapter_reward_level_cleared" : "chapter_reward_win_to_unlock"));
    if (bagImage) {
        offer_views::SetPicture(*bagImage, SpriteStoreConfig::TryGetItemIcon(_entry->BagIconId));
        // An icon that cannot be found turns the image off rather than leaving an empty picture.
        bagImage->SetEnabled(static_cast<bool>(bagImage->Sprite));
        bagImage->Color = {1, 1, 1, 1};
    }
    // Each refresh spawns a new set of cells, so the old ones go first or they would pile up.
    ClearRewardPreviews();
    if (itemRewardPrefab && rewardContentHolder)
        for (const RewardData& reward : ChapterRewardManager::BuildDisplayRewards(_entry)) {
            Node& cell = GetWorld().Instantiate(itemRewardPrefab, rewardContentHolder.Get(), "Reward");
            auto* preview = cell.Get<ItemRewardAFKUI>();
            if (!preview) continue;
            cell.SetActive(true);
            preview->SetData(reward, false);
            _spawnedRewardItems.emplace_back(*preview);
        }
    // Searches the whole list, not just the current entry. If A is claimed, B is claimable and
    // locked C is in the middle, the button shows and claims B, while C's requirement text stays
    // hidden.
    const ChapterRewardEntry* claimable = manager ? manager->GetFirstClaimableEntry(_entries) : nullptr;
    if (btnClaim) {
        btnClaim->GetNode().SetActive(claimable != nullptr);
        btnClaim->SetInteractable(claimable != nullptr);
    }
    if (claimable) SetText(textClaim, Loc::Get("common_claim"));
    const bool showRequirement = !claimable && manager && !manager->IsClaimed(_entry->Id);
    if (textRequirement) {
        textRequirement->GetNode().SetActive(showRequirement);
        if (showRequirement) textRequirement->SetText(manager->GetRequirementDescription(_entry));
    }
    if (arcScroller) arcScroller->RefreshItems();
}

void PopupChapterReward::ClearRewardPreviews() {
    for (auto& preview : _spawnedRewardItems)
        if (preview) preview->GetNode().Destroy();
    _spawnedRewardItems.clear();
}

// ---- claiming

void PopupChapterReward::OnClickClaim() {
    ChapterRewardManager* manager = ChapterRewardManager::Instance();
    if (!manager) return;
    // The first claimable entry of the list, which may not be the one in the middle.
    const ChapterRewardEntry* first = manager->GetFirstClaimableEntry(_entries);
    std::vector<RewardData> granted;
    // A refused claim grants nothing, so it ends here without sound, reward overview or
    // navigation.
    if (!first || !manager->TryClaim(first, granted)) return;
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_ChapterRewardClaim);
    if (scrollAllChapterEntries) {
        PopupRewardOverView::ShowAlreadyGrantedRewards(granted);
        // The full track moves on at once, behind the reward overview; the other mode below waits
        // until the overview closes.
        ApplyPostClaimNavigation(false);
        return;
    }
    // Remembers where the claimed entry stood, so the carousel can start its move from there once
    // the overview closes.
    _postClaimScrollFromIndex = ChapterRewardManager::GetEntryIndex(_entries, first->Id);
    // The callback holds a Ref rather than a bare this, since the popup may be gone or hidden by
    // the time the overview closes.
    engine::Ref<PopupChapterReward> self(*this);
    PopupRewardOverView::ShowAlreadyGrantedRewards(granted, [self] {
        if (self && self->IsShowing()) self->ApplyPostClaimNavigation(true);
    });
    // Repaints now, so the claim already shows while the overview is open.
    RefreshView();
}

void PopupChapterReward::ApplyPostClaimNavigation(bool animate) {
    ChapterRewardManager* manager = ChapterRewardManager::Instance();
    // Reloads the list before any index is worked out, since the target must refer to the new
    // list.
    LoadEntries();
    if (_entries.empty() || !manager) {
        Hide(false);
        return;
    }
    const int target = scrollAllChapterEntries ? manager->GetDefaultSelectedIndex(_entries)
                                               : manager->GetFirstUnclaimedChapterEntryIndex(_entries);
    if (arcScroller) {
        arcScroller->_scrollInputEnabled = scrollAllChapterEntries;
        if (scrollAllChapterEntries || !animate) {
            SetupScroller(target);
        } else {
            const int last = static_cast<int>(_entries.size()) - 1;
            // With the claimed entry at 2 and the target at 3, the carousel is set up at 2 and
            // then glides to 3. The minimum keeps the remembered index inside the reloaded list,
            // and -1 means none was remembered.
            const int start = _postClaimScrollFromIndex >= 0 ? std::min(_postClaimScrollFromIndex, last)
                                                             : arcScroller->SelectedIndex();
            _postClaimScrollFromIndex = -1;
            SetupScroller(start);
            SelectEntryByIndex(start, false);
            if (target != start) {
                arcScroller->SelectIndex(target, true);
                RefreshView();
                // Leaves before the direct selection below; the move to the target reaches the
                // current entry through OnScrollerSelectionChanged.
                return;
            }
        }
    }
    SelectEntryByIndex(target, false);
    RefreshView();
}

void PopupChapterReward::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    if (content) engine::tween::Kill(content.Get());
    // Previews, selection and carousel state are all cleared before the base class hides the
    // popup. The entry list itself stays, and OnShowComplete reloads it only if it is empty.
    ClearRewardPreviews();
    _scrollerInitialized = false;
    _postClaimScrollFromIndex = -1;
    _entry = nullptr;
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

// ---- the home screen's dot

void UI_ChapterRewardItem::Bind(engine::ui::Button* target) {
    // A button passed in wins over one on this node; with neither, the current reference stays.
    if (target)
        button = engine::Ref<engine::ui::Button>(*target);
    else if (auto* own = GetNode().Get<engine::ui::Button>())
        button = engine::Ref<engine::ui::Button>(*own);
}

void UI_ChapterRewardItem::OnEnable() {
    if (ChapterRewardManager* manager = ChapterRewardManager::Instance())
        manager->OnUpdate.Add(*this, &UI_ChapterRewardItem::Refresh);
    // The campaign position matters as well as the manager's event: levels before it count as won,
    // so moving on can make an entry claimable.
    if (PlayerModel* model = CurrentPlayerModel())
        model->OnCampaignLevelChanged.Add(*this, &UI_ChapterRewardItem::Refresh);
    // Catches up on changes made while the item was disabled and not listening.
    Refresh();
}

// Mirrors OnEnable, so switching the item off and on does not leave a second subscription behind.
void UI_ChapterRewardItem::OnDisable() {
    if (ChapterRewardManager* manager = ChapterRewardManager::Instance())
        manager->OnUpdate.Remove(*this, &UI_ChapterRewardItem::Refresh);
    if (PlayerModel* model = CurrentPlayerModel())
        model->OnCampaignLevelChanged.Remove(*this, &UI_ChapterRewardItem::Refresh);
}

void UI_ChapterRewardItem::Refresh() {
    ChapterRewardManager* manager = ChapterRewardManager::Instance();
    // Without a manager the dot keeps its last state.
    if (!manager || !notiIcon) return;
    notiIcon->SetVisible(manager->HasAnyClaimable());
}

} // namespace marlow
