// The queue of survivors the main player freed, standing on the building's rooftop side by side and re-centred on
// every arrival.
#pragma once

#include <glm/vec3.hpp>

namespace marlow {

class RescueNpcController;

class RescueRooftopLayout {
public:
    static constexpr float RooftopSpacingX = 0.6f;
    static constexpr float RooftopPositionYOffset = 0.2f;
    // Just behind the roof's parapet: the building's depth runs away from the camera, which looks up at the roof
    // from the top floor, so a survivor further back sinks behind the parapet and one in front hangs in the air.
    static constexpr float RooftopPositionLocalZ = 0.15f;
    static constexpr float RooftopSpawnDelayMinSeconds = 2;
    static constexpr float RooftopSpawnDelayMaxSeconds = 5;

    // Registers the survivor on the rooftop and lines the queue up again.
    static void SpawnOnRooftop(RescueNpcController* npc);
    // `count` new survivors straight on the rooftop, counted as rescued by the main player.
    static void SpawnBatchOnRooftop(int count);
    static void RebuildQueuePositions();
    // Slot `index` of a queue of `totalCount` around the rooftop centre; the world origin without a rooftop.
    static glm::vec3 GetSlotPosition(int index, int totalCount);
    static glm::vec3 GetSlotPosition(int index, int totalCount, const glm::vec3* rooftopCenter);
    static float SampleRooftopSpawnDelaySeconds();
};

} // namespace marlow
