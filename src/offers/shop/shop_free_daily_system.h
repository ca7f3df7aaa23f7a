// The shop's two free daily slots, gems and coins: each UTC day a slot gives its free claim, then its ad claims,
// and is then exhausted until the next day. The day's state lives in the profile (PlayerData::ShopFreeDaily) and
// starts afresh at the first read after the UTC day number changed; every claim is granted through the shop reward
// processor and shown in the reward popup.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "offers/shop/shop_free_daily_config.h"
#include "offers/shop/shop_free_daily_data.h"

namespace marlow {

enum class ShopFreeDailySlotId : int32_t { Gem = 0, Gold = 1 };

class ShopFreeDailySlot {
public:
    ShopFreeDailySlot(ShopFreeDailySlotId id, std::string resourceCode, std::string placement)
        : id_(id), _resourceCode(std::move(resourceCode)), Placement_(std::move(placement)) {}

    ShopFreeDailySlotId Id() const { return id_; }
    const std::string& ResourceCode() const { return _resourceCode; }
    // The ad placement, the analytics placement and the start of the grant's earn source.
    const std::string& Placement() const { return Placement_; }
    ShopFreeDailySlotConfig Config() const;
    // Today's state (a new day starts first); null without a profile.
    ShopFreeDailySlotData* Data() const;

    bool HasFree() const;
    int AdsLeft() const;
    bool IsExhausted() const;
    int NextAmount() const;

    // Each claims only while its claim is open; true when it granted.
    bool ClaimFree();
    bool ClaimAd();
    void Grant(int amount, const std::string& kind);

private:
    ShopFreeDailySlotId id_;
    std::string _resourceCode;
    std::string Placement_;
};

class ShopFreeDailySystem {
public:
    // Raised after a claim and at every new UTC day.
    inline static engine::Event<> Changed;

    // The profile's record (null without a profile).
    static ShopFreeDailyData* SaveData();
    static ShopFreeDailySlot& Get(ShopFreeDailySlotId id);
    static std::array<ShopFreeDailySlot, 2>& Slots();
    // False until the game has finished starting; then whether a slot has a claim left today.
    static bool HasAnyClaimable();
    // After the profile is restored: today's state, and the new-day hook once per app run.
    static void Initialize();
    // Forgets the new-day hook when the app run that installed it ends.
    static void ForgetNewDayHook() { _subscribed = false; }
    // A new UTC day number replaces both slot states.
    static void EnsureToday();
    static void NotifyChanged() { Changed.Raise(); }
    // Whole UTC days since 0001-01-01.
    static int32_t CurrentDayNumber();

private:
    inline static bool _subscribed = false;
};

} // namespace marlow
