/*
 * Builds the gold farm's loot pool from what the player has already met in the campaign.
 * BuildForRun drives it: CollectFromSave gathers the seen weapons and items, RollWeapons draws the
 * run's weapons unless the config fixes them, and BuildRunRewardConfig filters the template pool
 * and has its weapon slots resolved to those weapons. The same seed and campaign progress give the
 * same draw.
 */
#include "sidemodes/farm_gold/farm_gold_item_pool.h"

#include <algorithm>

#include "campaign/model/campaign_config.h"
#include "campaign/model/map_info.h"
#include "campaign/model/room_reward_weapon_resolver.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/seeded_random.h"
#include "foundation/game/game_manager.h"
#include "layoutgen/rewards/room_reward_config.h"
#include "sidemodes/farm_gold/farm_gold_config.h"

namespace marlow {
namespace {

constexpr std::string_view LogKey = "[SideMode][FarmGold]";

std::string Join(const std::vector<std::string>& values) {
    std::string joined;
    for (const auto& value : values)
        joined += (joined.empty() ? "" : ", ") + value;
    return joined;
}

} // namespace

// 0 is returned both for an ordinary reward code and for a placeholder without a usable slot
// number, so a caller that must tell them apart has to test for the placeholder as well.
int FarmGoldItemPool::GetWeaponSlot(std::string_view codeReward) {
    if (!RoomRewardWeaponResolver::IsWeaponSlotPlaceholder(codeReward)) return 0;
    return std::max(RoomRewardWeaponResolver::ParseSlot(codeReward).value_or(0), 0);
}

bool FarmGoldItemPool::ContainsOrdinal(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Keeps first-seen order without duplicates. The order matters because the seeded draw works on
// positions in this list.
void FarmGoldItemPool::AddWeapons(Seen& seen, const std::vector<std::string>& weaponIds) {
    for (const auto& id : weaponIds)
        if (!id.empty() && !ContainsOrdinal(seen.Weapons, id)) seen.Weapons.push_back(id);
}

void FarmGoldItemPool::AddPoolItems(Seen& seen, std::string_view poolId,
                                    const ConfigDict<RoomRewardMergedConfig>* rewardPools) {
    if (poolId.empty() || !rewardPools) return;
    auto found = rewardPools->find(std::string(poolId));
    if (found == rewardPools->end() || !found->second) return;
    for (const auto& entry : found->second->pool) {
        const std::string code = entry.codeReward.value_or("");
        // Weapon-slot placeholders name no concrete item, so they never count as seen.
        if (!code.empty() && !RoomRewardWeaponResolver::IsWeaponSlotPlaceholder(code)) seen.Items.insert(code);
    }
}

// Levels are numbered through all chapters. With two chapters of 10 levels and 13 as the highest
// started, the first chapter counts in full, the second adds levels 1 to 3, and level 4 (number
// 14) ends the search.
FarmGoldItemPool::Seen FarmGoldItemPool::Collect(const CampaignConfig* campaign, int highestLevelStarted,
                                                 bool tutorialPlayed,
                                                 const ConfigDict<RoomRewardMergedConfig>* rewardPools) {
    Seen seen;
    if (!campaign) return seen;
    if (tutorialPlayed && campaign->TutorialMapInfo) {
        AddWeapons(seen, campaign->TutorialMapInfo->GetResolvedTutorialWeaponIds());
        AddPoolItems(seen, campaign->TutorialMapInfo->GenerateRewardID, rewardPools);
    }
    int levelsBefore = 0;
    for (const CampaignChapter* chapter : campaign->GetChaptersOrdered()) {
        // A chapter without levels still takes up one number, which shifts the numbering of the
        // chapters after it.
        const int count = std::max(chapter->GetLevelCount(), 1);
        if (levelsBefore + 1 > highestLevelStarted) break;
        bool finished = true;
        for (int level = 1; level <= count; ++level) {
            if (levelsBefore + level > highestLevelStarted) {
                finished = false;
                break;
            }
            if (const CampaignLevel* entry = chapter->GetLevel(level))
                AddWeapons(seen, entry->GetResolvedLevelWeaponIds());
        }
        // Added even when the chapter is only partly played: one started level makes its whole
        // reward pool count as seen.
        AddPoolItems(seen, chapter->GenerateRewardID, rewardPools);
        if (!finished) break;
        levelsBefore += count;
    }
    return seen;
}

FarmGoldItemPool::Seen FarmGoldItemPool::CollectFromSave() {
    GameManager* manager = GameManager::Instance();
    PlayerModel* model = manager ? manager->PlayerModel() : nullptr;
    const auto& campaign = ConfigManager::CampaignConfig();
    // Without a save or campaign nothing counts as seen, which leaves only fixed weapons for the
    // run.
    if (!model || !campaign) return {};
    return Collect(campaign.get(), model->playerData.HighestCampaignLevelStarted,
                   model->playerData.TutorialFirstPlayCompleted, &ConfigManager::RoomRewardConfig());
}

std::vector<std::string> FarmGoldItemPool::RollWeapons(const std::vector<std::string>& seenWeapons, int count,
                                                       SeededRandom* rng) {
    std::vector<std::string> weapons = seenWeapons;
    const int n = static_cast<int>(weapons.size());
    // Limits the draw to what exists: asking for 3 with 2 seen gives 2, and a negative count gives
    // none.
    const int k = std::min(std::max(count, 0), n);
    for (int i = 0; i < k; ++i) {
        // A partial shuffle: position i swaps with a random one from i on, so earlier picks are
        // never drawn again. The upper bound n must be exclusive, as it lies one past the last
        // element.
        const int j = rng ? rng->Next(i, n) : engine::Random::Range(i, n);
        std::swap(weapons[static_cast<size_t>(i)], weapons[static_cast<size_t>(j)]);
    }
    weapons.resize(static_cast<size_t>(k));
    return weapons;
}

RoomRewardPoolEntryDto FarmGoldItemPool::CloneWithCode(const RoomRewardPoolEntryDto& entry, std::string codeReward) {
    RoomRewardPoolEntryDto copy = entry;
    copy.codeReward = std::move(codeReward);
    // An entry without level weights gets a single weight of 1; weights that are present stay as
    // they are.
    if (!copy.weightlevel) copy.weightlevel = std::vector<float>{1};
    return copy;
}

std::shared_ptr<RoomRewardMergedConfig> FarmGoldItemPool::BuildRunRewardConfig(const RoomRewardMergedConfig* templ,
                                                                               const std::vector<std::string>& weapons,
                                                                               const std::set<std::string>& seenItems) {
    if (!templ) return nullptr;
    const int weaponCount = static_cast<int>(weapons.size());
    // The highest slot the template already covers; slots beyond it are created below.
    int highestSlot = 0;
    for (const auto& entry : templ->pool)
        highestSlot = std::max(highestSlot, GetWeaponSlot(entry.codeReward.value_or("")));
    // Works on a separate config so that the shared template stays unchanged for later runs.
    RoomRewardMergedConfig filtered;
    filtered.rewardExpLoot = templ->rewardExpLoot;
    filtered.loseRunCollectableBrokenChance = templ->loseRunCollectableBrokenChance;
    filtered.countBands = templ->countBands;
    filtered.battleExpByHpLoss = templ->battleExpByHpLoss;
    for (const auto& entry : templ->pool) {
        const std::string code = entry.codeReward.value_or("");
        const int slot = GetWeaponSlot(code);
        // The second test keeps placeholders without a slot number out of this branch. A concrete
        // code stays only if it is one of the run's weapons or a seen item.
        if (slot == 0 && !RoomRewardWeaponResolver::IsWeaponSlotPlaceholder(code)) {
            if (!code.empty() && (ContainsOrdinal(weapons, code) || seenItems.contains(code)))
                filtered.pool.push_back(entry);
            continue;
        }
        filtered.pool.push_back(entry);
        // Gives surplus weapons a slot by copying the slot 1 entry. If the template ends at slot 2
        // and the run has 4 weapons, slots 3 and 4 are added with slot 1's settings.
        if (slot == 1)
            for (int extra = highestSlot + 1; extra <= weaponCount; ++extra)
                filtered.pool.push_back(CloneWithCode(entry, std::string(WeaponSlotPrefix) + std::to_string(extra)));
    }
    auto result = RoomRewardWeaponResolver::Resolve(&filtered, weapons);
    // Set again on the resolved config, so the template's value holds whatever Resolve carried
    // over.
    if (result) result->battleExpByHpLoss = templ->battleExpByHpLoss;
    return result;
}

std::string FarmGoldItemPool::FormatPoolCodes(const RoomRewardMergedConfig* config) {
    std::vector<std::string> codes;
    if (config)
        for (const auto& entry : config->pool) {
            const std::string code = entry.codeReward.value_or("");
            if (!code.empty() && !ContainsOrdinal(codes, code)) codes.push_back(code);
        }
    return Join(codes);
}

std::shared_ptr<RoomRewardMergedConfig> FarmGoldItemPool::BuildForRun(const SideModeFarmGoldConfig* config,
                                                                      int32_t seed, std::vector<std::string>& weapons) {
    // Cleared first, so a failed build leaves the caller with no weapons as well as a null result.
    weapons.clear();
    if (!config) return nullptr;
    const auto& pools = ConfigManager::RoomRewardConfig();
    // An empty pool id is treated like an unknown one and ends in the same error.
    auto found = config->RewardPoolId.empty() ? pools.end() : pools.find(config->RewardPoolId);
    if (found == pools.end() || !found->second) {
        engine::Log::Error("{} Reward pool '{}' not found.", LogKey, config->RewardPoolId);
        return nullptr;
    }
    const Seen seen = CollectFromSave();
    // Fixed weapons are used as listed, without checking that they were seen. Progress is still
    // collected above because the item filter needs it.
    if (!config->LevelWeaponIds.empty()) {
        weapons = config->LevelWeaponIds;
    } else {
        SeededRandom rng(seed);
        weapons = RollWeapons(seen.Weapons, config->WeaponCount, &rng);
    }
    // Not an error: the pool is still built, and seen items can remain in it.
    if (weapons.empty()) engine::Log::Warning("{} No weapon seen in campaign yet: run has no weapon loot.", LogKey);
    auto result = BuildRunRewardConfig(found->second.get(), weapons, seen.Items);
    engine::Log::Info("{} Seen weapons [{}] → run weapons [{}]; loot pool [{}].", LogKey, Join(seen.Weapons),
                      Join(weapons), FormatPoolCodes(result.get()));
    return result;
}

} // namespace marlow
