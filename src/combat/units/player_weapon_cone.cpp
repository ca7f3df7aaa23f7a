// The hero's weapon cone: slots on an outer and an inner arc over the weapon container, filled so that weapons of
// different sizes keep apart, mirrored by facing and flattened in depth during battles.
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "combat/stats/approximately.h"
#include "combat/units/look_at_camera.h"
#include "combat/units/player.h"
#include "combat/weapons/weapon.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"

namespace marlow {

namespace {
constexpr float NothingPlacedDistance = 1000;
// Among equal distances, a slot nearer the container wins.
constexpr float OriginDistanceWeight = 0.01f;
constexpr float InnerRingMargin = 0.001f;
constexpr float WeaponRadiusWithoutSprite = 0.06f;
constexpr float SmallestWeaponRadius = 0.04f;
} // namespace

float Player::ConeRadius() const { return std::max(weaponConeRadius, 0.0f); }

// Maps t from 0 to 1 along the arc, clamping values outside. With a sweep of 135 degrees, t = 0
// gives theta 90 and the direction (1, 0, 0), and t = 1 gives theta -45 and about (-0.71, 0.71,
// 0), both before the turn about the vertical axis.
glm::vec3 Player::GetWeaponConeDirection(float t) const {
    const float sweep = std::clamp(weaponConeAngleDegrees, 0.0f, 360.0f) * glm::pi<float>() / 180;
    const float theta = glm::half_pi<float>() - std::clamp(t, 0.0f, 1.0f) * sweep;
    glm::vec3 d{std::sin(theta), std::cos(theta), 0};
    // Facing flips only the sign of the turn, so the depth of the arc is mirrored while its x and
    // y stay the same.
    const float turn = weaponConeRotationY * float(ReadFacingFromTransform());
    if (!combat::Approximately(turn, 0)) d = glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) * d;
    return d;
}

glm::vec3 Player::GetWeaponConeLocalPosition(float t, float radius) const {
    const float f = float(ReadFacingFromTransform());
    const glm::vec3 d = GetWeaponConeDirection(t);
    return {weaponConeOffset.x * f + d.x * radius, weaponConeOffset.y + d.y * radius,
            weaponConeOffset.z * f + d.z * radius};
}

glm::vec3 Player::GetWeaponConeLocalPosition(float t) const { return GetWeaponConeLocalPosition(t, ConeRadius()); }

glm::vec3 Player::GetWeaponConeCenterOffset() const {
    const float f = float(ReadFacingFromTransform());
    return {weaponConeOffset.x * f, weaponConeOffset.y, weaponConeOffset.z * f};
}

// The fraction is clamped, so the inner ring never lies outside the outer one: 0.2 * 0.45 gives
// 0.09.
float Player::GetConeInnerRadius() const {
    return ConeRadius() * std::clamp(weaponConeInnerRadiusNormalized, 0.0f, 1.0f);
}

int Player::GetOuterSlotCount() const { return weaponConeGizmoSegments < 3 ? 2 : weaponConeGizmoSegments; }
int Player::GetInnerSlotCount() const { return weaponConeGizmoSegments < 3 ? 1 : weaponConeGizmoSegments - 1; }
float Player::GetOuterSlotT(int index, int outerCount) {
    return outerCount < 2 ? 0.5f : float(index) / float(outerCount - 1);
}
// Puts each inner slot halfway in angle between two outer ones. With 10 outer slots, inner slot 0
// is at 0.5 / 9 = 0.056, between the outer slots at 0 and 0.111.
float Player::GetInnerSlotT(int index, int innerCount, int outerCount) {
    return innerCount < 2 || outerCount < 2 ? 0.5f : (float(index) + 0.5f) / float(outerCount - 1);
}

