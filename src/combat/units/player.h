// The player's hero. Its stats come from the profile and the talents, not from its definition; it picks its turn
// action and its gear weapon from the equipped weapon once per spawn, wears the skin of the chosen gender with the
// weapon's animation set, and lays its carried weapons out in a cone around itself that packs weapons of different
// sizes without overlap.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "combat/units/agent.h"
#include "items/config/item_config.h"

namespace marlow {

class Action_Shoot;
class Action_MoveMelee;
class UnitTurnBase_Action;

class Player : public Agent {
public:
    Player() { UnitType = marlow::UnitType::MainPlayer; }

    // ---- the weapon cone (set per template)
    // Radius of the outer ring of slots.
    float weaponConeRadius = 0.2f;
    // Degrees swept by the arc.
    float weaponConeAngleDegrees = 135;
    // Turn of the arc about the vertical axis, degrees, mirrored by facing.
    float weaponConeRotationY = 25;
    // Centre of the cone in the container's space; x and z mirrored by facing.
    glm::vec3 weaponConeOffset{0, 0, 0};
    // Inner ring radius as a fraction of the outer.
    float weaponConeInnerRadiusNormalized = 0.45f;
    // Extra gap between two placed weapons.
    float weaponConePackPadding = 0.02f;
    // In battle, how far (0..1) each weapon's depth moves towards the cone centre's depth.
    float weaponConeBattleFlattenPercent = 0.7f;
    bool drawWeaponConeGizmos = true;
    glm::vec4 weaponConeGizmoColor{0.2f, 0.85f, 1, 0.9f};
    bool drawWeaponConeBattleGizmos = true;
    glm::vec4 weaponConeBattleGizmoColor{1, 0.6f, 0.15f, 0.9f};
    // Outer slots; also sets the inner ones.
    int weaponConeGizmoSegments = 10;

    // ---- turn actions (found on the hero's object when unset)
    engine::Ref<Action_Shoot> actionShoot;
    engine::Ref<Action_MoveMelee> actionMoveMelee;

    void Init(float multipleStat) override;
    void ApplyWeaponLoadoutOnceForSession();
    void ApplyHeroSpine();
    void ActivateTurnBaseAction(UnitTurnBase_Action* activeAction, UnitTurnBase_Action* inactiveAction);
    marlow::SpineWeaponType SpineWeapon() const { return _spineWeapon; }

    void SetFacing(int direction) override;
    void OnBattlePresentationChanged(bool inBattle) override;
    void OnLookAtCameraHierarchyReady() override { EnsureWeaponConeUsesBillboardSpace(); }
    // A battle that removes the dead hero neither returns it to its pool nor counts a kill.
    void OnRemove() override {}
    void OnDespawn() override;

    // ---- cone layout
    void LayoutWeaponsInFan() override;
    glm::vec3 GetWeaponRestLocalPosition(int index, int totalCount) override;
    std::vector<glm::vec3> BuildConeSlots();
    // The best unoccupied slot that fits, else the best that does not, else (all taken) the farthest from every
    // placed weapon; -1 without slots.
    int PickEmptySlot(const std::vector<glm::vec3>& slots, const std::vector<bool>& occupied,
                      const std::vector<glm::vec3>& placedPositions, const std::vector<float>& placedRadii,
                      int placedCount, float weaponRadius) const;
    bool SlotFits(glm::vec3 slot, float weaponRadius, const std::vector<glm::vec3>& placedPositions,
                  const std::vector<float>& placedRadii, int placedCount) const;
    // 1000 when nothing is placed.
    static float MinDistanceToPlaced(glm::vec3 slot, const std::vector<glm::vec3>& placedPositions, int placedCount);
    static float GetWeaponVisualRadius(Weapon& weapon);
    glm::vec3 GetWeaponConeDirection(float t) const;
    glm::vec3 GetWeaponConeLocalPosition(float t) const;
    glm::vec3 GetWeaponConeLocalPosition(float t, float radius) const;
    glm::vec3 GetWeaponConeCenterOffset() const;
    float GetConeInnerRadius() const;
    int GetOuterSlotCount() const;
    int GetInnerSlotCount() const;
    static float GetOuterSlotT(int index, int outerCount);
    static float GetInnerSlotT(int index, int innerCount, int outerCount);
    glm::vec3 ToPresentationRest(glm::vec3 coneRest) const;
    static glm::vec3 FlattenConeDepth(glm::vec3 coneRest, float planeZ, float percent);
    bool UsesBillboardWeaponCone() const;
    void EnsureWeaponConeUsesBillboardSpace();
    void PrepareWeaponConeBillboardSpace();

private:
    LookAtCamera* FindLookAtCamera() const;
    float ConeRadius() const;

    bool _sessionLoadoutApplied = false;
    marlow::SpineWeaponType _spineWeapon = marlow::SpineWeaponType::None;
};

} // namespace marlow
