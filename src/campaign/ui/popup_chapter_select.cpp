/*
 * Runs the chapter list and the chapter detail popup, with the cards and weapon slots inside them.
 * The list builds one card per chapter, and picking an unlocked one hides the list and opens the
 * detail on that chapter through SetZone. The detail redraws its text, weapons, arrows and
 * missions from the campaign systems on each change of chapter, and its play button requests the
 * battle. Cards, mission cards and the detail listen to the mission manager's update event while
 * they are enabled or shown, so a claim reaches them without direct calls. Closing the list, or
 * backing out of a campaign briefing, clears the lobby session; moving between list and detail
 * keeps it.
 */
#include "campaign/ui/popup_chapter_select.h"

#include <algorithm>
#include <cmath>

#include "battlebag/battle_bag_item_so.h"
#include "campaign/home/hud_main_game.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/chapter_mission_manager.h"
#include "campaign/model/weapon_pool_system.h"
#include "campaign/pools/campaign_map_pool_system.h"
#include "campaign/session/campaign_lobby_session.h"
#include "campaign/sizes/building_size_catalog.h"
#include "campaign/ui/weapon_display_name.h"
#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "foundation/sound/sound_manager.h"
#include "progression/missions/view/mission_reward_icon.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

namespace {

// The red dot and the detail count the same three slots as the home screen's play button.
constexpr int ChapterMissionSlots = 3;
// Multiplied with the icon's own colours, this leaves a weapon that has not been used yet as a
// dark shape.
const glm::vec4 UnusedWeaponTint{0.1f, 0.09f, 0.2f, 1};

std::string Coloured(std::string_view text, const char* colour = PopupChapterDetail::ContentValueColor) {
    return "<color=" + std::string(colour) + ">" + std::string(text) + "</color>";
}

// A null chapter and a theme without an icon are treated alike: the image's node is hidden and its
// old sprite stays unused.
void SetZoneIcon(engine::ui::Image* image, const CampaignChapter* chapter) {
    if (!image) return;
    const std::string icon = chapter ? SpriteStoreConfig::GetZoneThemeIcon(chapter->GetPrimaryThemeType()) : "";
    image->GetNode().SetActive(!icon.empty());
    if (!icon.empty()) image->Sprite = kit::Picture(icon, engine::ui::RectTransform::Of(image->GetNode()).SizeDelta());
}

void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) button->GetNode().SetActive(shown);
}

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not replaced again. The pattern must not be empty, as an empty one would match without end.
// With "Find {0} keys" and "12", the match at 5 gives "Find 12 keys" and the search goes on from
// 7.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

// ---- a chapter card

void UI_ChapterCard::Awake() {
    // The lock and the red dot stay off until Setup knows the chapter's state.
    if (lockText) lockText->GetNode().SetActive(false);
    if (lockGroup) lockGroup->SetActive(false);
    if (notiIcon) notiIcon->SetActive(false);
}

void UI_ChapterCard::OnEnable() {
    // Removing before adding keeps a single subscription even if the card is enabled twice without
    // being disabled between.
    ChapterMissionManager::Instance().OnUpdate.Remove(*this, &UI_ChapterCard::RefreshNotiIcon);
    ChapterMissionManager::Instance().OnUpdate.Add(*this, &UI_ChapterCard::RefreshNotiIcon);
}

void UI_ChapterCard::OnDisable() {
    ChapterMissionManager::Instance().OnUpdate.Remove(*this, &UI_ChapterCard::RefreshNotiIcon);
}

