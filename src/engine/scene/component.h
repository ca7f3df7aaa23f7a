// The base of every behaviour attached to a node. The engine calls its hooks in this order: Awake and OnEnable
// once the template that made it is built and wired, Start before its first Update, then Update and LateUpdate
// every frame while it is enabled in an active node, OnDisable and OnDestroy at the end.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Node;
class World;

class Component : public Object {
public:
    ~Component() override;

    Node& GetNode() const { return *node_; }
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Removes this component at the end of the frame (OnDisable and OnDestroy run then).
    void Destroy();
    bool IsDestroying() const { return destroying_; }

    // Runs the routine's first step now; it then advances once a frame until it ends, is stopped, or this
    // component's node is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Lower runs earlier in each update pass; read when the component is enabled.
    virtual int ExecutionOrder() const { return 0; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that does not override one of these is not called for it again once the base one has run
    // (the base ones say so), so thousands of pictures and labels cost the frame loop nothing.
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The node was moved under another parent (whatever its activity).
    virtual void OnParentChanged() {}
    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class World;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool inUpdateList_ = false; // enabled and active: OnEnable ran, OnDisable has not
    uint64_t updateSerial_ = 0; // tells this enabling's update entry from a stale one
    bool destroying_ = false;
    bool destroyed_ = false;    // OnDestroy ran
    bool hasUpdate_ = true;     // until the base Update runs
    bool hasLateUpdate_ = true; // until the base LateUpdate runs
};

} // namespace engine
