/*
 * Ties the life of a pooled object to the tick registry: spawning lists it, and its removal hook
 * despawns it. An owner passes ticks on to its parts in list order, skipping empty references.
 * Awake and CollectComponents set the count that limits those walks.
 */
#include "foundation/core/object_on_tick.h"

#include "engine/scene/node.h"
#include "foundation/core/object_manager.h"
#include "foundation/core/spawn.h"

namespace marlow {

void ObjectOnTick::OnSpawn() {
    // Cleared before joining, since a reused object may still carry the flag from its last use and
    // would be dropped unticked.
    SetIsRemove(false);
    ObjectManager::AddObjectOntick(*this);
}

void ObjectOnTick::OnRemove() { Despawn(GetNode()); }

void OwnerComponent::Awake() {
    countComponents = static_cast<int>(components.size());
    for (auto& part : components)
        if (part) part->OnAwake();
}

template <class F>
void OwnerComponent::ForEachPart(F&& call) {
    // The list may have shrunk since the count was taken; parts appended later are not reached.
    int count = std::min(countComponents, static_cast<int>(components.size()));
    for (int i = 0; i < count; ++i)
        if (ObjectComponent* part = components[static_cast<size_t>(i)].Get()) call(*part);
}

void OwnerComponent::Init() {
    ForEachPart([](ObjectComponent& part) { part.Init(); });
}

void OwnerComponent::OnTick(float tickTime) {
    ForEachPart([tickTime](ObjectComponent& part) { part.OnTick(tickTime); });
}

void OwnerComponent::OnDelayTick(float delayTime) {
    ForEachPart([delayTime](ObjectComponent& part) { part.OnDelayTick(delayTime); });
}

void OwnerComponent::OnRemove() {
    Despawn(GetNode());
    // Unlike the tick walks, this one covers the whole list, counted or not.
    for (auto& part : components)
        if (part) part->OnRemove();
}

void OwnerComponent::CollectComponents() {
    components.clear();
    std::vector<ObjectComponent*> parts;
    GetNode().GetAll<ObjectComponent>(parts);
    for (ObjectComponent* part : parts)
        components.emplace_back(*part);
    countComponents = static_cast<int>(components.size());
}

} // namespace marlow
