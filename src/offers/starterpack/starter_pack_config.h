// The starter pack: a one-time offer of a piece of epic gear chosen for the player plus a few fixed extras, open in
// waves with a rest between them until the player takes it. The tuning and the offer's state in the profile save.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "engine/json/record.h"
#include "foundation/save/saveable.h"
#include "items/reward_data.h"

namespace marlow {

class SavingSystem;

struct StarterPackConfig {
    static constexpr size_t MaxSubRewards = 4;

    // Seconds.
    int64_t WaveDurationSeconds = 172800;
    int64_t CooldownSeconds = 86400;
    // The shortest time in the background that counts as a return.
    int32_t MinBackgroundSecondsT2 = 300;
    // The three reasons for the popup to open by itself: a new wave, a return to the app, a lost campaign run.
    bool EnableTriggerT1 = true;
    bool EnableTriggerT2 = true;
    bool EnableTriggerT3 = true;
    // Shown on the popup; 0 or less hides it.
    int32_t ValuePercent = 500;
    std::string BannerSpriteId;
    // The main reward when no gear can be chosen.
    std::shared_ptr<RewardData> DefaultMainReward;
    std::vector<std::shared_ptr<RewardData>> SubRewards;
    RECORD(WaveDurationSeconds, CooldownSeconds, MinBackgroundSecondsT2, EnableTriggerT1, EnableTriggerT2,
           EnableTriggerT3, ValuePercent, BannerSpriteId, DefaultMainReward, SubRewards)

    void NormalizeAfterLoad();
};

enum class StarterPackState : int32_t { Locked = 0, Active = 1, Cooldown = 2, Taken = 3 };
ENUM_NAMES(StarterPackState, Locked, Active, Cooldown, Taken)

class StarterPackSaveData : public ISaveable {
public:
    using UtcTime = std::chrono::system_clock::time_point;

    explicit StarterPackSaveData(SavingSystem* saveSystem = nullptr);

    StarterPackState State = StarterPackState::Locked;
    // Waves started so far; the first wave is 1.
    int32_t WaveIndex = 0;
    UtcTime WaveStartUtc{};
    UtcTime WaveEndUtc{};
    // The zero time while a wave is open.
    UtcTime CooldownEndUtc{};
    // The gear piece chosen for the current wave.
    std::shared_ptr<RewardData> MainReward;
    // The popup was opened during this wave.
    bool OpenedThisWave = false;
    // A new wave began and the popup has not been opened since.
    bool PendingWaveIntro = false;
    RECORD(State, WaveIndex, WaveStartUtc, WaveEndUtc, CooldownEndUtc, MainReward, OpenedThisWave, PendingWaveIntro)

    std::string_view SaveName() const override { return "StarterPackSaveData"; }
    std::string_view CapturedTypeName() const override { return "marlow::StarterPackSaveData"; }
    engine::json::Value CaptureState() override { return engine::json::ToValue(*this); }
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override {
        return engine::json::Populate(*this, stored, source);
    }
    // A stored state outside the four becomes Locked.
    void RestoreState() override;
};

} // namespace marlow