void UI_ChapterCard::Setup(const std::string& zoneId, ChapterUnlockState state,
                           std::function<void(const std::string&)> onSelected, int cardIndex) {
    // The id, callback and unlocked flag are stored before the chapter lookup. For an unknown
    // chapter the rest is skipped and the views keep what they showed.
    _zoneId = zoneId;
    _onSelected = std::move(onSelected);
    _isUnlocked = state == ChapterUnlockState::Unlocked;
    const CampaignChapter* chapter = CampaignSessionSystem::GetChapter(zoneId);
    if (!chapter) return;
    // Three states are told apart below: an unlocked card shows everything and can be clicked, a
    // hidden one gets placeholder texts and no zone icon, and the next locked one shows its real
    // name with the unlock condition.
    const bool hidden = state == ChapterUnlockState::Hidden;
    if (titleText) titleText->SetText(hidden ? HiddenTitle : chapter->GetDisplayName());
    if (contentText)
        contentText->SetText(hidden ? HiddenContent
                                    : BuildContentText(chapter->ChapterId, chapter->Description, _isUnlocked));
    if (lockGroup) lockGroup->SetActive(!_isUnlocked);
    if (zoneIconImage) {
        if (hidden)
            zoneIconImage->GetNode().SetActive(false);
        else
            SetZoneIcon(zoneIconImage.Get(), chapter);
    }
    if (lockText) {
        // Switched off first, because a card set up again may have shown a condition in its former
        // state.
        lockText->GetNode().SetActive(false);
        if (state == ChapterUnlockState::NextLocked) {
            const std::string condition = BuildLockConditionsText(chapter);
            lockText->SetText(condition);
            lockText->GetNode().SetActive(!condition.empty());
        }
    }
    if (backgroundImage) {
        const engine::render::Region& sprite = _isUnlocked ? unlockedBackgroundSprite : lockedBackgroundSprite;
        // An unset sprite leaves the background the card already has.
        if (sprite) backgroundImage->Sprite = sprite;
    }
    if (selectButton) {
        selectButton->SetInteractable(_isUnlocked);
        // Earlier listeners go first, so setting the card up again does not make one click select
        // twice. A locked card ends up with none.
        selectButton->OnClick.RemoveAllListeners();
        if (_isUnlocked) selectButton->OnClick.Add(*this, &UI_ChapterCard::OnSelectClicked);
    }
    if (decorationVariantRoot) {
        decorationVariantRoot->SetActive(true);
        // One decoration is left on, picked by the card's place in the list: index 2 of 4 children
        // shows the third. An index past the last child shows none.
        for (size_t i = 0; i < decorationVariantRoot->ChildCount(); ++i)
            decorationVariantRoot->Child(i).SetActive(static_cast<int>(i) == cardIndex);
    }
    RefreshNotiIcon();
}

void UI_ChapterCard::OnSelectClicked() {
    // The unlocked state is tested again here, so a click that arrives on a locked card does
    // nothing.
    if (_onSelected && _isUnlocked) _onSelected(_zoneId);
}

// Runs at the end of Setup and on each mission update, so the dot goes out once no claimable
// mission is left. Locked cards and cards without a zone never show it.
void UI_ChapterCard::RefreshNotiIcon() {
    if (!notiIcon) return;
    notiIcon->SetActive(_isUnlocked && !_zoneId.empty() &&
                        ChapterMissionManager::Instance().HasClaimableMission(_zoneId, ChapterMissionSlots));
}

// Puts the building size of the chapter's next run in front of the description, as "[label]
// description" with the bracketed part coloured. Setup asks for it on unlocked cards; a size
// without a label gives the plain description.
std::string UI_ChapterCard::BuildContentText(std::string_view zoneId, const std::string& description,
                                             bool showBuildingSize) {
    std::string text = description;
    if (!showBuildingSize) return text;
    const std::string sizeId = CampaignMapPoolSystem::Instance().GetChapterNextRunBuildingSizeId(zoneId);
    const std::string label = BuildingSizeTierDisplay::GetPlainLabel(sizeId);
    if (label.empty()) return text;
    return "<color=" + BuildingSizeTierDisplay::GetColor(sizeId) + ">[" + label + "]</color> " + text;
}

std::string UI_ChapterCard::BuildLockConditionsText(const CampaignChapter* chapter) {
    // The text is the same for every chapter; the parameter is tested for null alone, and the
    // empty result then keeps the lock text hidden.
    return chapter ? LockConditionText : std::string();
}

// ---- the list

