// The offline leaderboard: the player ranked against a fixed cast of virtual users whose points drift at random as
// wall-clock time passes. Nothing goes over a network. The virtual users live in the profile save; the ranking is
// built afresh each time the leaderboard screen shows.
#pragma once

#include <string>
#include <vector>

#include "campaign/model/ranking_type.h"
#include "engine/core/clock.h"
#include "engine/json/record.h"
#include "foundation/save/saveable.h"

namespace marlow {

class SavingSystem;
struct LeaderBoardConfig;

struct LeaderBoardVirtualUserSave {
    std::string Name;
    int32_t AvatarId = 0;
    // Never below 0.
    int32_t RankPoint = 0;
    RECORD(Name, AvatarId, RankPoint)
};

struct LeaderBoardEntry {
    // Competition rank from 1: ties share a position and the next one skips.
    int Position = 0;
    std::string Name;
    int AvatarId = 0;
    RankingType Rank = RankingType::Rank_0;
    int RankPoint = 0;
    bool IsPlayer = false;
};

struct LeaderBoardPlayerInfo {
    // 0 when the player is not found.
    int Position = 0;
    bool IsInTop100 = false;
    std::string Name;
    int AvatarId = 0;
    RankingType Rank = RankingType::Rank_0;
    int RankPoint = 0;
};

struct LeaderBoardDisplayResult {
    std::vector<LeaderBoardEntry> TopEntries;
    LeaderBoardPlayerInfo PlayerInfo;
};

class LeaderBoardSystem : public ISaveable {
public:
    using UtcTime = engine::Clock::UtcTime;
    static constexpr int TopRankLimit = 100;

    // Registers the module with the save system, when one is given.
    explicit LeaderBoardSystem(SavingSystem* saveSystem = nullptr);

    // ---- saved
    bool Initialized = false;
    // The end of the last drift period applied.
    UtcTime LastSimulationUtc{};
    std::vector<LeaderBoardVirtualUserSave> VirtualUsers;
    RECORD(Initialized, LastSimulationUtc, VirtualUsers)

    // Creates the cast on first use, applies the drift periods elapsed since the last one, then ranks everybody.
    LeaderBoardDisplayResult PrepareDisplayData();
    void EnsureInitialized();
    void LoadDefaultUsersFromConfig();
    void ApplyPendingSimulation();
    int GetPendingPeriodCount();
    // One draw per user covers all the periods; the stamp moves on by whole periods, so a part period carries over.
    void ApplySimulationPeriods(int periodCount);
    LeaderBoardDisplayResult BuildDisplayResult() const;
    std::vector<LeaderBoardEntry> BuildAllRankedEntries() const;
    static void AssignCompetitionRanks(std::vector<LeaderBoardEntry>& entries);
    // The entries up to the first whose position is past 100 (ties at 100 may make the list longer).
    static std::vector<LeaderBoardEntry> FilterTopRankedEntries(const std::vector<LeaderBoardEntry>& entries);
    static LeaderBoardPlayerInfo BuildPlayerInfo(const std::vector<LeaderBoardEntry>& entries);
    // The player's points: the current global campaign level, else the stored rank points, 1 without a profile.
    static int PlayerRankPoint();
    // The loaded document, or one with the defaults.
    static const LeaderBoardConfig& Config();

    // The largest draw of one user over `periodCount` periods, computed in 64 bits and capped so that a long
    // absence can neither overflow nor make the draw's range wrap.
    static int64_t DriftSpread(int32_t offset, int periodCount);

    // ---- ISaveable
    std::string_view SaveName() const override { return "LeaderBoardSystem"; }
    std::string_view CapturedTypeName() const override { return "marlow::LeaderBoardSystem"; }
    engine::json::Value CaptureState() override { return engine::json::ToValue(*this); }
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override {
        return engine::json::Populate(*this, stored, source);
    }
    void RestoreState() override {}

private:
    static UtcTime Now() { return engine::Clock::Main().UtcNow(); }
};

} // namespace marlow
