/*
 * Builds the log label of a squad from its runtime type and its node's name, with fixed texts for
 * a null squad.
 */
#include "map/ai/realtime_map_log.h"

#include "engine/scene/node.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "run/game_play_manager.h"

namespace marlow {

// The order of the tests decides the label: a boss may pass the AIController cast as well, so it
// is tested before it.
std::string RealtimeMapLog::GetActorRole(const GroupUnit* group) {
    if (!group) return "Unknown";
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (gpm && gpm->IsMainPlayer(group)) return "Player";
    if (dynamic_cast<const BossController*>(group)) return "AI Boss";
    if (dynamic_cast<const AIController*>(group)) return "AI Player";
    if (dynamic_cast<const PlayerInstance*>(group)) return "Player";
    return "Room Enemy";
}

std::string RealtimeMapLog::FormatActor(const GroupUnit* group) {
    if (!group) return "Unknown(null)";
    return GetActorRole(group) + "(" + group->GetNode().Name() + ")";
}

} // namespace marlow
