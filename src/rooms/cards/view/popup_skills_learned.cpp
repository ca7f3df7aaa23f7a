/*
 * Shows the power-ups a player has picked, grouped by whom they serve, with a tooltip for a tapped
 * slot and a button that carries the count and opens the popup. The button hands its player to the
 * popup as a show argument, and showing reads the picked ids from that player's RoguelikeSystem.
 * The ids are then grouped, laid out as headers, grids and slots, and measured to size the panel
 * and the tooltip's area, an order in which later steps depend on earlier ones. Copies made from
 * templates are kept and reused between showings. Slot clicks pass through the popup, which
 * consults the tooltip's record of the current press.
 */
#include "rooms/cards/view/popup_skills_learned.h"

#include <algorithm>

#include "campaign/ui/weapon_display_name.h"
#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "foundation/localization/localization_manager.h"
#include "items/rarity_set_up.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

namespace tween = engine::tween;
using engine::ui::RectTransform;

namespace {

constexpr glm::vec4 NoTierColor{0.5f, 0.5f, 0.5f, 1};

// Null when no run exists, so callers have to cope with having no player at all.
PlayerInstance* MainPlayer() {
    GamePlayManager* run = GamePlayManager::Instance();
    return run ? run->MainPlayer() : nullptr;
}

// Star copies of a template under a container, as many as asked; copy i lit when below `lit`.
void RefreshStarRow(std::vector<engine::Ref<UI_RoguelikeStarSlot>>& stars, RectTransform* container,
                    UI_RoguelikeStarSlot* starTemplate, int total, int lit) {
    if (!container || !starTemplate) return;
    // A power-up without tiers hides the whole row, and the stars already made stay in the list
    // for a later call with a larger total.
    container->GetNode().SetActive(total > 0);
    if (total <= 0) return;
    const std::string& path = starTemplate->GetNode().TemplatePath();
    // Stars are only ever added: going from 3 to 5 makes two copies, going back to 3 switches two
    // off below. A template without a path yields no copies.
    while (static_cast<int>(stars.size()) < total && !path.empty()) {
        engine::Node* copy = container->GetWorld().Instantiate(path, &container->GetNode());
        auto* star = copy ? copy->Get<UI_RoguelikeStarSlot>() : nullptr;
        // Leaving the loop matters here, because the list did not grow and the condition would
        // stay true for ever.
        if (!star) break;
        stars.emplace_back(star);
    }
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        if (!stars[i]) continue;
        stars[i]->GetNode().SetActive(i < total);
        if (i < total) stars[i]->SetLit(i < lit);
    }
}

// Number of tiers the config defines, with 0 for an unknown id, so that callers can size star rows
// without checking the config themselves.
int TierCount(const PowerUpConfig* config) {
    return config ? static_cast<int>(config->powerUpPerlevelConfigs.size()) : 0;
}

// Looks through all of this frame's pointer samples rather than the last one, so a press and
// release that fall in the same frame still count as a press.
bool PressBeganThisFrame() {
    engine::input::EventSystem* events = engine::input::EventSystem::Current();
    if (!events) return false;
    for (const auto& sample : events->GetInput().Samples())
        if (sample.Type == engine::input::PointerSample::Kind::Down) return true;
    return false;
}

} // namespace

// ---- slot

void UI_SkillLearnedSlot::Awake() {
    // The template serves only as the source of the star copies, which are made from its path, so
    // it must not show up as an extra star.
    if (starTemplate) starTemplate->GetNode().SetActive(false);
    if (button)
        button->OnClick.Bind([this] {
            if (_onClick) _onClick(this);
        });
}

