/*
 * Keeps a map size, a bag size and a boss per chapter key in the player's saved pool record.
 * ApplyCurrentChapterAssignment writes all three for the current chapter from its current level,
 * and IsRollFreshForCurrentState tells whether they still match that level. The bag and boss
 * queries turn the given id into a chapter key, refresh a stale roll, check the stored entry
 * against the chapter's preset and draw again when it does not fit, so a query can write to the
 * save. At load, old keys move first, unfit entries go next, and the current chapter is assigned
 * last. The second half spreads sizes over lists of chapters and writes to the same record.
 */
#include "campaign/pools/campaign_map_pool_system.h"

#include <algorithm>

#include "campaign/model/building_size_preset.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_map_pool_save_data.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/theme_type.h"
#include "campaign/session/campaign_session_system.h"
#include "engine/core/random.h"
#include "foundation/player/player_data.h"
#include "items/profile_access.h"

namespace marlow {
namespace {

// The boss a draw falls back to when a preset offers none.
BossConfigOption FallbackBoss() {
    BossConfigOption option;
    option.BossUnitId = "Enemy_Boss";
    option.BossFirstAppearTurn = 20;
    option.BossSpawnMinGraphDistance = 3;
    return option;
}

// Level 1 gives rank 0 and level 12 gives rank 11. The clamp holds level 0 at rank 0 and level 15
// at rank 11, so the cast never leaves 0 to 11.
RankingType RankOfLevel(int unlockLevel) { return static_cast<RankingType>(std::clamp(unlockLevel - 1, 0, 11)); }

// Older keys move to their chapter keys; an entry already under the chapter key wins.
template <class Map>
void MigrateDictKeys(Map& dict) {
    // The keys are copied first because the loop below inserts into and erases from the map, which
    // must not happen while iterating over it.
    std::vector<std::string> keys;
    for (const auto& [key, value] : dict)
        keys.push_back(key);
    for (const std::string& key : keys) {
        const std::string chapterKey = CampaignThemeIds::ZoneIdToChapterId(key);
        // The second test protects entries already under their chapter key: without it such an
        // entry would find itself present and then be erased. Ids that lead to no chapter stay
        // where they are.
        if (chapterKey.empty() || chapterKey == key) continue;
        auto value = dict.at(key);
        // When two old keys lead to the same chapter, the one met first fills the entry and the
        // other is dropped by the erase.
        if (!dict.contains(chapterKey)) dict.insert_or_assign(chapterKey, std::move(value));
        dict.erase(key);
    }
}

} // namespace

RankingType UnlockedBuildingSizeDebugEntry::UnlockRank() const { return RankOfLevel(UnlockLevel); }
void UnlockedBuildingSizeDebugEntry::SetUnlockRank(RankingType rank) {
    // Undoes RankOfLevel for levels 1 to 12: rank 4 stores level 5, which reads back as rank 4.
    // Higher levels do not survive the round trip, since level 15 reads as rank 11 and storing
    // that gives level 12.
    UnlockLevel = std::max(1, static_cast<int>(rank) + 1);
}
RankingType UnlockedBuildingSizesDebugSnapshot::UnlockRank() const { return RankOfLevel(UnlockLevel); }
void UnlockedBuildingSizesDebugSnapshot::SetUnlockRank(RankingType rank) {
    UnlockLevel = std::max(1, static_cast<int>(rank) + 1);
}

CampaignMapPoolSystem& CampaignMapPoolSystem::Instance() {
    static CampaignMapPoolSystem instance;
    return instance;
}

bool CampaignMapPoolSystem::HasPlayerSaveData() { return CurrentPlayerData() != nullptr; }

// The pointer leads into the live player data, so a write through it changes the record at once,
// with no separate commit here.
CampaignMapPoolSaveData* CampaignMapPoolSystem::GetSaveData() {
    PlayerData* data = CurrentPlayerData();
    return data ? &data->CampaignMapPoolData : nullptr;
}

// Lets a zone id and its chapter id reach the same entry. An empty id stays empty, which the size
// query takes as the current level and the boss query refuses.
std::string CampaignMapPoolSystem::NormalizePoolKey(std::string_view zoneOrChapterId) {
    if (zoneOrChapterId.empty()) return {};
    return CampaignSessionSystem::ToChapterKey(zoneOrChapterId);
}

std::string CampaignMapPoolSystem::GetFallbackSizeId() {
    const CampaignLevel* level = CampaignSystem::Instance().GetCurrentLevel();
    return level ? level->GetMapSizeLabel() : "7x7";
}

// The id is looked up as given, without NormalizePoolKey, so it has to be the chapter key the
// entry is stored under.
bool CampaignMapPoolSystem::HasValidChapterBuildingSizeId(std::string_view zoneId) {
    const CampaignMapPoolSaveData* data = GetSaveData();
    if (!data) return false;
    auto found = data->ChapterNextRunBuildingSizeTiers.find(std::string(zoneId));
    return found != data->ChapterNextRunBuildingSizeTiers.end() && IsValidAssignedSizeId(found->second);
}

// ---- events

void CampaignMapPoolSystem::OnChapterUnlockChanged() {
    if (HasPlayerSaveData() && !IsRollFreshForCurrentState()) ApplyCurrentChapterAssignment();
}

// Unlike an unlock change, a real rise redraws even a fresh-looking roll. Freshness does not
// compare the boss with the level, so two levels with the same size label could otherwise share
// the old boss. An equal or lower level does nothing.
void CampaignMapPoolSystem::OnCampaignLevelIncreased(int levelBefore, int levelAfter) {
    if (HasPlayerSaveData() && levelBefore < levelAfter) ApplyCurrentChapterAssignment();
}

void CampaignMapPoolSystem::OnRankTierIncreased(RankingType tierBefore, RankingType tierAfter) {
    if (HasPlayerSaveData() && tierBefore < tierAfter) ApplyCurrentChapterAssignment();
}

void CampaignMapPoolSystem::EnsureRollMatchesCurrentState() {
    if (HasPlayerSaveData() && !IsRollFreshForCurrentState()) ApplyCurrentChapterAssignment();
}

// Overwrites the current chapter's three entries together so that size, bag and boss come from the
// same level. Without a level, a chapter or player data it returns before writing anything, and
// entries of other chapters are left alone.
void CampaignMapPoolSystem::ApplyCurrentChapterAssignment() {
    const CampaignLevel* level = CampaignSystem::Instance().GetCurrentLevel();
    const std::string chapterId = CampaignSystem::Instance().GetCurrentChapterId();
    if (!level || chapterId.empty()) return;
    CampaignMapPoolSaveData* data = GetSaveData();
    if (!data) return;
    data->ChapterNextRunBuildingSizeTiers.insert_or_assign(chapterId, level->GetMapSizeLabel());
    const BuildingSizePreset preset = level->ResolveBuildingSizePreset();
    RolledBagSize bag;
    // A level that sets both bag sides fixes the size; if either is below 1, the pair is drawn
    // from the preset instead. A level with width 5 and height 0 therefore gets a fully drawn bag,
    // not one 5 wide.
    if (level->BagWidth >= 1 && level->BagHeight >= 1) {
        bag = {level->BagWidth, level->BagHeight};
    } else {
        int width = 0, height = 0;
        preset.RollBagSize(width, height, nullptr);
        bag = {width, height};
    }
    data->ChapterNextRunBagSizes.insert_or_assign(chapterId, bag);
    // Passed by address, so it has to be a named object that lives through the call.
    const BossConfigOption fallback = FallbackBoss();
    RolledBossConfig boss;
    preset.RollBossConfig(boss.BossUnitId, boss.BossFirstAppearTurn, boss.BossSpawnMinGraphDistance, &fallback,
                          nullptr);
    data->ChapterNextRunBossConfigs.insert_or_assign(chapterId, boss);
    // Values of zero or more mark these counts as set, so MigrateLegacyRollMetadata leaves the
    // size count alone afterwards.
    data->LastRolledUnlockedSizeCount = data->LastRolledVisibleZoneCount = data->LastRolledUnlockedZoneCount = 1;
}

// Compares the stored entries with the current level without changing them. It also answers false
// when there is no level, chapter or player data; callers then run ApplyCurrentChapterAssignment,
// which returns early in the same cases, so nothing is written.
bool CampaignMapPoolSystem::IsRollFreshForCurrentState() {
    const CampaignLevel* level = CampaignSystem::Instance().GetCurrentLevel();
    const std::string chapterId = CampaignSystem::Instance().GetCurrentChapterId();
    const CampaignMapPoolSaveData* data = GetSaveData();
    if (!level || chapterId.empty() || !data) return false;
    const auto size = data->ChapterNextRunBuildingSizeTiers.find(chapterId);
    if (size == data->ChapterNextRunBuildingSizeTiers.end() || size->second != level->GetMapSizeLabel()) return false;
    const auto bag = data->ChapterNextRunBagSizes.find(chapterId);
    if (bag == data->ChapterNextRunBagSizes.end() || !bag->second.IsValid()) return false;
    // A drawn bag has nothing to be compared with, so only a level that fixes both sides can make
    // a valid bag stale. If the level fixes 6 by 5 and the save holds 5 by 5, the whole roll is
    // redone, boss included.
    if (level->BagWidth >= 1 && level->BagHeight >= 1 &&
        (bag->second.Width != level->BagWidth || bag->second.Height != level->BagHeight))
        return false;
    const auto boss = data->ChapterNextRunBossConfigs.find(chapterId);
    // The boss only has to be valid here; whether the preset offers it is checked by
    // TryGetChapterNextRunBossConfig.
    return boss != data->ChapterNextRunBossConfigs.end() && boss->second.IsValid();
}

// ---- queries

std::string CampaignMapPoolSystem::GetChapterNextRunBuildingSizeId(std::string_view zoneOrChapterId) {
    const std::string key = NormalizePoolKey(zoneOrChapterId);
    const CampaignLevel* level = CampaignSystem::Instance().GetCurrentLevel();
    // The current chapter, or an empty id, is answered straight from the level, so this path works
    // without player data and cannot return an outdated stored size.
    if (level && (key.empty() || key == CampaignSystem::Instance().GetCurrentChapterId()))
        return level->GetMapSizeLabel();
    if (!key.empty() && HasPlayerSaveData()) {
        if (!IsRollFreshForCurrentState()) ApplyCurrentChapterAssignment();
        for (int pass = 0; pass < 2; ++pass) {
            const CampaignMapPoolSaveData* data = GetSaveData();
            auto found = data->ChapterNextRunBuildingSizeTiers.find(key);
            if (found != data->ChapterNextRunBuildingSizeTiers.end() && !found->second.empty()) return found->second;
            if (pass == 0) ApplyCurrentChapterAssignment();
        }
    }
    // Reached for another chapter with no stored size, and also without player data; the answer is
    // then the current level's label, or 7x7 when there is no level.
    return GetFallbackSizeId();
}

BuildingSizeTier CampaignMapPoolSystem::GetChapterNextRunBuildingSizeTier(std::string_view zoneId) {
    BuildingSizeTier tier{};
    // A size id that the catalog cannot turn into a tier counts as Small, so callers always get a
    // usable tier.
    if (!BuildingSizeCatalog::TryToTier(GetChapterNextRunBuildingSizeId(zoneId), tier)) return BuildingSizeTier::Small;
    return tier;
}

// Returns the stored boss when the chapter's preset still offers it, else draws and stores a new
// one. On an empty id, no player data or an unknown chapter it returns false with the config left
// empty.
bool CampaignMapPoolSystem::TryGetChapterNextRunBossConfig(std::string_view zoneOrChapterId,
                                                           std::optional<RolledBossConfig>& config) {
    config.reset();
    const std::string key = NormalizePoolKey(zoneOrChapterId);
    if (key.empty() || !HasPlayerSaveData()) return false;
    if (!IsRollFreshForCurrentState()) ApplyCurrentChapterAssignment();
    CampaignMapPoolSaveData* data = GetSaveData();
    if (!data->ChapterNextRunBuildingSizeTiers.contains(key)) GetChapterNextRunBuildingSizeId(key);
    auto found = data->ChapterNextRunBossConfigs.find(key);
    if (found != data->ChapterNextRunBossConfigs.end() && found->second.IsValid() &&
        IsRolledBossConfigValidForZone(key, &found->second)) {
        config = found->second;
        return true;
    }
    // The rejected entry goes before the new draw, so a draw that fails for an unknown chapter
    // does not leave the unfit boss in the save.
    data->ChapterNextRunBossConfigs.erase(key);
    if (!TryRollAndCacheBossConfig(key, *data)) return false;
    config = data->ChapterNextRunBossConfigs.at(key);
    return config->IsValid();
}

bool CampaignMapPoolSystem::TryGetChapterNextRunBagSize(std::string_view zoneOrChapterId, int& width, int& height) {
    width = height = 0;
    const std::string key = NormalizePoolKey(zoneOrChapterId);
    const CampaignLevel* level = CampaignSystem::Instance().GetCurrentLevel();
    // A size fixed by the current level is returned before the player data check and without the
    // preset check, both of which apply only to stored bags.
    if (level && key == CampaignSystem::Instance().GetCurrentChapterId() && level->BagWidth > 0 &&
        level->BagHeight > 0) {
        width = level->BagWidth;
        height = level->BagHeight;
        return true;
    }
    if (key.empty() || !HasPlayerSaveData()) return false;
    if (!IsRollFreshForCurrentState()) ApplyCurrentChapterAssignment();
    CampaignMapPoolSaveData* data = GetSaveData();
    auto found = data->ChapterNextRunBagSizes.find(key);
    if (found != data->ChapterNextRunBagSizes.end() && found->second.Width > 0 && found->second.Height > 0 &&
        IsRolledBagSizeValidForZone(key, &found->second)) {
        width = found->second.Width;
        height = found->second.Height;
        return true;
    }
    // Same order as for the boss: drop the unfit bag, then draw. If the id names no chapter, the
    // entry stays gone and both sides remain 0.
    data->ChapterNextRunBagSizes.erase(key);
    if (!TryRollAndCacheBagSize(key, *data)) return false;
    const RolledBagSize& bag = data->ChapterNextRunBagSizes.at(key);
    width = bag.Width;
    height = bag.Height;
    return width > 0 && height > 0;
}

// Each flag is set only once its source is found: without player data the snapshot keeps its
// defaults, and without a current level it has the player's values but no size entry.
UnlockedBuildingSizesDebugSnapshot CampaignMapPoolSystem::GetUnlockedBuildingSizesDebugSnapshot() {
    UnlockedBuildingSizesDebugSnapshot snapshot;
    const PlayerData* data = CurrentPlayerData();
    if (!data) return snapshot;
    snapshot.HasPlayerData = true;
    snapshot.CampaignLevel = std::max(1, data->CurrentCampaignLevel);
    snapshot.UnlockLevel = CampaignSystem::Instance().GetMaxGlobalLevelReached();
    if (const CampaignLevel* level = CampaignSystem::Instance().GetCurrentLevel()) {
        snapshot.HasConfig = true;
        const std::string label = level->GetMapSizeLabel();
        snapshot.UnlockedSizes.push_back({label, label, CampaignSystem::Instance().GetGlobalLevelIndex()});
    }
    return snapshot;
}

// ---- drawing and validity

std::optional<BuildingSizePreset> CampaignMapPoolSystem::ResolvePresetForZone(std::string_view zoneId) {
    const CampaignLevel* current = CampaignSystem::Instance().GetCurrentLevel();
    // The current chapter uses the level the player has reached in it, whether named by chapter
    // id, by the level's older zone id or by an empty id. Other chapters use the level nearest to
    // 1, so the same chapter can validate against a different preset once it becomes current.
    if (current && (zoneId.empty() || zoneId == CampaignSystem::Instance().GetCurrentChapterId() ||
                    zoneId == current->GetLegacyZoneId()))
        return current->ResolveBuildingSizePreset();
    const CampaignChapter* chapter = CampaignSessionSystem::GetChapter(zoneId);
    const CampaignLevel* first = chapter ? chapter->GetNearestLevel(1) : nullptr;
    if (!first) return std::nullopt;
    return first->ResolveBuildingSizePreset();
}

namespace {

BuildingSizePreset PresetForDraw(const CampaignChapter* chapter) {
    // A null chapter draws from the current level through the empty id. With no level either, a
    // default-made preset is used, so a draw always has a preset to work on.
    if (!chapter) return CampaignMapPoolSystem::ResolvePresetForZone("").value_or(BuildingSizePreset{});
    if (auto preset = CampaignMapPoolSystem::ResolvePresetForZone(chapter->ChapterId)) return *preset;
    if (const CampaignLevel* first = chapter->GetNearestLevel(1)) return first->ResolveBuildingSizePreset();
    return BuildingSizePreset{};
}

} // namespace

// Draws from the preset alone. A bag size fixed by the current level is applied by
// ApplyCurrentChapterAssignment, not here.
RolledBagSize CampaignMapPoolSystem::RollBagSizeForZone(const CampaignChapter* chapter) {
    RolledBagSize bag;
    PresetForDraw(chapter).RollBagSize(bag.Width, bag.Height, nullptr);
    return bag;
}

RolledBossConfig CampaignMapPoolSystem::RollBossConfigForZone(const CampaignChapter* chapter) {
    RolledBossConfig boss;
    const BossConfigOption fallback = FallbackBoss();
    PresetForDraw(chapter).RollBossConfig(boss.BossUnitId, boss.BossFirstAppearTurn, boss.BossSpawnMinGraphDistance,
                                          &fallback, nullptr);
    return boss;
}

// Leaves the record untouched and returns false when the id names no chapter. After true, an entry
// is sure to exist under the id, which the callers rely on when they read it with at().
bool CampaignMapPoolSystem::TryRollAndCacheBagSize(const std::string& zoneId, CampaignMapPoolSaveData& data) {
    const CampaignChapter* chapter = CampaignSessionSystem::GetChapter(zoneId);
    if (!chapter) return false;
    data.ChapterNextRunBagSizes.insert_or_assign(zoneId, RollBagSizeForZone(chapter));
    return true;
}

bool CampaignMapPoolSystem::TryRollAndCacheBossConfig(const std::string& zoneId, CampaignMapPoolSaveData& data) {
    const CampaignChapter* chapter = CampaignSessionSystem::GetChapter(zoneId);
    if (!chapter) return false;
    data.ChapterNextRunBossConfigs.insert_or_assign(zoneId, RollBossConfigForZone(chapter));
    return true;
}

bool CampaignMapPoolSystem::IsRolledBagSizeValidForZone(std::string_view zoneId, const RolledBagSize* rolled) {
    // Tested before the preset is resolved, so a null or empty bag costs no chapter lookup.
    if (!rolled || rolled->Width <= 0 || rolled->Height <= 0) return false;
    const auto preset = ResolvePresetForZone(zoneId);
    // A chapter without a preset makes the bag invalid rather than accepted, so entries of
    // chapters that no longer resolve are purged at load.
    return preset && preset->ContainsBagSize(rolled->Width, rolled->Height);
}

bool CampaignMapPoolSystem::IsRolledBossConfigValidForZone(std::string_view zoneId, const RolledBossConfig* rolled) {
    if (!rolled || !rolled->IsValid()) return false;
    const auto preset = ResolvePresetForZone(zoneId);
    return preset && preset->ContainsBossConfig(rolled);
}

// ---- load-time repair

void CampaignMapPoolSystem::MigrateLegacyZoneKeysToChapterIds(CampaignMapPoolSaveData& data) {
    MigrateDictKeys(data.ChapterNextRunBuildingSizeTiers);
    MigrateDictKeys(data.ChapterNextRunBagSizes);
    MigrateDictKeys(data.ChapterNextRunBossConfigs);
}

void CampaignMapPoolSystem::MigrateLegacyRollMetadata(CampaignMapPoolSaveData& data) {
    // A negative size count means it was never set, and it then takes over the zone count: -1 with
    // a zone count of 4 becomes 4. If both are negative, nothing changes.
    if (data.LastRolledUnlockedSizeCount < 0 && data.LastRolledUnlockedZoneCount >= 0)
        data.LastRolledUnlockedSizeCount = data.LastRolledUnlockedZoneCount;
}

void CampaignMapPoolSystem::PurgeInvalidChapterBuildingSizeEntries(CampaignMapPoolSaveData& data) {
    // Unfit keys are gathered first and erased afterwards, because erasing inside the loop would
    // break the iteration. The two purges below work the same way.
    std::vector<std::string> purge;
    for (const auto& [key, sizeId] : data.ChapterNextRunBuildingSizeTiers)
        if (!IsValidAssignedSizeId(sizeId)) purge.push_back(key);
    for (const std::string& key : purge)
        data.ChapterNextRunBuildingSizeTiers.erase(key);
}

void CampaignMapPoolSystem::PurgeInvalidZoneBagSizeEntries(CampaignMapPoolSaveData& data) {
    std::vector<std::string> purge;
    // A bag lives only beside a size entry for the same key, so dropping a chapter's size drops
    // its bag here and its boss in the next purge, even if both would pass on their own.
    for (const auto& [key, bag] : data.ChapterNextRunBagSizes)
        if (bag.Width < 1 || bag.Height < 1 || !data.ChapterNextRunBuildingSizeTiers.contains(key) ||
            !IsRolledBagSizeValidForZone(key, &bag))
            purge.push_back(key);
    for (const std::string& key : purge)
        data.ChapterNextRunBagSizes.erase(key);
}

void CampaignMapPoolSystem::PurgeInvalidZoneBossConfigEntries(CampaignMapPoolSaveData& data) {
    std::vector<std::string> purge;
    for (const auto& [key, boss] : data.ChapterNextRunBossConfigs)
        if (!boss.IsValid() || !data.ChapterNextRunBuildingSizeTiers.contains(key) ||
            !IsRolledBossConfigValidForZone(key, &boss))
            purge.push_back(key);
    for (const std::string& key : purge)
        data.ChapterNextRunBossConfigs.erase(key);
}

// The order matters. Keys move first, because the purges look sizes up by key; sizes are purged
// before bags and bosses, which depend on them; the current chapter is assigned last, which
// refills whatever the purges took from it. Since that assignment runs even on a fresh roll,
// loading can change the current chapter's drawn boss.
void CampaignMapPoolSystem::MigrateSaveData() {
    CampaignMapPoolSaveData* data = GetSaveData();
    if (!data) return;
    MigrateLegacyZoneKeysToChapterIds(*data);
    MigrateLegacyRollMetadata(*data);
    PurgeInvalidChapterBuildingSizeEntries(*data);
    PurgeInvalidZoneBagSizeEntries(*data);
    PurgeInvalidZoneBossConfigEntries(*data);
    ApplyCurrentChapterAssignment();
    if (!IsRollFreshForCurrentState()) ApplyCurrentChapterAssignment();
}

} // namespace marlow