PopupChapterSelect* PopupChapterSelect::Open() {
    // The result is null both when there is no popup manager and when the HUD shown is not this
    // class, so callers have to test it.
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    return popups ? dynamic_cast<PopupChapterSelect*>(popups->ShowHUD(HudName, false, false, {}, {})) : nullptr;
}

void PopupChapterSelect::Awake() {
    BaseHUD::Awake();
    if (closeButton) closeButton->OnClick.Bind(*this, &PopupChapterSelect::OnCloseClicked);
}

// The list is rebuilt on each showing, which picks up chapters unlocked since the last one.
void PopupChapterSelect::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    Refresh();
}

// Throws away the old cards and builds new ones. The old cards go before the early returns, so a
// missing container or configuration leaves an empty list rather than an outdated one.
void PopupChapterSelect::Refresh() {
    for (const auto& card : _cards)
        if (card) card->GetNode().Destroy();
    _cards.clear();
    if (!cardContainer) return;
    const CampaignConfig* config = CampaignSystem::Config();
    if (!config) return;
    std::vector<const CampaignChapter*> chapters = config->GetChaptersOrdered();
    // The last chapter first: the first chapters wait at the bottom, where the list opens.
    std::ranges::reverse(chapters);
    CampaignSessionSystem& session = CampaignSessionSystem::Instance();
    // Counts the cards really built, since it grows in the call to Setup after the skips. With
    // three chapters the last gets index 0 and the first index 2.
    int index = 0;
    for (const CampaignChapter* chapter : chapters) {
        if (!chapter) continue;
        const ChapterUnlockState state = session.EvaluateChapterUnlockState(chapter->ChapterId);
        engine::Node* node = GetWorld().Instantiate(CardTemplatePath, cardContainer.Get());
        UI_ChapterCard* card = node ? node->Get<UI_ChapterCard>() : nullptr;
        if (!card) continue;
        node->SetName("Card_" + chapter->ChapterId);
        node->SetActive(true);
        // The callback holds a reference that turns empty with the popup instead of a raw pointer,
        // so a late selection is dropped.
        card->Setup(
            chapter->ChapterId, state,
            [self = engine::Ref<PopupChapterSelect>(this)](const std::string& zoneId) {
                if (self) self->OnZoneSelected(zoneId);
            },
            index++);
        _cards.emplace_back(card);
    }
    ScrollToBottom();
}

void PopupChapterSelect::ScrollToBottom() { StartRoutine(CoScrollToBottom()); }

engine::Routine PopupChapterSelect::CoScrollToBottom() {
    // The new cards need a frame and a layout pass before the content has its final height; a
    // position set earlier would be worked out from the old one.
    co_await engine::NextFrame();
    engine::ui::LayoutRebuilder::RebuildDirty();
    if (scrollView) {
        // Any scrolling still under way is stopped, or it would carry the list off the bottom
        // again. Position 0 is the bottom.
        scrollView->StopMovement();
        scrollView->SetVerticalNormalizedPosition(0);
    }
}

void PopupChapterSelect::OnCloseClicked() {
    // Leaving the list ends the visit, so the session and its rolled layouts go. OnZoneSelected
    // leaves them in place, because the detail reads the layout from the session.
    CampaignSessionSystem::Instance().ClearLobbySession();
    Hide(false);
}

void PopupChapterSelect::OnZoneSelected(const std::string& zoneId) {
    // The list goes at once, without its closing animation, so it does not overlap the detail.
    Hide(true);
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    auto* detail =
        popups ? dynamic_cast<PopupChapterDetail*>(popups->ShowHUD(PopupChapterDetail::HudName, false, false, {}, {}))
               : nullptr;
    // ShowHUD comes first and may draw the chapter of an earlier visit; SetZone then puts in the
    // chosen one, in browsing mode.
    if (detail) detail->SetZone(zoneId, false, false);
}

// ---- a weapon slot

std::string UI_ChapterWeaponSlot::GetDisplayName(std::string_view weaponId) { return WeaponDisplayName(weaponId); }