// Fills the slot for an id and may be called again on a reused slot, so picture, icon and stars
// are each set or switched off on every path that finds its widgets.
void UI_SkillLearnedSlot::SetData(const std::string& powerUpId, const RoguelikeSystem* roguelike) {
    _powerUpId = powerUpId;
    const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(powerUpId);
    const int highest = roguelike ? roguelike->GetHighestAppliedTierLevel(powerUpId) : 0;
    const int total = TierCount(config);
    // The tier used for the background is kept within 1 and the tier count. With 3 tiers, a
    // highest of 5 gives 3 and a highest of 0 gives 1. The inner max keeps the clamp's range valid
    // when there are no tiers. The star row below clamps from 0 instead, so nothing applied means
    // no star lit.
    const int level = std::clamp(highest, 1, std::max(total, 1));
    const PowerUpPerlevel* tier = config ? RoguelikeSystem::GetPowerUpPerlevelConfig(powerUpId, level) : nullptr;
    if (tier)
        ApplyRarityBG(tier->rarity);
    else if (!TakeRarityCard(Rarity::Common) && rarityBG)
        rarityBG->Color = NoTierColor; // an id without a tier reads as Common, or plain grey without its picture
    if (iconImage) {
        const std::string icon = config ? SpriteStoreConfig::GetPowerUpIcon(config->Icon) : std::string();
        // Drawn at the size the slot shows it.
        if (!icon.empty())
            iconImage->Sprite = kit::Picture(icon, engine::ui::RectTransform::Of(iconImage->GetNode()).Size());
        iconImage->SetEnabled(!icon.empty());
    }
    RefreshStarRow(_stars, starContainer.Get(), starTemplate.Get(), total, std::clamp(highest, 0, total));
}

// Returns false without touching the background when the band has no picture, which lets the
// caller choose a plain colour instead. On success the colour goes back to white, since a reused
// slot may still carry the tint of its previous power-up.
bool UI_SkillLearnedSlot::TakeRarityCard(Rarity band) {
    auto found = rarityCards.find(band);
    if (!rarityBG || found == rarityCards.end() || !found->second) return false;
    rarityBG->Sprite = found->second;
    rarityBG->Color = kit::White;
    return true;
}

// The rarity is first reduced to its visual band, and both the picture and the fallback colour are
// looked up by that band, so they cannot disagree.
void UI_SkillLearnedSlot::ApplyRarityBG(Rarity rarity) {
    if (!rarityBG) return;
    const Rarity band = RaritySetUp::GetVisualRarity(rarity);
    if (!TakeRarityCard(band)) rarityBG->Color = RaritySetUp::GetRarityColor(band);
}

// ---- tooltip

void UI_SkillLearnedTooltip::Awake() {
    _area = engine::Ref<RectTransform>(&RectTransform::Of(GetNode()));
    if (starTemplate) starTemplate->GetNode().SetActive(false);
    Hide();
}

bool UI_SkillLearnedTooltip::IsShowing() const { return bubble && bubble->GetNode().ActiveSelf(); }

// Leaves the power-up id and the press flag alone: the popup reads both after the bubble has
// closed, to tell which slot it belonged to.
void UI_SkillLearnedTooltip::Hide() {
    if (bubble) bubble->GetNode().SetActive(false);
    if (tail) tail->GetNode().SetActive(false);
}

// Records what a press did to the tooltip, for the click that follows it. The flag is written only
// on frames with a press and holds until the next one, so it is still there when the finger lifts.
// A press while nothing is showing clears it, and the click then acts normally.
void UI_SkillLearnedTooltip::Update() {
    if (!PressBeganThisFrame()) return;
    if (!IsShowing()) {
        _dismissedByCurrentPress = false;
        return;
    }
    // A bubble opened in this very frame is not closed by the press seen in the same frame. Opened
    // in frame 100, it survives a press read in frame 100 and is dismissed by one in frame 101.
    _dismissedByCurrentPress = _openedFrame != engine::Clock::Main().FrameCount();
    if (_dismissedByCurrentPress) Hide();
}

