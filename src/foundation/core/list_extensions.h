// Small operations on lists of scene components: visiting, range queries and dropping entries that are no object.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <ranges>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace marlow {

namespace detail {
template <class T>
T* Resolve(const engine::Ref<T>& entry) {
    return entry.Get();
}
template <class T>
T* Resolve(T* entry) {
    return entry && entry->Alive() ? entry : nullptr;
}

template <class T>
bool IsNoObject(const engine::Ref<T>& entry) {
    return !entry.Life(); // a handle to a destroyed object still names an object
}
template <class T>
bool IsNoObject(T* entry) {
    return entry == nullptr;
}
template <class T>
bool IsNoObject(const std::shared_ptr<T>& entry) {
    return entry == nullptr;
}
} // namespace detail

namespace ListExtensions {
// Calls the action on every element in order; nothing for a missing sequence.
template <std::ranges::range Sequence, class Action>
void ForEveryChild(const Sequence* parent, Action&& action) {
    if (!parent) return;
    for (const auto& element : *parent)
        action(element);
}
template <std::ranges::range Sequence, class Action>
void ForEveryChild(const Sequence& parent, Action&& action) {
    ForEveryChild(&parent, std::forward<Action>(action));
}

// The components that still exist and whose node lies within range of the position (boundary included),
// in list order.
template <class Entry>
std::vector<Entry> FindObjectsInRange(const std::vector<Entry>& objects, const glm::vec3& position, float range) {
    std::vector<Entry> found;
    for (const Entry& entry : objects) {
        auto* component = detail::Resolve(entry);
        if (!component) continue;
        glm::vec3 offset = component->GetNode().WorldPosition() - position;
        if (glm::dot(offset, offset) <= range * range) found.push_back(entry);
    }
    return found;
}

// A copy without the entries that are no object at all; handles to destroyed objects stay.
template <class Entry>
std::vector<Entry> FilterNull(const std::vector<Entry>& objects) {
    std::vector<Entry> kept;
    for (const Entry& entry : objects)
        if (!detail::IsNoObject(entry)) kept.push_back(entry);
    return kept;
}
} // namespace ListExtensions

} // namespace marlow
