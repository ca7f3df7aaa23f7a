// What a room shows over itself: the cover of an unvisited room, the passed-through fog, the highlight of a room the
// player may enter with its entry arrow, and the emoticon line (type icon, key and lock markers, the lock flash).
#include <cmath>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/text/text_mesh.h"
#include "layoutgen/roles/room_visual_category_resolver.h"
#include "map/room_map.h"
#include "map/ui_room_reachable_entry_arrow.h"
#include "rooms/lockkey/lock_key_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {
namespace {

constexpr std::string_view KeyTag = "<sprite name=key>";
constexpr std::string_view LockTag = "<sprite name=lock>";
constexpr std::string_view UnlockTag = "<sprite name=unlock>";
// Stored without the number sign, which BuildLockMarkerSpriteTag adds.
constexpr std::string_view FlashRed = "FF0000";
constexpr std::string_view FlashWhite = "FFFFFF";
// The shortest wait between two redraws of a running flash, real seconds.
constexpr float MinFlashWait = 0.01f;

std::string SpriteTag(std::string_view name) { return "<sprite name=" + std::string(name) + ">"; }

// Puts a space between parts only, so a line with a single icon has no stray blanks that would
// shift it.
void Join(std::string& line, std::string_view part) {
    if (!line.empty()) line += ' ';
    line += part;
}

engine::SpriteRenderer* Renderer(const engine::Ref<engine::Node>& node) {
    return node ? node->Get<engine::SpriteRenderer>() : nullptr;
}

// Switches only the drawing. The node stays active, so whatever hangs under it can still show.
void SetRendererEnabled(const engine::Ref<engine::Node>& node, bool enabled) {
    if (auto* renderer = Renderer(node)) renderer->SetEnabled(enabled);
}

// A category without a sprite becomes an empty string, which callers read as no icon to draw.
std::string CategoryTypeName(RoomVisualCategory category) {
    return RoomVisualCategoryResolver::GetEmoticonSpriteName(category).value_or("");
}

} // namespace

// ---- cover and fog

void RoomMap::GetVisualByStatus(bool isVisited) {
    // Picks one owner for the cover in fixed order: the rescue preview, the threat override, the
    // heal override, then the plain visited state. The overrides ignore isVisited, so a visited
    // room under one still gets the override's look.
    if (KeepsPreviewThroughCover()) {
        // This also reaches HideSelectPreviewOnReveal, which returns early until the main player
        // has visited, so the cover goes while the highlight and arrow stay.
        HideFogCoverSprite(true, false);
        return;
    }
    if (_milestoneThreatEmoticonActive) {
        ApplyMilestoneThreatEmoticonVisual(IsRoomHighlighted);
        return;
    }
    if (_pendingHealEmoticonActive) {
        ApplyPendingHealEmoticonVisual(IsRoomHighlighted);
        return;
    }
    if (hidenSpriteRenderer) hidenSpriteRenderer->SetActive(!isVisited);
    if (isVisited) HideSelectPreviewOnReveal();
}

// The forceOpaque flag matters only when the cover is being shown: it draws the cover even while
// an override wants the room seen through it.
void RoomMap::HideFogCoverSprite(bool isHide, bool forceOpaque) {
    if (!hidenSpriteRenderer) return;
    if (isHide) {
        hidenSpriteRenderer->SetActive(false);
        HideSelectPreviewOnReveal();
        return;
    }
    hidenSpriteRenderer->SetActive(true);
    // Under an override the node is active but not drawn, the same state
    // ApplyOverrideEmoticonVisual leaves behind.
    SetRendererEnabled(hidenSpriteRenderer, forceOpaque || !AnyEmoticonOverrideActive());
}

bool RoomMap::KeepsPreviewThroughCover() const {
    return IsRescueRoom && RescuePreviewSpawned && RescueContentVisibleBeforeVisit;
}

// Takes down the arrow, the highlight and their shared node. A rescue room that shows its content
// early is exempt until the main player has really visited it.
void RoomMap::HideSelectPreviewOnReveal() {
    if (KeepsPreviewThroughCover() && !IsVisitedByMainPlayer()) return;
    // The arrow goes first, because SetSelectHighlightVisible(false) keeps the shared node active
    // for as long as the arrow flag is set.
    ClearReachableEntryArrow();
    if (IsRoomHighlighted) SetSelectHighlightVisible(false);
    if (selectSpriteRenderer) selectSpriteRenderer->SetActive(false);
}

