/*
 * Keeps a fixed number of mission slots filled from the pool of the player's tier, measures each
 * mission against a statistic and pays out the finished ones. Slots and saved records live in the
 * current player's data and are looked up again on each use, so without a player the queries
 * return empty results. A mission code holds the mission id and, after its last underscore, the
 * tier counted from 1. Assigning writes the slot and the record together. Claiming empties only
 * the slot, and the record that remains keeps the code from being drawn again.
 */
#include "progression/missions/mission_manager.h"

#include <algorithm>
#include <charconv>

#include "campaign/model/campaign_system.h"
#include "campaign/model/ranking_system.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/config/config_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "items/profile_access.h"
#include "platform/resource_store.h"
#include "progression/missions/mission_config.h"
#include "progression/missions/mission_data.h"
#include "progression/missions/mission_rank_config.h"
#include "progression/stats/player_statistics.h"

namespace marlow {

namespace {

constexpr const char* FeatureAssetPath = "Configs/MissionRankFeatureConfig";

// Returned by reference so that reading and resetting act on the same flag. An empty optional
// means not read yet, which is different from false.
std::optional<bool>& CachedFeatureFlag() {
    static std::optional<bool> flag;
    return flag;
}

using MissionSlots = std::vector<std::optional<std::string>>;

// The pointer leads into the current player's data, so fetch it again rather than keep it beyond a
// change of player.
MissionSlots* Slots() {
    PlayerData* data = CurrentPlayerData();
    return data ? &data->MissionIDActives : nullptr;
}

// A slot is empty when null, or holding the empty text that older saves wrote.
bool IsEmptySlot(const std::optional<std::string>& slot) { return !slot || slot->empty(); }

tsl::ordered_map<std::string, MissionData>* SavedMissions() {
    PlayerData* data = CurrentPlayerData();
    return data ? &data->MissionData : nullptr;
}

// Null when the configs are not loaded or the id is unknown. The config table keeps ownership of
// the result.
const MissionConfig* FindConfig(std::string_view missionId) {
    const auto& configs = ConfigManager::MissionConfigs();
    if (!configs) return nullptr;
    const auto found = configs->find(std::string(missionId));
    return found == configs->end() ? nullptr : found->second.get();
}

// The saved list may be shorter or longer than the limit. Taking the smaller number avoids reading
// past the end and ignores surplus slots.
int ActiveSlotCount(const MissionSlots& slots) {
    return std::min(static_cast<int>(slots.size()), MissionManager::MaxMissionActive);
}

} // namespace

// ---- the feature switch

bool MissionRankFeatureConfig::IsEnabled() {
    auto& flag = CachedFeatureFlag();
    if (flag) return *flag;
    MissionRankFeatureConfig asset;
    if (const auto text = platform::ResourceStore::Main().ReadText(FeatureAssetPath, {".json"}); text)
        if (auto status = engine::json::Populate(asset, *text, std::string(FeatureAssetPath) + ".json"); !status)
            status.Log();
    // The outcome is cached even when the file is absent or fails to parse, so a failed read is
    // not tried again until ResetCache.
    flag = asset.enabled;
    return *flag;
}

void MissionRankFeatureConfig::ResetCache() { CachedFeatureFlag().reset(); }

// ---- the manager

MissionManager& MissionManager::Instance() {
    static MissionManager instance;
    return instance;
}

void MissionManager::InitAfterLoad() { EnsureActiveMissionsFromRankPool(); }

// Only grows the list, never cuts it. Afterwards each index below MaxMissionActive can be used
// without a bounds check, which the loops below rely on.
void MissionManager::NormalizeActiveMissionSlots() {
    MissionSlots* slots = Slots();
    if (!slots) return;
    while (static_cast<int>(slots->size()) < MaxMissionActive)
        slots->emplace_back();
}

void MissionManager::EnsureActiveMissionsFromRankPool() {
    if (!MissionRankFeatureConfig::IsEnabled()) return;
    NormalizeActiveMissionSlots();
    for (int index = 0; index < MaxMissionActive; ++index) {
        const MissionSlots* slots = Slots();
        if (!slots) return;
        // A slot for which no candidate can be assigned stays empty and is tried again on the next
        // call.
        if (IsEmptySlot((*slots)[static_cast<size_t>(index)])) TryPickAndAssignRandomMission(index);
    }
}

void MissionManager::ValidateMissionRank() {
    if (!MissionRankFeatureConfig::IsEnabled()) return;
    NormalizeActiveMissionSlots();
    MissionSlots* slots = Slots();
    auto* saved = SavedMissions();
    if (!slots || !saved) return;
    // The rank config must be loaded before this runs: with an empty pool no code is found below,
    // and each filled slot is cleared along with its record.
    const std::vector<std::string> pool = GetMissionPoolForPlayerRank();
    for (int index = 0; index < MaxMissionActive; ++index) {
        std::optional<std::string>& code = (*slots)[static_cast<size_t>(index)];
        if (IsEmptySlot(code) || std::ranges::find(pool, *code) != pool.end()) continue;
        // The record goes first because the slot's text is the key to it. Erasing it also lets the
        // code be drawn again should it return to the pool.
        saved->erase(*code);
        code.reset();
    }
    EnsureActiveMissionsFromRankPool();
}

// Empty slots are skipped, so a position in the result is not a slot index: with only slots 0 and
// 2 filled, slot 2's code is at position 1.
std::vector<std::string> MissionManager::GetAllMissionActive() const {
    std::vector<std::string> active;
    if (const MissionSlots* slots = Slots())
        for (int index = 0; index < ActiveSlotCount(*slots); ++index)
            if (const auto& code = (*slots)[static_cast<size_t>(index)]; !IsEmptySlot(code)) active.push_back(*code);
    return active;
}

// The result points into the saved map, so do not hold it across an assignment or a removal.
const MissionData* MissionManager::GetMissionData(std::string_view code) const {
    const auto* saved = SavedMissions();
    if (!saved) return nullptr;
    const auto found = saved->find(std::string(code));
    return found == saved->end() ? nullptr : &found->second;
}

// Goes through the saved record, so a code that was never assigned gives null even if its mission
// has a config.
const MissionConfig* MissionManager::GetMissionConfig(std::string_view code) const {
    const MissionData* data = GetMissionData(code);
    return data ? FindConfig(data->MissionID) : nullptr;
}

MissionInfo MissionManager::GetMissionInfo(std::string_view code) const {
    const MissionConfig* config = GetMissionConfig(code);
    if (!config || config->MissionInfors.empty()) return {};
    const int last = static_cast<int>(config->MissionInfors.size()) - 1;
    // A level outside the tiers falls back to the nearest one: with three tiers, 5 reads the last
    // and -1 the first. The record needs no null check, since a config was found through it.
    const int level = std::clamp(GetMissionData(code)->CurrentLevel, 0, last);
    return config->MissionInfors[static_cast<size_t>(level)];
}

int MissionManager::GetProgressMission(std::string_view code) const {
    const MissionConfig* config = GetMissionConfig(code);
    const MissionData* data = GetMissionData(code);
    if (!config || !data) return 0;
    const std::string key = MissionConfig::GetMissionProgressStatisticKey(config, GetMissionInfo(code));
    // Subtracted in 64 bits so that extreme values cannot overflow. A start of 40 and a statistic
    // of 55 give 15; a statistic below the start gives 0 after the clamp.
    const int64_t progress = static_cast<int64_t>(PlayerStatistics::GetStatistic(key)) - data->StartValue;
    return static_cast<int>(std::clamp<int64_t>(progress, 0, std::numeric_limits<int32_t>::max()));
}

float MissionManager::GetProgressNormalized(std::string_view code) const {
    const int required = GetMissionInfo(code).RequireValue;
    // A tier asking for nothing is done: its bar is full (any progress over nothing would be), never 0 over 0.
    if (required == 0) return 1;
    return std::clamp(static_cast<float>(GetProgressMission(code)) / static_cast<float>(required), 0.0f, 1.0f);
}

// A code without a record has progress 0 and requirement 0 and so counts as done. Callers must
// check separately that the mission is active, as ClaimMission does.
bool MissionManager::CheckDoneMission(std::string_view code) const {
    return GetProgressMission(code) >= GetMissionInfo(code).RequireValue;
}

std::vector<RewardData> MissionManager::GetRewardMission(std::string_view code) const {
    return GetMissionInfo(code).Rewards;
}

int MissionManager::GetLevelMission(std::string_view code) const {
    const MissionData* data = GetMissionData(code);
    return data ? data->CurrentLevel : 0;
}

std::string MissionManager::GetMissionDisplayName(std::string_view code) const {
    const MissionConfig* config = GetMissionConfig(code);
    if (!config) return std::string(code);
    std::string name = config->MissionName;
    const std::string required = std::to_string(GetMissionInfo(code).RequireValue);
    // The search resumes after the inserted number, so replaced text is not scanned again and each
    // "{0}" is handled once.
    for (size_t at = name.find("{0}"); at != std::string::npos; at = name.find("{0}", at + required.size()))
        name.replace(at, 3, required);
    return name;
}

bool MissionManager::ClaimMission(std::string_view code) {
    if (!IsMissionIdInActiveSlots(code) || !CheckDoneMission(code)) {
        engine::Log::Warning("[Mission] Claim refused for {}: not an active finished mission", code);
        return false;
    }
    const std::vector<RewardData> rewards = GetMissionInfo(code).Rewards;
    // The slot is emptied and refilled before the rewards are granted: a chest among them saves the profile as it
    // opens, and that save must already hold the claim.
    NormalizeActiveMissionSlots();
    // The saved record is left in place on purpose: AssignMission and the random pick both refuse
    // codes that have one, so the refill cannot bring the claimed mission back.
    if (MissionSlots* slots = Slots())
        if (const auto found = std::ranges::find(*slots, std::optional<std::string>(code)); found != slots->end())
            found->reset();
    EnsureActiveMissionsFromRankPool();
    if (PlayerModel* model = CurrentPlayerModel())
        for (const RewardData& reward : rewards)
            model->AddRewardItem(reward);
    // Raised last, so listeners see the refilled slots and the granted rewards.
    OnUpdate.Raise();
    return true;
}

bool MissionManager::IsMissionIdInActiveSlots(std::string_view code) const {
    // Slots from older saves may hold empty text, which an empty code would otherwise match.
    if (code.empty()) return false;
    const MissionSlots* slots = Slots();
    if (!slots) return false;
    for (int index = 0; index < ActiveSlotCount(*slots); ++index)
        if ((*slots)[static_cast<size_t>(index)] == code) return true;
    return false;
}

// All refusals come before the two writes, so a failed call never leaves a slot without its record
// or a record without its slot.
bool MissionManager::AssignMission(std::string_view code, int index) {
    MissionSlots* slots = Slots();
    auto* saved = SavedMissions();
    if (!slots || !saved || index < 0 || index >= MaxMissionActive) return false;
    NormalizeActiveMissionSlots();
    if (!IsEmptySlot((*slots)[static_cast<size_t>(index)]) || saved->contains(std::string(code)) ||
        IsMissionIdInActiveSlots(code))
        return false;
    MissionData data;
    if (!CreatMissionData(code, data)) return false;
    (*saved)[std::string(code)] = data;
    (*slots)[static_cast<size_t>(index)] = std::string(code);
    return true;
}

bool MissionManager::TryPickAndAssignRandomMission(int index) {
    std::vector<std::string> candidates;
    const auto* saved = SavedMissions();
    for (const std::string& code : GetMissionPoolForPlayerRank())
        if (!(saved && saved->contains(code)) && !IsMissionIdInActiveSlots(code)) candidates.push_back(code);
    // Every candidate gets its try: a bad code drops out of the list, and the draw goes on until none is left.
    while (!candidates.empty()) {
        // The pick is used as an index, so this relies on the upper bound being excluded: three
        // candidates give 0, 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
        if (AssignMission(candidates[static_cast<size_t>(pick)], index)) return true;
        candidates.erase(candidates.begin() + pick);
    }
    return false;
}

std::vector<std::string> MissionManager::GetMissionPoolForPlayerRank() const {
    std::vector<std::string> pool;
    const auto& config = ConfigManager::MissionRankConfig();
    if (!config) return pool;
    // Global level index 1 gives tier 0. Index 0 is clamped to tier 0 as well, and indexes beyond
    // the last tier keep using the highest.
    const int tier = std::clamp(CampaignSystem::Instance().GetGlobalLevelIndex() - 1, 0, RankingSystem::HighestTier);
    const auto found = config->PoolMissionRanks.find(static_cast<RankingType>(tier));
    if (found == config->PoolMissionRanks.end()) return pool;
    // A code listed twice is kept once, so repetition in the config does not raise its chance of
    // being drawn.
    for (const std::string& code : found->second)
        if (std::ranges::find(pool, code) == pool.end()) pool.push_back(code);
    return pool;
}

bool MissionManager::CreatMissionData(std::string_view code, MissionData& out) {
    // Splitting at the last underscore lets the id contain underscores itself: "boss_kill_3" gives
    // the id "boss_kill" and tier 3, stored as level 2.
    const size_t underscore = code.rfind('_');
    if (code.empty() || underscore == std::string_view::npos || underscore == 0 || underscore + 1 == code.size())
        return false;
    const std::string_view digits = code.substr(underscore + 1);
    int tier = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), tier);
    // The whole suffix must be a number that fits an int, so "3x" is refused instead of being read
    // as 3.
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    out = MissionData{};
    out.MissionID = std::string(code.substr(0, underscore));
    out.State = MissionState::Active;
    out.CurrentLevel = tier - 1;
    out.StartValue = 0;
    if (const MissionConfig* config = FindConfig(out.MissionID); config && config->IsRestValue) {
        // The tier comes from the code's text and may lie outside the config's list; tier 0, for
        // example, gives level -1. The check keeps such a level from indexing the list.
        const bool inTiers = out.CurrentLevel >= 0 && out.CurrentLevel < static_cast<int>(config->MissionInfors.size());
        const std::string key = MissionConfig::GetMissionProgressStatisticKey(
            config->TriggerID,
            inTiers ? config->MissionInfors[static_cast<size_t>(out.CurrentLevel)].CollectItemRarity : std::nullopt);
        // For a tier in range this is the same key GetProgressMission reads, so progress starts at
        // 0 on assignment.
        out.StartValue = PlayerStatistics::GetStatistic(key);
    }
    return true;
}

} // namespace marlow