// Fills the bubble first and places it last, because its height depends on the text and its
// position on that height.
void UI_SkillLearnedTooltip::Show(UI_SkillLearnedSlot* slot, const RoguelikeSystem* roguelike) {
    if (!slot || !bubble) return;
    _powerUpId = slot->PowerUpId();
    const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(_powerUpId);
    const int total = TierCount(config);
    const int highest = roguelike ? roguelike->GetHighestAppliedTierLevel(_powerUpId) : 0;
    // Same limits as in the slot: at least tier 1, so an id that is not applied is described by
    // its first tier, and at most the last tier.
    const int level = highest >= 1 ? std::min(std::max(total, 1), highest) : 1;
    const PowerUpPerlevel* tier = config ? RoguelikeSystem::GetPowerUpPerlevelConfig(_powerUpId, level) : nullptr;
    const Rarity band = RaritySetUp::GetVisualRarity(tier ? tier->rarity : Rarity::Common);
    if (rarityPill) rarityPill->Color = RaritySetUp::GetRarityColor(band);
    if (rarityText) rarityText->SetText(RaritySetUp::GetGearDisplayName(band));
    RefreshStarRow(_stars, starContainer.Get(), starTemplate.Get(), total, highest);
    if (descriptionText)
        descriptionText->SetText(UI_CardRoguelike::BuildDescription(config, tier, ValueColor, BeneficiaryColor));

    bubble->GetNode().SetActive(true);
    if (tail) tail->GetNode().SetActive(true);
    const float areaWidth = _area ? _area->Size().x : bubbleWidth;
    // The width is fixed before the rebuild so that the text wraps to it. With a bubble width of
    // 500, an area of 480 and margins of 20, the bubble becomes 440 wide.
    bubble->SetSizeWithCurrentAnchors(0, std::min(bubbleWidth, areaWidth - 2 * edgeMargin));
    // PlaceAt reads the bubble's size straight away, so the layout has to be settled now and not
    // at some later point in the frame.
    engine::ui::LayoutRebuilder::ForceRebuild(bubble->GetNode());
    PlaceAt(RectTransform::Of(slot->GetNode()));
    _openedFrame = engine::Clock::Main().FrameCount();
}

// Puts the bubble above or below the slot with the tail pointing at it, all worked out in the
// tooltip area's own space and converted to anchored positions at the end.
void UI_SkillLearnedTooltip::PlaceAt(RectTransform& slotRect) {
    if (!_area || !bubble) return;
    // The slot's edges in the tooltip area's space.
    const auto corners = slotRect.WorldCorners();
    const glm::vec3 bottomLeft = _area->GetNode().InverseTransformPoint(corners[0]);
    const glm::vec3 topRight = _area->GetNode().InverseTransformPoint(corners[2]);
    const glm::vec2 top{(bottomLeft.x + topRight.x) * 0.5f, topRight.y};
    const glm::vec2 bottom{top.x, bottomLeft.y};
    const engine::ui::Rect area = _area->LocalRect();
    const float limitTop = area.Max().y - edgeMargin;
    const float limitBottom = area.Min.y + edgeMargin;
    const glm::vec2 bubbleSize = bubble->Size();
    const float tailHeight = tail ? tail->Size().y : 0;
    // Height needed on one side of the slot. A bubble of 200, a tail of 20, a gap of 8 and an
    // overlap of 4 need 224.
    const float need = bubbleSize.y + tailHeight + slotGap - tailOverlap;
    const float roomAbove = limitTop - top.y;
    const float roomBelow = bottom.y - limitBottom;
    // Above is preferred whenever it fits. If neither side fits, the roomier one wins and a tie
    // goes above: with 224 needed, 150 above and 180 below puts the bubble below.
    const bool above = roomAbove >= need || (roomAbove >= roomBelow && need > roomBelow);
    const glm::vec2 anchor = above ? top : bottom;
    const float direction = above ? 1.0f : -1.0f;

    const float halfWidth = bubbleSize.x * 0.5f;
    const float minX = area.Min.x + edgeMargin + halfWidth;
    const float maxX = area.Max().x - edgeMargin - halfWidth;
    // Keeps the bubble inside the side margins. The inner max guards the clamp when the bubble is
    // wider than the area, in which case it sits against the left limit.
    const float x = std::clamp(anchor.x, minX, std::max(minX, maxX));
    const float tipY = std::clamp(anchor.y + slotGap * direction, limitBottom, limitTop);
    // baseY is the bubble's bottom edge on either side, hence the height taken off when below.
    // With the sizes above, a slot top at 100 puts the tip at 108 and the base at 124; a slot
    // bottom at 0 puts the tip at -8 and the base at -224.
    float baseY = tipY + (tailHeight - tailOverlap) * direction - (above ? 0 : bubbleSize.y);
    baseY = std::clamp(baseY, limitBottom, std::max(limitBottom, limitTop - bubbleSize.y));

    // Area coordinates to a child's anchored position: less the point of the area its minimum anchor names.
    auto toAnchored = [&](RectTransform& child, glm::vec2 point) {
        const glm::vec2 a = glm::clamp(child.AnchorMin(), glm::vec2(0), glm::vec2(1));
        // For an area from (-300, -400) sized 600 by 800, a child anchored at its centre keeps the
        // point as it is, while one anchored at the lower left turns (10, 20) into (310, 420).
        return point - (area.Min + a * area.Size);
    };
    bubble->SetAnchoredPosition(toAnchored(*bubble, {x, baseY}));
    if (!tail) return;
    const float tailHalf = tail->Size().x * 0.5f;
    const float tailMin = x - halfWidth + edgeMargin + tailHalf;
    const float tailMax = x + halfWidth - edgeMargin - tailHalf;
    // The tail follows the slot's middle even when the bubble was pushed sideways, but stops short
    // of the bubble's ends so that it stays attached.
    const float tailX = std::clamp(anchor.x, tailMin, std::max(tailMin, tailMax));
    tail->SetAnchoredPosition(toAnchored(*tail, {tailX, tipY}));
    // One tail picture serves both sides: it is mirrored vertically when the bubble is below the
    // slot.
    tail->GetNode().SetLocalScale({1, direction, 1});
}

