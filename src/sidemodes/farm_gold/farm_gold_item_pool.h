// The gold farm's loot: what the player has met in the campaign (the weapons of every level started and the items
// of the reward pools of the chapters reached), the run's weapons drawn from those with the run seed, and the run's
// room reward pool built from the mode's template.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/config_helpers.h"

namespace marlow {

class SeededRandom;
struct CampaignConfig;
struct RoomRewardMergedConfig;
struct RoomRewardPoolEntryDto;
struct SideModeFarmGoldConfig;

class FarmGoldItemPool {
public:
    static constexpr std::string_view WeaponSlotPrefix = "Weapon_";

    struct Seen {
        // First-seen order, no duplicates, no empty ids.
        std::vector<std::string> Weapons;
        std::set<std::string> Items;
    };

    // Null (logged) when the mode's pool is missing.
    static std::shared_ptr<RoomRewardMergedConfig> BuildForRun(const SideModeFarmGoldConfig* config, int32_t seed,
                                                               std::vector<std::string>& weapons);
    static Seen CollectFromSave();
    static Seen Collect(const CampaignConfig* campaign, int highestLevelStarted, bool tutorialPlayed,
                        const ConfigDict<RoomRewardMergedConfig>* rewardPools);
    static void AddWeapons(Seen& seen, const std::vector<std::string>& weaponIds);
    static void AddPoolItems(Seen& seen, std::string_view poolId,
                             const ConfigDict<RoomRewardMergedConfig>* rewardPools);
    // A partial shuffle: the first count entries.
    static std::vector<std::string> RollWeapons(const std::vector<std::string>& seenWeapons, int count,
                                                SeededRandom* rng);
    static std::shared_ptr<RoomRewardMergedConfig> BuildRunRewardConfig(const RoomRewardMergedConfig* templ,
                                                                        const std::vector<std::string>& weapons,
                                                                        const std::set<std::string>& seenItems);
    // The slot number of a placeholder code, else 0.
    static int GetWeaponSlot(std::string_view codeReward);
    static RoomRewardPoolEntryDto CloneWithCode(const RoomRewardPoolEntryDto& entry, std::string codeReward);
    static bool ContainsOrdinal(const std::vector<std::string>& list, std::string_view value);
    static std::string FormatPoolCodes(const RoomRewardMergedConfig* config);
};

} // namespace marlow
