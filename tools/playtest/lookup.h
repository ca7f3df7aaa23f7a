// Finds components as the node's own Get and GetAllInChildren do, without leaving on each node the masks by type that
// those keep for every type a node is asked about: the scans ask every node on the screen about types the game
// never asks them about, and the bench measures what the game's own objects hold.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace playtest {

// The node's first live T, as Node::Get.
template <class T>
T* OwnComponent(const engine::Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* found = dynamic_cast<T*>(&node.ComponentAt(i)); found && found->Alive()) return found;
    return nullptr;
}

// Every T of the node and its descendants, depth first in child order, as Node::GetAllInChildren.
template <class T>
void AllInChildren(const engine::Node& node, std::vector<T*>& out, bool includeInactive = false) {
    if (!includeInactive && !node.ActiveInHierarchy()) return;
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* found = dynamic_cast<T*>(&node.ComponentAt(i))) out.push_back(found);
    for (size_t i = 0; i < node.ChildCount(); ++i)
        AllInChildren(node.Child(i), out, includeInactive);
}

} // namespace playtest
