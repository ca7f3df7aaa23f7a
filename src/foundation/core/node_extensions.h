// Operations on scene objects that every feature uses: components found or added, hierarchy searches, children
// destroyed or switched, layers set through a subtree, and readable paths for logs.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/node.h"

namespace marlow {

// The node's T, adding one when it has none (or only one that is being destroyed).
template <class T>
T& GetOrAdd(engine::Node& object) {
    T* found = object.Get<T>();
    if (found && !found->IsDestroying()) return *found;
    return object.Add<T>();
}

// The node's own T; else the first among its descendants; else the nearest among its ancestors; inactive ones
// included. Null when there is none.
template <class T>
T* FindComponentInHierarchy(const engine::Node& object) {
    if (T* own = object.Get<T>()) return own;
    if (T* below = object.GetInChildren<T>(true)) return below;
    return object.GetInParent<T>(true);
}

// The object, or null when it is destroyed, so that a plain null test works on the result.
template <class T>
T* OrNull(const engine::Ref<T>& obj) {
    return obj.Get();
}
template <class T>
T* OrNull(T* obj) {
    return obj && obj->Alive() && !obj->IsDestroying() ? obj : nullptr;
}

// Editor views would leave the object out. The engine has no editor and lists nothing, so there is nothing to hide.
inline void HideInHierarchy(engine::Node& /*object*/) {}

void DestroyChildren(engine::Node& object);
void DestroyChildrenImmediate(engine::Node& object);
void EnableChildren(engine::Node& object);
void DisableChildren(engine::Node& object);
void ResetTransformation(engine::Node& object);
engine::Node* FindChildByTag(engine::Node& object, std::string_view tag);

// The layer on the node and every descendant, each parent before its children, children last to first.
void SetLayersRecursively(engine::Node& object, int layer);

// Seconds that the first particle system on the node or its active descendants is set to run; 0 without one.
float GetParticleDuration(const engine::Node& object);

// "/Root/Parent/Object" from the top down, leaving out every object whose own active flag is off (an active child of
// an inactive parent still stands in it).
std::string Path(const engine::Node& object);
// Path(object) + "/" + the object's name: the name stands twice at the end.
std::string PathFull(const engine::Node& object);

} // namespace marlow