void RoomMap::SetPassedThroughFogVisible(bool visible) {
    if (fogSpriteRenderer) fogSpriteRenderer->SetActive(visible);
}

bool RoomMap::IsPassedThroughFogVisible() const { return fogSpriteRenderer && fogSpriteRenderer->ActiveSelf(); }

void RoomMap::HidePassedThroughFogIfVisible() {
    if (IsPassedThroughFogVisible()) SetPassedThroughFogVisible(false);
}

// ---- highlight and entry arrow

void RoomMap::SetSelectHighlightVisible(bool visible) {
    // An active override refuses the highlight, so a call with true can still end with
    // IsRoomHighlighted false.
    const bool shown = visible && !AnyEmoticonOverrideActive();
    if (selectSpriteRenderer) {
        if (shown) {
            selectSpriteRenderer->SetActive(true);
            if (auto* renderer = Renderer(selectSpriteRenderer)) {
                renderer->SetEnabled(true);
                // Fights are tinted by the expected HP loss, other rooms get the standard colour.
                renderer->SetColor(UsesHpLossHighlight() ? SpriteStoreConfig::GetRoomHighlightColorByHpLoss(
                                                               GetExpectedBattleHpLossPercent())
                                                         : SpriteStoreConfig::GetRoomHighlightStandardColor());
            }
        } else {
            // The entry arrow hangs under the highlight, so the object stays while the arrow shows.
            selectSpriteRenderer->SetActive(_reachableEntryArrowVisible);
            SetRendererEnabled(selectSpriteRenderer, false);
        }
    }
    // The new state is passed as an argument because IsRoomHighlighted is written only on the next
    // line.
    UpdateDepthRoomEmoticon(shown);
    IsRoomHighlighted = shown;
    // Under an override the emoticon update has just switched the shared node off, arrow included.
    // This brings it back if the arrow should show, and it reads IsRoomHighlighted, so it must
    // follow that assignment.
    if (!shown) RefreshSelectPreviewRootActive();
}

// A category set by hand outranks the layout: a room with an enemy layout but a manual Heal
// category gets the standard colour.
bool RoomMap::UsesHpLossHighlight() const {
    if (IsVisualCategoryManual)
        return VisualCategory == RoomVisualCategory::Threat || VisualCategory == RoomVisualCategory::Boss;
    return IsLayoutEnemyConfigRoom;
}

// The node is active if either the highlight or the arrow needs it, but its own sprite is drawn
// only for the highlight. With the arrow alone, the node is on and its renderer off.
void RoomMap::RefreshSelectPreviewRootActive() {
    if (!selectSpriteRenderer) return;
    const bool active = IsRoomHighlighted || _reachableEntryArrowVisible;
    selectSpriteRenderer->SetActive(active);
    if (active) SetRendererEnabled(selectSpriteRenderer, IsRoomHighlighted);
}

// Creates the arrow on first need and again after ClearReachableEntryArrow. Returns null if there
// is no highlight node to hang it under.
UI_RoomReachableEntryArrow* RoomMap::EnsureReachableEntryArrowView() {
    if (_reachableEntryArrow) return _reachableEntryArrow.Get();
    if (!selectSpriteRenderer) return nullptr;
    UI_RoomReachableEntryArrow& view = UI_RoomReachableEntryArrow::CreateUnder(*selectSpriteRenderer);
    _reachableEntryArrow = engine::Ref<UI_RoomReachableEntryArrow>(&view);
    return &view;
}

void RoomMap::ShowReachableEntryArrow(engine::render::Region arrowSprite, float uniformScale, glm::vec3 localPosition,
                                      float localRotationZDegrees) {
    UI_RoomReachableEntryArrow* view = EnsureReachableEntryArrowView();
    // Checked before the flag is set, so an arrow without a picture cannot keep the highlight node
    // active.
    if (!view || !arrowSprite.Texture) return;
    _reachableEntryArrowVisible = true;
    // Activates the parent node first, since a child of an inactive node would not be displayed.
    RefreshSelectPreviewRootActive();
    view->ShowLocal(arrowSprite, uniformScale, localPosition, localRotationZDegrees);
}

