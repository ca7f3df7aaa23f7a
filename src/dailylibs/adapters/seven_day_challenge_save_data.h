// The seven-day challenge's whole saved text inside the profile save. Capturing for a save first writes the
// challenge's deferred progress into it.
#pragma once

#include <string>
#include <string_view>

#include "foundation/save/saveable.h"

namespace marlow {

class SavingSystem;

class SevenDayChallengeSaveData : public ISaveable {
public:
    // Registers the module with the save system, when one is given.
    explicit SevenDayChallengeSaveData(SavingSystem* savingSystem = nullptr);
    // The adapter forgets a library that stored its text here.
    ~SevenDayChallengeSaveData() override;
    SevenDayChallengeSaveData(const SevenDayChallengeSaveData&) = delete;
    SevenDayChallengeSaveData& operator=(const SevenDayChallengeSaveData&) = delete;

    std::string Json;

    std::string_view SaveName() const override { return "SevenDayChallengeSaveData"; }
    std::string_view CapturedTypeName() const override { return "marlow::SevenDayChallengeSaveData"; }
    engine::json::Value CaptureState() override;
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override;
    void RestoreState() override {}
};

} // namespace marlow
