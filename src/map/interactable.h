// Something on the map that a tap can reach: the touch input casts a ray and calls OnInteract on what it hits.
#pragma once

namespace marlow {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void OnInteract() = 0;
};

} // namespace marlow