// ---- the older multi-chapter assignment

namespace marlow {
namespace {

// Keeps the order of the config's chapters and returns pointers to chapters the config owns, so
// the list must not outlive it. The filter is a plain function pointer, so only lambdas without
// captures can be passed. Without a config the list is empty.
std::vector<const CampaignChapter*> ChaptersWhere(bool (*keep)(ChapterUnlockState)) {
    std::vector<const CampaignChapter*> zones;
    const CampaignConfig* config = CampaignSystem::Config();
    if (!config) return zones;
    for (const CampaignChapter* chapter : config->GetChaptersOrdered())
        if (keep(CampaignSessionSystem::Instance().EvaluateChapterUnlockState(chapter->ChapterId)))
            zones.push_back(chapter);
    return zones;
}

// Folds no data, no entry and an empty size id into one null answer. The pointer leads into the
// save's map, so use it before that entry is changed or erased.
const std::string* SizeIdOf(const CampaignMapPoolSaveData* data, const std::string& zoneId) {
    if (!data) return nullptr;
    auto found = data->ChapterNextRunBuildingSizeTiers.find(zoneId);
    if (found == data->ChapterNextRunBuildingSizeTiers.end() || found->second.empty()) return nullptr;
    return &found->second;
}

} // namespace

std::vector<std::string> CampaignMapPoolSystem::GetUnlockedBuildingSizeIds() const { return {GetFallbackSizeId()}; }

std::vector<const CampaignChapter*> CampaignMapPoolSystem::GetVisibleZones() const {
    return ChaptersWhere([](ChapterUnlockState state) { return state != ChapterUnlockState::Hidden; });
}

std::vector<const CampaignChapter*> CampaignMapPoolSystem::GetUnlockedVisibleZones() const {
    return ChaptersWhere([](ChapterUnlockState state) { return state == ChapterUnlockState::Unlocked; });
}

std::vector<const CampaignChapter*> CampaignMapPoolSystem::GetNextLockedVisibleZones() const {
    return ChaptersWhere([](ChapterUnlockState state) { return state == ChapterUnlockState::NextLocked; });
}

// Counts how many of the given size ids occur among the zones, each once. Zones holding A, A and B
// against ids A, B and C give 2, enough for a required 2 but not 3. A stored size outside the
// given ids adds nothing, and one zone without a size fails the check at once.
bool CampaignMapPoolSystem::HasRequiredDistinctSizesAmongZones(const std::vector<const CampaignChapter*>& zones,
                                                               const std::vector<std::string>& unlockedSizeIds,
                                                               int required) {
    // One size or none needs no variety, so this passes without reading the save, even if a zone
    // has no size.
    if (required < 2) return true;
    const CampaignMapPoolSaveData* data = GetSaveData();
    std::vector<std::string> present;
    for (const CampaignChapter* zone : zones) {
        const std::string* sizeId = SizeIdOf(data, zone->ChapterId);
        if (!sizeId) return false;
        present.push_back(*sizeId);
    }
    std::vector<std::string> distinct;
    for (const std::string& id : unlockedSizeIds)
        if (std::ranges::find(present, id) != present.end() && std::ranges::find(distinct, id) == distinct.end())
            distinct.push_back(id);
    return static_cast<int>(distinct.size()) >= required;
}

bool CampaignMapPoolSystem::AllUnlockedSizesRepresentedAmongVisibleZones() const {
    const std::vector<std::string> sizeIds = GetUnlockedBuildingSizeIds();
    // With fewer than two sizes there is nothing to spread, so the zones are not examined.
    if (sizeIds.size() < 2) return true;
    const int sizeCount = static_cast<int>(sizeIds.size());
    const auto visible = GetVisibleZones();
    if (!HasRequiredDistinctSizesAmongZones(visible, sizeIds, std::min(static_cast<int>(visible.size()), sizeCount)))
        return false;
    const auto unlocked = GetUnlockedVisibleZones();
    return HasRequiredDistinctSizesAmongZones(unlocked, sizeIds,
                                              std::min(static_cast<int>(unlocked.size()), sizeCount));
}

bool CampaignMapPoolSystem::AllVisibleZonesHaveValidSizeId() const {
    const CampaignMapPoolSaveData* data = GetSaveData();
    // With no visible chapter the loop does not run and the answer is true, even without player
    // data.
    for (const CampaignChapter* zone : GetVisibleZones())
        if (!SizeIdOf(data, zone->ChapterId)) return false;
    return true;
}

bool CampaignMapPoolSystem::AllVisibleZonesHaveValidBagSize() const {
    const CampaignMapPoolSaveData* data = GetSaveData();
    for (const CampaignChapter* zone : GetVisibleZones()) {
        // This test also guards the next line: SizeIdOf returns null when there is no player data,
        // so the record is never read through a null pointer.
        if (!SizeIdOf(data, zone->ChapterId)) return false;
        auto bag = data->ChapterNextRunBagSizes.find(zone->ChapterId);
        if (bag == data->ChapterNextRunBagSizes.end() || bag->second.Width < 1 || bag->second.Height < 1 ||
            !IsRolledBagSizeValidForZone(zone->ChapterId, &bag->second))
            return false;
    }
    return true;
}

bool CampaignMapPoolSystem::AllVisibleZonesHaveValidBossConfig() const {
    const CampaignMapPoolSaveData* data = GetSaveData();
    for (const CampaignChapter* zone : GetVisibleZones()) {
        // As with the bags, a null answer covers missing player data too and has to come before
        // the record is used.
        if (!SizeIdOf(data, zone->ChapterId)) return false;
        auto boss = data->ChapterNextRunBossConfigs.find(zone->ChapterId);
        if (boss == data->ChapterNextRunBossConfigs.end() || !boss->second.IsValid() ||
            !IsRolledBossConfigValidForZone(zone->ChapterId, &boss->second))
            return false;
    }
    return true;
}

// Hands out each size once before repeating any. Three sizes for five zones give all three plus
// two random repeats; five sizes for three zones give a random three. No sizes or no zones give an
// empty list.
std::vector<std::string> CampaignMapPoolSystem::BuildSizeAssignments(const std::vector<std::string>& unlockedSizeIds,
                                                                     int visibleZoneCount) {
    std::vector<std::string> result;
    if (unlockedSizeIds.empty() || visibleZoneCount <= 0) return result;
    std::vector<std::string> ids = unlockedSizeIds;
    Shuffle(ids);
    const size_t count = static_cast<size_t>(visibleZoneCount);
    result.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(std::min(count, ids.size())));
    while (result.size() < count)
        result.push_back(ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))]);
    // The repeats were added at the end, so a second shuffle is needed to keep them from always
    // falling to the last zones.
    Shuffle(result);
    return result;
}

