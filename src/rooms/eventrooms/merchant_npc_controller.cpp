/*
 * Spawns an NPC from a template and sets its unit facing one way, idle and visible; SpawnInRoom
 * runs InitStatic on each spawn.
 */
#include "rooms/eventrooms/merchant_npc_controller.h"

#include "engine/scene/node.h"
#include "foundation/core/spawn.h"
#include "map/map_walker_npc.h"

namespace marlow {

void MerchantNpcController::Awake() { Unit(); }

NpcUnit* MerchantNpcController::Unit() {
    // Only a found unit is remembered; while there is none, each call looks again.
    if (!unit_)
        if (NpcUnit* unit = GetNode().Get<NpcUnit>()) unit_ = engine::Ref<NpcUnit>(*unit);
    return unit_.Get();
}

MerchantNpcController* MerchantNpcController::SpawnInRoom(std::string_view templatePath, glm::vec3 worldPos,
                                                          int facing) {
    if (templatePath.empty()) return nullptr;
    engine::Node* node = Spawn(templatePath, worldPos);
    if (!node) return nullptr;
    // A pooled node may still carry the controller from an earlier use, so it is reused before one
    // is added.
    MerchantNpcController* controller = &node->GetOrAdd<MerchantNpcController>();
    controller->InitStatic(facing);
    return controller;
}

void MerchantNpcController::InitStatic(int facing) {
    NpcUnit* unit = Unit();
    if (!unit) return;
    unit->SetFacing(facing);
    unit->ForceMapLocomotionIdle();
    unit->SetMapGameplayVisualVisible(true);
}

} // namespace marlow
