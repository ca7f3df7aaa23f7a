/*
 * Keeps the one current side-mode run in static state and routes game events to its mode. Begin
 * opens the run, MarkRunCompleted reports its result while leaving it active, and
 * TakeFinishedCallbackAndClear closes it. The remaining hooks pass map, enemy, room and reward
 * questions to FarmBPRun or FarmGoldRun.
 */
#include "sidemodes/run/side_mode_run_state.h"

#include <algorithm>

#include "combat/stats/combat_stats.h"
#include "combat/units/unit_base.h"
#include "foundation/config/config_manager.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/farm_gold/farm_gold_run.h"
#include "sidemodes/farm_gold/view/farm_gold_hud.h"

namespace marlow {

std::shared_ptr<const SideModeFarmBPConfig> SideModeRunState::FarmBPConfig() {
    if (const auto& loaded = ConfigManager::SideModeFarmBPConfig()) return loaded;
    // Callers get a default config when none is loaded, so they need no null check.
    return std::make_shared<SideModeFarmBPConfig>();
}

std::shared_ptr<const SideModeFarmGoldConfig> SideModeRunState::FarmGoldConfig() {
    if (const auto& loaded = ConfigManager::SideModeFarmGoldConfig()) return loaded;
    return std::make_shared<SideModeFarmGoldConfig>();
}

void SideModeRunState::Begin(const SideModeRunRequest& request, FinishedCallback onFinished) {
    // Drops leftovers of an earlier run first, including a callback that was not yet called.
    Clear();
    active_ = true;
    mode_ = request.Mode;
    stage_ = std::max(1, request.Stage);
    onFinished_ = std::move(onFinished);
    result_ = std::make_shared<SideModeRunResult>();
    result_->Mode = mode_;
    result_->Stage = stage_;
}

void SideModeRunState::Clear() {
    FarmBPRun::Clear();
    FarmGoldRun::Clear();
    // The mode is not reset here, so its value means something only while a run is active.
    active_ = false;
    onFinished_ = nullptr;
    runCompleted_ = false;
    stage_ = 0;
    timeOverride_.reset();
    result_.reset();
}

SideModeRunState::FinishedCallback
SideModeRunState::TakeFinishedCallbackAndClear(std::shared_ptr<SideModeRunResult>& result) {
    // Callback and result are taken out before Clear, which would otherwise empty both. The caller
    // can then call back with the state already closed.
    FinishedCallback callback = std::move(onFinished_);
    result = result_;
    Clear();
    return callback;
}

void SideModeRunState::MarkRunCompleted() {
    if (!active_ || runCompleted_) return;
    runCompleted_ = true;
    FinishedCallback callback = std::move(onFinished_);
    // Emptied before the call, so the return home finds no callback and the run is not settled
    // twice.
    onFinished_ = nullptr;
    if (callback) callback(result_);
}

bool SideModeRunState::TryGetBuildingTimeOverride(std::shared_ptr<const BuildingTimeConfig>& config) {
    config.reset();
    if (!active_ || !timeOverride_) return false;
    config = timeOverride_;
    return true;
}

void SideModeRunState::OnMapBuilt(MapManager* map) {
    if (IsFarmBP())
        FarmBPRun::OnMapBuilt(map);
    else if (IsFarmGold())
        FarmGoldRun::OnMapBuilt(map);
}

void SideModeRunState::OnResetGamePlay() { FarmGoldHud::Hide(); }

void SideModeRunState::OnEnemySpawned(UnitBase* unit) {
    if (IsFarmGold()) FarmGoldRun::OnEnemySpawned(unit);
}

// True means the side mode decides the experience, even when it is 0 as in FarmBP; false means no
// side mode has a say.
bool SideModeRunState::TryGetLootRoomExp(const RoomMap* room, int& exp) {
    exp = 0;
    if (IsFarmBP()) return true;
    if (IsFarmGold()) {
        exp = FarmGoldRun::GetLootRoomExp(room);
        return true;
    }
    return false;
}

bool SideModeRunState::ShouldAlwaysShowRoomTypeIcon(const RoomMap* room) {
    return IsFarmBP() && FarmBPRun::IsExitRoom(room);
}

bool SideModeRunState::TryGetRunRewardConfig(std::shared_ptr<RoomRewardMergedConfig>& config) {
    config.reset();
    // A FarmGold run without a reward config also answers false, so true comes with a config that
    // is set.
    if (!IsFarmGold() || !FarmGoldRun::RunRewardConfig()) return false;
    config = FarmGoldRun::RunRewardConfig();
    return true;
}

bool SideModeRunState::IsPowerUpExcluded(const std::string& powerUpId, const PowerUpConfig* config) {
    return IsFarmGold() && FarmGoldRun::IsPowerUpExcluded(powerUpId, config);
}

} // namespace marlow
