// The run's objects in the main scene: the map, its camera rig and the run controller. The main scene calls this
// once, after its managers and screens exist; each piece adds its own nodes here, in the order they wake.
#pragma once

namespace engine {
class Scene;
}

namespace marlow {

void AddRunObjects(engine::Scene& scene);

} // namespace marlow
