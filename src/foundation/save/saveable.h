// A module of the profile: something whose state travels in the save file. The save system writes what
// CaptureState gives under the module's SaveName, and at start-up reads it back with PopulateState and then lets the
// module repair and migrate itself in RestoreState.
#pragma once

#include <string_view>

#include "engine/json/json.h"

namespace marlow {

class ISaveable {
public:
    virtual ~ISaveable() = default;

    // The module's property in the save file: its class name, unqualified ("PlayerData").
    virtual std::string_view SaveName() const = 0;
    // The fully qualified type of what CaptureState stores, written beside it for reference and never read.
    virtual std::string_view CapturedTypeName() const = 0;
    // The object to store for this module, member by member.
    virtual engine::json::Value CaptureState() = 0;
    // Reads the stored object into the module in place: stored collections and nested objects replace the module's
    // own, members the stored object lacks keep their values. Gives the problems found (the rest is still read).
    virtual engine::json::Status PopulateState(engine::json::View stored, std::string_view source) = 0;
    // Runs after the module was populated from the file: its repairs and migrations.
    virtual void RestoreState() = 0;
};

} // namespace marlow