void UI_ChapterWeaponSlot::Awake() {
    // The sizes set up in the template are remembered as the minimum, so FitName can shrink the
    // slot again when a shorter name follows a long one.
    _narrowWidth = engine::ui::RectTransform::Of(GetNode()).SizeDelta().x;
    if (label) _narrowLabelWidth = engine::ui::RectTransform::Of(label->GetNode()).SizeDelta().x;
}

void UI_ChapterWeaponSlot::SetWeapon(const std::string& weaponId, int) {
    // An empty id hides the whole slot; any other id shows it again after a Clear.
    GetNode().SetActive(!weaponId.empty());
    if (weaponId.empty()) return;
    if (label) {
        label->SetText(GetDisplayName(weaponId));
        FitName();
    }
    if (!icon) return;
    // The id with "_1" is tried first and the bare id second. If neither gives an item with an
    // icon, the picture is hidden but the name set above stays.
    const BattleBagItemSO* item = BattleBagItemSO::GetFromID(weaponId + "_1");
    if (!item) item = BattleBagItemSO::GetFromID(weaponId);
    if (!item || item->Icon().empty()) {
        icon->GetNode().SetActive(false);
        return;
    }
    icon->GetNode().SetActive(true);
    engine::ui::RectTransform& rect = iconRect ? *iconRect : engine::ui::RectTransform::Of(icon->GetNode());
    icon->Sprite = kit::Picture(item->Icon(), rect.SizeDelta());
    item->ApplyIconPresentation(&rect);
}

// A name wider than its label widens the slot, and the row spreads to make room: the name stays on one line at
// the smallest text size rather than breaking inside the word.
void UI_ChapterWeaponSlot::FitName() {
    // The slot grows by as much as its label, so the margin between them stays the same. With a
    // label of 130 in a slot of 140, a name measuring 171.3 gives a label of 172 and a slot of 172
    // - (130 - 140) = 182. A name of 90 falls back to 130 and 140. Rounding up keeps a fraction of
    // a unit from forcing a line break.
    const float labelWidth = std::max(_narrowLabelWidth, std::ceil(label->PreferredSize(0)));
    const float width = labelWidth - (_narrowLabelWidth - _narrowWidth);
    engine::ui::RectTransform::Of(label->GetNode()).SetSizeWithCurrentAnchors(0, labelWidth);
    engine::ui::RectTransform::Of(GetNode()).SetSizeWithCurrentAnchors(0, width);
    // The row takes its spacing from the layout element, so the new width is given there too and
    // the layout is marked for another pass.
    if (auto* element = GetNode().Get<engine::ui::LayoutElement>()) {
        element->PreferredWidth = width;
        element->MarkDirty();
    }
}

// Besides hiding the slot, this puts the icon's colour back to white, as SetWeapon does not touch
// the tint a former weapon may have left.
void UI_ChapterWeaponSlot::Clear() {
    GetNode().SetActive(false);
    if (label) label->SetText("");
    if (icon) {
        icon->Sprite = {};
        icon->Color = glm::vec4(1);
        icon->GetNode().SetActive(false);
    }
}

// Both cases set a colour, so a slot that passes from an unused weapon to a used one loses the
// dark tint.
void UI_ChapterWeaponSlot::ApplyUnusedVisual(bool showAsUnused) {
    if (icon) icon->Color = showAsUnused ? UnusedWeaponTint : glm::vec4(1);
}

// ---- a chapter mission card

const RewardData* UI_ChapterMissionCard::SelectDisplayReward(const std::vector<RewardData>& rewards) {
    // This and the three helpers below forward to mission_reward_icon, so the rule for which
    // reward is shown and with what icon is changed there.
    return mission_reward_icon::SelectDisplayReward(rewards);
}
std::string UI_ChapterMissionCard::GetRewardIconSprite(const RewardData& reward) {
    return mission_reward_icon::GetRewardIconSprite(reward);
}
bool UI_ChapterMissionCard::IsGoldReward(const RewardData& reward) { return mission_reward_icon::IsGoldReward(reward); }
std::string UI_ChapterMissionCard::ResolveChestIcon(std::string_view chestTypeId) {
    return mission_reward_icon::ResolveChestIcon(chestTypeId);
}