// ---- popup

void PopupSkillsLearned::Awake() {
    BaseHUD::Awake();
    if (groupHeaderTemplate) groupHeaderTemplate->GetNode().SetActive(false);
    if (gridTemplate) gridTemplate->GetNode().SetActive(false);
    if (slotTemplate) slotTemplate->GetNode().SetActive(false);
    if (closeButton) {
        closeButton->OnClick.RemoveAllListeners();
        closeButton->OnClick.Add(*this, [this] { OnButtonBack(); });
    }
    if (scrimButton) {
        scrimButton->OnClick.RemoveAllListeners();
        scrimButton->OnClick.Add(*this, &PopupSkillsLearned::OnScrimClick);
    }
    // Made once and handed to the slots on each rebuild, so a slot needs to know nothing of the
    // popup.
    _onSlotClick = [this](UI_SkillLearnedSlot* slot) { OnSlotClick(slot); };
}

void PopupSkillsLearned::PreInit(const std::string& hudName, const HudArgs& args) {
    BaseHUD::PreInit(hudName, args);
    // Argument 0 is the player whose picks are listed, as the button's OnClick passes it. A
    // missing or null one leaves the owner unset, and Owner then falls back to the main player.
    PlayerInstance* const* owner = HudArg<PlayerInstance*>(args, 0);
    _owner = engine::Ref<PlayerInstance>(owner ? *owner : nullptr);
}

PlayerInstance* PopupSkillsLearned::Owner() const { return _owner ? _owner.Get() : MainPlayer(); }

// The popup is stretched and fitted to the banner and safe area before the list is refreshed,
// because the panel's height is derived from those sizes.
void PopupSkillsLearned::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    ShowCallback = std::move(showComplete);
    GetNode().SetActive(true);
    RectTransform::Of(GetNode()).Stretch();
    if (IsBannerShowing()) ChangeRectAvoidBanner();
    CheckApplySafeArea();
    if (tooltip) tooltip->Hide();
    RefreshList();
    // A fade or scaling still under way from an earlier Show or Hide would go on writing the same
    // alpha and scale as the new one.
    _fade.Kill();
    _scale.Kill();
    engine::ui::CanvasGroup* group = CanvasGroup();
    if (group) {
        group->SetBlocksRaycasts(true);
        group->SetInteractable(true);
    }
    auto finish = [this] {
        if (ShowCallback) ShowCallback(*this);
        OnShowComplete();
    };
    // Without a canvas group there is nothing to fade, so the popup completes at once, with the
    // panel at full scale in case an earlier showing was cut short.
    if (showInstantly || !group) {
        if (group) group->SetAlpha(1);
        if (panel) panel->GetNode().SetLocalScale(glm::vec3(1));
        finish();
        return;
    }
    group->SetAlpha(0);
    if (panel) {
        panel->GetNode().SetLocalScale(glm::vec3(showStartScale));
        _scale = tween::Scale(panel->GetNode(), 1.0f, showDuration).SetEase(tween::Ease::OutQuad).RealTime();
    }
    _fade = tween::Fade(*group, 1, showDuration).RealTime().OnComplete(finish);
}

