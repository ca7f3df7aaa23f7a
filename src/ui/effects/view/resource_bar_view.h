// The resource bar as screens carry it: a row of kit pills (energy with its refill countdown, coins, gems and,
// where a screen asks, shards) wired to a ResourceBar. Screens build it in their templates and call Show and Hide.
#pragma once

#include "ui/kit/place.h"

namespace engine {
class Node;
}

namespace marlow {

class ResourceBar;

struct ResourceBarOptions {
    kit::At at = kit::Top(24);
    bool energy = true;
    bool coins = true;
    bool gems = true;
    bool shards = false;
    bool bindOnEnable = false;
    float pillWidth = 260;
    float gap = 24;
};

ResourceBar& BuildResourceBar(engine::Node& parent, const ResourceBarOptions& options = {});

} // namespace marlow
