#include "foundation/core/object_manager.h"

#include "engine/scene/node.h"

namespace marlow {

ObjectManager& ObjectManager::Instance() {
    static ObjectManager instance;
    return instance;
}

void ObjectManager::AddObjectOntick(ObjectOnTick& objectOnTick) { Instance().Add(objectOnTick); }

void ObjectManager::Add(ObjectOnTick& objectOnTick) {
    if (objectOnTick.registered_) return;
    objectOnTick.registered_ = true;
    _allObjectOnTickList.emplace_back(objectOnTick);
}

// The last entry moves into the freed slot; it is not visited again in this tick.
void ObjectManager::RemoveAt(size_t index) {
    if (index + 1 < _allObjectOnTickList.size()) _allObjectOnTickList[index] = _allObjectOnTickList.back();
    _allObjectOnTickList.pop_back();
}

void ObjectManager::UpdateAllObjectOnTicks(float tickTime) {
    const int spread = CountDelayUpdateObjectOnTick;
    int& step = _currentFrameStepObjectOnTick;
    step = step + 1 < spread ? step + 1 : 0;
    if (_allObjectOnTickList.empty()) return;

    int i = static_cast<int>(_allObjectOnTickList.size()) - 1;
    // The highest index not above i that is congruent to the step modulo N.
    int target = spread >= 2 ? i - (((i - step) % spread) + spread) % spread : 0;
    const float delayTime = static_cast<float>(spread) * tickTime;

    for (; i >= 0; --i) {
        ObjectOnTick* object = _allObjectOnTickList[static_cast<size_t>(i)].Get();
        if (!object) { // destroyed outside the framework: nothing is left to return to a pool
            RemoveAt(static_cast<size_t>(i));
            continue;
        }
        // Destroyed this frame but not yet freed: it leaves like a finished one (its pool will not take it back).
        if (object->IsRemove() || object->IsDestroying() || object->GetNode().IsDestroying()) {
            // Unlisted before its hook runs, so that a hook that hands it out again lists it anew behind the walk;
            // the removal below then moves that new entry into this slot.
            object->registered_ = false;
            object->OnRemove();
            RemoveAt(static_cast<size_t>(i));
            continue;
        }
        if (spread < 2 || i == target) {
            object->OnDelayTick(delayTime);
            if (spread >= 2) target -= spread;
        }
        object->OnTick(tickTime);
    }
}

} // namespace marlow
