/*
 * Brings the player's energy up to date on demand: queries, grants and spends first call
 * UpdateEnergy, which turns the time since the stored anchor into energy. The amount, the anchor
 * and the daily counters live in the player data, which is looked up again in each method.
 * InitializeForSession prepares that data and has to run before regeneration can count. Changes
 * are announced through OnEnergyChanged, and spends also through the shared OnEnergyConsumed.
 */
#include "items/energy/energy_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "foundation/config/config_manager.h"
#include "foundation/player/payment.h"
#include "foundation/player/player_data.h"
#include "items/energy/energy_regen_calculator.h"
#include "items/profile_access.h"
#include "progression/talents/talent_meta_stat_reader.h"

namespace marlow {

namespace {
// Serves both as the answer for a purchase count without a limit and as the ceiling at which
// AddEnergy saturates.
constexpr int Unlimited = std::numeric_limits<int32_t>::max();

EnergySystem::UtcTime UtcDay(EnergySystem::UtcTime time) { return std::chrono::floor<std::chrono::days>(time); }
} // namespace

engine::Event<int>& EnergySystem::OnEnergyConsumed() {
    // Built on first use and shared by all callers, so subscribing needs no EnergySystem instance.
    static engine::Event<int> event;
    return event;
}

void EnergySystem::EnsureOnGameManager(engine::Node& gameManager) {
    // A system that is already registered or already sits below the game manager is kept, so a
    // repeated call adds no second one.
    if (Instance() || gameManager.GetInChildren<EnergySystem>(true)) return;
    gameManager.AddChild("EnergySystem").Add<EnergySystem>();
}

const EnergyConfig& EnergySystem::Config() {
    // Once config_ is set, ConfigManager is not asked again here. A call made before it has a
    // document settles on the struct's defaults.
    if (!config_) {
        config_ = ConfigManager::EnergyConfig();
        if (!config_) config_ = std::make_shared<EnergyConfig>();
    }
    return *config_;
}

PlayerData* EnergySystem::PlayerData() const { return profileSource_ ? profileSource_() : CurrentPlayerData(); }

void EnergySystem::InitializeForSession(bool isFirstLaunch) {
    auto* data = PlayerData();
    if (!data) return;
    const EnergyConfig& config = Config();
    if (isFirstLaunch || !data->EnergyDataInitialized) {
        // The starting amount is limited by the configured capacity alone, without the talent
        // bonus of GetMaxCapacity.
        data->Energy = std::clamp(config.StartingEnergy, 0, config.EnergyMaxCap);
        data->EnergyRegenAnchorUtc = Now();
        // ApplyRegen treats an unset anchor as now but reports no change, and UpdateEnergy stores
        // only changes. Without this step such a profile would never start to regenerate.
        data->EnergyDataInitialized = true;
    } else if (EnergyRegenCalculator::IsUnset(data->EnergyRegenAnchorUtc)) {
        data->EnergyRegenAnchorUtc = Now();
    }
    EnsureGemPurchaseDayCurrent();
    UpdateEnergy();
}

void EnergySystem::UpdateEnergy() {
    auto* data = PlayerData();
    if (!data) return;
    const EnergyConfig& config = Config();
    // A calendar set back before the anchor would hold regeneration until it came round again, a year for a clock
    // that was a year ahead: the interval starts again now instead, and the time that ran backwards earns nothing.
    if (data->EnergyRegenAnchorUtc > Now()) data->EnergyRegenAnchorUtc = Now();
    auto result = EnergyRegenCalculator::ApplyRegen(data->Energy, GetMaxCapacity(), config.EnergyRegenTime,
                                                    config.EnergyRegenCount, data->EnergyRegenAnchorUtc, Now());
    // Without a change the stored anchor stays put, so a partly waited interval keeps growing
    // between calls.
    if (result.Changed) AddRegenEnergy(result.Energy - data->Energy, result.RegenAnchorUtc);
}

int EnergySystem::GetMaxCapacity() {
    int capacity = Config().EnergyMaxCap;
    const int talentBonus = TalentMetaStatReader::GetEnergyMaxCapBonus();
    // A negative bonus is ignored and does not shrink the capacity.
    if (talentBonus >= 0) capacity += talentBonus;
    return capacity;
}

int EnergySystem::GetEnergy() {
    UpdateEnergy();
    auto* data = PlayerData();
    return data ? data->Energy : 0;
}

bool EnergySystem::EnoughEnergy(int amount) { return amount < 1 || GetEnergy() >= amount; }

bool EnergySystem::EnoughEnergyForLevel() {
    int cost = Config().EnergyLevelConsume;
    return cost <= 0 || GetEnergy() >= cost;
}

int EnergySystem::GetLevelConsumeCost() { return Config().EnergyLevelConsume; }

float EnergySystem::GetSecondsUntilNextRegenTick() {
    // Due ticks are claimed first; otherwise the countdown would show 0 for an interval that has
    // already passed.
    UpdateEnergy();
    auto* data = PlayerData();
    if (!data) return 0;
    return EnergyRegenCalculator::GetSecondsUntilNextTick(data->Energy, GetMaxCapacity(), Config().EnergyRegenTime,
                                                          data->EnergyRegenAnchorUtc, Now());
}

int EnergySystem::AddRegenEnergy(int amount, UtcTime regenAnchorUtc) {
    auto* data = PlayerData();
    if (amount <= 0 || !data) return 0;
    // Energy can be above the capacity after a grant, so the room is held at 0 instead of going
    // negative.
    int room = std::max(GetMaxCapacity() - data->Energy, 0);
    amount = std::min(amount, room);
    if (amount <= 0) return 0;
    data->Energy += amount;
    data->EnergyRegenAnchorUtc = regenAnchorUtc;
    // Raised after the amount and the anchor are both written, so a listener that calls GetEnergy
    // cannot earn the same ticks again.
    NotifyEnergyChanged();
    return amount;
}

// Counts the new interval from now, which drops any part already waited when energy is added.
int EnergySystem::AddRegenEnergy(int amount) { return AddRegenEnergy(amount, Now()); }

int EnergySystem::AddEnergy(int amount) {
    auto* data = PlayerData();
    if (amount <= 0 || !data) return 0;
    // Due regeneration is credited while there is still room. The grant itself may pass the
    // capacity: 40 plus 45 gives 85 even when the capacity is 45.
    UpdateEnergy();
    data->Energy = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(data->Energy) + amount, Unlimited));
    int capacity = GetMaxCapacity();
    if (capacity > 0 && data->Energy >= capacity) data->EnergyRegenAnchorUtc = Now();
    NotifyEnergyChanged();
    return amount;
}

