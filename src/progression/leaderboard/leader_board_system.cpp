/*
 * Simulates and ranks the offline leaderboard. Preparing the display runs three steps in a fixed
 * order: make sure there is a cast, apply the drift owed since the saved time stamp, then rank the
 * cast together with the player. Only the first two steps change the saved state; the ranking
 * works on fresh copies. The player's points are read from the profile and never drift.
 */
#include "progression/leaderboard/leader_board_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "campaign/model/ranking_system.h"
#include "engine/core/random.h"
#include "foundation/config/config_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/save/saving_system.h"
#include "items/profile_access.h"
#include "progression/leaderboard/leader_board_config.h"
#include "progression/profile/user_profile_module.h"

namespace marlow {

namespace {

constexpr int64_t MaxPoints = std::numeric_limits<int32_t>::max();

// Takes 64 bits so that points plus draw can be added in full before being cut to the range 0 to
// the 32-bit maximum.
int32_t ClampPoints(int64_t points) { return static_cast<int32_t>(std::clamp<int64_t>(points, 0, MaxPoints)); }

} // namespace

// ---- the document

std::vector<LeaderBoardTopRankStyle> LeaderBoardConfig::EffectiveStyles() const {
    // The built-in styles come first because FindStyle lets the last match win. A document style
    // for position 1 therefore replaces the first colour here, while positions 2 and 3 keep
    // theirs.
    std::vector<LeaderBoardTopRankStyle> styles = {
        {1, "#FFD54F"}, {2, "#B0BEC5"}, {3, "#CD7F32"}, {LeaderBoardTopRankStyle::DefaultRank, "#BAB6B2"}};
    styles.insert(styles.end(), TopRankStyles.begin(), TopRankStyles.end());
    return styles;
}

const LeaderBoardTopRankStyle* LeaderBoardConfig::FindStyle(const std::vector<LeaderBoardTopRankStyle>& styles,
                                                            int position) {
    const LeaderBoardTopRankStyle* exact = nullptr;
    const LeaderBoardTopRankStyle* fallback = nullptr;
    // There is no early exit, as a later style must be able to override an earlier one. With only
    // the built-in styles, position 2 finds its own entry and position 7 gets the default one.
    for (const LeaderBoardTopRankStyle& style : styles) {
        if (style.Rank == position) exact = &style;
        if (style.IsDefaultStyle()) fallback = &style;
    }
    return exact ? exact : fallback;
}

// ---- the module

LeaderBoardSystem::LeaderBoardSystem(SavingSystem* saveSystem) {
    if (saveSystem) saveSystem->AddSaveAble(*this);
}

const LeaderBoardConfig& LeaderBoardSystem::Config() {
    // Static, so the reference handed out stays valid after the call.
    static const LeaderBoardConfig defaults;
    const auto& loaded = ConfigManager::LeaderBoardConfig();
    return loaded ? *loaded : defaults;
}

LeaderBoardDisplayResult LeaderBoardSystem::PrepareDisplayData() {
    EnsureInitialized();
    ApplyPendingSimulation();
    return BuildDisplayResult();
}

void LeaderBoardSystem::EnsureInitialized() {
    // The flag alone isn't enough: a save that is marked initialized but holds no users is filled
    // again from the configuration.
    if (Initialized && !VirtualUsers.empty()) return;
    LoadDefaultUsersFromConfig();
    // A new cast starts at the current time and so owes no drift yet.
    LastSimulationUtc = Now();
    Initialized = true;
}

void LeaderBoardSystem::LoadDefaultUsersFromConfig() {
    VirtualUsers.clear();
    for (const LeaderBoardVirtualUserConfig& user : Config().DefaultUsers)
        VirtualUsers.push_back({user.Name, user.AvatarId, std::max(user.RankPoint, 0)});
}

void LeaderBoardSystem::ApplyPendingSimulation() { ApplySimulationPeriods(GetPendingPeriodCount()); }

int LeaderBoardSystem::GetPendingPeriodCount() {
    const float interval = Config().UpdateIntervalSeconds;
    // Written as a negation so that a NaN interval also counts as switched off.
    if (!(interval > 0)) return 0;
    // A stamp never set would otherwise count all the time since the clock's zero point as owed
    // drift.
    if (LastSimulationUtc == UtcTime{}) LastSimulationUtc = Now();
    const double elapsed = std::chrono::duration<double>(Now() - LastSimulationUtc).count();
    // Also covers a clock that was set back: the negative time yields no periods and the stamp
    // stays where it is.
    if (elapsed < interval) return 0;
    // With a 30 second interval, 95 seconds give 3 periods, and the remaining 5 stay owed because
    // the stamp moves by 90. The cap comes before the cast, since converting a double too large
    // for int is undefined.
    return static_cast<int>(std::min<double>(std::floor(elapsed / interval), std::numeric_limits<int>::max()));
}

int64_t LeaderBoardSystem::DriftSpread(int32_t offset, int periodCount) {
    // Widened before multiplying, so the product can't overflow 32 bits. An offset of 25 over 4
    // periods gives 100.
    const int64_t spread = static_cast<int64_t>(std::max(offset, 0)) * std::max(periodCount, 0);
    // Points are 32-bit and never negative: no draw ever needs to reach further than the whole range.
    return std::min(spread, MaxPoints - 1);
}

void LeaderBoardSystem::ApplySimulationPeriods(int periodCount) {
    if (periodCount < 1) return;
    const LeaderBoardConfig& config = Config();
    const int64_t spread = DriftSpread(config.RankPointRandomOffset, periodCount);
    for (LeaderBoardVirtualUserSave& user : VirtualUsers) {
        // For a spread of 100 the bounds passed are -100 and 101. The extra 1 still fits an int
        // because DriftSpread stops one below the maximum.
        const int64_t draw =
            spread >= 1 ? engine::Random::Range(static_cast<int>(-spread), static_cast<int>(spread + 1)) : 0;
        // A user with 40 points who draws -100 ends at 0, not at -60.
        user.RankPoint = ClampPoints(static_cast<int64_t>(user.RankPoint) + draw);
    }
    const auto advance = std::chrono::duration<double>(static_cast<double>(periodCount) * config.UpdateIntervalSeconds);
    LastSimulationUtc += std::chrono::duration_cast<UtcTime::duration>(advance);
}

int LeaderBoardSystem::PlayerRankPoint() {
    const PlayerData* data = CurrentPlayerData();
    if (!data) return 1;
    return data->CurrentCampaignLevel >= 1 ? data->CurrentCampaignLevel : data->CurrentRankPoint;
}

// Positions are entered as 0 and filled in only after sorting. The sort doesn't keep the order of
// equal points, so the player may stand anywhere among those tied, though the position number is
// the same.
std::vector<LeaderBoardEntry> LeaderBoardSystem::BuildAllRankedEntries() const {
    const RankingSystem& ranks = RankingSystem::Instance();
    std::vector<LeaderBoardEntry> entries;
    entries.reserve(VirtualUsers.size() + 1);
    for (const LeaderBoardVirtualUserSave& user : VirtualUsers)
        entries.push_back({0, user.Name, user.AvatarId, ranks.GetRankingType(user.RankPoint), user.RankPoint, false});
    const int points = PlayerRankPoint();
    entries.push_back({0, UserProfileModule::GetDisplayName(), UserProfileModule::GetAvatarIndex(),
                       ranks.GetRankingType(points), points, true});
    std::ranges::sort(entries, std::greater<>{}, &LeaderBoardEntry::RankPoint);
    AssignCompetitionRanks(entries);
    return entries;
}

// Needs the entries sorted by points, highest first. Points of 90, 80, 80 and 70 get positions 1,
// 2, 2 and 4.
void LeaderBoardSystem::AssignCompetitionRanks(std::vector<LeaderBoardEntry>& entries) {
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].Position = (i == 0 || entries[i].RankPoint < entries[i - 1].RankPoint) ? static_cast<int>(i) + 1
                                                                                          : entries[i - 1].Position;
}

