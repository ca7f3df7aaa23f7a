// Scene objects that advance in fixed steps (floating battle texts, projectiles) rather than every frame. A pooled
// ObjectOnTick joins the tick registry when the pool hands it out and leaves it, back to its pool, once it sets
// IsRemove. An OwnerComponent forwards its ticks to ObjectComponent parts on the same object.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/core/pool_object.h"

namespace marlow {

class ObjectManager;

class ObjectOnTick : public engine::Component, public IPoolObject, public IPrefab {
public:
    // Set when the object is finished; the registry removes it on the next tick.
    virtual bool IsRemove() const { return isRemove_; }
    virtual void SetIsRemove(bool remove) { isRemove_ = remove; }

    void OnCreated() override {}
    // Clears IsRemove and joins the tick registry. A subclass that replaces this without the base step is never
    // ticked.
    void OnSpawn() override;
    void OnDespawn() override {}
    virtual void OnTick(float /*tickTime*/) {}
    // The spread-out tick: every N ticks, with N times the tick's length.
    virtual void OnDelayTick(float /*delayTime*/) {}
    // Leaving the registry: back to the pool.
    virtual void OnRemove();

private:
    friend class ObjectManager;
    bool isRemove_ = false;
    bool registered_ = false; // listed in the registry; an object is listed at most once
};

// A tick-driven part of an object, driven by the object's OwnerComponent; not registered itself.
class ObjectComponent : public engine::Component {
public:
    // Seconds: the length of the last tick received.
    float TickTime = 0;

    virtual void OnAwake() {}
    virtual void Init() {}
    virtual void OnTick(float tickTime) { TickTime = tickTime; }
    virtual void OnDelayTick(float /*delayTime*/) {}
    virtual void OnRemove() {}
};

class OwnerComponent : public ObjectOnTick {
public:
    // The parts, set by the template (CollectComponents takes every part on the object).
    std::vector<engine::Ref<ObjectComponent>> components;
    // The number of parts taken when the owner was created; the forwarding walks use it.
    int countComponents = 0;

    virtual void Init();
    void OnTick(float tickTime) override;
    void OnDelayTick(float delayTime) override;
    // Returns the owner's object to its pool, then tells every part.
    void OnRemove() override;

    // Fills components with the ObjectComponent parts on the same object, in the order they were added.
    void CollectComponents();

protected:
    void Awake() override;

private:
    template <class F>
    void ForEachPart(F&& call);
};

} // namespace marlow
