/*
 * Turns a loaded campaign document into answers about chapters, levels, missions, rewards and
 * building sizes. CampaignConfig::NormalizeAfterLoad has to run first: it walks down through
 * chapters and levels, copies the map keys into ChapterId and LevelInChapter and fills gaps, and
 * the later lookups compare those fields. Everything about chapter sequence (next chapter,
 * ordinal, global level index) rests on GetChaptersOrdered, which sorts by SortOrder. Lookups come
 * in a strict form that returns null and a nearest form that falls back to a neighbour. Returned
 * chapter, level, mission and reward pointers point into the document's own containers, so they
 * last only while those stay unchanged.
 */
#include "campaign/model/campaign_config.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "campaign/sizes/building_layout_catalog.h"
#include "campaign/sizes/building_size_catalog.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "foundation/core/seeded_random.h"
#include "foundation/localization/localization_manager.h"

namespace marlow {
namespace {

constexpr std::string_view ChapterPrefix = "Chapter_";
constexpr std::string_view ZonePrefix = "Zone_";
constexpr int32_t FallbackBagWidth = 6;
constexpr int32_t FallbackBagHeight = 4;
// Replaces a preset minimum below 1. A level without any MapPreset keeps BuildingSizePreset's own
// 6 x 6 instead.
constexpr int32_t FallbackMapSize = 7;
constexpr int32_t FallbackBossTurn = 20;
constexpr int32_t FallbackBossDistance = 3;

// The whole key must be a number: "12" gives 12, while "12a", " 12" and an empty key give nothing.
// A negative number does parse, so callers test the sign themselves.
std::optional<int> ParseLevelKey(std::string_view key) {
    int value = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (error != std::errc{} || end != key.data() + key.size()) return std::nullopt;
    return value;
}

// |a - b| small against their size: the test that two floats are the same setting.
bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 1e-6 around 1. The tiny second bound keeps
    // it above zero, because the comparison is strict and 0 against 0 would otherwise fail.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

// Picks one entry by index, so a shape listed twice takes up two of the possible indexes. An empty
// list gives Rectangle without using up a draw.
template <class T>
BuildingShapeType RollFrom(const std::vector<T>& shapes, SeededRandom* random) {
    if (shapes.empty()) return BuildingShapeType::Rectangle;
    const int count = static_cast<int>(shapes.size());
    // The index is used unchecked below, so both sources have to leave out count itself. A null
    // generator switches to the engine's random source, which a run's seed carried by SeededRandom
    // does not steer.
    const int index = random ? random->Next(0, count) : engine::Random::Range(0, count);
    return shapes[static_cast<size_t>(index)];
}

} // namespace

// ---- themes

bool CampaignThemeIds::TryParseTheme(std::string_view text, ThemeType& theme) {
    // The output is set before any test, so a caller that ignores the result still holds a valid
    // theme.
    theme = ThemeType::Apartment;
    if (text.empty()) return false;
    // Accepts an exact enum name or the number of an existing entry, and writes theme only on a
    // match.
    auto parse = [&theme](std::string_view name) {
        if (name.empty()) return false;
        for (const auto& entry : engine::EnumEntries<ThemeType>())
            if (entry.Name == name) return theme = entry.Value, true;
        // A number counts only if an entry has that value, so an out-of-range number cannot become
        // a theme through a cast.
        int number = 0;
        auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
        if (error != std::errc{} || end != name.data() + name.size()) return false;
        for (const auto& entry : engine::EnumEntries<ThemeType>())
            if (static_cast<int>(entry.Value) == number) return theme = entry.Value, true;
        return false;
    };
    // The bare text is tried first, then the text after each prefix, so "3", "Zone_3" and
    // "Chapter_3" all lead to the entry with value 3, if there is one.
    if (parse(text)) return true;
    if (text.starts_with(ZonePrefix) && parse(text.substr(ZonePrefix.size()))) return true;
    if (text.starts_with(ChapterPrefix) && parse(text.substr(ChapterPrefix.size()))) return true;
    theme = ThemeType::Apartment;
    return false;
}

std::string CampaignThemeIds::ZoneIdToChapterId(std::string_view id) {
    if (id.empty()) return {};
    // An id that already has the chapter prefix is returned as it is, without a check that its
    // theme exists. Other ids must parse as a theme, else the result is empty.
    if (id.starts_with(ChapterPrefix)) return std::string(id);
    ThemeType theme;
    return TryParseTheme(id, theme) ? ToChapterId(theme) : std::string();
}

// ---- rival and weapons

void OtherPlayerRankConfig::ApplyTo(MapInfo* mapInfo) const {
    if (!mapInfo) return;
    mapInfo->OtherPlayerUnitId = OtherPlayerUnitId;
    mapInfo->MinTurnSpawnOtherPlayer = MinTurnSpawnOtherPlayer;
    mapInfo->MaxTurnSpawnOtherPlayer = MaxTurnSpawnOtherPlayer;
    mapInfo->OtherPlayerStatsRateMin = OtherPlayerStatsRateMin;
    mapInfo->OtherPlayerStatsRateMax = OtherPlayerStatsRateMax;
}

// ---- level

void CampaignLevel::NormalizeAfterLoad() {
    // A multiplier of zero or less, such as one left at 0 in the document, becomes the neutral 1.
    for (LevelWeaponMultiple& entry : NewWeaponRoguelikeWeightMultiplier)
        if (entry.Multiple <= 0) entry.Multiple = 1;
    // Has to come before the depth clamp, which dereferences FloorConfig.
    if (!FloorConfig) FloorConfig = EnvironmentFloorConfig::CreateDefault();
    if (FloorConfig->MinDepthFromGround < 0) FloorConfig->MinDepthFromGround = 0;
    // Only a level with an authored layout keeps its layout id, so a leftover id on a procedural
    // level has no effect.
    if (BuildingLayoutSource != marlow::BuildingLayoutSource::BuildingLayoutSO) BuildingLayoutId.clear();
    if (ProceduralMultiple <= 0) ProceduralMultiple = 1;
    marlow::ThemeType parsed;
    // A readable ZoneId overrides the ThemeType field, and ZoneId is then rewritten from the
    // result so that the two agree. The order matters: rewriting first would lose the theme that
    // ZoneId carried. An unreadable ZoneId leaves ThemeType alone and is replaced.
    if (!ZoneId.empty() && CampaignThemeIds::TryParseTheme(ZoneId, parsed)) ThemeType = parsed;
    ZoneId = CampaignThemeIds::ToChapterId(ThemeType);
}

const EnvironmentFloorConfig& CampaignLevel::ResolveFloorConfig() {
    // Creates and stores the default on first use, which is why the method is not const; it also
    // serves levels that were never normalized.
    if (!FloorConfig) FloorConfig = EnvironmentFloorConfig::CreateDefault();
    return *FloorConfig;
}

std::string CampaignLevel::GetLegacyZoneId() const { return CampaignThemeIds::ToChapterId(ThemeType); }

std::vector<std::string> CampaignLevel::GetResolvedLevelWeaponIds() const {
    return MapInfo::ResolveWeaponIds(LevelWeaponIds);
}

BuildingShapeType CampaignLevel::RollBuildingShape(const CampaignChapter* chapter, SeededRandom* random) const {
    // The level's list replaces the chapter's, the two are never merged. With neither list the
    // building is a Rectangle.
    if (!BuildingShapeTypes.empty()) return RollFrom(BuildingShapeTypes, random);
    return chapter ? chapter->RollBuildingShape(random) : BuildingShapeType::Rectangle;
}

std::string CampaignLevel::GetDisplayName(const CampaignChapter* chapter) const {
    if (!DisplayName.empty()) return DisplayName;
    // Without a name or a chapter, level 3 reads "Chapter Lv.3".
    return engine::Format("{0} Lv.{1}", chapter ? chapter->GetDisplayName() : std::string("Chapter"), LevelInChapter);
}

std::string CampaignLevel::GetMapSizeLabel() const {
    // An authored layout shows its real size. If its id is not in the catalog, the label falls
    // through to the procedural range.
    std::shared_ptr<const NamedBuildingLayout> authored;
    if (UsesFixedBuildingLayout() && BuildingLayoutCatalogSO::TryGetLayout(BuildingLayoutId, authored))
        return engine::Format("{0}x{1}", authored->Layout.Width, authored->Layout.Height);
    const BuildingSizePreset preset = ResolveBuildingSizePreset();
    int minW = 0, maxW = 0, minH = 0, maxH = 0;
    preset.GetSizeMapRange(minW, maxW, minH, maxH);
    // The short form needs both axes fixed. Widths 6 to 8 with a fixed height of 7 give "6-8x7-7".
    if (minW == maxW && minH == maxH) return engine::Format("{0}x{1}", minW, minH);
    return engine::Format("{0}-{1}x{2}-{3}", minW, maxW, minH, maxH);
}

BuildingSizePreset CampaignLevel::ResolveBuildingSizePreset() const {
    // Works on a copy, so the fallbacks below never reach the level's own MapPreset.
    BuildingSizePreset preset = MapPreset ? MapPreset->Copy() : BuildingSizePreset{};
    // The level's bag size replaces the preset's whole list, leaving a single option to draw. Each
    // side falls back separately: width 0 and height 5 give 6 x 5.
    preset.BagSizeOptions = {
        BagSizeOption{BagWidth < 1 ? FallbackBagWidth : BagWidth, BagHeight < 1 ? FallbackBagHeight : BagHeight, 1}};
    // The minimum is repaired before the maximum, which falls back to it: 0 and 0 become 7 and 7,
    // while 5 and 0 become 5 and 5.
    if (preset.MinSizeMapWidth < 1) preset.MinSizeMapWidth = FallbackMapSize;
    if (preset.MaxSizeMapWidth < 1) preset.MaxSizeMapWidth = preset.MinSizeMapWidth;
    if (preset.MinSizeMapHeight < 1) preset.MinSizeMapHeight = FallbackMapSize;
    if (preset.MaxSizeMapHeight < 1) preset.MaxSizeMapHeight = preset.MinSizeMapHeight;
    if (preset.BossConfigs.empty())
        preset.BossConfigs = {BossConfigOption{"Enemy_Boss", FallbackBossTurn, FallbackBossDistance, 1}};
    preset.RequiredTurnsBeforeRescue = MapPreset ? MapPreset->RequiredTurnsBeforeRescue : std::vector<int32_t>{};
    return preset;
}

// ---- chapter

void CampaignChapter::NormalizeAfterLoad() {
    for (auto it = Levels.begin(); it != Levels.end(); ++it) {
        // The map key wins over the number stored in the level, so key "3" makes it level 3. A key
        // that is no positive number leaves the loaded value.
        if (auto number = ParseLevelKey(it->first); number && *number > 0) it.value().LevelInChapter = *number;
        it.value().NormalizeAfterLoad();
    }
    // The key only fills an empty MissionCode; a code that is already set stays, even if it
    // differs from the key.
    for (auto it = Missions.begin(); it != Missions.end(); ++it)
        if (it->second.MissionCode.empty()) it.value().MissionCode = it->first;
    // Fixes the order once, so later calls return the stored list instead of sorting again.
    if (MissionOrder.empty() && !Missions.empty()) MissionOrder = GetOrderedMissionCodes();
}

std::string CampaignChapter::GetDisplayName() const {
    std::string key = "chapter_name_" + ChapterId;
    // Lowercases ASCII letters by hand, independent of the locale, and leaves other bytes alone.
    // ChapterId "Chapter_A" looks up "chapter_name_chapter_a".
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    std::string localized;
    if (Loc::TryGet(key, localized)) return localized;
    if (!DisplayName.empty()) return DisplayName;
    if (!ChapterId.empty()) return ChapterId;
    return "Chapter";
}

const CampaignLevel* CampaignChapter::GetLevel(int n) const {
    if (auto found = Levels.find(std::to_string(n)); found != Levels.end()) {
        // A lookup by key also writes the number into the level, even though this method is const,
        // so the level agrees with its key without normalization.
        found->second.LevelInChapter = n;
        return &found->second;
    }
    // Catches levels whose key is not the plain number: key "007" is not found as "7", but
    // normalization gave that level the number 7.
    for (const auto& [key, level] : Levels)
        if (level.LevelInChapter == n) return &level;
    return nullptr;
}

// The exact level, else the highest one below n, else the lowest of all. With levels 2, 5 and 9,
// asking for 7 gives 5 and asking for 1 gives 2.
const CampaignLevel* CampaignChapter::GetNearestLevel(int n) const {
    if (const CampaignLevel* exact = GetLevel(n)) return exact;
    const CampaignLevel* below = nullptr;
    const CampaignLevel* lowest = nullptr;
    int belowNumber = 0, lowestNumber = 0;
    for (const auto& [key, level] : Levels) {
        int number = level.LevelInChapter;
        // A level without a number of its own takes it from its key; if that fails too it is
        // skipped and can never be the nearest.
        if (number < 1) number = ParseLevelKey(key).value_or(0);
        if (number < 1) continue;
        if (number <= n && (!below || number > belowNumber)) below = &level, belowNumber = number;
        if (!lowest || number < lowestNumber) lowest = &level, lowestNumber = number;
    }
    return below ? below : lowest;
}

std::vector<std::string> CampaignChapter::GetOrderedMissionCodes() const {
    if (!MissionOrder.empty()) return MissionOrder;
    std::vector<std::string> codes;
    for (const auto& [code, mission] : Missions)
        codes.push_back(code);
    // Plain string order, so "M10" comes before "M2". A document that needs another order has to
    // give MissionOrder.
    std::sort(codes.begin(), codes.end());
    return codes;
}

const ZoneMissionDef* CampaignChapter::FindMissionDef(std::string_view code) const {
    if (code.empty()) return nullptr;
    // Searches by map key, not by the MissionCode field.
    auto found = Missions.find(std::string(code));
    return found == Missions.end() ? nullptr : &found->second;
}

ThemeType CampaignChapter::GetPrimaryThemeType() const {
    // The chapter's theme is that of level 1, or of its lowest numbered level when there is no
    // level 1.
    const CampaignLevel* first = GetNearestLevel(1);
    return first ? first->ThemeType : ThemeType::Apartment;
}

std::string CampaignChapter::GetLegacyZoneId() const {
    return ChapterId.empty() ? CampaignThemeIds::ToChapterId(GetPrimaryThemeType()) : ChapterId;
}

std::optional<CompoundBuildingConfig> CampaignChapter::GetCompoundBuildingConfig() const {
    // Only the first level's preset speaks for the chapter; compound settings on later levels are
    // not considered.
    const CampaignLevel* level = GetNearestLevel(1);
    if (!level || !level->MapPreset) return std::nullopt;
    const auto& compound = level->MapPreset->CompoundBuildingConfig;
    // One block is no compound.
    return compound && compound->BuildingCount >= 2 ? compound : std::nullopt;
}

BuildingShapeType CampaignChapter::RollBuildingShape(SeededRandom* random) const {
    return RollFrom(BuildingShapeTypes, random);
}

// ---- document

void CampaignConfig::NormalizeAfterLoad() {
    for (auto it = Chapters.begin(); it != Chapters.end(); ++it) {
        // The key always overwrites ChapterId. GetChapterById searches by key while the ordered
        // lookups compare ChapterId, so both must hold the same id.
        it.value().ChapterId = it->first;
        it.value().NormalizeAfterLoad();
    }
    // From here on the tutorial level always exists. It has no map key to take a number from, so
    // its number and name are filled in below.
    if (!TutorialLevel) TutorialLevel = CampaignLevel{};
    TutorialLevel->NormalizeAfterLoad();
    if (TutorialLevel->DisplayName.empty()) TutorialLevel->DisplayName = "Tutorial";
    if (TutorialLevel->LevelInChapter < 1) TutorialLevel->LevelInChapter = 1;
}

std::vector<const CampaignChapter*> CampaignConfig::GetChaptersOrdered() const {
    std::vector<const CampaignChapter*> ordered;
    for (const auto& [id, chapter] : Chapters)
        ordered.push_back(&chapter);
    // A stable sort keeps chapters with equal SortOrder in the map's iteration order, so ordinals
    // and global indexes do not change between calls.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CampaignChapter* a, const CampaignChapter* b) { return a->SortOrder < b->SortOrder; });
    return ordered;
}

const CampaignChapter* CampaignConfig::GetChapterById(std::string_view chapterId) const {
    if (chapterId.empty()) return nullptr;
    auto found = Chapters.find(std::string(chapterId));
    return found == Chapters.end() ? nullptr : &found->second;
}

const CampaignChapter* CampaignConfig::GetFirstChapter() const {
    auto ordered = GetChaptersOrdered();
    return ordered.empty() ? nullptr : ordered.front();
}

const CampaignChapter* CampaignConfig::GetChapterBySortOrder(int sortOrder) const {
    for (const CampaignChapter* chapter : GetChaptersOrdered())
        if (chapter->SortOrder == sortOrder) return chapter;
    return nullptr;
}

// Null means either that the chapter is the last one or that the id is unknown.
const CampaignChapter* CampaignConfig::GetNextChapter(std::string_view chapterId) const {
    auto ordered = GetChaptersOrdered();
    for (size_t i = 0; i < ordered.size(); ++i)
        if (ordered[i]->ChapterId == chapterId) return i + 1 < ordered.size() ? ordered[i + 1] : nullptr;
    return nullptr;
}

// The ordinal is the position in the sorted list, not SortOrder: chapters sorted by 10, 20 and 30
// are numbers 1, 2 and 3.
int CampaignConfig::GetChapterOrdinalNumber(std::string_view chapterId) const {
    if (chapterId.empty()) return 1;
    const auto ordered = GetChaptersOrdered();
    for (size_t i = 0; i < ordered.size(); ++i)
        if (ordered[i]->ChapterId == chapterId) return static_cast<int>(i) + 1;
    // Reached when the key exists but no ChapterId equals it, as before normalization.
    if (const CampaignChapter* chapter = GetChapterById(chapterId)) return std::max(chapter->SortOrder, 1);
    return 1;
}

std::string CampaignConfig::GetInitialChapterId() const {
    if (!InitialChapterId.empty() && Chapters.contains(InitialChapterId)) return InitialChapterId;
    if (const CampaignChapter* first = GetFirstChapter()) return first->ChapterId;
    // With no chapters at all, this id leads to no chapter, so a caller's lookup with it still
    // returns null.
    return std::string(FallbackChapterId);
}

std::string CampaignConfig::FormatChapterLevelLabel(std::string_view chapterId, int levelInChapter) const {
    const int ordinal = GetChapterOrdinalNumber(chapterId);
    const int level = std::max(levelInChapter, 1);
    std::string pattern;
    // TryGet only tests that the text exists; Loc::F then formats it with the ordinal and level.
    // Otherwise the second chapter's fifth level reads "Level 2-5".
    if (Loc::TryGet("campaign_level_label", pattern)) return Loc::F("campaign_level_label", ordinal, level);
    return engine::Format("Level {0}-{1}", ordinal, level);
}

std::string CampaignConfig::FormatChapterLevelProgressLabel(std::string_view chapterId, int levelInChapter) const {
    const CampaignChapter* chapter = GetChapterById(chapterId);
    const int count = chapter ? chapter->GetLevelCount() : CampaignChapter::DefaultLevelCount;
    return engine::Format("{0}/{1}", FormatChapterLevelLabel(chapterId, levelInChapter), count);
}

const CampaignLevel* CampaignConfig::GetLevel(std::string_view chapterId, int levelInChapter) const {
    const CampaignChapter* chapter = GetChapterById(chapterId);
    return chapter ? chapter->GetLevel(levelInChapter) : nullptr;
}

const CampaignLevel* CampaignConfig::GetNearestLevel(std::string_view chapterId, int levelInChapter) const {
    const CampaignChapter* chapter = GetChapterById(chapterId);
    // An unknown chapter falls back to the first one here, unlike GetLevel, so null is left for a
    // document without a usable level.
    if (!chapter) chapter = GetFirstChapter();
    return chapter ? chapter->GetNearestLevel(levelInChapter) : nullptr;
}

// Numbers the levels through all chapters from 1. With counts of 10 and 12, level 3 of the second
// chapter is 10 + 3 = 13. The level is clamped to its chapter, so level 99 of the first chapter
// gives 10.
int CampaignConfig::ToGlobalLevelIndex(std::string_view chapterId, int levelInChapter) const {
    int sum = 0;
    for (const CampaignChapter* chapter : GetChaptersOrdered()) {
        // An empty chapter still takes one number. TryFromGlobalLevelIndex and GetTotalLevelCount
        // must count the same way, or indexes no longer convert back.
        const int count = std::max(chapter->GetLevelCount(), 1);
        if (chapter->ChapterId == chapterId) return sum + std::clamp(levelInChapter, 1, count);
        sum += count;
    }
    // An unknown chapter gives the index of the last level, not an error value.
    return std::max(sum, 1);
}

bool CampaignConfig::TryFromGlobalLevelIndex(int globalIndex, std::string& chapterId, int& levelInChapter) const {
    // Both outputs are set before the only failure, a document without chapters.
    chapterId = GetInitialChapterId();
    levelInChapter = 1;
    const auto ordered = GetChaptersOrdered();
    if (ordered.empty()) return false;
    int rest = std::max(globalIndex, 1);
    for (const CampaignChapter* chapter : ordered) {
        const int count = std::max(chapter->GetLevelCount(), 1);
        // Index 13 with counts of 10 and 12: 10 is too small, so 3 remain, and the second chapter
        // takes them as level 3.
        if (count >= rest) {
            chapterId = chapter->ChapterId;
            levelInChapter = rest;
            return true;
        }
        rest -= count;
    }
    // An index past the end settles on the last level and still counts as success.
    chapterId = ordered.back()->ChapterId;
    levelInChapter = std::max(ordered.back()->GetLevelCount(), 1);
    return true;
}

int CampaignConfig::GetTotalLevelCount() const {
    int sum = 0;
    for (const CampaignChapter* chapter : GetChaptersOrdered())
        sum += std::max(chapter->GetLevelCount(), 1);
    return std::max(sum, 1);
}

const CampaignLevel* CampaignConfig::GetLevelByGlobalIndex(int globalIndex) const {
    std::string chapterId;
    int level = 1;
    if (!TryFromGlobalLevelIndex(globalIndex, chapterId, level)) return nullptr;
    // Uses the nearest level because the index follows chapter counts, and the computed number may
    // have no level entry.
    return GetNearestLevel(chapterId, level);
}

std::string CampaignConfig::ToChestProgressKey(std::string_view chapterId, int levelInChapter) const {
    // The key depends on the global index, so changing the chapter order or an earlier chapter's
    // level count gives the same level another key.
    return "Lv" + std::to_string(ToGlobalLevelIndex(chapterId, levelInChapter));
}

const std::vector<RewardData>* CampaignConfig::GetChapterMilestoneRewards(std::string_view chapterId) const {
    const CampaignChapter* chapter = GetChapterById(chapterId);
    // An empty list is reported as null too, so a non-null result always has at least one reward.
    return chapter && !chapter->ChapterMilestoneRewards.empty() ? &chapter->ChapterMilestoneRewards : nullptr;
}

const std::vector<RewardData>* CampaignConfig::GetLevelMilestoneRewards(std::string_view chapterId,
                                                                        int levelInChapter) const {
    // The strict lookup keeps a missing level from handing out its neighbour's rewards.
    const CampaignLevel* level = GetLevel(chapterId, levelInChapter);
    return level && !level->LevelMilestoneRewards.empty() ? &level->LevelMilestoneRewards : nullptr;
}

bool CampaignConfig::IsSpecialRoomMechanicUnlocked(std::string_view mechanicId, int maxLevelReached) const {
    if (mechanicId.empty()) return false;
    // The first entry for a mechanic decides, and a mechanic without an entry stays locked.
    for (const SpecialRoomMechanicUnlockDef& unlock : SpecialRoomMechanicUnlocks)
        if (unlock.MechanicId == mechanicId) return maxLevelReached >= unlock.UnlockLevel;
    return false;
}

// ---- building sizes

std::vector<BuildingSizeTypeDef> CampaignConfig::GetBuildingSizeTypesOrdered() const {
    std::vector<BuildingSizeTypeDef> ordered;
    // The catalog's defaults step in only when the document lists no sizes; the two lists are
    // never mixed.
    for (const BuildingSizeTypeDef& type :
         BuildingSizeTypes.empty() ? BuildingSizeCatalog::GetDefaultTypeDefs() : BuildingSizeTypes)
        if (!type.SizeId.empty()) ordered.push_back(type);
    std::stable_sort(ordered.begin(), ordered.end(), [](const BuildingSizeTypeDef& a, const BuildingSizeTypeDef& b) {
        // Equal SortOrder falls back to string order of the ids, where "10x10" comes before "7x7".
        return a.SortOrder != b.SortOrder ? a.SortOrder < b.SortOrder : a.SizeId < b.SizeId;
    });
    return ordered;
}

std::optional<BuildingSizeTypeDef> CampaignConfig::GetBuildingSizeTypeDef(std::string_view sizeId) const {
    if (sizeId.empty()) return std::nullopt;
    // The list is a temporary copy, so the match can be moved out, and it is returned by value
    // because a pointer into the list would dangle.
    for (BuildingSizeTypeDef& type : GetBuildingSizeTypesOrdered())
        if (type.SizeId == sizeId) return std::move(type);
    return std::nullopt;
}

bool CampaignConfig::IsBuildingSizeUnlocked(std::string_view sizeId, RankingType maxRankReached) const {
    auto type = GetBuildingSizeTypeDef(sizeId);
    // Ranks count from 0 and levels from 1, so rank 2 opens sizes up to UnlockLevel 3. An unknown
    // size stays locked.
    return type && static_cast<int>(maxRankReached) + 1 >= type->UnlockLevel;
}

bool CampaignConfig::IsBuildingSizeUnlocked(std::string_view sizeId, int maxLevelReached) const {
    auto type = GetBuildingSizeTypeDef(sizeId);
    return type && maxLevelReached >= type->UnlockLevel;
}

std::vector<std::string> CampaignConfig::GetUnlockedBuildingSizeIds(RankingType maxRankReached) const {
    // The sum is an int, which selects the level overload; passing the rank itself would call this
    // method again.
    return GetUnlockedBuildingSizeIds(static_cast<int>(maxRankReached) + 1);
}

std::vector<std::string> CampaignConfig::GetUnlockedBuildingSizeIds(int maxLevelReached) const {
    std::vector<std::string> ids;
    for (const BuildingSizeTypeDef& type : GetBuildingSizeTypesOrdered())
        if (type.UnlockLevel <= maxLevelReached) ids.push_back(type.SizeId);
    return ids;
}

std::string CampaignConfig::GetBuildingSizeDisplayName(std::string_view sizeId) const {
    if (auto type = GetBuildingSizeTypeDef(sizeId); type && !type->DisplayName.empty()) return type->DisplayName;
    return BuildingSizeCatalog::GetFallbackDisplayName(sizeId);
}

std::string CampaignConfig::GetBuildingSizePlainDisplayName(std::string_view sizeId) const {
    if (auto type = GetBuildingSizeTypeDef(sizeId); type && !type->DisplayName.empty())
        return StripRichTextTags(type->DisplayName);
    // Reached only when the document has no name for the size, so this yields the catalog's
    // fallback name.
    return GetBuildingSizeDisplayName(sizeId);
}

std::string CampaignConfig::GetBuildingSizeDisplayColor(std::string_view sizeId) const {
    if (auto type = GetBuildingSizeTypeDef(sizeId); type && !type->DisplayColor.empty())
        return NormalizeHexColor(type->DisplayColor);
    return BuildingSizeCatalog::GetFallbackDisplayColor(sizeId);
}

// Keeps only the text inside the first colour tag: "<color=#00FF00>Medium</color>" gives "Medium",
// and anything around the pair is dropped. Without a complete opening tag the text comes back
// unchanged.
std::string CampaignConfig::StripRichTextTags(std::string_view text) {
    constexpr std::string_view Open = "<color=";
    constexpr std::string_view Close = "</color>";
    const size_t tag = text.find(Open);
    if (text.empty() || tag == std::string_view::npos) return std::string(text);
    const size_t start = text.find('>', tag);
    if (start == std::string_view::npos) return std::string(text);
    const size_t end = text.find(Close, start + 1);
    // In that example '>' is at 14 and the closing tag at 21, so 21 - 14 - 1 = 6 characters
    // remain. Without a closing tag the rest of the text is taken.
    return std::string(
        text.substr(start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1));
}

std::string CampaignConfig::NormalizeHexColor(std::string_view color) {
    // Only adds the missing '#'; the digits are not checked, and an empty colour stays empty.
    if (color.empty() || color.front() == '#') return std::string(color);
    return "#" + std::string(color);
}

float CampaignConfig::GetBuildingShapeSizeMultiplier(BuildingShapeType shape) const {
    // The multiplier is looked up by the enum entry's name, so renaming a shape also changes its
    // key.
    return GlobalDefaults.GetBuildingShapeSizeMultiplier(engine::EnumName(shape));
}

void CampaignConfig::ApplyBuildingShapeSizeMultiplier(BuildingShapeType shape, int& width, int& height) const {
    const float m = GetBuildingShapeSizeMultiplier(shape);
    // A multiplier of about 1 leaves both sizes untouched, even one below 1.
    if (Approximately(1, m)) return;
    // Halves round to the even number in the default rounding mode: 1.5 times 5 gives 8, but 1.5
    // times 3 gives 4. The lower bound keeps a small multiplier from shrinking a side to 0.
    width = std::max(static_cast<int>(std::nearbyint(m * static_cast<float>(width))), 1);
    height = std::max(static_cast<int>(std::nearbyint(m * static_cast<float>(height))), 1);
}

// ---- map settings of a run

void CampaignConfig::ApplyMapInfoDefaults(MapInfo* mapInfo) const {
    if (!mapInfo) return;
    // Overwrites whatever the run's settings held; the other merchant room fields are left alone.
    mapInfo->MerchantRoom.CoinBoostPercent = GlobalDefaults.MerchantRoom.CoinBoostPercent;
}

} // namespace marlow