std::vector<LeaderBoardEntry> LeaderBoardSystem::FilterTopRankedEntries(const std::vector<LeaderBoardEntry>& entries) {
    std::vector<LeaderBoardEntry> top;
    for (const LeaderBoardEntry& entry : entries) {
        // Stopping at the first position past the limit is enough, as positions never fall along
        // the sorted list.
        if (entry.Position > TopRankLimit) break;
        top.push_back(entry);
    }
    return top;
}

// Expects the full ranking, not the shortened one: a player beyond the limit still gets a real
// position, with the top 100 flag left false.
LeaderBoardPlayerInfo LeaderBoardSystem::BuildPlayerInfo(const std::vector<LeaderBoardEntry>& entries) {
    LeaderBoardPlayerInfo info;
    const int points = PlayerRankPoint();
    info.Name = UserProfileModule::GetDisplayName();
    info.AvatarId = UserProfileModule::GetAvatarIndex();
    info.RankPoint = points;
    info.Rank = RankingSystem::Instance().GetRankingType(points);
    if (const auto found = std::ranges::find_if(entries, &LeaderBoardEntry::IsPlayer); found != entries.end()) {
        info.Position = found->Position;
        info.IsInTop100 = found->Position <= TopRankLimit;
    }
    return info;
}

LeaderBoardDisplayResult LeaderBoardSystem::BuildDisplayResult() const {
    const std::vector<LeaderBoardEntry> all = BuildAllRankedEntries();
    return {FilterTopRankedEntries(all), BuildPlayerInfo(all)};
}

} // namespace marlow