// Lists the outer slots first and the inner ones after them; 10 segments give 10 outer and 9 inner
// slots. Below 3 segments there are two outer slots at the ends of the arc and one inner slot in
// its middle. The positions depend on the current facing, so a list built before a turn is out of
// date after it.
std::vector<glm::vec3> Player::BuildConeSlots() {
    const int s = weaponConeGizmoSegments;
    const int c = s < 3 ? 1 : s - 1;
    const float outer = ConeRadius();
    std::vector<glm::vec3> slots;
    for (int i = 0; i <= c; ++i)
        slots.push_back(GetWeaponConeLocalPosition(float(i) / float(c), outer));
    const float inner = GetConeInnerRadius();
    // Leaves out an inner ring whose slots would all fall on the centre or coincide with the outer
    // arc.
    if (inner > InnerRingMargin && inner < outer - InnerRingMargin)
        for (int i = 0; i < c; ++i)
            slots.push_back(GetWeaponConeLocalPosition(s < 3 ? 0.5f : (float(i) + 0.5f) / float(c), inner));
    return slots;
}

float Player::MinDistanceToPlaced(glm::vec3 slot, const std::vector<glm::vec3>& placedPositions, int placedCount) {
    if (placedCount <= 0) return NothingPlacedDistance;
    float nearest = std::numeric_limits<float>::max();
    for (int i = 0; i < placedCount; ++i)
        nearest = std::min(nearest, glm::length(slot - placedPositions[static_cast<size_t>(i)]));
    return nearest;
}

// Treats weapons as spheres: with a padding of 0.02 and two radii of 0.06, centres closer than
// 0.14 are refused. With nothing placed, each slot fits.
bool Player::SlotFits(glm::vec3 slot, float weaponRadius, const std::vector<glm::vec3>& placedPositions,
                      const std::vector<float>& placedRadii, int placedCount) const {
    const float padding = std::max(weaponConePackPadding, 0.0f);
    for (int i = 0; i < placedCount; ++i) {
        const auto at = static_cast<size_t>(i);
        if (glm::length(slot - placedPositions[at]) < padding + placedRadii[at] + weaponRadius) return false;
    }
    return true;
}

// Needs occupied to be as long as slots, and the placed lists to hold at least placedCount
// entries. It changes none of them; the caller marks the chosen slot.
int Player::PickEmptySlot(const std::vector<glm::vec3>& slots, const std::vector<bool>& occupied,
                          const std::vector<glm::vec3>& placedPositions, const std::vector<float>& placedRadii,
                          int placedCount, float weaponRadius) const {
    int bestFit = -1, bestMiss = -1;
    float bestFitScore = 0, bestMissScore = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (occupied[i]) continue;
        // With nothing placed, the distance is 1000 for each slot, so the small second term
        // decides, and a slot farther from the container's origin scores higher. Equal scores keep
        // the lower index.
        const float score =
            MinDistanceToPlaced(slots[i], placedPositions, placedCount) + OriginDistanceWeight * glm::length(slots[i]);
        if (SlotFits(slots[i], weaponRadius, placedPositions, placedRadii, placedCount)) {
            if (bestFit < 0 || score > bestFitScore) bestFit = static_cast<int>(i), bestFitScore = score;
        } else if (bestMiss < 0 || score > bestMissScore) {
            bestMiss = static_cast<int>(i), bestMissScore = score;
        }
    }
    if (bestFit >= 0) return bestFit;
    if (bestMiss >= 0) return bestMiss;
    // Every slot is taken: share the one farthest from every placed weapon.
    int farthest = -1;
    float farthestDistance = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        const float distance = MinDistanceToPlaced(slots[i], placedPositions, placedCount);
        if (farthest < 0 || distance > farthestDistance) farthest = static_cast<int>(i), farthestDistance = distance;
    }
    return farthest;
}

// Takes the larger half extent in x and y and ignores depth: a sprite 0.3 wide and 0.1 high has
// radius 0.15. The lower limit keeps tiny sprites from being packed almost on top of each other.
float Player::GetWeaponVisualRadius(Weapon& weapon) {
    auto* sprite = weapon.GetNode().GetInChildren<engine::SpriteRenderer>(false);
    if (!sprite) return WeaponRadiusWithoutSprite;
    const auto bounds = sprite->WorldBounds();
    if (!bounds) return WeaponRadiusWithoutSprite;
    const glm::vec3 half = (bounds->Max - bounds->Min) * 0.5f;
    return std::max(std::max(half.x, half.y), SmallestWeaponRadius);
}

// A depth of 0.1 with the plane at 0 and 0.7 percent becomes 0.03; a percent of 1 puts the point
// in the plane. x and y stay untouched.
glm::vec3 Player::FlattenConeDepth(glm::vec3 coneRest, float planeZ, float percent) {
    coneRest.z += (planeZ - coneRest.z) * std::clamp(percent, 0.0f, 1.0f);
    return coneRest;
}