// Input is cut before the fade starts, so a closing popup takes no more clicks. An instant hide, a
// missing group or a node that is inactive in the hierarchy finishes within this call, so callers
// can get their callback before Hide returns.
void PopupSkillsLearned::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    HideCallback = std::move(hideComplete);
    if (tooltip) tooltip->Hide();
    _fade.Kill();
    _scale.Kill();
    engine::ui::CanvasGroup* group = CanvasGroup();
    if (group) {
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
    }
    auto finish = [this] {
        if (HideCallback) HideCallback(true);
        OnHideComplete();
    };
    if (hideInstantly || !group || !GetNode().ActiveInHierarchy()) {
        if (group) group->SetAlpha(0);
        finish();
        return;
    }
    _fade = tween::Fade(*group, 0, hideDuration).RealTime().OnComplete(finish);
}

void PopupSkillsLearned::OnScrimClick() {
    // With a bubble open, a tap on the scrim closes only the bubble; it takes a second tap to
    // close the popup.
    if (tooltip && tooltip->DismissedByCurrentPress()) return;
    OnButtonBack();
}

void PopupSkillsLearned::OnSlotClick(UI_SkillLearnedSlot* slot) {
    if (!tooltip || !slot) return;
    // Makes a slot work as a toggle. The press has already closed the bubble, so a click on the
    // same slot leaves it closed, while a click on another slot opens the bubble there.
    if (tooltip->DismissedByCurrentPress() && tooltip->PowerUpId() == slot->PowerUpId()) return;
    PlayerInstance* owner = Owner();
    tooltip->Show(slot, owner ? owner->Roguelike() : nullptr);
}

// The returned title is also the grouping key, so power-ups share a group only when their names
// come out the same and in the same order. Named beneficiaries win, then the buff's target if
// there are no beneficiaries; everything else, including an unknown id or one that serves all, is
// general. Two ids with an empty one between them give "A, B".
std::string PopupSkillsLearned::ResolveGroup(const std::string& powerUpId) {
    const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(powerUpId);
    if (!config) return GeneralGroup;
    if (!config->Beneficiaries.empty() && !config->IsAllBeneficiaries()) {
        std::string names;
        for (const std::string& id : config->Beneficiaries) {
            if (id.empty()) continue;
            if (!names.empty()) names += ", ";
            names += WeaponDisplayName(id);
        }
        return names.empty() ? std::string(GeneralGroup) : names;
    }
    if (config->Beneficiaries.empty() && !config->TargetBuff.empty()) return WeaponDisplayName(config->TargetBuff);
    return GeneralGroup;
}

void PopupSkillsLearned::RefreshList() {
    PlayerInstance* owner = Owner();
    RoguelikeSystem* roguelike = owner ? owner->Roguelike() : nullptr;
    _pickedIds.clear();
    if (roguelike) roguelike->CollectPickedPowerUpIds(_pickedIds);
    if (countText) countText->SetText(Loc::F("skills_learned_count", static_cast<int>(_pickedIds.size())));
    BuildGroups();
    RebuildList();
    FitPanelToList();
    if (scrollRect) {
        // Any leftover scrolling from the previous showing is stopped first, so that it cannot
        // carry the list away from the top set next.
        scrollRect->StopMovement();
        scrollRect->SetVerticalNormalizedPosition(1);
    }
}

