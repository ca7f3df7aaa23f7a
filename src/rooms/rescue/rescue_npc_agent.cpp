/*
 * Keeps a survivor agent out of turns and battle visuals: the base class sets up first, then these
 * methods overwrite what it or the template left behind.
 */
#include "rooms/rescue/rescue_npc_agent.h"

#include <vector>

#include "combat/units/unit_turn_base_action.h"
#include "engine/scene/node.h"

namespace marlow {

void RescueNpcAgent::Awake() {
    UnitBase::Awake();
    ValidateAsSurvivor();
}

void RescueNpcAgent::ValidateAsSurvivor() {
    TurnBase_Action = {};
    UnitType = marlow::UnitType::RescueNpc;
    isShowHPBar = false;
}

void RescueNpcAgent::Init(float multipleStat) {
    Agent::Init(multipleStat);
    // An empty name applies no skin, so the figure keeps the look it already has.
    if (!skinName.empty()) ApplyHeroSkin(skinName, {});
    SkipVisualBattle = true;
    std::vector<UnitTurnBase_Action*> actions;
    GetNode().GetAll(actions);
    for (UnitTurnBase_Action* action : actions)
        action->SetEnabled(false);
    TurnBase_Action = {};
    if (engine::Node* weapons = WeaponContainer.Get()) weapons->SetActive(false);
}

} // namespace marlow
