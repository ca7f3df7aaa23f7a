// The rules of the starter pack: its waves and rests on the UTC clock, the gear piece chosen for each wave, the
// three reasons for its popup to open by itself on the home screen, and taking the pack.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "items/equipment_type.h"
#include "items/rarity.h"
#include "items/reward_data.h"

namespace engine {
class Component;
}

namespace marlow {

struct StarterPackConfig;
class StarterPackSaveData;
class PopupStarterPack;

class StarterPackTimeline {
public:
    using UtcTime = std::chrono::system_clock::time_point;

    static void StartWave(StarterPackSaveData& save, const StarterPackConfig& config, UtcTime now,
                          std::shared_ptr<RewardData> mainReward);
    // Closes an open wave whose end has passed; true when the rest after it is over too.
    static bool Advance(StarterPackSaveData& save, const StarterPackConfig& config, UtcTime now);
    static std::chrono::system_clock::duration GetRemaining(const StarterPackSaveData& save, UtcTime now);
};

// Chooses the wave's gear: epic gear for a slot the player has none of, else special gear for a slot without it,
// else the configured default.
class StarterPackMainRewardPicker {
public:
    struct OwnedGear {
        EquipmentType Slot = EquipmentType::Weapon;
        marlow::Rarity Rarity = Rarity::None;
        bool IsSpecial = false;
    };
    struct GearConfig {
        std::string Code;
        EquipmentType Slot = EquipmentType::Weapon;
        bool IsSpecial = false;
    };
    static constexpr EquipmentType Slots[] = {EquipmentType::Weapon, EquipmentType::Armor,  EquipmentType::Artifact,
                                              EquipmentType::Helmet, EquipmentType::Gloves, EquipmentType::Boots};

    // Uniform in 0..count-1.
    using NextIndex = std::function<int(int count)>;
    // The engine's unseeded random source.
    static int NextUnseeded(int count);

    static std::shared_ptr<RewardData> Pick(const RewardData* defaultReward, const NextIndex& next = NextUnseeded);
    static std::shared_ptr<RewardData> Pick(const std::vector<OwnedGear>& owned, const std::vector<GearConfig>& configs,
                                            const RewardData* defaultReward, const NextIndex& next);
    static std::vector<OwnedGear> CollectOwnedGear();
    static std::vector<GearConfig> CollectGearConfigs();
    static bool HasOwned(const std::vector<OwnedGear>& owned, EquipmentType slot, bool requireSpecial);
    static std::shared_ptr<RewardData> Clone(const RewardData* reward);
};

class StarterPackSystem {
public:
    using UtcTime = std::chrono::system_clock::time_point;
    static constexpr const char* LogTag = "<color=#FFB86C>[StarterPack]</color>";
    static constexpr const char* FeatureId = "StarterPack";
    static constexpr const char* EarnSource = "starter_pack";
    // The pack's name in the offer impression event.
    static constexpr const char* ProductId = "starter_pack";

    static engine::Event<>& OnChanged();

    // The loaded tuning, or the defaults.
    static const StarterPackConfig& Config();
    // The profile's module; null before the profile is loaded.
    static StarterPackSaveData* Save();
    static int State();
    static bool IsActive();
    // A wave is open and its popup was not opened during it.
    static bool HasRedDot();
    static int ValuePercent();
    static std::string BannerSpriteId();
    static std::vector<RewardData> SubRewards();
    static const RewardData* MainReward();
    static std::chrono::system_clock::duration Remaining();

    // At game load: each start counts as a return.
    static void Initialize();
    // Opens, closes and reopens waves as the clock says; saves on a change.
    static void Refresh();
    static bool HasPendingAutoShow();
    static void ConsumePendingTriggers();
    static void OnAppBackground();
    static void OnAppForeground();
    // After a lost campaign run (not a side-mode or tutorial run).
    static void NotifyCampaignLost();
    static PopupStarterPack* ShowPopup(std::string_view source);
    // The take button: grants the pack once; the pack is gone for good.
    static void TakePack();
    static std::vector<RewardData> BuildGrantList(StarterPackSaveData& save);

    // "1d 6h" from a day up, else "05:03:09".
    static std::string FormatCountdown(std::chrono::system_clock::duration left);
    static std::string Describe(const RewardData* reward);

    static bool PendingReturnT2() { return pendingReturnT2_; }
    static bool PendingLoseT3() { return pendingLoseT3_; }

private:
    static UtcTime Now();
    inline static bool pendingReturnT2_ = false;
    inline static bool pendingLoseT3_ = false;
    inline static UtcTime backgroundSinceUtc_{};
};

// The home screen's automatic show of the starter pack popup.
class StarterPackHomeFlow {
public:
    // Real seconds.
    static constexpr float StableSeconds = 0.6f;
    static constexpr float PollSeconds = 0.2f;

    static engine::Routine CoTryAutoShow();
    // The main tab shows with no popup, no lesson runs or waits, no run waits to be resumed, no side-mode run goes
    // on and neither daily popup shows.
    static bool IsHomeEmpty();
    static bool IsVisible(const engine::Component* component);
};

} // namespace marlow
