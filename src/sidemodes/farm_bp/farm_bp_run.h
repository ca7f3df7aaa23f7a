// The state of the one blueprint-farm run: its resolved stage, its seeded dangers on the building clock, the exit
// room of its layout, and the settlement that turns the bag's fragments into blueprints at the run's end.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sidemodes/blueprint_fragment_type.h"
#include "sidemodes/farm_bp/farm_bp_config.h"
#include "sidemodes/farm_bp_settlement_totals.h"

namespace engine {
class Component;
}

namespace marlow {

class MapManager;
class RoomMap;
class SeededRandom;

// One fragment in a bag: its type and tier.
using FarmBPFragment = std::pair<BlueprintFragmentType, int>;

class FarmBPRun {
public:
    static constexpr std::string_view LogKey = "[SideMode][FarmBP]";

    // Stores the stage, seeds the dangers' stream and installs the mode's building clock (one milestone per
    // accepted danger, in time order). Always true.
    static bool Prepare(const SideModeFarmBPConfig& config, const FarmBPResolvedStage& stage, int32_t seed,
                        std::string& error);
    static void OnMapBuilt(MapManager* map);
    // Announces the first danger.
    static void OnRunStarted();
    // The clock reached milestone i as the squad arrived in a room: arms that room with a team of danger i.
    static void OnDangerMilestone(RoomMap* arrivedRoom, int dangerIndex);
    static bool IsExitRoom(const RoomMap* room);
    static bool IsWinRoom(const RoomMap* room) { return IsExitRoom(room); }
    static int GemAtExit();
    static int HammerAtExit();
    static std::string FormatExitLootText();
    static void Clear();

    static const FarmBPResolvedStage& CurrentStage() { return stage_; }
    static float LastDangerStatScale() { return lastDangerStatScale_; }
    static void SetLastDangerStatScale(float value) { lastDangerStatScale_ = value; }
    static const std::vector<std::shared_ptr<const FarmBPDangerConfig>>& SortedDangers() { return sortedDangers_; }
    // Null for none.
    static const GenEnemyInfo* PickTeam(const std::vector<std::shared_ptr<GenEnemyInfo>>& pool);

    // ---- settlement
    // The fragments in the player's bag, in bag order.
    static std::vector<FarmBPFragment> CollectBagFragments(const engine::Component* owner);
    // Inside an economy scope "farm_bp".
    static void GrantSettlement(const FarmBPSettlementTotals* totals, bool won);
    static void GrantSettlementNow(const FarmBPSettlementTotals* totals, bool won);
    template <class Map, class Key>
    static void AddCount(Map& map, const Key& key, int amount) {
        map[key] += amount;
    }

private:
    static void AnnounceNextDanger(size_t index);

    inline static FarmBPResolvedStage stage_;
    inline static bool prepared_ = false;
    inline static std::shared_ptr<SeededRandom> rng_;
    inline static std::vector<std::shared_ptr<const FarmBPDangerConfig>> sortedDangers_;
    inline static int exitRoomId_ = -1;
    inline static float lastDangerStatScale_ = 1;
};

// Tier values and totals of blueprint fragments.
struct FarmBPSettlement {
    // Without a table a fragment is worth its tier (at least 1); tiers past the table read its ends.
    static int GetTierValue(const std::vector<int32_t>* tierValues, int tier);
    static FarmBPSettlementTotals Compute(const std::vector<FarmBPFragment>& fragments,
                                          const std::vector<int32_t>* tierValues);
};

} // namespace marlow
