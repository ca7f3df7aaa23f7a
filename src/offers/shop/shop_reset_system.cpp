/*
 * Keeps a buy counter per configured pack and zeroes groups of them when a period ends.
 * Construction registers for saving, fills in zero counters and hooks the day, week and month
 * events, which lead through ResetCounterBuy to the packs whose id starts with the matching
 * prefix. Pack finds the configured limits and rewards, Record the counter, and both throw for an
 * unknown id. A load replaces the whole map in PopulateState, so RestoreState must then add the
 * packs the save lacked.
 */
#include "offers/shop/shop_reset_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"
#include "foundation/save/saving_system.h"
#include "foundation/time/time_reset_system.h"
#include "offers/shop/shop_reset_config.h"

namespace marlow {

namespace {

// What the module stores: the counters only.
struct StoredCounters {
    tsl::ordered_map<std::string, ShopResetData> shopResetData;
    RECORD(shopResetData)
};

// Searching backwards from position 0 can match only at the start: "Daily" fits "Daily_1" but not
// "BigDaily". An empty prefix fits every id.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

ShopResetSystem::ShopResetSystem(SavingSystem& savingSystem, std::shared_ptr<TimeResetSystem> timeReset)
    : timeReset_(timeReset) {
    savingSystem.AddSaveAble(*this);
    EnsureConfiguredRecords();
    if (!timeReset) return;
    tokens_.push_back(timeReset->OnNewDay.Add([this] { ResetDaily(); }));
    tokens_.push_back(timeReset->OnNewWeek.Add([this] { ResetWeekly(); }));
    tokens_.push_back(timeReset->OnNewMonth.Add([this] { ResetMonthly(); }));
}

// The listeners capture this, so they must go before the object does. The weak pointer covers a
// time system that died first; the tokens are in the constructor's order: day, week, month.
ShopResetSystem::~ShopResetSystem() {
    const std::shared_ptr<TimeResetSystem> timeReset = timeReset_.lock();
    if (!timeReset || tokens_.size() != 3) return;
    timeReset->OnNewDay.Remove(tokens_[0]);
    timeReset->OnNewWeek.Remove(tokens_[1]);
    timeReset->OnNewMonth.Remove(tokens_[2]);
}

const ItemShopResetConfig& ShopResetSystem::Pack(const std::string& shopId) {
    const std::shared_ptr<const ShopResetConfig>& config = ConfigManager::ShopResetConfig();
    const ItemShopResetConfig* pack = config ? config->Find(shopId) : nullptr;
    if (!pack) throw UnknownShopPackError("shop pack '" + shopId + "' is not in ShopResetConfig");
    return *pack;
}

bool ShopResetSystem::IsConfigured(const std::string& shopId) {
    const std::shared_ptr<const ShopResetConfig>& config = ConfigManager::ShopResetConfig();
    return config && config->Find(shopId);
}

ShopResetData& ShopResetSystem::Record(const std::string& shopId) {
    // Called for its throw alone: a counter left over from a pack no longer configured must not be
    // reachable.
    Pack(shopId);
    auto found = shopResetData.find(shopId);
    if (found == shopResetData.end()) throw UnknownShopPackError("shop pack '" + shopId + "' has no counter");
    return found.value();
}

const ShopResetData& ShopResetSystem::Record(const std::string& shopId) const {
    return const_cast<ShopResetSystem*>(this)->Record(shopId);
}

int ShopResetSystem::GetCounterBuy(const std::string& shopId) const { return Record(shopId).countBuy; }

bool ShopResetSystem::CheckCanbuy(const std::string& shopId) const {
    // With numberPackMax 3, a count of 2 still allows a buy and 3 does not; a maximum of 0 allows
    // none.
    return Record(shopId).countBuy < Pack(shopId).numberPackMax;
}

std::vector<RewardData> ShopResetSystem::GetRewardsById(const std::string& shopId) const {
    std::vector<RewardData> rewards;
    for (const std::optional<RewardData>& reward : Pack(shopId).Rewards)
        if (reward) rewards.push_back(*reward);
    return rewards;
}

void ShopResetSystem::IncreaseCounterBuyID(const std::string& shopId) {
    // Record throws before anything changes, so an unknown id raises no OnUpdate. The limit is not
    // tested here.
    ++Record(shopId).countBuy;
    OnUpdate.Raise();
}

std::vector<std::string> ShopResetSystem::GetListKeyConfig(const std::string& hasKey) {
    std::vector<std::string> ids;
    const std::shared_ptr<const ShopResetConfig>& config = ConfigManager::ShopResetConfig();
    if (!config) return ids;
    for (const auto& [id, pack] : config->ResetPacks)
        if (pack && StartsWith(id, hasKey)) ids.push_back(id);
    return ids;
}

// Walks the configured ids, not the stored ones, so counters of packs no longer configured keep
// their value. Listeners are told once, after the whole group is zeroed.
void ShopResetSystem::ResetCounterBuy(const std::string& hasKey) {
    engine::Log::Info("reset Shop Daily {}", hasKey);
    for (const std::string& id : GetListKeyConfig(hasKey))
        shopResetData[id].countBuy = 0;
    OnUpdate.Raise();
}

engine::json::Value ShopResetSystem::CaptureState() {
    return engine::json::ToValue(StoredCounters{.shopResetData = shopResetData});
}

engine::json::Status ShopResetSystem::PopulateState(engine::json::View stored, std::string_view source) {
    // Reading into a temporary keeps the current counters untouched when the stored data fails to
    // parse.
    StoredCounters counters;
    engine::json::Status status = engine::json::Populate(counters, stored, source);
    if (status) shopResetData = std::move(counters.shopResetData);
    return status;
}

// Adds what is missing and leaves every stored counter as it was saved.
void ShopResetSystem::RestoreState() { EnsureConfiguredRecords(); }

void ShopResetSystem::EnsureConfiguredRecords() {
    const std::shared_ptr<const ShopResetConfig>& config = ConfigManager::ShopResetConfig();
    if (!config) return;
    for (const auto& [id, pack] : config->ResetPacks)
        if (pack && !shopResetData.contains(id)) shopResetData[id] = ShopResetData{};
}

} // namespace marlow
