// The registry of unit templates by name: the heroes, the rivals' heroes, enemies, bosses and the weapons that the
// battle bag spawns by item id. A name is also the unit's id and the key of its definition. Read from the data asset
// "UnitLoaderSO" on first use and kept: each name maps to the path of a registered unit template.
#pragma once

#include <tsl/ordered_map.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/json/record.h"

namespace engine {
class Node;
}

namespace marlow {

class UnitBase;

class UnitLoaderSO {
public:
    static constexpr const char* pathAgentLoaderSO = "UnitLoaderSO";

    // Name to template path.
    using DicUnit = tsl::ordered_map<std::string, std::string>;
    DicUnit dicAgent;
    RECORD(dicAgent)

    // Loaded from the resource store on first use; an asset that is missing or unreadable is logged and empty.
    static UnitLoaderSO& Instance();
    // Replaces the loaded registry (tests, tools); null loads it again on next use.
    static void SetInstance(std::shared_ptr<UnitLoaderSO> registry);

    // False, with no unit, for an empty name, an unknown name or a path that builds no unit.
    bool TryGetUnit(std::string_view name, UnitBase*& unit);
    // TryGetUnit, logging "UnitLoaderSO: No unit found: <name>" when it fails.
    UnitBase* GetUnit(std::string_view name);

private:
    // The unit on a dormant copy of the template (built inactive, its hooks never run), made on first ask, kept in
    // the running world until it ends.
    UnitBase* Template(const std::string& path);

    tsl::ordered_map<std::string, engine::Ref<UnitBase>> templates_;
    engine::Ref<engine::Node> holder_;
};

} // namespace marlow