// Destroys the view instead of keeping it hidden, so the next ShowReachableEntryArrow builds a new
// one. The flag drops before the refresh, which would otherwise keep the node active for an arrow
// that is gone.
void RoomMap::ClearReachableEntryArrow() {
    _reachableEntryArrowVisible = false;
    if (UI_RoomReachableEntryArrow* view = _reachableEntryArrow.Get()) {
        view->Hide();
        view->GetNode().Destroy();
    }
    _reachableEntryArrow = {};
    RefreshSelectPreviewRootActive();
}

// ---- the emoticon line

void RoomMap::UpdateDepthRoomEmoticon(bool isHighlighted) {
    // Only one source writes the line at a time: tutorial suppression beats the threat, the threat
    // beats the pending heal, and the standard text comes last.
    if (!depthRoomText) return;
    if (_enterGameTutorialSuppressRoomIcons) {
        HideDepthRoomEmoticon();
    } else if (_milestoneThreatEmoticonActive) {
        ApplyMilestoneThreatEmoticonVisual(isHighlighted);
    } else if (_pendingHealEmoticonActive) {
        ApplyPendingHealEmoticonVisual(isHighlighted);
    } else {
        const std::string text = BuildDepthRoomEmoticonText(isHighlighted);
        if (text.empty())
            HideDepthRoomEmoticon();
        else
            SetDepthRoomEmoticonText(text);
    }
}

std::string RoomMap::TypeEmoticonSpriteName() const { return CategoryTypeName(VisualCategory); }

engine::text::SpriteAssetRef RoomMap::DepthRoomSpriteAsset() const {
    const engine::Node* line = depthRoomText.Get();
    const auto* label = line ? line->Get<engine::TextMesh>() : nullptr;
    return label ? label->GetSpriteAsset() : nullptr;
}

// The lock shows whether or not the room is highlighted, the key only with the highlight, and the
// type icon with the highlight or when the side mode asks for it. The order is type, key, lock. An
// empty result tells the caller to hide the line.
std::string RoomMap::BuildDepthRoomEmoticonText(bool includeTypeIcon) const {
    const bool lock = LockKeyRunState::ShouldShowLockMarkerOnRoom(this);
    bool key = false;
    std::string type;
    if (includeTypeIcon) {
        key = LockKeyRunState::ShouldShowKeyMarkerOnRoom(this);
        type = TypeEmoticonSpriteName();
    } else if (SideModeRunState::ShouldAlwaysShowRoomTypeIcon(this)) {
        type = TypeEmoticonSpriteName();
    }
    if (!lock && !key && type.empty()) return {};
    std::string line;
    if (!type.empty()) Join(line, SpriteTag(type));
    if (key) Join(line, KeyTag);
    if (lock) Join(line, BuildLockMarkerSpriteTag());
    return line;
}

// Holding the key wins over a running flash, so the unlock icon never blinks. Otherwise a flash
// that has just begun gives the lock tag with color=#FF0000, and without a flash the plain tag is
// used.
std::string RoomMap::BuildLockMarkerSpriteTag() const {
    if (MainPlayerHasRoomKey()) return std::string(UnlockTag);
    std::string hex;
    if (TryGetLockIconFlashHex(hex)) return "<sprite name=\"lock\" color=#" + hex + ">";
    return std::string(LockTag);
}

void RoomMap::SetDepthRoomEmoticonText(const std::string& text) {
    if (!depthRoomText) return;
    if (text.empty()) {
        HideDepthRoomEmoticon();
        return;
    }
    // Skips rewriting a text that is already on show. The active check is needed because the same
    // text on an inactive node must still switch it on. Code that needs a certain rewrite clears
    // _lastDepthRoomEmoticonText first.
    if (depthRoomText->ActiveSelf() && text == _lastDepthRoomEmoticonText) return;
    _lastDepthRoomEmoticonText = text;
    if (auto* label = depthRoomText->Get<engine::TextMesh>()) label->SetText(text);
    depthRoomText->SetActive(true);
}

void RoomMap::HideDepthRoomEmoticon() {
    _lastDepthRoomEmoticonText.clear();
    if (depthRoomText) depthRoomText->SetActive(false);
}

void RoomMap::SetEnterGameTutorialSuppressRoomIcons(bool suppress) {
    // Stored even without a text node. When suppression ends, the line is rebuilt from the current
    // highlight state, not from the text it had before.
    _enterGameTutorialSuppressRoomIcons = suppress;
    if (!depthRoomText) return;
    if (suppress)
        HideDepthRoomEmoticon();
    else
        UpdateDepthRoomEmoticon(IsRoomHighlighted);
}

