/*
 * Keeps one registry for the process and turns unit names into template units on demand. A lookup
 * goes from name to path in dicAgent, then from path to a unit that is built once and cached. The
 * cached units belong to the current world, so the registry can outlive them and builds them again
 * when a new world runs.
 */
#include "combat/units/unit_loader_so.h"

#include "combat/units/unit_base.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/resource_store.h"

namespace marlow {

namespace {
std::shared_ptr<UnitLoaderSO>& Loaded() {
    static std::shared_ptr<UnitLoaderSO> registry;
    return registry;
}

std::shared_ptr<UnitLoaderSO> Load() {
    auto registry = std::make_shared<UnitLoaderSO>();
    const std::string path = UnitLoaderSO::pathAgentLoaderSO;
    const auto text = platform::ResourceStore::Main().ReadText(path, {".json"});
    if (!text) {
        engine::Log::Warning("[UnitLoaderSO] No unit registry at {}", path);
        // Still a usable registry, never null: Instance() keeps the empty one, so the asset is not
        // read again on each call.
        return registry;
    }
    if (auto status = engine::json::Populate(*registry, *text, path + ".json"); !status) status.Log();
    return registry;
}
} // namespace

UnitLoaderSO& UnitLoaderSO::Instance() {
    auto& registry = Loaded();
    if (!registry) registry = Load();
    return *registry;
}

void UnitLoaderSO::SetInstance(std::shared_ptr<UnitLoaderSO> registry) { Loaded() = std::move(registry); }

bool UnitLoaderSO::TryGetUnit(std::string_view name, UnitBase*& unit) {
    unit = nullptr;
    if (name.empty()) return false;
    auto found = dicAgent.find(std::string(name));
    if (found == dicAgent.end()) return false;
    unit = Template(found->second);
    return unit != nullptr;
}

UnitBase* UnitLoaderSO::GetUnit(std::string_view name) {
    UnitBase* unit = nullptr;
    if (!TryGetUnit(name, unit)) engine::Log::Error("UnitLoaderSO: No unit found: {}", name);
    return unit;
}

UnitBase* UnitLoaderSO::Template(const std::string& path) {
    // An entry whose unit has been destroyed holds an empty reference and falls through to a
    // rebuild.
    if (auto found = templates_.find(path); found != templates_.end() && found->second) return found->second.Get();
    engine::World* world = engine::World::Current();
    if (!world || !engine::World::HasTemplate(path)) return nullptr;
    if (!holder_) {
        // A new world: the copies of the last one went with it.
        templates_.clear();
        engine::Node& holder = world->PersistentScene().CreateNode("UnitTemplates");
        holder.SetActive(false); // the templates are read and spawned from, never run
        holder_ = engine::Ref<engine::Node>(holder);
    }
    engine::Node* root = world->Instantiate(path, holder_.Get());
    UnitBase* unit = root ? root->Get<UnitBase>() : nullptr;
    // The unit must sit on the template's root node. A copy without one is destroyed and not
    // cached, so the next request tries again.
    if (!unit) {
        if (root) root->Destroy();
        return nullptr;
    }
    templates_.insert_or_assign(path, engine::Ref<UnitBase>(*unit));
    return unit;
}

} // namespace marlow
