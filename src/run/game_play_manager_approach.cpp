// The two routines on either side of a fight or a run start: both squads gliding to their battle line before the
// battle begins, and the building of the run's map in the background while the opponent search shows.
#include <glm/geometric.hpp>

#include <algorithm>

#include "campaign/matching/matching_player_config.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/map_info.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/session/campaign_session_system.h"
#include "combat/battle/battle_layout.h"
#include "combat/battle/battle_turn_base_manager.h"
#include "combat/units/agent.h"
#include "combat/units/unit_types.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "map/camera/camera_pan_zoom_controller.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "run/squad_battle_approach.h"

namespace marlow {

// ---- battle approach

void GamePlayManager::CollectAgentsForApproach(const GroupUnit* group, std::vector<engine::Ref<Agent>>& buffer) {
    // A null group adds nothing and leaves the buffer as it was.
    if (!group) return;
    for (const auto& unit : group->ListUnits()) {
        // Units that are not an Agent are skipped. The duplicate test covers the whole buffer,
        // including entries from an earlier call, so an agent listed in both squads stays with the
        // squad collected first.
        auto* agent = dynamic_cast<Agent*>(unit.Get());
        if (agent && std::none_of(buffer.begin(), buffer.end(),
                                  [agent](const engine::Ref<Agent>& known) { return known.Get() == agent; }))
            buffer.emplace_back(*agent);
    }
}

// Marks the squads as approaching, asks BattleLayout for two opposing spots and glides both squads
// there over several frames before calling StartBattle. If no layout can be computed, the battle
// starts at once from where the squads stand, without a single wait.
engine::Routine GamePlayManager::CoBattleApproachThenStart(PlayerInstance* player, GroupUnit* opponent) {
    engine::Ref<PlayerInstance> a(player);
    engine::Ref<GroupUnit> b(opponent);
    // Null when the opponent is a group that is not a PlayerInstance; then only the first squad is
    // entered in the approach tables.
    engine::Ref<PlayerInstance> bAsPlayer(dynamic_cast<PlayerInstance*>(opponent));
    if (a) _battleApproachActivePlayers.Set(a.Get(), true);
    if (bAsPlayer) _battleApproachActivePlayers.Set(bAsPlayer.Get(), true);
    // Holds its own Refs to both squads, so it can run from a destructor later. Each path out of
    // the routine has to reach it, or the squads would stay marked as approaching.
    auto leaveApproach = [this, a, bAsPlayer] {
        if (a) _battleApproachActivePlayers.Remove(a.Get());
        if (bAsPlayer) _battleApproachActivePlayers.Remove(bAsPlayer.Get());
        if (a) _battleApproachRoutines.Remove(a.Get());
        if (bAsPlayer) _battleApproachRoutines.Remove(bAsPlayer.Get());
    };
    BattleTurnBaseManager* manager = BattleTurnBaseManager::Instance();
    if (!manager || !a || !b) {
        leaveApproach();
        co_return;
    }
    // The first squad's room wins and the opponent's is the fallback. It may still be null, which
    // is why later uses test it.
    engine::Ref<RoomMap> room(a->CurrRoom() ? a->CurrRoom() : b->CurrRoom());
    const float separation = manager->battleFormationSpacing;
    const std::optional<glm::vec3> lineDirection = GetBattleLayoutDirForCombat(a.Get(), room.Get());
    RevealBattleParticipantsForVisibleCombat(a.Get(), b.Get());

    glm::vec3 targetA{0}, targetB{0};
    int formationA = 1, formationB = -1;
    const bool laidOut = BattleLayout::TryComputeOpposingGroupLayout(
        a.Get(), b.Get(), room.Get(), lineDirection, targetA, targetB, formationA, separation, formationB);
    const bool mainTakesPart = BattleInvolvesMainPlayer(a.Get(), b.Get());
    if (laidOut) {
        // The player's squad object first stands on the room's floor under its leader.
        engine::Node& squadA = a->GetNode();
        glm::vec3 start = squadA.WorldPosition();
        // With a room, height and depth come from its centre point and only x follows the leader:
        // a leader at x 4 and a centre of (10, 0, 2) give (4, 0, 2). Without a room only x
        // changes.
        if (room) {
            const glm::vec3 centre = room->GetCenterFloorStandPoint();
            start.y = centre.y;
            start.z = centre.z;
        }
        if (UnitBase* leader = a->Leader()) start.x = leader->GetNode().WorldPosition().x;
        if (room || a->Leader()) squadA.SetWorldPosition(start);
        // Read after the move above, so the distance and the glide both begin at the corrected
        // position.
        const glm::vec3 originA = squadA.WorldPosition();
        const glm::vec3 originB = b->GetNode().WorldPosition();
        // One duration serves both sides, so the squads arrive together even when their distances
        // differ.
        const float duration =
            SquadBattleApproach::Duration(battleApproachSeconds, battleApproachMinSpeed,
                                          glm::distance(originA, targetA), glm::distance(originB, targetB));
        // Every agent of both squads, each once, walks towards its own side's spot.
        std::vector<engine::Ref<Agent>> approaching;
        CollectAgentsForApproach(a.Get(), approaching);
        // Marks where the second squad begins in the shared list: with 3 agents from the first,
        // indexes 0 to 2 get targetA and the rest targetB.
        const size_t fromA = approaching.size();
        CollectAgentsForApproach(b.Get(), approaching);
        for (size_t i = 0; i < approaching.size(); ++i)
            if (Agent* agent = approaching[i].Get()) agent->NotifyExploreMoveBegin(i < fromA ? targetA : targetB);
        // The closing step runs also when the battle's start stops this routine.
        struct Closing {
            std::vector<engine::Ref<Agent>> agents;
            std::function<void()> leave;
            // Runs on each exit from this block, early returns included, so every
            // NotifyExploreMoveBegin is matched by an end before the approach marks are cleared.
            ~Closing() {
                for (const auto& agent : agents)
                    if (agent) agent->NotifyExploreMoveEnd();
                leave();
            }
        } closing{approaching, leaveApproach};

        float elapsed = 0;
        // The body runs at least once, even for a duration of 0. With a duration of 0.5 and frames
        // of 0.2, elapsed reaches 0.2, 0.4 and 0.6: three passes with two waits between them.
        do {
            // Either squad may have gone during the wait, so both Refs are tested again on each
            // pass before use.
            if (!a || !b) co_return;
            RevealBattleParticipantsForVisibleCombat(a.Get(), b.Get());
            elapsed += engine::Clock::Main().DeltaTime();
            const float progress = SquadBattleApproach::Progress(elapsed, duration);
            a->GetNode().SetWorldPosition(SquadBattleApproach::Along(originA, targetA, progress));
            b->GetNode().SetWorldPosition(SquadBattleApproach::Along(originB, targetB, progress));
            a->UpdateTeamFormation(formationA);
            b->UpdateTeamFormation(formationB);
            if (elapsed < duration) co_await engine::NextFrame{};
        } while (elapsed < duration);
        if (!a || !b) co_return;
        // Sets the exact end spots, so the battle line does not depend on the last progress value.
        a->GetNode().SetWorldPosition(targetA);
        b->GetNode().SetWorldPosition(targetB);
        a->UpdateTeamFormation(formationA);
        b->UpdateTeamFormation(formationB);
        if (mainTakesPart && room) {
            if (CameraPanZoomController* camera = cameraPanZoomController.Get())
                camera->EnterBattleCameraForRoom(room.Get(), {});
        }
        RevealBattleParticipantsForVisibleCombat(a.Get(), b.Get());
        if (mainTakesPart) SlideContainerTimeForMainPlayerBattle(a.Get(), b.Get());
        // The battle can outlast this routine, so the callback keeps its own Ref and tests it
        // before use.
        engine::Ref<GamePlayManager> self(this);
        manager->StartBattle(
            a.Get(), b.Get(),
            [self](BattleInstance& battle) {
                if (self) self->OnBattleEnd(battle);
            },
            false, false, lineDirection);
        co_return;
    }

    // Reached only when no layout was found. The snap is for an opponent that is not a player, in
    // a room with an active rescue encounter; gateOrigin stays null if the lookup sets nothing.
    if (mainTakesPart && room && !bAsPlayer && room->HasActiveRescueEncounter()) {
        RoomMap* gateOrigin = nullptr;
        TryGetLastGateFromRoom(a.Get(), gateOrigin);
        room->SnapRescuePreviewEnemyToBattleLine(gateOrigin, a.Get());
    }
    if (mainTakesPart && room) {
        if (CameraPanZoomController* camera = cameraPanZoomController.Get())
            camera->EnterBattleCameraForRoom(room.Get(), {});
    }
    RevealBattleParticipantsForVisibleCombat(a.Get(), b.Get());
    if (mainTakesPart) SlideContainerTimeForMainPlayerBattle(a.Get(), b.Get());
    engine::Ref<GamePlayManager> self(this);
    // Differs from the call after a glide in the fifth argument, true here and false there.
    manager->StartBattle(
        a.Get(), b.Get(),
        [self](BattleInstance& battle) {
            if (self) self->OnBattleEnd(battle);
        },
        false, true, lineDirection);
    // No Closing object exists on this path, so the marks are cleared by hand, once StartBattle
    // has returned.
    leaveApproach();
}

} // namespace marlow