void PopupSkillsLearned::BuildGroups() {
    _groupOrder.clear();
    // Only the lists are emptied; the keys stay in the map, which is why groups without items have
    // to be filtered out of the order below.
    for (auto it = _groupItems.begin(); it != _groupItems.end(); ++it)
        it.value().clear();
    // Listed first so that the general group leads whatever was picked first. Picks of X, general,
    // X give the order general, X, with two ids under X.
    _groupOrder.emplace_back(GeneralGroup);
    for (const std::string& id : _pickedIds) {
        const std::string group = ResolveGroup(id);
        if (std::find(_groupOrder.begin(), _groupOrder.end(), group) == _groupOrder.end()) _groupOrder.push_back(group);
        _groupItems[group].push_back(id);
    }
    std::erase_if(_groupOrder, [this](const std::string& group) {
        auto found = _groupItems.find(group);
        return found == _groupItems.end() || found->second.empty();
    });
}

// Turns the groups into nodes, reusing the copies of earlier builds. Headers and grids are kept by
// group number, while slots form one run across all groups, so a slot may serve a different group
// each time.
void PopupSkillsLearned::RebuildList() {
    if (emptyState) emptyState->SetActive(_pickedIds.empty());
    if (!content) return;
    engine::Node& list = content->GetNode();
    auto copyOf = [&](engine::Node* templateNode) -> engine::Node* {
        const std::string& path = templateNode ? templateNode->TemplatePath() : std::string();
        return path.empty() ? nullptr : GetWorld().Instantiate(path, &list);
    };
    size_t slotIndex = 0;
    for (size_t g = 0; g < _groupOrder.size(); ++g) {
        const std::string& group = _groupOrder[g];
        const std::vector<std::string>& ids = _groupItems[group];
        if (_headers.size() <= g)
            if (engine::Node* header = copyOf(groupHeaderTemplate ? &groupHeaderTemplate->GetNode() : nullptr))
                _headers.emplace_back(&RectTransform::Of(*header));
        if (g < _headers.size() && _headers[g]) {
            engine::Node& header = _headers[g]->GetNode();
            header.SetActive(true);
            const std::string title = group == GeneralGroup ? group : "[" + group + "]";
            if (auto* label = header.GetInChildren<engine::ui::Label>(true))
                label->SetText(engine::Format("{0} ({1})", title, static_cast<int>(ids.size())));
            // Headers and grids alternate under the list: group 0 takes places 0 and 1, group 1
            // takes 2 and 3.
            header.SetSiblingIndex(2 * g);
        }
        if (_grids.size() <= g)
            if (engine::Node* grid = copyOf(gridTemplate ? &gridTemplate->GetNode() : nullptr))
                _grids.emplace_back(grid->Get<engine::ui::GridLayoutGroup>());
        engine::ui::GridLayoutGroup* grid = g < _grids.size() ? _grids[g].Get() : nullptr;
        if (grid) {
            grid->GetNode().SetActive(true);
            grid->GetNode().SetSiblingIndex(2 * g + 1);
        }
        for (size_t i = 0; i < ids.size(); ++i, ++slotIndex) {
            if (_slots.size() <= slotIndex)
                if (engine::Node* slot = copyOf(slotTemplate ? &slotTemplate->GetNode() : nullptr))
                    _slots.emplace_back(slot->Get<UI_SkillLearnedSlot>());
            UI_SkillLearnedSlot* slot = slotIndex < _slots.size() ? _slots[slotIndex].Get() : nullptr;
            if (!slot) continue;
            // A new slot starts directly under the list and a reused one may still sit in another
            // group's grid, so the parent is set on each build.
            if (grid) slot->GetNode().SetParent(&grid->GetNode(), false);
            slot->GetNode().SetSiblingIndex(i);
            slot->GetNode().SetActive(true);
            PlayerInstance* owner = Owner();
            slot->SetData(ids[i], owner ? owner->Roguelike() : nullptr);
            slot->SetClickHandler(_onSlotClick);
        }
    }
    // Copies beyond what this build used are switched off, not destroyed; otherwise groups and
    // slots of a longer earlier list would remain visible.
    for (size_t i = _groupOrder.size(); i < _headers.size(); ++i)
        if (_headers[i]) _headers[i]->GetNode().SetActive(false);
    for (size_t i = _groupOrder.size(); i < _grids.size(); ++i)
        if (_grids[i]) _grids[i]->GetNode().SetActive(false);
    for (size_t i = slotIndex; i < _slots.size(); ++i)
        if (_slots[i]) _slots[i]->GetNode().SetActive(false);
    // FitPanelToList reads the content's height right after this, so the layout must already be up
    // to date.
    engine::ui::LayoutRebuilder::ForceRebuild(list);
}