bool EnergySystem::UseEnergy(int amount) {
    if (amount <= 0) return true;
    auto* data = PlayerData();
    if (!data) return false;
    // Settled before the balance test, so energy that is already due can pay for this spend.
    UpdateEnergy();
    if (data->Energy < amount) return false;
    int before = data->Energy;
    int capacity = GetMaxCapacity();
    data->Energy -= amount;
    RefreshRegenAnchorAfterSpend(before, capacity);
    NotifyEnergyChanged();
    // When Payment::HoldEnergyUse returns true, OnEnergyConsumed is not raised here, although the
    // energy is already deducted.
    if (!Payment::HoldEnergyUse(amount)) OnEnergyConsumed().Raise(amount);
    return true;
}

void EnergySystem::RefreshRegenAnchorAfterSpend(int before, int capacity) {
    auto* data = PlayerData();
    // Leaving a full state starts a fresh interval; so does a spend that stays at or above the capacity.
    bool leftFull = before >= capacity && data->Energy < capacity;
    // With a capacity of 45, going from 45 to 40 or from 60 to 50 restarts the interval, while
    // going from 40 to 35 keeps the time already waited.
    if (leftFull || data->Energy >= capacity) data->EnergyRegenAnchorUtc = Now();
}

bool EnergySystem::TryConsumeLevelEntry() {
    int cost = Config().EnergyLevelConsume;
    return cost > 0 ? UseEnergy(cost) : true;
}

