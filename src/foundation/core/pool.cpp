/*
 * Reuses copies of one template: parked ones wait in pooledInstances, and those handed out stand
 * in activeInstances. Spawn takes a parked copy or makes a new one, and Kill parks it again. Both
 * raise hooks on the copy partway through, and a hook may call back into the pool, so the order of
 * list changes around RaiseEvent matters. Trim uses the peak demand recorded by Spawn and Prewarm
 * to decide how many parked copies stay.
 */
#include "foundation/core/pool.h"

#include <algorithm>
#include <cstddef>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "foundation/core/pool_object.h"

namespace marlow {

namespace {
// A copy being destroyed is as good as gone: handing it out would give the caller an object that vanishes at the
// end of the frame.
bool Gone(const engine::Ref<engine::Node>& copy) { return !copy || copy->IsDestroying(); }
} // namespace

Pool::Pool(std::string templatePath, int initialPoolsize)
    : prefab_(std::move(templatePath)), initialPoolsize_(initialPoolsize) {}

void Pool::RaiseEvent(engine::Node& copy, PoolEvent event) {
    std::vector<IPoolObject*> listeners;
    // Inactive components are left out, which is why the despawning paths raise their event before
    // they switch the copy off.
    copy.GetAllInChildren<IPoolObject>(listeners, false);
    // No guard: a hook's exception ends the event and reaches whoever spawned, despawned or made the copy.
    for (IPoolObject* listener : listeners) {
        switch (event) {
        case PoolEvent::Spawn:
            listener->OnSpawn();
            break;
        case PoolEvent::Despawn:
            listener->OnDespawn();
            break;
        case PoolEvent::Create:
            listener->OnCreated();
            break;
        }
    }
}

engine::Node* Pool::MakeCopy(bool named) {
    engine::Node* copy = engine::World::Require().Instantiate(prefab_);
    if (!copy) return nullptr;
    // Taken from the first copy made, before its Create hooks can alter it; Park puts every
    // returned copy back to this pose.
    if (!poseKnown_) {
        poseKnown_ = true;
        templateScale_ = copy->LocalScale();
        templateRotation_ = copy->LocalRotation();
    }
    // The number rises only for copies made by Prewarm or Spawn; those from InitPool keep the name
    // they came with.
    if (named) copy->SetName(copy->Name() + std::to_string(count_++));
    RaiseEvent(*copy, PoolEvent::Create);
    return copy;
}

void Pool::Park(engine::Node& copy) {
    // The parent comes first, because the local pose set below is relative to it.
    copy.SetParent(transform_.Get(), true);
    copy.SetLocalPosition(glm::vec3(0));
    copy.SetLocalScale(templateScale_);
    copy.SetLocalRotation(templateRotation_);
}

void Pool::InitPool() {
    // Earlier copies are forgotten, not destroyed. Kill no longer finds such a copy and destroys
    // it instead of parking it.
    pooledInstances.clear();
    activeInstances.clear();
    for (int i = 0; i < initialPoolsize_; ++i) {
        engine::Node* copy = MakeCopy(false);
        if (!copy) return;
        Park(*copy);
        RaiseEvent(*copy, PoolEvent::Despawn);
        copy->SetActive(false);
        pooledInstances.emplace_back(*copy);
    }
}

void Pool::DropDestroyedActive() { std::erase_if(activeInstances, Gone); }

void Pool::Prewarm(int totalCount) {
    DropDestroyedActive();
    // Recorded so that the next Trim spares what was prepared, even if none of it has been used by
    // then.
    mostNeeded_ = std::max(mostNeeded_, static_cast<size_t>(std::max(totalCount, 0)));
    // Copies in use count as well: with 4 out and 3 parked, a total of 10 makes 3 more.
    while (static_cast<int>(pooledInstances.size() + activeInstances.size()) < totalCount) {
        engine::Node* copy = MakeCopy(true);
        if (!copy) return;
        Park(*copy);
        RaiseEvent(*copy, PoolEvent::Despawn);
        copy->SetActive(false);
        pooledInstances.emplace_back(*copy);
    }
}

engine::Node* Pool::Spawn(glm::vec3 position, glm::quat rotation, glm::vec3 scale, engine::Node* parent,
                          bool useLocalPosition, bool useLocalRotation, bool isActive) {
    constexpr float ZeroScaleSquared = 1e-10f;
    DropDestroyedActive();
    engine::Node* copy = nullptr;
    while (!copy && !pooledInstances.empty()) {
        // The copy parked last goes out first; destroyed ones are discarded until a usable one
        // turns up.
        engine::Ref<engine::Node> top = pooledInstances.back();
        pooledInstances.pop_back();
        if (!Gone(top)) copy = top.Get();
    }
    if (!copy) copy = MakeCopy(true);
    if (!copy) return nullptr;

    copy->SetParent(parent, true);
    if (useLocalPosition)
        copy->SetLocalPosition(position);
    else
        copy->SetWorldPosition(position);
    if (rotation != NoRotation) {
        if (useLocalRotation)
            copy->SetLocalRotation(rotation);
        else
            copy->SetWorldRotation(rotation);
    }
    // A scale of practically zero counts as not given and leaves the copy's own scale in place.
    if (glm::dot(scale, scale) >= ZeroScaleSquared) copy->SetLocalScale(scale);
    copy->SetActive(isActive);
    // Listed before the Spawn hooks run, so that a hook that kills the copy at once gets it
    // parked; unlisted, it would be destroyed.
    activeInstances.emplace_back(*copy);
    mostNeeded_ = std::max(mostNeeded_, activeInstances.size());
    RaiseEvent(*copy, PoolEvent::Spawn);
    return copy;
}

void Pool::Kill(engine::Node* obj) {
    if (!obj || obj->IsDestroying()) return;
    auto found = std::find_if(activeInstances.begin(), activeInstances.end(),
                              [obj](const engine::Ref<engine::Node>& copy) { return !Gone(copy) && copy == obj; });
    if (found == activeInstances.end()) {
        // A copy that is already parked also ends up here when killed again; Spawn later skips its
        // entry.
        obj->Destroy();
        return;
    }
    RaiseEvent(*obj, PoolEvent::Despawn); // while it is still active, so that its components hear it
    Park(*obj);
    // Added only after the hooks, so that a hook that spawns from this pool cannot be given the
    // copy still being returned.
    pooledInstances.emplace_back(*obj);
    // Found again: a hook may have spawned from this pool meanwhile.
    std::erase_if(activeInstances, [obj](const engine::Ref<engine::Node>& copy) { return copy.Raw() == obj; });
    obj->SetActive(false);
}

void Pool::Trim() {
    DropDestroyedActive();
    std::erase_if(pooledInstances, Gone);
    // With an initial size of 5, a peak of 12 and 4 copies out, 12 are kept in all, so 8 may stay
    // parked.
    const size_t kept = std::max(static_cast<size_t>(std::max(initialPoolsize_, 0)), mostNeeded_);
    const size_t parkedKept = kept > activeInstances.size() ? kept - activeInstances.size() : 0;
    if (pooledInstances.size() > parkedKept) {
        // The front was parked longest ago: the back is handed out first.
        const auto surplus = pooledInstances.begin() + static_cast<std::ptrdiff_t>(pooledInstances.size() - parkedKept);
        for (auto copy = pooledInstances.begin(); copy != surplus; ++copy)
            (*copy)->Destroy();
        pooledInstances.erase(pooledInstances.begin(), surplus);
    }
    // The peak restarts from the copies now out, so a single burst of demand holds its copies
    // through one Trim only.
    mostNeeded_ = activeInstances.size();
}

// True only for copies currently handed out; a parked one or one being destroyed gives false.
bool Pool::IsResponsibleForObject(const engine::Node* obj) const {
    if (!obj) return false;
    return std::any_of(activeInstances.begin(), activeInstances.end(),
                       [obj](const engine::Ref<engine::Node>& copy) { return !Gone(copy) && copy.Get() == obj; });
}

} // namespace marlow
