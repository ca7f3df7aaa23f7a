// What the map does differently while the first-run lesson (and the room-type overview) holds it: the room icons
// hidden, the boss room blinking red, the neighbour highlight cleared and the main player's room taps refused. The
// phase lives for the app's life; only the two lessons change it, and every path of theirs ends in None.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/json/record.h"

namespace marlow {

class RoomMap;

enum class EnterGameTutorialMapPhase : int32_t {
    None = 0,
    // The camera shows the whole building and the boss room blinks: no room taps.
    BossOverview = 1,
    // The hand suggests a neighbour room: taps are the player's.
    SelectNeighborRoom = 2,
    // The room-type lesson's overview: no room taps.
    RoomTypeIntroduceBuildingOverview = 3,
};
ENUM_NAMES(EnterGameTutorialMapPhase, None, BossOverview, SelectNeighborRoom, RoomTypeIntroduceBuildingOverview)

class EnterGameTutorialMapService {
public:
    static constexpr const char* BossBlinkTweenId = "EnterGameTutorial_BossBlink";
    // The blink's far colour and its half period.
    static constexpr glm::vec4 BossBlinkColor{1, 0.15f, 0.15f, 1};
    static constexpr float BossBlinkSeconds = 0.45f;

    static EnterGameTutorialMapPhase Phase() { return phase_; }
    static bool IsBossOverviewActive() { return phase_ == EnterGameTutorialMapPhase::BossOverview; }
    // The run controller refuses room taps and the map shows no neighbour highlight.
    static bool IsBlockingMainPlayerRoomSelection();
    // Nothing when the phase is already the one asked for.
    static void SetPhase(EnterGameTutorialMapPhase phase);
    static void Cleanup() { SetPhase(EnterGameTutorialMapPhase::None); }

    // The map's neighbour highlight ends with this while the boss overview shows: only the blinking boss room lit.
    static void ApplyBossOverviewNeighborHighlightPass();
    // A room the main player may enter now: a loot room when one is selectable, else an enemy room, else any
    // (engine's unseeded chance). False when none is.
    static bool TryPickRandomSelectableNeighborRoom(RoomMap*& room);
    static bool IsEnterGameTutorialLootRoom(const RoomMap& room);
    static bool IsEnterGameTutorialEnemyRoom(const RoomMap& room);
    static void SetAllRoomsEnterGameIconSuppressed(bool suppressed);

    static void StartBossRoomBlink();
    static void StopBossRoomBlink();
    static void RefreshBossBlinkSprite();
    // The room whose selection sprite blinks, or null.
    static RoomMap* BossBlinkRoom() { return bossBlinkRoom_.Get(); }

private:
    static void RefreshNeighborHighlight(bool aroundMainPlayer);
    static void RefreshBossRoomMarker();

    static inline EnterGameTutorialMapPhase phase_ = EnterGameTutorialMapPhase::None;
    static inline engine::Ref<RoomMap> bossBlinkRoom_;
    static inline glm::vec4 bossBlinkBaseColor_{1, 1, 1, 1};
};

} // namespace marlow
