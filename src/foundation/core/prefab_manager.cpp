/*
 * Builds the templates under one folder as inactive nodes and keeps the marked component of each
 * by its enum key. Init has to run before the lookups, which otherwise log an error and give null.
 */
#include "foundation/core/prefab_manager.h"

#include "engine/scene/scene.h"
#include "foundation/core/custom_extensions.h"
#include "foundation/core/pool_object.h"

namespace marlow {

namespace {
engine::Component* PrefabComponent(const engine::Node& root) {
    for (size_t i = 0; i < root.ComponentCount(); ++i) {
        engine::Component& component = root.ComponentAt(i);
        // IPrefab is not a base of Component, so the cast goes by the object's real type. A
        // component already being destroyed is passed over.
        if (dynamic_cast<IPrefab*>(&component) && !component.IsDestroying()) return &component;
    }
    return nullptr;
}
} // namespace

PrefabManager& PrefabManager::Instance() {
    static PrefabManager instance;
    return instance;
}

void PrefabManager::Init() {
    engine::World& world = engine::World::Require();
    if (!holder_) {
        engine::Node& holder = world.PersistentScene().CreateNode("PrefabTemplates");
        holder.SetActive(false); // the templates are read, never run
        holder_ = engine::Ref<engine::Node>(holder);
    }
    for (const std::string& path : engine::World::TemplatesUnder(Folder)) {
        engine::Node* root = world.Instantiate(path, holder_.Get());
        if (!root) continue;
        engine::Component* prefab = PrefabComponent(*root);
        if (!prefab) {
            // Without a marked component the map would hold nothing for this node, so it is not
            // kept.
            root->Destroy();
            continue;
        }
        prefabMap[CustomExtensions::ToEnum<PrefabEnum>(root->Name())] = engine::Ref<engine::Component>(prefab);
    }
}

engine::Component* PrefabManager::Find(PrefabEnum prefabEnum) const {
    auto found = prefabMap.find(prefabEnum);
    // The reference tests false once its component is destroyed, so a dead entry is reported like
    // a missing one.
    if (found != prefabMap.end() && found->second) return found->second.Get();
    engine::Log::Error("Prefab of type {} not found in PrefabManager.", engine::EnumName(prefabEnum));
    return nullptr;
}

engine::Node* PrefabManager::GetPrefab(PrefabEnum prefabEnum) const {
    engine::Component* found = Find(prefabEnum);
    return found ? &found->GetNode() : nullptr;
}

} // namespace marlow