void UI_ChapterMissionCard::OnEnable() {
    // The flag pairs each subscription with one removal, however often the card is enabled or
    // disabled.
    if (_subscribed) return;
    _subscribed = true;
    ChapterMissionManager::Instance().OnUpdate.Add(*this, &UI_ChapterMissionCard::OnManagerUpdate);
}

void UI_ChapterMissionCard::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    ChapterMissionManager::Instance().OnUpdate.Remove(*this, &UI_ChapterMissionCard::OnManagerUpdate);
}

void UI_ChapterMissionCard::OnManagerUpdate() {
    // The code is fetched again before drawing, because after a claim the same slot may hold
    // another mission.
    RefreshCode();
    UpdateUI();
}

// Finds the mission now in this card's slot. The old code is cleared first, so a card without a
// chapter ends with an empty code, which UpdateUI draws as nothing left to do.
void UI_ChapterMissionCard::RefreshCode() {
    _missionCode.clear();
    if (_chapterId.empty()) return;
    ChapterMissionManager& missions = ChapterMissionManager::Instance();
    // The chapter's missions must be set up before a slot is asked for its active one.
    missions.EnsureChapterMissionInitialized(_chapterId, _maxActiveSlots);
    _missionCode = missions.GetActiveMissionCodeName(_chapterId, _slotIndex, _maxActiveSlots);
}

void UI_ChapterMissionCard::SetChapter(const std::string& chapterId, int slotIndex, int maxActiveSlots) {
    _chapterId = chapterId;
    _slotIndex = slotIndex;
    _maxActiveSlots = maxActiveSlots;
    RefreshCode();
    if (parts.ButtonClaim) {
        // The detail calls SetChapter on each mission refresh, so the former listener is removed;
        // otherwise one click would claim several times.
        parts.ButtonClaim->OnClick.RemoveAllListeners();
        parts.ButtonClaim->OnClick.Add(*this, &UI_ChapterMissionCard::OnClaimMission);
    }
    UpdateUI();
}

void UI_ChapterMissionCard::UpdateUI() {
    ChapterMissionManager& missions = ChapterMissionManager::Instance();
    // Switches all the parts that mark a mission as ready to claim together, so that glow, dot,
    // background and button cannot disagree.
    const auto setDone = [this](bool done) {
        if (parts.SliderCompleteMissionCard) parts.SliderCompleteMissionCard->SetActive(done);
        if (parts.GlowReadyToClaim) parts.GlowReadyToClaim->SetActive(done);
        if (parts.notiIcon) parts.notiIcon->SetActive(done);
        if (parts.BGMissionCard)
            parts.BGMissionCard->Sprite =
                done ? parts.SpriteBGCompleteMissionCard : parts.SpriteBGIncompleteMissionCard;
        if (parts.ButtonClaim) {
            parts.ButtonClaim->SetInteractable(done);
            kit::SetStyle(*parts.ButtonClaim, done ? kit::Green : kit::Grey);
        }
    };
    // With no mission in the slot the bar is shown full but nothing is marked as done, which keeps
    // the claim button grey and inactive. The bar is switched on here because a finished mission
    // may have hidden it.
    if (_missionCode.empty()) {
        if (parts.MissionName) parts.MissionName->SetText("Chapter missions complete");
        if (parts.TextProgress) parts.TextProgress->SetText("");
        if (parts.ProgressBar) {
            parts.ProgressBar->SetValue(1);
            parts.ProgressBar->GetNode().SetActive(true);
        }
        setDone(false);
        if (parts.RewardIcon) parts.RewardIcon->GetNode().SetActive(false);
        return;
    }
    // The definition may be null. The name then comes from the manager, and the picture from the
    // card's default icon.
    const ZoneMissionDef* definition = missions.GetMissionDef(_chapterId, _missionCode);
    const MissionInfo info = missions.GetMissionInfoForCode(_chapterId, _missionCode);
    if (parts.MissionName)
        parts.MissionName->SetText(
            definition ? ReplaceAll(definition->MissionName, "{0}", std::to_string(definition->RequireValue))
                       : missions.GetMissionDisplayName(_chapterId, _missionCode));
    if (parts.TextBtn) parts.TextBtn->SetText("Claim");
    if (parts.TextProgress)
        parts.TextProgress->SetText(
            engine::Format("{0}/{1}", missions.GetProgressMission(_chapterId, _missionCode), info.RequireValue));
    if (parts.ProgressBar) parts.ProgressBar->SetValue(missions.GetProgressNormalized(_chapterId, _missionCode));
    const bool done = missions.CheckDoneMission(_chapterId, _missionCode);
    setDone(done);
    // The bar gives way to the completed look that setDone has just switched on.
    if (parts.ProgressBar) parts.ProgressBar->GetNode().SetActive(!done);
    if (parts.Avatar) {
        const BattleBagItemSO* item =
            definition ? BattleBagItemSO::GetMissionRelatedItem(definition->TriggerID) : nullptr;
        auto& rect = engine::ui::RectTransform::Of(parts.Avatar->GetNode());
        if (item && !item->Icon().empty()) {
            mission_card_views::SetPicture(parts.Avatar, item->Icon());
            item->ApplyIconPresentation(&rect);
        } else {
            // The default icon needs an unaltered rect, so the presentation of a former mission's
            // item is taken off before the picture is set.
            BattleBagItemSO::ResetIconPresentation(&rect);
            mission_card_views::SetPicture(parts.Avatar, parts.DefaultMissionIcon);
        }
    }
    const RewardData* shown = SelectDisplayReward(info.Rewards);
    mission_card_views::SetPicture(parts.RewardIcon, shown ? GetRewardIconSprite(*shown) : "");
}