void EnergySystem::SetEnergy(int value, UtcTime regenAnchorUtc, bool notify) {
    auto* data = PlayerData();
    if (!data) return;
    // Only the lower bound is applied, so a value above the capacity is stored as given.
    data->Energy = std::max(0, value);
    data->EnergyRegenAnchorUtc = regenAnchorUtc;
    if (notify) NotifyEnergyChanged();
}

void EnergySystem::NotifyEnergyChanged() {
    if (auto* data = PlayerData()) OnEnergyChanged.Raise(data->Energy, GetMaxCapacity());
}

void EnergySystem::EnsureGemPurchaseDayCurrent() {
    auto* data = PlayerData();
    if (!data) return;
    UtcTime today = UtcDay(Now());
    // The ad counter has no date of its own: both counters reset together, which is why the ad
    // methods depend on this check too.
    if (UtcDay(data->EnergyGemPurchaseUtcDate) == today) return;
    data->EnergyGemPurchasesToday = 0;
    data->EnergyAdsWatchesToday = 0;
    data->EnergyGemPurchaseUtcDate = today;
}

int EnergySystem::GetGemPurchaseEnergyAmount() { return std::max(1, Config().EnergyGemPurchaseGrant); }

int EnergySystem::GetGemPurchaseCost() { return std::max(0, Config().EnergyGemPurchaseCost); }

int EnergySystem::GetRemainingGemPurchasesToday() {
    EnsureGemPurchaseDayCurrent();
    int limit = Config().EnergyGemPurchaseDailyLimit;
    // A limit of 0 means unlimited here, while the ad limit below has no such case and 0 leaves no
    // watches.
    if (limit <= 0) return Unlimited;
    auto* data = PlayerData();
    return std::max(0, limit - (data ? data->EnergyGemPurchasesToday : 0));
}

int EnergySystem::GetAdsEnergyAmount() { return std::max(1, Config().EnergyAdsGrant); }

int EnergySystem::GetRemainingAdsWatchesToday() {
    EnsureGemPurchaseDayCurrent();
    auto* data = PlayerData();
    return std::max(0, Config().EnergyAdsDailyLimit - (data ? data->EnergyAdsWatchesToday : 0));
}

bool EnergySystem::TryGrantEnergyFromAds() {
    auto* data = PlayerData();
    // The remaining count is asked first because it also rolls the day over; a later rollover
    // would wipe the increment below.
    if (!data || GetRemainingAdsWatchesToday() <= 0) return false;
    // Counted before the grant, since AddEnergy notifies listeners and they should see the watch
    // as used.
    ++data->EnergyAdsWatchesToday;
    AddEnergy(GetAdsEnergyAmount());
    return true;
}

std::string EnergySystem::FormatRegenCountdown(float secondsUntilNextTick) {
    // Rounded up so that 0.2 seconds still shows 00:01, and 3599.5 becomes 3600 and shows
    // 01:00:00.
    int64_t s = static_cast<int64_t>(std::ceil(std::max(secondsUntilNextTick, 0.0f)));
    if (s < 3600) return engine::Format("{0:00}:{1:00}", s / 60 % 60, s % 60);
    return engine::Format("{0:00}:{1:00}:{2:00}", s / 3600, s / 60 % 60, s % 60);
}

std::string EnergySystem::FormatLevelEntryCostText(int cost) {
    // Free entry gives an empty text instead of "x0".
    if (cost < 1) return {};
    return engine::Format("<sprite name=\"Energy\">x{0}", cost);
}

} // namespace marlow