// ---- overrides: the building-time threat and the pending heal stop own the line and see through the cover

void RoomMap::SetMilestoneThreatEmoticonVisible(bool visible) {
    SetEmoticonOverride(_milestoneThreatEmoticonActive, visible, &RoomMap::ApplyMilestoneThreatEmoticonVisual,
                        &RoomMap::RestoreShieldAfterMilestoneThreatEmoticon);
}

void RoomMap::ApplyMilestoneThreatEmoticonVisual(bool isHighlighted) {
    ApplyOverrideEmoticonVisual(CategoryTypeName(RoomVisualCategory::Threat), isHighlighted);
}

void RoomMap::RestoreShieldAfterMilestoneThreatEmoticon() { RestoreShieldAfterEmoticonOverride(); }

void RoomMap::SetPendingHealEmoticonVisible(bool visible) {
    SetEmoticonOverride(_pendingHealEmoticonActive, visible, &RoomMap::ApplyPendingHealEmoticonVisual,
                        &RoomMap::RestoreShieldAfterPendingHealEmoticon);
}

void RoomMap::ApplyPendingHealEmoticonVisual(bool isHighlighted) {
    ApplyOverrideEmoticonVisual(CategoryTypeName(RoomVisualCategory::Heal), isHighlighted);
}

void RoomMap::RestoreShieldAfterPendingHealEmoticon() { RestoreShieldAfterEmoticonOverride(); }

// Turning an override on (again) applies it; turning it off restores the cover and the line; off while off does
// nothing.
void RoomMap::SetEmoticonOverride(bool& active, bool visible, void (RoomMap::*apply)(bool),
                                  void (RoomMap::*restore)()) {
    if (visible) {
        active = true;
        (this->*apply)(IsRoomHighlighted);
    } else if (active) {
        // The flag must drop before the restore runs: GetVisualByStatus and
        // UpdateDepthRoomEmoticon both read it and would put the same override straight back.
        active = false;
        (this->*restore)();
    }
}

// Shared look of both overrides: the cover stops drawing, the highlight goes and the line carries
// the given icon. IsRoomHighlighted is left as it is, so the restore can pass it on.
void RoomMap::ApplyOverrideEmoticonVisual(std::string_view typeName, bool isHighlighted) {
    if (hidenSpriteRenderer) {
        // The node stays active and only its renderer goes off, which lets the room show through
        // without marking it as uncovered.
        hidenSpriteRenderer->SetActive(true);
        SetRendererEnabled(hidenSpriteRenderer, false);
    }
    // This also hides an entry arrow under the node.
    if (selectSpriteRenderer) selectSpriteRenderer->SetActive(false);
    if (!depthRoomText) return;
    // Without a type icon the whole line is hidden, lock and key markers included.
    if (typeName.empty()) {
        HideDepthRoomEmoticon();
        return;
    }
    const bool lock = LockKeyRunState::ShouldShowLockMarkerOnRoom(this);
    const bool key = isHighlighted && LockKeyRunState::ShouldShowKeyMarkerOnRoom(this);
    // Under an override the lock comes before the key, unlike the standard line.
    std::string line = SpriteTag(typeName);
    if (lock) Join(line, BuildLockMarkerSpriteTag());
    if (key) Join(line, KeyTag);
    SetDepthRoomEmoticonText(line);
}

// The order matters. Drawing of the cover is switched on first, then GetVisualByStatus decides
// whether it stays: if the other override is still active, it is applied again and turns the
// renderer back off.
void RoomMap::RestoreShieldAfterEmoticonOverride() {
    SetRendererEnabled(hidenSpriteRenderer, true);
    GetVisualByStatus(IsVisitedByMainPlayer());
    UpdateDepthRoomEmoticon(IsRoomHighlighted);
}

// ---- the lock-denied flash

void RoomMap::PlayLockIconDeniedFlash() {
    // A repeated call moves the start time, so the flash begins again at red instead of running on
    // from the old step.
    _lockIconFlashStartUnscaledTime = static_cast<float>(engine::Clock::Main().RealTime());
    _lockIconFlashActive = true;
    // Retires any earlier routine: its loop compares generations and ends even if it is resumed
    // once more.
    ++_lockIconFlashGeneration;
    _lockIconFlashRoutine.Stop();
    _lastDepthRoomEmoticonText.clear();
    _lockIconFlashRoutine = StartRoutine(CoLockIconDeniedFlash(_lockIconFlashGeneration));
}

