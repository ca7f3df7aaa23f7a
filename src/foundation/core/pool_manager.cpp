/*
 * Keeps one pool per template path and passes spawns and returns to the right one. A spawn looks
 * its path up and makes an empty pool on first use; a return asks the pools in turn which of them
 * handed the object out. UI spawns first turn a world or screen point into a local point of the
 * canvas. One manager is current at a time: waking makes a manager current, and Instance finds or
 * creates one when there is none.
 */
#include "foundation/core/pool_manager.h"

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"

namespace marlow {

PoolManager& PoolManager::Instance() {
    if (instance_) return *instance_;
    engine::World& world = engine::World::Require();
    if (PoolManager* found = world.FindFirst<PoolManager>()) {
        instance_ = engine::Ref<PoolManager>(found);
        return *found;
    }
    engine::Node& node = world.ActiveScene().CreateNode("GeneratedPoolManager");
    world.DontDestroyOnLoad(node);
    PoolManager& made = node.Add<PoolManager>();
    instance_ = engine::Ref<PoolManager>(made);
    return made;
}

void PoolManager::Awake() {
    // The manager that woke last is the current one, even when another was set before.
    instance_ = engine::Ref<PoolManager>(this);
    isInitialized_ = false;
    UIContainer = canvasUIContainer ? engine::Ref<engine::Node>(canvasUIContainer->GetNode()) : nullptr;
}

void PoolManager::Start() {
    LookUpMainCamera();
    for (const PreloadPool& preload : preloadPools)
        AddNewPool(std::make_unique<Pool>(preload.Prefab, preload.preloadAmount));
    isInitialized_ = true;
}

void PoolManager::OnDestroy() {
    // A manager that has already been replaced must not clear the reference to its successor.
    if (instance_.Get() == this) instance_.Reset();
}

void PoolManager::LookUpMainCamera() { mainCamera = engine::Ref<engine::Camera>(engine::Camera::Main()); }

// A template listed twice ends with the second pool registered; the first one's copies stay parked, unreached.
void PoolManager::AddNewPool(std::unique_ptr<Pool> pool) {
    // Still valid after the move below: the map takes over the pointer, and the pool itself stays
    // where it is.
    Pool& added = *pool;
    currentPools.insert_or_assign(added.Prefab(), std::move(pool));
    // The holder is named after the last path segment: "Prefab/Pool/TextDamage" gives
    // "TextDamage". Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    std::string name = added.Prefab().substr(added.Prefab().find_last_of('/') + 1);
    engine::Node& holder = GetNode().AddChild(name);
    // Set before InitPool, whose parked copies wait under this holder.
    added.SetTransform(&holder);
    added.InitPool();
}

Pool& PoolManager::PoolFor(std::string_view templatePath) {
    if (!instance_) instance_ = engine::Ref<PoolManager>(this);
    std::string key(templatePath);
    auto found = currentPools.find(key);
    if (found != currentPools.end()) return *found->second;
    AddNewPool(std::make_unique<Pool>(key, 0));
    return *currentPools.at(key);
}

engine::Node* PoolManager::Spawn(std::string_view templatePath, glm::vec3 position, glm::quat rotation,
                                 engine::Node* parent, bool useLocalPosition, bool useLocalRotation) {
    if (templatePath.empty()) return nullptr;
    return PoolFor(templatePath)
        .Spawn(position, rotation, glm::vec3(0), parent, useLocalPosition, useLocalRotation, true);
}

engine::Node* PoolManager::SpawnUI(std::string_view templatePath, glm::vec3 position, bool isWorldPosition,
                                   engine::Node* parent) {
    if (templatePath.empty()) return nullptr;
    Pool& pool = PoolFor(templatePath);
    engine::ui::Canvas* canvas = canvasUIContainer.Get();
    if (!canvas) {
        engine::Log::Error("[PoolManager] {} cannot be spawned in the UI: the pool manager has no canvas",
                           templatePath);
        return nullptr;
    }
    if (!mainCamera) LookUpMainCamera();
    glm::vec2 screen(position);
    if (isWorldPosition) {
        if (!mainCamera) {
            engine::Log::Error("[PoolManager] {} needs a main camera to find the screen point of a world position",
                               templatePath);
            return nullptr;
        }
        screen = glm::vec2(mainCamera->WorldToScreenPoint(position));
    }
    // Seen through the canvas's own camera; an overlay canvas takes the pixel as it is.
    const std::optional<glm::vec2> local = engine::ui::ScreenToLocalPoint(canvas->GetNode(), screen);
    if (!local) {
        engine::Log::Error("[PoolManager] {} cannot be spawned in the UI: the screen point ({}, {}) misses the canvas",
                           templatePath, screen.x, screen.y);
        return nullptr;
    }
    if (!parent) parent = UIContainer.Get();
    // The canvas point goes in as a local position with z 0; the zero rotation and scale leave the
    // copy's own.
    engine::Node* copy = pool.Spawn(glm::vec3(*local, 0), NoRotation, glm::vec3(0), parent, true, false, true);
    // The copy's rectangle takes in the new position now, so that its anchored position already reads it (a copy
    // that moves itself by its anchored position starts from the point, not from where it was parked).
    if (copy)
        if (auto* rect = copy->Get<engine::ui::RectTransform>()) rect->Apply();
    return copy;
}

void PoolManager::Prewarm(std::string_view templatePath, int totalCount) {
    // The count is a total, not an increase: a pool that holds 3 copies and is asked for 5 makes
    // 2.
    if (totalCount <= 0 || templatePath.empty()) return;
    PoolFor(templatePath).Prewarm(totalCount);
}

void PoolManager::Kill(engine::Node* object, bool surpassWarning) {
    if (!object || object->IsDestroying()) return;
    Pool* responsible = nullptr;
    for (auto& [path, pool] : currentPools)
        if (pool->IsResponsibleForObject(object)) {
            responsible = pool.get();
            break;
        }
    if (responsible) {
        responsible->Kill(object); // outside the walk: its hooks may add pools
        return;
    }
    if (object->ActiveInHierarchy() || surpassWarning) object->Destroy();
}

void PoolManager::TrimPools() {
    // Reads the reference instead of calling Instance(), which would create a manager only to find
    // nothing to trim.
    if (!instance_) return;
    for (auto& [path, pool] : instance_->currentPools)
        pool->Trim();
}

// After the error the empty path is still returned; Spawn answers an empty path with null, so
// spawning from such a node yields nothing.
std::string PoolManager::TemplateOf(const engine::Node& templateNode) {
    if (templateNode.TemplatePath().empty())
        engine::Log::Error("[PoolManager] {} was not built from a template and cannot be spawned", templateNode.Name());
    return templateNode.TemplatePath();
}

} // namespace marlow
