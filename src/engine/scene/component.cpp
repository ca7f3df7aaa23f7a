/*
 * Holds a component's own enabled and destroyed flags and passes the consequences on to its World.
 * The world runs the hooks, queues destruction and owns the routines. A component counts as active
 * only while its node is active in the hierarchy too.
 */
#include "engine/scene/component.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

Component::~Component() { MarkDead(); }

World& Component::GetWorld() const { return node_->GetWorld(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && node_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a change made under an inactive node is kept, though the
    // world isn't told here.
    if (destroyed_ || !node_->ActiveInHierarchy()) return;
    World& world = GetWorld();
    if (world.Building()) return; // the pending hooks look at the flag when the template is done
    if (enabled) {
        world.Awaken(*this);
        world.Enable(*this);
    } else {
        world.Disable(*this);
    }
}

void Component::Destroy() {
    if (destroying_ || destroyed_) return;
    // Set before queueing, so a second Destroy returns early and the component is queued once.
    destroying_ = true;
    GetWorld().QueueDestroy(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!node_->ActiveInHierarchy() || destroyed_) {
        Log::Warning("[Routine] {} cannot start a routine while its node is inactive", TypeName());
        return {};
    }
    return GetWorld().Routines().Start(std::move(routine), this);
}

void Component::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

} // namespace engine