void UI_ChapterMissionCard::OnClaimMission() {
    ChapterMissionManager& missions = ChapterMissionManager::Instance();
    // The mission is checked again at the moment of the click, so a claim is sent only for a
    // mission that is done, whatever the button shows.
    if (_chapterId.empty() || _missionCode.empty() || !missions.CheckDoneMission(_chapterId, _missionCode)) return;
    // The manager's update event then refreshes every card.
    missions.ClaimMission(_chapterId, _missionCode, _maxActiveSlots);
}

// ---- the detail

void PopupChapterDetail::Awake() {
    BaseHUD::Awake();
    // Play sounds the start of a battle, the arrows click only when they move: their handlers play it.
    if (playButton) {
        playButton->OnClick.Bind(*this, &PopupChapterDetail::OnPlayClicked);
        kit::TakesOwnSound(*playButton);
    }
    if (backButton) backButton->OnClick.Bind(*this, &PopupChapterDetail::OnBackClicked);
    if (prevZoneButton) {
        prevZoneButton->OnClick.Bind(*this, &PopupChapterDetail::OnPrevZoneClicked);
        kit::TakesOwnSound(*prevZoneButton);
    }
    if (nextZoneButton) {
        nextZoneButton->OnClick.Bind(*this, &PopupChapterDetail::OnNextZoneClicked);
        kit::TakesOwnSound(*nextZoneButton);
    }
    // Slots assigned beforehand are kept. Without them they are collected below the slots' root,
    // or below the whole popup if no root is set.
    if (weaponSlots.empty()) {
        engine::Node& root = weaponSlotsRoot ? *weaponSlotsRoot : GetNode();
        std::vector<UI_ChapterWeaponSlot*> found;
        root.GetAllInChildren(found, true);
        for (UI_ChapterWeaponSlot* slot : found)
            weaponSlots.emplace_back(slot);
    }
}

void PopupChapterDetail::SetZone(const std::string& zoneId, bool, bool asCampaignBriefing) {
    _zoneId = zoneId;
    _asCampaignBriefing = asCampaignBriefing;
    // The layout is rolled before the redraw, because RefreshUI takes the floor and room counts
    // from it.
    CampaignSessionSystem::Instance().EnsureChapterLayoutRolled(zoneId);
    RefreshUI();
}

