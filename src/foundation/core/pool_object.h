// What the components of a pooled object may implement: hooks for when their object is made, handed out and
// returned; and the mark of the component by which a template under "Prefab/Pool/" is registered.
#pragma once

namespace marlow {

class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual void OnSpawn() = 0;
    virtual void OnDespawn() = 0;
    virtual void OnCreated() = 0;
};

class IPrefab {
public:
    virtual ~IPrefab() = default;
};

} // namespace marlow
