/*
 * Keeps a map marker at a set offset from a squad leader's node and gives it the squad's name and
 * a colour for its relative strength. SetFollowTarget picks the squad and its leader, and
 * UpdatePos then moves the marker each frame, but only while it is shown and has a target. Name
 * and colour change only in UpdateNotiPower, so a new owner needs that call as well.
 */
#include "combat/units/notify_ai.h"

#include "combat/battle/group_unit.h"
#include "combat/units/unit_base.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/text/text_mesh.h"
#include "foundation/localization/localization_manager.h"
#include "map/ai/boss_controller.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace marlow {

void NotifyAI::Awake() { _baseZ = GetNode().WorldPosition().z; }

void NotifyAI::SetFollowTarget(GroupUnit* owner) {
    playerInstanceOwner = engine::Ref<GroupUnit>(owner);
    UnitBase* leader = owner ? owner->Leader() : nullptr;
    target = leader ? engine::Ref<engine::Node>(leader->GetNode()) : engine::Ref<engine::Node>();
    _baseZ = GetNode().WorldPosition().z;
}

void NotifyAI::ShowNotify(bool show) {
    isShow = show;
    if (visualNotify) visualNotify->SetActive(show);
    // Moves a marker that has just been shown at once, not a frame later; when hiding, UpdatePos
    // returns early.
    UpdatePos();
}

void NotifyAI::UpdatePos() {
    if (!isShow || !target) return;
    const glm::vec3 at = target->WorldPosition();
    // Built from the stored depth because the node's current z already holds offset.z after the
    // first move.
    GetNode().SetWorldPosition({at.x + offset.x, at.y + offset.y, _baseZ + offset.z});
}

glm::vec4 NotifyAI::ColorForComparison(int comparison) {
    if (comparison > 0) return WeakerColor;
    if (comparison < 0) return StrongerColor;
    return EvenColor;
}

void NotifyAI::UpdateNotiPower() {
    if (NotyPowerAI && playerInstanceOwner) {
        const GroupUnit* owner = playerInstanceOwner.Get();
        const auto* player = dynamic_cast<const PlayerInstance*>(owner);
        if (player && !player->DisplayName().empty())
            NotyPowerAI->SetText(player->DisplayName());
        else
            NotyPowerAI->SetText(Loc::Get(dynamic_cast<const BossController*>(owner) ? BossNameKey : SomeoneNameKey));
    }
    // The badge colours by how the main player's squad compares with this one.
    int comparison = 0;
    const GamePlayManager* run = GamePlayManager::Instance();
    const PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    // For a boss, a missing owner or no running game, the comparison stays 0 and the colour is
    // EvenColor.
    if (const auto* target = dynamic_cast<const PlayerInstance*>(playerInstanceOwner.Get()); main && target)
        comparison = main->CompareComPower(*target);
    const glm::vec4 color = ColorForComparison(comparison);
    if (NotyPowerAI) NotyPowerAI->SetColor(color);
    if (Icon) Icon->SetColor(color);
}

} // namespace marlow