void PopupChapterDetail::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // Shown twice without a Hide between, the popup still ends up with one subscription.
    ChapterMissionManager::Instance().OnUpdate.Remove(*this, &PopupChapterDetail::RefreshMissionCards);
    ChapterMissionManager::Instance().OnUpdate.Add(*this, &PopupChapterDetail::RefreshMissionCards);
    // On a first showing no zone is set yet and this returns at once; the SetZone that follows
    // does the drawing.
    RefreshUI();
}

void PopupChapterDetail::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    // Unsubscribed before the closing animation, so a mission update does not redraw cards in a
    // popup that is going away.
    ChapterMissionManager::Instance().OnUpdate.Remove(*this, &PopupChapterDetail::RefreshMissionCards);
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupChapterDetail::RefreshUI() {
    // An empty or unknown zone leaves everything as it was, mission cards included.
    if (_zoneId.empty()) return;
    const CampaignChapter* chapter = CampaignSessionSystem::GetChapter(_zoneId);
    if (!chapter) return;
    CampaignSystem& campaign = CampaignSystem::Instance();
    if (titleText)
        titleText->SetText(
            engine::Format("{0}\nLv{1}", chapter->GetDisplayName(), std::max(campaign.GetGlobalLevelIndex(), 1)));
    const CampaignLevel* level = campaign.GetCurrentLevel();
    std::string size, bag = "—";
    // A briefing describes the current level, so size and bag come from it: width 4 and height 5
    // read "4x5", and a width below 1 keeps the dash. When browsing, or with no current level, the
    // size is that of the chapter's next run and the bag stays a dash.
    if (_asCampaignBriefing && level) {
        size = level->GetMapSizeLabel();
        if (level->BagWidth >= 1) bag = engine::Format("{0}x{1}", level->BagWidth, level->BagHeight);
    } else {
        size = CampaignMapPoolSystem::Instance().GetChapterNextRunBuildingSizeId(chapter->ChapterId);
    }
    if (contentText) {
        std::string text = Coloured(_asCampaignBriefing ? "Chapter Info" : "Area Info", ContentHeaderColor);
        text += "\nMap Size: " + Coloured(size);
        text += "\nBag: " + Coloured(bag);
        CampaignLobbySession::RolledLayout rolled;
        // Floors and rooms are added only when the session holds a layout rolled for this very
        // chapter; otherwise the two lines are left out.
        if (const auto& session = CampaignSessionSystem::Instance().CurrentLobbySession;
            session && session->TryGetRolledLayout(chapter->ChapterId, rolled)) {
            text += "\nFloors: " + Coloured(std::to_string(rolled.SizeMapHeight()));
            text += "\nRooms: " + Coloured(std::to_string(rolled.RoomCount()));
        }
        contentText->SetText(text);
    }
    SetZoneIcon(zoneIconImage.Get(), chapter);
    RefreshWeapons();
    // A briefing is tied to its chapter, so both arrows are hidden. When browsing, going back
    // needs just a chapter before this one, while going on also needs that chapter to be unlocked.
    const bool browsing = !_asCampaignBriefing;
    const std::string next = NeighbourChapter(1);
    SetShown(prevZoneButton, browsing && !NeighbourChapter(-1).empty());
    SetShown(nextZoneButton,
             browsing && !next.empty() && CampaignSessionSystem::Instance().IsChapterProgressUnlocked(next));
    RefreshMissionCards();
}

void PopupChapterDetail::RefreshWeapons() {
    WeaponPoolSystem& pool = WeaponPoolSystem::Instance();
    std::vector<std::string> weapons;
    if (_asCampaignBriefing)
        if (const CampaignLevel* level = CampaignSystem::Instance().GetCurrentLevel())
            weapons = level->GetResolvedLevelWeaponIds();
    // The next run's weapons stand in when the popup is browsing, and also when the briefing's
    // level is missing or lists none.
    if (weapons.empty()) weapons = pool.GetChapterNextRunWeapons(_zoneId);
    for (size_t i = 0; i < weaponSlots.size(); ++i) {
        UI_ChapterWeaponSlot* slot = weaponSlots[i].Get();
        if (!slot) continue;
        // Every slot is visited, so the ones left over are emptied: with 5 slots and 3 weapons,
        // slots 3 and 4 are cleared. Weapons beyond the last slot are not shown.
        if (i >= weapons.size() || weapons[i].empty()) {
            slot->Clear();
            continue;
        }
        slot->SetWeapon(weapons[i], static_cast<int>(i));
        // The tint comes after SetWeapon and is set for used weapons too, since the slot may have
        // held another weapon before.
        slot->ApplyUnusedVisual(!pool.HasWeaponBeenUsed(weapons[i]));
    }
}

