#include "combat/units/notify_ai.h"

#include "combat/battle/group_unit.h"
#include "combat/units/unit_base.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/text/text_mesh.h"
#include "foundation/localization/localization_manager.h"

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
    UpdatePos();
}

void NotifyAI::UpdatePos() {
    if (!isShow || !target) return;
    const glm::vec3 at = target->WorldPosition();
    GetNode().SetWorldPosition({at.x + offset.x, at.y + offset.y, _baseZ + offset.z});
}

glm::vec4 NotifyAI::ColorForComparison(int comparison) {
    if (comparison > 0) return WeakerColor;
    if (comparison < 0) return StrongerColor;
    return EvenColor;
}

void NotifyAI::UpdateNotiPower() {
    if (NotyPowerAI && playerInstanceOwner) {
        // TODO(run): the squad's PlayerInstance::DisplayName when it has one.
        // TODO(map): "Boss" only for a boss squad (BossController); until then a squad led by a boss counts as one.
        UnitBase* leader = playerInstanceOwner->Leader();
        const bool boss = leader && leader->UnitType == UnitType::Boss;
        NotyPowerAI->SetText(Loc::Get(boss ? BossNameKey : SomeoneNameKey));
    }
    // TODO(run): comparison = PlayerInstance::CompareComPower of the main player's squad with this squad.
    const int comparison = 0;
    const glm::vec4 color = ColorForComparison(comparison);
    if (NotyPowerAI) NotyPowerAI->SetColor(color);
    if (Icon) Icon->SetColor(color);
}

} // namespace marlow
