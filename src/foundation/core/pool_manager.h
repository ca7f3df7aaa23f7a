// Owns one pool per template path and hands out and takes back pooled copies. The game reaches it through the
// Spawn, SpawnUI and Despawn operations of spawn.h.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <tsl/ordered_map.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "foundation/core/pool.h"

namespace engine::ui {
class Canvas;
}

namespace marlow {

// A pool to make when the manager starts, with this many parked copies.
struct PreloadPool {
    std::string Prefab;
    int preloadAmount = 0;
};

class PoolManager : public engine::Component {
public:
    // The current manager: the one set, else the first in the loaded scenes, else a new "GeneratedPoolManager" that
    // outlives scene loads (it has no canvas, so only world spawns work through it).
    static PoolManager& Instance();

    // Set by the template, before the manager starts.
    std::vector<PreloadPool> preloadPools;
    // The canvas in whose rectangle UI spawn positions are computed, set by the template before the manager wakes;
    // its node is the default parent of UI spawns.
    engine::Ref<engine::ui::Canvas> canvasUIContainer;

    // False until the preload pools exist.
    bool IsInitialized() const { return isInitialized_; }

    engine::Node* Spawn(std::string_view templatePath, glm::vec3 position, glm::quat rotation = NoRotation,
                        engine::Node* parent = nullptr, bool useLocalPosition = false, bool useLocalRotation = false);
    // Spawns the template of the component's node and returns the T on the copy.
    template <class T>
        requires std::is_base_of_v<engine::Component, T>
    T* Spawn(const T& templateComponent, glm::vec3 position, glm::quat rotation = NoRotation,
             engine::Node* parent = nullptr) {
        engine::Node* copy = Spawn(TemplateOf(templateComponent.GetNode()), position, rotation, parent);
        return copy ? copy->Get<T>() : nullptr;
    }
    template <class T>
    T* Spawn(std::string_view templatePath, glm::vec3 position, glm::quat rotation = NoRotation,
             engine::Node* parent = nullptr) {
        engine::Node* copy = Spawn(templatePath, position, rotation, parent);
        return copy ? copy->Get<T>() : nullptr;
    }
    // Spawns at a point of the screen (isWorldPosition false) or of the world, placed at that point of the canvas
    // under parent (default: the canvas's node). Logs an error and gives null when the manager has no canvas, a world
    // position has no main camera to see it, or the point misses the canvas.
    engine::Node* SpawnUI(std::string_view templatePath, glm::vec3 position, bool isWorldPosition = true,
                          engine::Node* parent = nullptr);
    void Prewarm(std::string_view templatePath, int totalCount);
    // Returns a copy to the pool that handed it out. Anything else is destroyed when it is active or when
    // surpassWarning is set; an inactive foreign object is left alone.
    void Kill(engine::Node* object, bool surpassWarning = false);
    // Trims every pool of the current manager, if there is one (Pool::Trim): what a finished run's pools hold beyond
    // what it needed goes.
    static void TrimPools();

    // The template a node was built from, for spawning "another one like this"; logs an error when it has none.
    static std::string TemplateOf(const engine::Node& templateNode);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Pool& PoolFor(std::string_view templatePath);
    void AddNewPool(std::unique_ptr<Pool> pool);
    void LookUpMainCamera();

    inline static engine::Ref<PoolManager> instance_;

    engine::Ref<engine::Node> UIContainer;
    tsl::ordered_map<std::string, std::unique_ptr<Pool>> currentPools;
    bool isInitialized_ = false;
    // The scene's main camera, looked up when the manager starts and again whenever it is found missing.
    engine::Ref<engine::Camera> mainCamera;
};

} // namespace marlow
