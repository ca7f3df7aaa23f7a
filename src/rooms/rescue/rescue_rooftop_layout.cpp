/*
 * Lines up freed survivors in a row along X, centred on the building's rooftop. Both ways in
 * register the survivor with RescueRunState first and rebuild the row afterwards, so the order of
 * registration there decides who stands in which slot. Nothing is stored here: each rebuild reads
 * the count, works out a position per index and moves the survivors through PlaceOnRooftop.
 */
#include "rooms/rescue/rescue_rooftop_layout.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "map/map_manager.h"
#include "map/map_walker_npc.h"
#include "rooms/rescue/rescue_npc_controller.h"
#include "rooms/rescue/rescue_room_visual_config.h"
#include "rooms/rescue/rescue_run_state.h"

namespace marlow {

void RescueRooftopLayout::SpawnOnRooftop(RescueNpcController* npc) {
    if (!npc) return;
    RescueRunState::RegisterMainRooftopNpc(npc);
    RebuildQueuePositions();
}

void RescueRooftopLayout::SpawnBatchOnRooftop(int count) {
    if (count <= 0) return;
    // Counted before the loop, so the total does not depend on how many copies the spawner
    // delivers.
    RescueRunState::RecordMainPlayerRescue(count);
    MapManager* map = MapManager::Instance();
    engine::Node* parent = map ? &map->GetNode() : nullptr;
    for (int i = 0; i < count; ++i) {
        // The origin is a placeholder; the rebuild after the loop hands out the slots.
        NpcUnit* unit = RescueNpcSpawner::Spawn(glm::vec3(0), parent);
        if (!unit) continue;
        unit->SetFacing(1);
        unit->SetMapGameplayVisualVisible(true);
        auto& controller = unit->GetNode().GetOrAdd<RescueNpcController>();
        controller.InitRooftop(unit);
        RescueRunState::RegisterMainRooftopNpc(&controller);
    }
    RebuildQueuePositions();
}

glm::vec3 RescueRooftopLayout::GetSlotPosition(int index, int totalCount, const glm::vec3* rooftopCenter) {
    if (!rooftopCenter) return glm::vec3(0);
    // Distance from the first slot to the last, held at 0 for an empty queue. Three survivors span
    // 1.2 and stand at -0.6, 0 and +0.6 from the centre.
    const float span = std::max(static_cast<float>(totalCount - 1) * RooftopSpacingX, 0.0f);
    return {rooftopCenter->x - span * 0.5f + static_cast<float>(index) * RooftopSpacingX,
            rooftopCenter->y + RooftopPositionYOffset, rooftopCenter->z};
}

glm::vec3 RescueRooftopLayout::GetSlotPosition(int index, int totalCount) {
    glm::vec3 center;
    const MapManager* map = MapManager::Instance();
    const bool found = map && map->TryGetBuildingWorldRooftopCenter(center);
    return GetSlotPosition(index, totalCount, found ? &center : nullptr);
}

void RescueRooftopLayout::RebuildQueuePositions() {
    // An entry whose survivor is gone still counts, so its slot stays empty and the others keep
    // their places.
    const int count = RescueRunState::MainPlayerRooftopNpcCount();
    for (int i = 0; i < count; ++i)
        if (RescueNpcController* npc = RescueRunState::GetMainRooftopNpcAt(i))
            npc->PlaceOnRooftop(GetSlotPosition(i, count));
}

float RescueRooftopLayout::SampleRooftopSpawnDelaySeconds() {
    return engine::Random::Range(RooftopSpawnDelayMinSeconds, RooftopSpawnDelayMaxSeconds);
}

} // namespace marlow