float RoomMap::LockIconFlashElapsed() const {
    return static_cast<float>(engine::Clock::Main().RealTime()) - _lockIconFlashStartUnscaledTime;
}

// Redraws the line at each colour change until the duration is over. It picks no colour itself:
// the redraw goes through BuildLockMarkerSpriteTag, which asks TryGetLockIconFlashHex for the
// colour of the moment.
engine::Routine RoomMap::CoLockIconDeniedFlash(int generation) {
    while (generation == _lockIconFlashGeneration) {
        const float elapsed = LockIconFlashElapsed();
        if (elapsed >= LockIconDeniedFlashDuration) break;
        UpdateDepthRoomEmoticon(IsRoomHighlighted);
        // Time left until the next colour change. With a step of 0.1 s, for instance, and 0.25 s
        // elapsed, the remainder is 0.05, so the wait is 0.05 s.
        const float toNextStep = LockIconDeniedFlashStep - std::fmod(elapsed, LockIconDeniedFlashStep);
        // The lower bound avoids a burst of tiny waits when the routine wakes just short of a
        // step. The upper bound makes the last wait finish with the flash.
        const float wait = std::min(std::max(MinFlashWait, toNextStep), LockIconDeniedFlashDuration - elapsed);
        co_await engine::RealSeconds{wait};
    }
    // A newer flash or a stop has taken over, so the flag and the routine handle are no longer
    // this routine's to reset.
    if (generation != _lockIconFlashGeneration) co_return;
    // Must be cleared before the final redraw, which then writes the lock without a flash colour.
    _lockIconFlashActive = false;
    _lockIconFlashRoutine = {};
    UpdateDepthRoomEmoticon(IsRoomHighlighted);
}

// Gives the flash colour for the current moment, or false with an empty string when no flash runs
// or its time is up.
bool RoomMap::TryGetLockIconFlashHex(std::string& hex) const {
    hex.clear();
    if (!_lockIconFlashActive) return false;
    const float elapsed = LockIconFlashElapsed();
    if (elapsed < 0 || elapsed >= LockIconDeniedFlashDuration) return false;
    // Even steps are red, odd ones white. With a step of 0.1 s, 0.15 s falls in step 1 and gives
    // white, 0.25 s in step 2 and gives red.
    const int step = static_cast<int>(std::floor(elapsed / LockIconDeniedFlashStep));
    hex = step % 2 == 0 ? FlashRed : FlashWhite;
    return true;
}

// The generation bump ends a routine that was not stopped directly, which is the case when the
// room is not active and enabled. Clearing the remembered text makes the next update write the
// line afresh.
void RoomMap::StopLockIconDeniedFlash() {
    _lockIconFlashActive = false;
    ++_lockIconFlashGeneration;
    _lastDepthRoomEmoticonText.clear();
    if (IsActiveAndEnabled()) _lockIconFlashRoutine.Stop();
    _lockIconFlashRoutine = {};
}

// Keeps a room that is switched off during a flash from coming back with the flash still marked as
// running.
void RoomMap::OnDisable() { StopLockIconDeniedFlash(); }

// ---- what the room asks of the run

bool RoomMap::IsLockIconDisplayed() const {
    const bool lockMarker = LockKeyRunState::ShouldShowLockMarkerOnRoom(this);
    // Asks for the whole hierarchy, so a line under an inactive parent counts as not displayed
    // even if its own node is on.
    return depthRoomText && depthRoomText->ActiveInHierarchy() && lockMarker;
}

bool RoomMap::MainPlayerHasRoomKey() const {
    const GamePlayManager* gpm = GamePlayManager::Instance();
    return gpm && LockKeyRunState::PlayerHasKey(gpm->MainPlayer());
}

// Without a run or a main player the room counts as unvisited, so the cover stays on.
bool RoomMap::IsVisitedByMainPlayer() const {
    const GamePlayManager* gpm = GamePlayManager::Instance();
    const PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr;
    return main && main->IsVisitedNodeMap(this);
}

} // namespace marlow
