// Energy: the resource that entering a campaign level spends. It regenerates with wall-clock time up to a capacity,
// computed lazily from a UTC anchor kept in the profile, so time with the game closed counts; grants and purchases
// are not capped. Refills with gems or rewarded ads are limited per UTC day. One instance lives on a child of the
// game manager for the app's lifetime.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/event.h"
#include "foundation/core/singleton.h"
#include "items/energy/energy_config.h"

namespace marlow {

class PlayerData;

class EnergySystem : public Singleton<EnergySystem> {
public:
    using UtcTime = engine::Clock::UtcTime;

    // Creates the child "EnergySystem" under the game manager unless an instance exists or one is among its
    // children (inactive ones included).
    static void EnsureOnGameManager(engine::Node& gameManager);

    // The cached document, else the loaded one, else the defaults.
    const EnergyConfig& Config();
    void SetConfig(std::shared_ptr<const EnergyConfig> config) { config_ = std::move(config); }
    // The current profile, or null before the player model exists.
    marlow::PlayerData* PlayerData() const;
    // The profile to work on instead of the current one (tools and tests).
    void SetProfileSource(std::function<marlow::PlayerData*()> source) { profileSource_ = std::move(source); }

    // After the save is restored; isFirstLaunch when no save file existed before loading.
    void InitializeForSession(bool isFirstLaunch);
    // Applies regeneration up to now; every frame, on resume and focus, and first in every query below.
    void UpdateEnergy();

    int GetMaxCapacity();
    int GetEnergy();
    bool EnoughEnergy(int amount);
    bool EnoughEnergyForLevel();
    int GetLevelConsumeCost();
    float GetSecondsUntilNextRegenTick();
    // Adds up to the room below the capacity and stores the anchor; the amount added.
    int AddRegenEnergy(int amount, UtcTime regenAnchorUtc);
    int AddRegenEnergy(int amount);
    // Adds the whole amount (no cap); the anchor moves to now once at or above the capacity.
    int AddEnergy(int amount);
    // False when short (nothing is spent and nothing is announced).
    bool UseEnergy(int amount);
    bool TryConsumeLevelEntry();
    void SetEnergy(int value, UtcTime regenAnchorUtc, bool notify);
    void NotifyEnergyChanged();
    void NotifyCapacityMayHaveChanged() { NotifyEnergyChanged(); }

    int GetGemPurchaseEnergyAmount();
    int GetGemPurchaseCost();
    // 2147483647 when unlimited.
    int GetRemainingGemPurchasesToday();
    bool CanPurchaseEnergyWithGems();
    bool TryPurchaseEnergyWithGems();
    int GetAdsEnergyAmount();
    int GetRemainingAdsWatchesToday();
    bool TryGrantEnergyFromAds();

    // "mm:ss" below an hour, "hh:mm:ss" from an hour on; the seconds rounded up.
    static std::string FormatRegenCountdown(float secondsUntilNextTick);
    // <sprite name="Energy">x5, or empty below 1.
    static std::string FormatLevelEntryCostText(int cost);

    // (energy, capacity): the home screen, the resource bar and the quick idle-reward popup listen while shown.
    engine::Event<int, int> OnEnergyChanged;
    // Spent amounts; the daily-mission and seven-day-challenge adapters count them.
    static engine::Event<int>& OnEnergyConsumed();

protected:
    void Update() override { UpdateEnergy(); }

private:
    static UtcTime Now() { return engine::Clock::Main().UtcNow(); }
    // Resets both daily counters when the UTC day changed.
    void EnsureGemPurchaseDayCurrent();
    void RefreshRegenAnchorAfterSpend(int before, int capacity);

    std::shared_ptr<const EnergyConfig> config_;
    std::function<marlow::PlayerData*()> profileSource_;
};

} // namespace marlow
