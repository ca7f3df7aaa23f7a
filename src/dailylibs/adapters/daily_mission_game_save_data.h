// The daily missions' part of the profile save: the library's stored texts by key.
#pragma once

#include <map>
#include <string>

#include "engine/json/record.h"
#include "foundation/save/saveable.h"

namespace marlow {

class SavingSystem;

class DailyMissionGameSaveData : public ISaveable {
public:
    // Registers the module with the save system, when one is given.
    explicit DailyMissionGameSaveData(SavingSystem* saveSystem = nullptr);
    // The library stops when the profile it stores into goes, so that nothing writes into a profile that is gone.
    ~DailyMissionGameSaveData() override;

    std::map<std::string, std::string> Values;
    RECORD(Values)

    std::string_view SaveName() const override { return "DailyMissionGameSaveData"; }
    std::string_view CapturedTypeName() const override { return "marlow::DailyMissionGameSaveData"; }
    engine::json::Value CaptureState() override;
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override;
    // A stored null map reads as empty already; nothing else to repair.
    void RestoreState() override {}
};

} // namespace marlow
