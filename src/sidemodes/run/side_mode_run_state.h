// The one side-mode run that can be under way: its mode, stage, result record and finished callback, the building
// clock it uses, and the hooks through which the map, the run controller, the bag and the roguelike offers ask how a
// side-mode run differs from a campaign run. The hooks forward to the mode's own rules.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sidemodes/run/side_mode_run_types.h"

namespace marlow {

class MapManager;
class RoomMap;
class UnitBase;
struct BuildingTimeConfig;
struct PowerUpConfig;
struct RoomRewardMergedConfig;
struct SideModeFarmBPConfig;
struct SideModeFarmGoldConfig;

class SideModeRunState {
public:
    using FinishedCallback = std::function<void(std::shared_ptr<SideModeRunResult>)>;

    static bool IsActive() { return active_; }
    static SideModeType Mode() { return mode_; }
    static int Stage() { return stage_; }
    static bool IsFarmBP() { return active_ && mode_ == SideModeType::FarmBP; }
    static bool IsFarmGold() { return active_ && mode_ == SideModeType::FarmGold; }
    static bool RunCompleted() { return runCompleted_; }
    // Null while no run began.
    static const std::shared_ptr<SideModeRunResult>& Result() { return result_; }
    // The loaded documents, or fresh ones with their defaults.
    static std::shared_ptr<const SideModeFarmBPConfig> FarmBPConfig();
    static std::shared_ptr<const SideModeFarmGoldConfig> FarmGoldConfig();

    static void Begin(const SideModeRunRequest& request, FinishedCallback onFinished);
    // Clears the modes' run state too; the mode value stays (it is read only while active).
    static void Clear();
    static FinishedCallback TakeFinishedCallbackAndClear(std::shared_ptr<SideModeRunResult>& result);
    // The settlement was granted: the finished callback runs now with the result, so the stage and its records are
    // settled even when the player never leaves the result screen. Once per run.
    static void MarkRunCompleted();
    static void SetBuildingTimeOverride(std::shared_ptr<const BuildingTimeConfig> config) {
        timeOverride_ = std::move(config);
    }
    // Only while active.
    static bool TryGetBuildingTimeOverride(std::shared_ptr<const BuildingTimeConfig>& config);

    // ---- hooks
    static void OnMapBuilt(MapManager* map);
    static void OnResetGamePlay();
    static void OnEnemySpawned(UnitBase* unit);
    // False outside side modes: the map's own rule applies.
    static bool TryGetLootRoomExp(const RoomMap* room, int& exp);
    static bool ShouldAlwaysShowRoomTypeIcon(const RoomMap* room);
    static bool TryGetRunRewardConfig(std::shared_ptr<RoomRewardMergedConfig>& config);
    static bool IsPowerUpExcluded(const std::string& powerUpId, const PowerUpConfig* config);

private:
    inline static bool active_ = false;
    inline static SideModeType mode_ = SideModeType::FarmBP;
    inline static int stage_ = 0;
    inline static FinishedCallback onFinished_;
    inline static std::shared_ptr<const BuildingTimeConfig> timeOverride_;
    inline static bool runCompleted_ = false;
    inline static std::shared_ptr<SideModeRunResult> result_;
};

} // namespace marlow