// Prefers sizes that the unlocked zones do not have. With sizes A, B and C, an unlocked zone on A
// and three zones to fill, B and C come first and the third is drawn from all three.
std::vector<std::string>
CampaignMapPoolSystem::BuildNextLockedSizeAssignments(const std::vector<std::string>& unlockedSizeIds,
                                                      int nextLockedZoneCount,
                                                      const std::vector<std::string>& unlockedZoneAssignments) {
    std::vector<std::string> result;
    if (unlockedSizeIds.empty() || nextLockedZoneCount <= 0) return result;
    const size_t count = static_cast<size_t>(nextLockedZoneCount);
    for (const std::string& id : unlockedSizeIds) {
        // Unused sizes are taken in list order until the count is met, so with one zone to fill,
        // the first unused size always wins; the shuffle below changes only the order of those
        // chosen.
        if (result.size() >= count) break;
        if (std::ranges::find(unlockedZoneAssignments, id) == unlockedZoneAssignments.end()) result.push_back(id);
    }
    while (result.size() < count)
        result.push_back(
            unlockedSizeIds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(unlockedSizeIds.size())))]);
    Shuffle(result);
    return result;
}

void CampaignMapPoolSystem::ApplyChapterBuildingSizeAssignments(CampaignMapPoolSaveData& data,
                                                                const std::vector<const CampaignChapter*>& zones,
                                                                const std::vector<std::string>& sizeAssignments) {
    // Zones and sizes are paired by position, and the shorter list sets the limit: extra zones
    // keep their old entries and extra sizes are ignored.
    const size_t count = std::min(zones.size(), sizeAssignments.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string& zoneId = zones[i]->ChapterId;
        data.ChapterNextRunBuildingSizeTiers.insert_or_assign(zoneId, sizeAssignments[i]);
        // Bag and boss are replaced along with the size, so none of the three is left over from an
        // earlier assignment. Both are drawn from the preset the chapter resolves to; the assigned
        // size is not passed on.
        data.ChapterNextRunBagSizes.insert_or_assign(zoneId, RollBagSizeForZone(zones[i]));
        data.ChapterNextRunBossConfigs.insert_or_assign(zoneId, RollBossConfigForZone(zones[i]));
    }
}

void CampaignMapPoolSystem::Shuffle(std::vector<std::string>& list) {
    // Walks from the end: each step swaps the last open slot with a random slot up to and
    // including itself, then closes it. For three entries the draw covers slots 0 to 2, then 0 to
    // 1. The indexing relies on the upper bound of Range being excluded. Lists of one or none are
    // left as they are.
    for (size_t n = list.size(); n >= 2; --n) {
        const size_t j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
        std::swap(list[n - 1], list[j]);
    }
}

} // namespace marlow
