// The fixed-tick registry: the game manager calls OnTick once per fixed step (1/30 s), which walks the registered
// objects from the last to the first, removes those that asked to be removed and ticks the others. Objects that
// register during a tick are first ticked on the next one. No caller may rely on the order among objects.
//
// Objects destroyed by other code leave on the next tick without being ticked: one destroyed in this frame and not
// yet freed (it, or its node, IsDestroying) gets OnRemove like a finished one; one already freed at a frame's end is
// dropped without OnRemove, as there is no object left to call.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "foundation/core/object_on_tick.h"

namespace marlow {

class ObjectManager {
public:
    // The registry, made on first use.
    static ObjectManager& Instance();

    // Lists the object once: an object already listed (handed out again after some other path returned it to its
    // pool) stays a single entry and is ticked once per tick.
    static void AddObjectOntick(ObjectOnTick& objectOnTick);

    // N: the delayed ticks are spread over this many ticks (1: every object gets one on every tick).
    int CountDelayUpdateObjectOnTick = 1;

    void OnTick(float tickTime) { UpdateAllObjectOnTicks(tickTime); }

    size_t Count() const { return _allObjectOnTickList.size(); }
    // The listed object at an index, or null when it is gone.
    ObjectOnTick* At(size_t index) const { return _allObjectOnTickList.at(index).Get(); }

private:
    void Add(ObjectOnTick& objectOnTick);
    void UpdateAllObjectOnTicks(float tickTime);
    void RemoveAt(size_t index);

    std::vector<engine::Ref<ObjectOnTick>> _allObjectOnTickList;
    int _currentFrameStepObjectOnTick = 0; // s: cycles 0 ... N - 1, once per tick
};

} // namespace marlow
