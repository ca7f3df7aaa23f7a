// The rank missions: up to three standing goals, one per slot, each counting one lifetime statistic up to its tier's
// required value. A claimed mission grants its rewards and its slot is refilled at random from the pool that the
// player's campaign position allows; a claimed code keeps its saved state and is never drawn again. The slots and the
// missions' saved state live in the player record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace marlow {

struct MissionConfig;
struct MissionData;
struct MissionInfo;
struct RewardData;

class MissionManager {
public:
    static constexpr int MaxMissionActive = 3;

    static MissionManager& Instance();

    // Raised after every claim.
    engine::Event<> OnUpdate;

    // Once the profile is restored: fills empty slots (when the feature is on).
    void InitAfterLoad();
    // Pads the slot list and fills every empty slot of the first three (when the feature is on).
    void EnsureActiveMissionsFromRankPool();
    // Empties each slot whose mission the current pool no longer lists (forgetting its state, so it can come again
    // later), then fills empty slots (when the feature is on).
    void ValidateMissionRank();

    // The non-empty codes of the first three slots, in slot order.
    std::vector<std::string> GetAllMissionActive() const;
    // The mission of the code's saved state; null without saved state or document entry.
    const MissionConfig* GetMissionConfig(std::string_view code) const;
    // The code's saved state; null when it has none.
    const MissionData* GetMissionData(std::string_view code) const;
    // The tier at the saved level, clamped into the tiers; an all-default tier without config or tiers.
    MissionInfo GetMissionInfo(std::string_view code) const;
    // The statistic counted since assignment, never below 0 and not capped at the required value.
    int GetProgressMission(std::string_view code) const;
    // Progress over the required value in [0, 1]; full for a tier that asks for nothing.
    float GetProgressNormalized(std::string_view code) const;
    bool CheckDoneMission(std::string_view code) const;
    std::vector<RewardData> GetRewardMission(std::string_view code) const;
    int GetLevelMission(std::string_view code) const;
    // The name with "{0}" replaced by the required value; the code for a mission the document lacks.
    std::string GetMissionDisplayName(std::string_view code) const;

    // Grants the tier's rewards, frees the slot and refills it. Refused (false, nothing granted) unless the code sits
    // in one of the first three slots and is done, so a stale or repeated claim can never pay twice.
    bool ClaimMission(std::string_view code);

    bool IsMissionIdInActiveSlots(std::string_view code) const;
    bool AssignMission(std::string_view code, int index);
    bool TryPickAndAssignRandomMission(int index);
    // The pool of the current campaign position (tier = global level − 1, clamped to 0..11), duplicates removed.
    std::vector<std::string> GetMissionPoolForPlayerRank() const;
    // The new state of a code: its id and tier parsed from the name; none for a malformed name.
    static bool CreatMissionData(std::string_view code, MissionData& out);
    void NormalizeActiveMissionSlots();

private:
    MissionManager() = default;
};

} // namespace marlow
