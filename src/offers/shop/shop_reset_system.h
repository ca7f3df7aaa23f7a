// The buy counters of the shop's limited packs: one per configured pack, kept in the profile, raised when the reward
// processor grants a pack and set back to 0 at the next UTC day, Monday or first of the month for the daily, weekly
// and monthly packs. Without the reset document there are no packs: every pack operation then fails as for an id
// the document lacks.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/event.h"
#include "engine/json/record.h"
#include "foundation/save/saveable.h"
#include "items/reward_data.h"

namespace marlow {

class SavingSystem;
class TimeResetSystem;
struct ItemShopResetConfig;

struct ShopResetData {
    // Buys in the pack's current period.
    int32_t countBuy = 0;
    RECORD(countBuy)
};

// A pack id that the reset document does not configure.
class UnknownShopPackError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class ShopResetSystem : public ISaveable {
public:
    static constexpr const char* DailyPrefix = "Daily";
    static constexpr const char* WeeklyPrefix = "Weekly";
    static constexpr const char* MonthlyPrefix = "Monthly";

    // Registers with the save system and hooks the three period resets on the time-reset system (when one is given).
    ShopResetSystem(SavingSystem& savingSystem, std::shared_ptr<TimeResetSystem> timeReset);
    ~ShopResetSystem() override;
    ShopResetSystem(const ShopResetSystem&) = delete;
    ShopResetSystem& operator=(const ShopResetSystem&) = delete;

    tsl::ordered_map<std::string, ShopResetData> shopResetData;
    // Raised after any counter change.
    engine::Event<> OnUpdate;

    // The four pack operations throw UnknownShopPackError for an id outside the reset document.
    int GetCounterBuy(const std::string& shopId) const;
    bool CheckCanbuy(const std::string& shopId) const;
    std::vector<RewardData> GetRewardsById(const std::string& shopId) const;
    void IncreaseCounterBuyID(const std::string& shopId);
    // Whether the reset document configures the pack.
    static bool IsConfigured(const std::string& shopId);
    // The configured pack ids that begin with the prefix, in the document's order.
    static std::vector<std::string> GetListKeyConfig(const std::string& hasKey);

    void ResetDaily() { ResetCounterBuy(DailyPrefix); }
    void ResetWeekly() { ResetCounterBuy(WeeklyPrefix); }
    void ResetMonthly() { ResetCounterBuy(MonthlyPrefix); }
    void ResetCounterBuy(const std::string& hasKey);

    // ---- the module's part of the profile: "shopResetData", pack id to its counter
    std::string_view SaveName() const override { return "ShopResetSystem"; }
    std::string_view CapturedTypeName() const override { return "marlow::ShopResetSystem"; }
    engine::json::Value CaptureState() override;
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override;
    // Adds a zero counter for every configured pack without one; counters of packs no longer configured stay.
    void RestoreState() override;

private:
    static const ItemShopResetConfig& Pack(const std::string& shopId);
    ShopResetData& Record(const std::string& shopId);
    const ShopResetData& Record(const std::string& shopId) const;
    void EnsureConfiguredRecords();

    std::weak_ptr<TimeResetSystem> timeReset_;
    std::vector<engine::ListenerToken> tokens_;
};

} // namespace marlow
