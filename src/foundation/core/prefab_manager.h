// The templates under "Prefab/Pool/" by name, so that combat and UI code can ask for the damage text without
// holding it. Filled once when the main scene starts.
#pragma once

#include <map>
#include <string>

#include "engine/core/object.h"
#include "engine/json/record.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace marlow {

enum class PrefabEnum {
    None = 0,
    UI_HPBar = 1,
    UI_PopupText = 2,
    UI_UpAtk = 3,
    UI_Factory = 4,
    ViewAOE = 5,
    TextDamage = 6,
    UI_UnitStatusEffects = 7,
    HeartPoof = 8,
};
ENUM_NAMES(PrefabEnum, None, UI_HPBar, UI_PopupText, UI_UpAtk, UI_Factory, ViewAOE, TextDamage, UI_UnitStatusEffects,
           HeartPoof)

class PrefabManager {
public:
    static constexpr const char* Folder = "Prefab/Pool/";

    static PrefabManager& Instance();

    // Builds every template under the folder once, dormant (inactive, its hooks never run), and registers each
    // whose root has a component marked IPrefab under its name read as a PrefabEnum (None when it is not one);
    // a later template with the same key replaces an earlier one.
    void Init();

    // The template's node (spawn it with Spawn); null, with an error logged, for a key that nothing provides.
    engine::Node* GetPrefab(PrefabEnum prefabEnum) const;
    engine::Node* Get(PrefabEnum prefabEnum) const { return GetPrefab(prefabEnum); }
    // The registered component as a T; null without a log when it is another type.
    template <class T>
    T* GetPrefab(PrefabEnum prefabEnum) const {
        engine::Component* found = Find(prefabEnum);
        return found ? dynamic_cast<T*>(found) : nullptr;
    }

private:
    engine::Component* Find(PrefabEnum prefabEnum) const;

    std::map<PrefabEnum, engine::Ref<engine::Component>> prefabMap;
    engine::Ref<engine::Node> holder_;
};

// The registry reached from any component; the sender is not used.
struct Extension_PrefabManager {
    static engine::Node* GetPrefab(const engine::Component& /*sender*/, PrefabEnum type) {
        return PrefabManager::Instance().Get(type);
    }
    template <class T>
    static T* GetPrefab(const engine::Component& /*sender*/, PrefabEnum type) {
        return PrefabManager::Instance().GetPrefab<T>(type);
    }
};

} // namespace marlow