void PopupSkillsLearned::FitPanelToList() {
    if (!panel || !scrollRect || !content) return;
    const float listView = RectTransform::Of(scrollRect->GetNode()).Size().y;
    // Height of everything in the panel except the list's view. With a panel of 900 and a view of
    // 700 it is 200, so content of 400 asks for a panel of 600.
    const float chrome = panel->Size().y - listView;
    float room = panelMaxHeight;
    if (_panelRect) room = std::min(room, _panelRect->Size().y - 2 * panelScreenMargin);
    // The minimum is itself capped by the room, so a small screen wins over the minimum height and
    // the clamp's range stays valid.
    const float height = std::clamp(chrome + content->Size().y, std::min(panelMinHeight, room), room);
    panel->SetSizeWithCurrentAnchors(1, height);
    // Comes after the resize because that can move the list's top edge.
    PlaceTooltipArea();
}

void PopupSkillsLearned::PlaceTooltipArea() {
    if (!tooltip || !scrollRect) return;
    RectTransform& area = RectTransform::Of(tooltip->GetNode());
    engine::Node* areaParent = tooltip->GetNode().Parent();
    if (!areaParent) return;
    // Walk the list's top edge up to the area's parent by the rectangles alone: the panel may be scaling in.
    RectTransform* at = &RectTransform::Of(scrollRect->GetNode());
    glm::vec2 top{0, at->LocalRect().Max().y};
    while (at && &at->GetNode() != areaParent) {
        const engine::ui::Rect inParent = at->RectInParent();
        // Moves the point from the node's space, whose origin is its pivot, into its parent's. An
        // edge at 350 in a list whose pivot lies at -50 in the panel is at 300 there. Scale is
        // left out on purpose of the walk: the result is the same at any moment of the show
        // animation.
        top += inParent.Min + at->Pivot() * inParent.Size;
        engine::Node* parent = at->GetNode().Parent();
        at = parent ? parent->Get<RectTransform>() : nullptr;
    }
    // The area's parent was not among the list's ancestors, so no common space exists and the area
    // keeps its present shape.
    if (!at) return;
    area.Stretch();
    // Lowers the area's top to the list's top, which keeps bubbles from covering what lies above
    // the list. With the parent's top at 500 and the list's at 320 the offset is -180; the cap at
    // 0 keeps the area within its parent.
    area.SetOffsetMax({0, std::min(top.y - area.ParentRect().Max().y, 0.0f)});
}

// ---- button

void UI_SkillsLearnedButton::Awake() {
    _fadeGroup = engine::Ref<engine::ui::CanvasGroup>(GetNode().Get<engine::ui::CanvasGroup>());
    if (!button) button = engine::Ref<engine::ui::Button>(GetNode().Get<engine::ui::Button>());
    if (button) {
        button->OnClick.RemoveAllListeners();
        button->OnClick.Add(*this, &UI_SkillsLearnedButton::OnClick);
    }
    // The search starts at the parent, and the HUD found there drives the button: its showing
    // refreshes the count and its hiding closes the popup.
    if (engine::Node* parent = GetNode().Parent())
        if (BaseHUD* host = parent->GetInParent<BaseHUD>(true)) {
            _host = engine::Ref<BaseHUD>(host);
            host->OnShow.Add(*this, &UI_SkillsLearnedButton::Refresh);
            host->OnHide.Add(*this, &UI_SkillsLearnedButton::ClosePopup);
        }
}