void PopupChapterDetail::RefreshMissionCards() {
    // The number of cards is also the number of active slots passed to the manager, so the two
    // have to match in each call below.
    const int count = static_cast<int>(zoneMissionCards.size());
    if (count == 0) return;
    // The missions are always the current chapter's, whichever chapter the popup shows.
    const std::string chapter = CampaignSystem::Instance().GetCurrentChapterId();
    ChapterMissionManager& missions = ChapterMissionManager::Instance();
    missions.EnsureChapterMissionInitialized(chapter, count);
    for (int i = 0; i < count; ++i) {
        UI_ChapterMissionCard* card = zoneMissionCards[static_cast<size_t>(i)].Get();
        if (!card) continue;
        // A slot without a mission hides its card here instead of drawing the card's own
        // "complete" state. Each card that stays is bound to its slot again.
        const bool shown = !missions.GetActiveMissionCodeName(chapter, i, count).empty();
        card->GetNode().SetActive(shown);
        if (shown) card->SetChapter(chapter, i, count);
    }
}

// Gives the id of the chapter a number of steps away in the ordered list, or an empty string past
// either end. From index 0 a step of -1 gives -1 and so nothing; from index 2 of 5 a step of 1
// gives index 3.
std::string PopupChapterDetail::NeighbourChapter(int step) const {
    const CampaignConfig* config = CampaignSystem::Config();
    const CampaignChapter* current = CampaignSessionSystem::GetChapter(_zoneId);
    if (!config || !current) return {};
    const std::vector<const CampaignChapter*> chapters = config->GetChaptersOrdered();
    // The search compares pointers, so it finds the chapter only if the lookup and the list hand
    // out the same object.
    const auto found = std::ranges::find(chapters, current);
    if (found == chapters.end()) return {};
    const auto index = (found - chapters.begin()) + step;
    if (index < 0 || index >= static_cast<long>(chapters.size())) return {};
    return chapters[static_cast<size_t>(index)]->ChapterId;
}

void PopupChapterDetail::OnPlayClicked() {
    if (_zoneId.empty()) return;
    // The gate of the home screen's play button: without it the screens would hide and the run controller refuse
    // the run for want of energy, leaving the player with no screen at all.
    if (HUDMainGame::ShouldShowBuyEnergyBeforeStartBattle()) return;
    // The sound comes after the energy check, so a refused start stays silent.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_UI_StartBattle);
    MatchingPlayerModule::RequestBattleForZone(_zoneId);
}

void PopupChapterDetail::OnBackClicked() {
    // A briefing was not opened from the list, so going back ends its session; in browsing mode
    // the list opens again and the session lives on.
    Hide(false);
    if (_asCampaignBriefing)
        CampaignSessionSystem::Instance().ClearLobbySession();
    else
        PopupChapterSelect::Open();
}

void PopupChapterDetail::OnPrevZoneClicked() {
    // The neighbour is worked out again on the click, and at the first chapter nothing moves or
    // sounds.
    const std::string previous = NeighbourChapter(-1);
    if (previous.empty()) return;
    MWModuleBridge::PlayClickSound();
    SetZone(previous, false, false);
}

void PopupChapterDetail::OnNextZoneClicked() {
    const std::string next = NeighbourChapter(1);
    // Refused while locked, whether or not the button shows.
    if (next.empty() || !CampaignSessionSystem::Instance().IsChapterProgressUnlocked(next)) return;
    MWModuleBridge::PlayClickSound();
    // The popup stays open and is redrawn for the new chapter, which also sets both arrows anew.
    SetZone(next, false, false);
}

} // namespace marlow
