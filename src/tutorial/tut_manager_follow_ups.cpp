// The lessons that the manager opens by itself: the room-type introduction and the building clock, each only when
// nothing else could teach something right now.
#include "campaign/run/campaign_run_context.h"
#include "foundation/config/config_manager.h"
#include "map/map_manager.h"
#include "run/game_play_manager.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_flags_config.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

// The first two popups hold back both follow-up lessons, the third only the time-line lesson.
constexpr const char* PopupBattleBagPickName = "PopupBattleBagPick";
constexpr const char* PopupRoguelikeName = "PopupRoguelike";
constexpr const char* PopupNewWeaponName = "PopupNewWeapon";

// Without a popup manager no popup counts as showing.
bool PopupShowing(const char* name) {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    return popups && popups->IsHUDShowing(name);
}

// The run is not on the map yet, or still in its opening camera move.
bool RunNotReadyForLessons() {
    // A missing gameplay manager counts as not ready, so no follow-up opens outside a run.
    GamePlayManager* gameplay = GamePlayManager::Instance();
    return !gameplay || !gameplay->IsPlaying() || gameplay->IsRunStartCameraIntroActive();
}

} // namespace

bool TutManager::HasCompletedRoomTypeIntroducePrerequisites() const {
    // IsCompleted is also true for disabled lessons, so switching one of these off does not lock
    // the introduction.
    return IsCompleted(TutorialId::TUT_EnterGame) && IsCompleted(TutorialId::TUT_DragItem) &&
           IsCompleted(TutorialId::TUT_CloseBag);
}

void TutManager::TryOpenRoomTypeIntroduceIfEligible() {
    if (IsCompleted(TutorialId::TUT_RoomTypeIntroduce)) return;
    if (!HasCompletedRoomTypeIntroducePrerequisites()) return;
    // Gives way to a lesson whose trigger is live, even if that lesson has not been opened yet.
    if (IsAnyOtherTutorialReadyToShow()) return;
    if (IsInTut()) return;
    if (PopupShowing(PopupBattleBagPickName) || PopupShowing(PopupRoguelikeName)) return;
    if (RunNotReadyForLessons()) return;
    CheckOpenTut(TutorialId::TUT_RoomTypeIntroduce);
}

void TutManager::TryOpenTimeLineIfEligible() {
    // The room-type introduction is not a prerequisite here: where it cannot open, the time-line
    // lesson may still do so.
    if (IsCompleted(TutorialId::TUT_TimeLine)) return;
    if (!IsTimeLineTutorialRun()) return;
    if (IsAnyOtherTutorialReadyToShow()) return;
    if (IsInTut()) return;
    if (PopupShowing(PopupBattleBagPickName) || PopupShowing(PopupRoguelikeName) || PopupShowing(PopupNewWeaponName))
        return;
    if (RunNotReadyForLessons()) return;
    CheckOpenTut(TutorialId::TUT_TimeLine);
}

void TutManager::TryOpenRoomTypeIntroduceAfterPopupClosed() {
    // The order sets the priority. If the introduction opens, the second call stops at IsInTut;
    // without that check, CheckOpenTut would close the introduction to make room.
    TryOpenRoomTypeIntroduceIfEligible();
    TryOpenTimeLineIfEligible();
}

void TutManager::TryOpenRoomTypeIntroduceOnGameplayEntered() {
    TryOpenRoomTypeIntroduceIfEligible();
    TryOpenTimeLineIfEligible();
}

void TutManager::TryOpenTimeLineAfterPopupClosed() { TryOpenTimeLineIfEligible(); }

bool TutManager::IsAnyOtherTutorialReadyToShow() const {
    // Walks the enum by value, so a lesson numbered outside this range would not hold the
    // follow-ups back.
    for (int value = static_cast<int>(TutorialId::TUT_EnterGame);
         value <= static_cast<int>(TutorialId::TUT_UseEquipment); ++value) {
        const auto id = static_cast<TutorialId>(value);
        // The follow-ups must not wait for themselves: in a listed run the time-line trigger is
        // true, and the lesson would block its own opening.
        if (id == TutorialId::TUT_RoomTypeIntroduce || id == TutorialId::TUT_TimeLine) continue;
        if (!IsTutorialEnabled(id) || IsCompleted(id)) continue;
        // With the bag popup showing, the drag lesson done and the merge lesson not, CanOpenTut
        // and the trigger both hold for TUT_MergeItem, so the follow-ups wait.
        if (CanOpenTut(id) && IsTutorialTriggerActiveNow(id)) return true;
    }
    return false;
}

bool TutManager::IsTutorialTriggerActiveNow(TutorialId id) const {
    MapManager* map = MapManager::Instance();
    switch (id) {
    case TutorialId::TUT_EnterGame:
        // Without a profile this is true and the lesson is not completed, so an enabled enter-game
        // lesson keeps the follow-ups waiting.
        return ShouldRunStartZoneTutorial();
    case TutorialId::TUT_HighlightRoom:
        return map && map->HasHighlightRoomTutorialTargetNow();
    case TutorialId::TUT_AttackPlayerOther:
        return map && map->HasAttackPlayerOtherTutorialTargetNow();
    case TutorialId::TUT_BossAppear:
        return map && map->HasBossAppearTutorialTargetNow();
    case TutorialId::TUT_DragItem:
    case TutorialId::TUT_MergeItem:
    case TutorialId::TUT_CloseBag:
    case TutorialId::TUT_FullBag:
        // The four bag lessons share one trigger; CanOpenTut tells which of them is due.
        return PopupShowing(PopupBattleBagPickName);
    case TutorialId::TUT_PickSkill:
        return PopupShowing(PopupRoguelikeName);
    case TutorialId::TUT_TimeLine:
        return IsTimeLineTutorialRun();
    default:
        // Lessons without a case here never hold the follow-ups back.
        return false;
    }
}

bool TutManager::IsTimeLineTutorialRun() {
    GamePlayManager* gameplay = GamePlayManager::Instance();
    // A run without a campaign context has no chapter or level to match, so it is not listed.
    if (!gameplay || !gameplay->CurrCampaignRunContext()) return false;
    // The enter-game-only fallback lists no run.
    const auto& flags = ConfigManager::TutorialFlagsConfig();
    if (!flags) return false;
    const CampaignRunContext& context = *gameplay->CurrCampaignRunContext();
    return flags->MatchesTimeLineRun(context.ChapterId, context.LevelInChapter);
}

} // namespace marlow