void UI_SkillsLearnedButton::OnDestroy() {
    if (_host) {
        _host->OnShow.Remove(*this, &UI_SkillsLearnedButton::Refresh);
        _host->OnHide.Remove(*this, &UI_SkillsLearnedButton::ClosePopup);
    }
}

void UI_SkillsLearnedButton::OnEnable() {
    CopyBagButtonVisibility();
    Refresh();
}

void UI_SkillsLearnedButton::LateUpdate() { CopyBagButtonVisibility(); }

void UI_SkillsLearnedButton::OnDisable() {
    UnbindRoguelike();
    ClosePopup();
}

// Hides through the canvas group and leaves the node active, since deactivating it would run
// OnDisable, which unsubscribes and closes the popup, and would end the LateUpdate calls that
// bring the button back.
void UI_SkillsLearnedButton::CopyBagButtonVisibility() {
    if (!_fadeGroup || !bagButton) return;
    const bool shown = bagButton->ActiveInHierarchy();
    _fadeGroup->SetAlpha(shown ? 1.0f : 0.0f);
    _fadeGroup->SetInteractable(shown);
    _fadeGroup->SetBlocksRaycasts(shown);
}

PlayerInstance* UI_SkillsLearnedButton::Owner() const { return viewOwner ? viewOwner.Get() : MainPlayer(); }

// Rebinds before counting, as the player or its system may have changed since the last call.
// Without a system the count is 0 and the badge is hidden.
void UI_SkillsLearnedButton::Refresh() {
    BindRoguelike();
    auto roguelike = _roguelike.lock();
    const int count = roguelike ? roguelike->GetPickedPowerUpCount() : 0;
    if (badge) badge->SetActive(count > 0);
    if (badgeText) badgeText->SetText(std::to_string(count));
}

// Follows the owner's current system, held weakly so that the button does not keep it alive. An
// unchanged system is subscribed to only if it is not yet listened to; without that flag each
// Refresh would add another listener. A different system first drops the old subscription.
void UI_SkillsLearnedButton::BindRoguelike() {
    PlayerInstance* owner = Owner();
    std::shared_ptr<RoguelikeSystem> current = owner ? owner->RoguelikeRef() : nullptr;
    if (current == _roguelike.lock() && (current || _roguelike.expired())) {
        if (current && !_listening) {
            current->OnPowerUpApplied.Add(*this, &UI_SkillsLearnedButton::Refresh);
            _listening = true;
        }
        return;
    }
    UnbindRoguelike();
    _roguelike = current;
    if (current) {
        current->OnPowerUpApplied.Add(*this, &UI_SkillsLearnedButton::Refresh);
        _listening = true;
    }
}

void UI_SkillsLearnedButton::UnbindRoguelike() {
    // A system that has already gone needs no removal, but the flag and reference are reset either
    // way so that the next bind starts afresh.
    if (auto old = _roguelike.lock(); old && _listening)
        old->OnPowerUpApplied.Remove(*this, &UI_SkillsLearnedButton::Refresh);
    _listening = false;
    _roguelike.reset();
}

void UI_SkillsLearnedButton::OnClick() {
    PopupManagerHUD* manager = PopupManagerHUD::Instance();
    if (!manager) return;
    HudArgs args;
    // Must stay the first argument and of type PlayerInstance pointer, since the popup's PreInit
    // reads it by that place and type.
    args.emplace_back(Owner());
    manager->ShowHUD(PopupSkillsLearned::HudName, false, false, {}, args);
}

void UI_SkillsLearnedButton::ClosePopup() {
    PopupManagerHUD* manager = PopupManagerHUD::Instance();
    BaseHUD* popup = manager ? manager->GetHUD(PopupSkillsLearned::HudName) : nullptr;
    // Hides instantly, because the button's own HUD is going away or the button is being disabled,
    // and no fade should outlast it.
    if (popup && popup->IsShowing()) popup->Hide(true);
}

} // namespace marlow
