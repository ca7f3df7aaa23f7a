/*
 * Walks the tree below a node to change, search or despawn what hangs there, and tests whether one
 * node sees another. The bulk operations share ForEveryChild and differ only in the action they
 * pass, so its order and bounds check hold for them all. The searches recurse to any depth and
 * return pointers to nodes still in the tree.
 */
#include "foundation/core/transform_extensions.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/spawn.h"

namespace marlow {

void TransformExtensions::ForEveryChild(engine::Node& parent, const std::function<void(engine::Node&)>& action) {
    // Counting down with i-- > 0 also handles a parent without children, where an unsigned index
    // could not go below zero. If the action on child 4 of five removes three children, indices 3
    // and 2 are skipped and the walk resumes at 1.
    for (size_t i = parent.ChildCount(); i-- > 0;)
        if (i < parent.ChildCount()) action(parent.Child(i)); // an action may take more than one child away
}

void TransformExtensions::DestroyChildren(engine::Node& parent) {
    ForEveryChild(parent, [](engine::Node& child) { child.Destroy(); });
}

void TransformExtensions::DestroyChildrenImmediate(engine::Node& parent) { DestroyChildren(parent); }

void TransformExtensions::EnableChildren(engine::Node& parent) {
    ForEveryChild(parent, [](engine::Node& child) { child.SetActive(true); });
}

void TransformExtensions::DisableChildren(engine::Node& parent) {
    ForEveryChild(parent, [](engine::Node& child) { child.SetActive(false); });
}

void TransformExtensions::DespawnChildren(engine::Node& parent) {
    ForEveryChild(parent, [](engine::Node& child) { Despawn(child, false); });
}

void TransformExtensions::Reset(engine::Node& transform) {
    // Only the position is set in world space: under a turned or scaled parent the node still
    // takes on that turn and scale.
    transform.SetWorldPosition(glm::vec3(0));
    transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    transform.SetLocalScale(glm::vec3(1));
}

engine::Node* TransformExtensions::FindDeepChild(const engine::Node& parent, std::string_view name) {
    // A direct match is tried before any descent, so it wins over a deeper one inside an earlier
    // sibling. Below that the search is depth first, and the first child's whole subtree comes
    // before the second child.
    if (engine::Node* found = parent.Find(name)) return found;
    for (size_t i = 0; i < parent.ChildCount(); ++i)
        if (engine::Node* found = FindDeepChild(parent.Child(i), name)) return found;
    return nullptr;
}

engine::Node* TransformExtensions::FindChildByTag(engine::Node& parent, std::string_view tag) {
    if (parent.CompareTag(tag)) return &parent;
    for (size_t i = parent.ChildCount(); i-- > 0;) {
        engine::Node& child = parent.Child(i);
        if (child.CompareTag(tag)) return &child;
        if (engine::Node* found = FindChildByTag(child, tag)) return found;
    }
    return nullptr;
}

std::vector<engine::Node*> TransformExtensions::FindChildrenByTag(const engine::Node& parent, std::string_view tag) {
    std::vector<engine::Node*> found;
    for (size_t i = parent.ChildCount(); i-- > 0;) {
        engine::Node& child = parent.Child(i);
        if (child.CompareTag(tag)) found.push_back(&child);
        // A tagged child comes just before its own matches. With tagged children A and B, and a
        // tagged C inside B, the result is B, C, A.
        auto inside = FindChildrenByTag(child, tag);
        found.insert(found.end(), inside.begin(), inside.end());
    }
    return found;
}

bool TransformExtensions::InRangeOf(const engine::Node& source, const engine::Node& target, float maxDistance,
                                    float maxAngle) {
    constexpr float ParallelEpsilon = 1e-15f; // below this product of lengths the angle counts as 0
    glm::vec3 offset = target.WorldPosition() - source.WorldPosition();
    offset.y = 0;
    // With height removed, an offset of (3, 7, 4) measures 5, and a distance equal to maxDistance
    // still passes.
    if (glm::length(offset) > maxDistance) return false;
    glm::vec3 forward = source.Forward();
    float lengths = std::sqrt(glm::dot(offset, offset) * glm::dot(forward, forward));
    float angle = 0;
    // Rounding can push the cosine slightly past 1, where acos gives NaN and the final comparison
    // would reject a target straight ahead; hence the clamp.
    if (lengths >= ParallelEpsilon)
        angle = glm::degrees(std::acos(std::clamp(glm::dot(offset, forward) / lengths, -1.0f, 1.0f)));
    // maxAngle is the full width of the cone: 90 allows 45 degrees to either side.
    return angle <= maxAngle / 2;
}

} // namespace marlow