glm::vec3 Player::ToPresentationRest(glm::vec3 coneRest) const {
    if (!IsInBattlePresentation()) return coneRest;
    // The plane is the depth of the cone's centre, mirrored by facing in the same way as the
    // slots.
    return FlattenConeDepth(coneRest, weaponConeOffset.z * float(ReadFacingFromTransform()),
                            weaponConeBattleFlattenPercent);
}

// ---- billboard space

LookAtCamera* Player::FindLookAtCamera() const {
    if (lookAtCamera) return lookAtCamera.Get();
    return GetNode().GetInChildren<LookAtCamera>(true);
}

bool Player::UsesBillboardWeaponCone() const { return useLookAtCamera && WeaponContainer && FindLookAtCamera(); }

void Player::EnsureWeaponConeUsesBillboardSpace() {
    if (!UsesBillboardWeaponCone()) return;
    engine::Node& lookNode = FindLookAtCamera()->GetNode();
    // Checks the parent first, so that repeated layouts leave a container that is already in place
    // alone.
    if (WeaponContainer->Parent() != &lookNode) WeaponContainer->SetParent(&lookNode, true);
}

void Player::PrepareWeaponConeBillboardSpace() {
    EnsureWeaponConeUsesBillboardSpace();
    // The layout reads the current camera-facing frame.
    if (UsesBillboardWeaponCone() && WeaponContainer->Parent() == &FindLookAtCamera()->GetNode())
        FindLookAtCamera()->ApplyBillboard();
}

// ---- layout

void Player::LayoutWeaponsInFan() {
    // Fills the slots greedily in list order: each weapon is kept apart only from those before it,
    // so reordering ListWeapons can change the layout.
    if (!WeaponContainer || ListWeapons.empty()) return;
    PrepareWeaponConeBillboardSpace();
    const std::vector<glm::vec3> slots = BuildConeSlots();
    std::vector<bool> occupied(slots.size(), false);
    std::vector<glm::vec3> placedPositions;
    std::vector<float> placedRadii;
    for (size_t i = 0; i < ListWeapons.size(); ++i) {
        Weapon* weapon = ListWeapons[i].Get();
        if (!weapon) continue;
        engine::Node& node = weapon->GetNode();
        node.SetParent(WeaponContainer.Get(), false);
        node.SetLocalRotation(glm::quat(1, 0, 0, 0));
        // Measured after reparenting and clearing the rotation, because the world bounds depend on
        // both.
        const float radius = GetWeaponVisualRadius(*weapon);
        const int slot = PickEmptySlot(slots, occupied, placedPositions, placedRadii,
                                       static_cast<int>(placedPositions.size()), radius);
        if (slot < 0) continue;
        occupied[static_cast<size_t>(slot)] = true;
        // Keeps the slot before flattening, so that the packing distances are the same in and out
        // of battle; only the final rest place is flattened.
        placedPositions.push_back(slots[static_cast<size_t>(slot)]);
        placedRadii.push_back(radius);
        // The index passed is the one in ListWeapons, and null entries count: after a gap at 1,
        // the next weapon is passed 2.
        PlaceWeaponAtRest(*weapon, ToPresentationRest(slots[static_cast<size_t>(slot)]), static_cast<int>(i));
    }
}

// Spreads the weapons evenly over the slot list by index alone, without looking at sizes or at the
// slots LayoutWeaponsInFan chose. With 19 slots and 3 weapons, index 1 gets 1 * 18 / 2 = slot 9
// and index 2 gets slot 18. A single weapon gets slot 0.
glm::vec3 Player::GetWeaponRestLocalPosition(int index, int totalCount) {
    const std::vector<glm::vec3> slots = BuildConeSlots();
    if (slots.empty()) return glm::vec3(0);
    size_t slot = 0;
    if (totalCount >= 2) {
        const double at = double(index) * double(slots.size() - 1) / double(totalCount - 1);
        slot = static_cast<size_t>(std::clamp<double>(std::nearbyint(at), 0, double(slots.size() - 1)));
    }
    return ToPresentationRest(slots[slot]);
}

} // namespace marlow
