/*
 * Captures, fills and repairs the player's record. After PopulateState has put the stored values
 * in, RestoreState runs the migrations, whose order matters: MigrateCampaignFromRank settles the
 * flat level from which MigrateChapterStructure derives a chapter and a level in it, and
 * SyncFlatCampaignLevels then computes the flat levels back from those. The chapter step and the
 * starting energy depend on their configuration documents and wait for a later restore when these
 * are absent.
 */
#include "foundation/player/player_data.h"
#include "campaign/model/power_enemy_dynamic_system.h"

#include <algorithm>
#include <array>

#include "campaign/model/campaign_config.h"
#include "engine/core/clock.h"
#include "foundation/player/profile_documents.h"
#include "foundation/save/saving_system.h"
#include "items/energy/energy_config.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/inventory/item_instance_id_service.h"
#include "offers/chests/chest_config.h"
#include "telemetry/trackers/pepperbox_pvp_tracker.h"

namespace marlow {
namespace {

// The shard migration divides by the size of this array and pays once per entry, so the list must
// hold each type just once.
constexpr std::array<EquipmentType, 6> AllEquipmentTypes{EquipmentType::Weapon,   EquipmentType::Armor,
                                                         EquipmentType::Artifact, EquipmentType::Helmet,
                                                         EquipmentType::Gloves,   EquipmentType::Boots};

// Shard balances at or below this count as none.
constexpr float ShardEpsilon = 0.0001f;

// Global indices up to this one had a fixed place in the five-chapter campaign of older versions.
constexpr int LegacyFixedLayoutLastLevel = 12;
// The older layout is applied only to a campaign with this many chapters.
constexpr size_t LegacyChapterCount = 5;

// The chapter and level that a global index meant in the older five-chapter campaign.
std::pair<std::string, int> LegacyFixedLayout(int g) {
    if (g <= 1) return {"Chapter_Apartment", 1};
    if (g == 2) return {"Chapter_Hospital", 1};
    if (g <= 4) return {"Chapter_Office", g == 3 ? 1 : 5};
    if (g <= 6) return {"Chapter_PoliceStation", g == 5 ? 1 : 5};
    // The level goes up by two per index and stops at 10: 7 gives 1, 8 gives 3, 11 gives 9, and 12
    // gives 11, cut to 10.
    return {"Chapter_School", std::max(std::min(2 * g - 13, 10), 1)};
}

} // namespace

PlayerData::PlayerData(SavingSystem* saveSystem) : lastLoginTime(engine::Clock::Main().UtcNow()) {
    // A new record holds a zeroed state for every chest type of the chest document.
    if (const ChestConfigTable* chests = ProfileDocuments::Chests())
        for (const auto& [chestType, config] : *chests)
            ChestDatas[chestType] = ChestData{};
    if (saveSystem) saveSystem->AddSaveAble(*this);
}

void PlayerData::MarkOneTimeMigrationsDone() {
    // Without this flag the next restore would empty ChestKeyCounts.
    ChestKeyPerChestMigrated = true;
    GearSlotUpgradeSystemMigrated = true;
    ShardConvertedToBlueprints = true;
    EnergyBonusSplitMigrated = true;
    EnergyUnifiedMigrated = true;
}

engine::json::Value PlayerData::CaptureState() {
    lastLoginTime = engine::Clock::Main().UtcNow();
    return engine::json::ToValue(*this);
}

engine::json::Status PlayerData::PopulateState(engine::json::View stored, std::string_view source) {
    return engine::json::Populate(*this, stored, source);
}

void PlayerData::RestoreState() {
    // Collections and records that an older or hand-edited file left null need no repair here: a null collection
    // reads as an empty one and a null record as a new one.
    GearSlotUpgradeService::MigrateFromLegacyItemLevels(this);
    ItemInstanceIdService::MigratePlayerItems(this);
    MigrateShardToBlueprints();
    MigrateIdleRewardCounters();
    MigrateCampaignFromRank();
    MigrateChapterStructure();
    // Reaching level 2 implies that the first play is over. The test comes after the campaign
    // steps because they settle both numbers it reads.
    if (!TutorialFirstPlayCompleted && (MaxCampaignLevelReached >= 2 || CurrentCampaignLevel >= 2))
        TutorialFirstPlayCompleted = true;
    // A negative value means unknown; the level below the highest reached is then taken as
    // started: 5 gives 4, 1 gives 0.
    if (HighestCampaignLevelStarted < 0) HighestCampaignLevelStarted = std::max(MaxCampaignLevelReached - 1, 0);
    PowerEnemyDynamicSystem::EnsureInitialized(*this);
    PepperboxPvpPrefs::MigrateFromLegacy(PvpMatchCount);
    MigrateEnergy();
    if (!ChestKeyPerChestMigrated) {
        // Key counts stored before the flag was set are dropped, not converted.
        ChestKeyCounts.clear();
        ChestKeyPerChestMigrated = true;
    }
}

void PlayerData::MigrateShardToBlueprints() {
    if (ShardConvertedToBlueprints) return;
    if (Shard.Value > ShardEpsilon) {
        // The balance is split evenly and fractions are kept: 60 shards give 10 to each of the six
        // types, 15 give 2.5.
        const float share = Shard.Value / static_cast<float>(AllEquipmentTypes.size());
        for (EquipmentType type : AllEquipmentTypes)
            GearBlueprints.ChangeAmount(type, share);
        Shard.Value = 0;
        Shard.SetChanged();
    }
    // Set even when there was nothing to convert, so the conversion is tried only once.
    ShardConvertedToBlueprints = true;
}

void PlayerData::MigrateIdleRewardCounters() {
    // The zero time means unset, so the older stamp never replaces a newer one.
    if (afkLastClaimUtc == UtcTime{} && afkAccumulateStartUtc != UtcTime{}) afkLastClaimUtc = afkAccumulateStartUtc;
    // The older counters fill the map only while it is empty; once it has an entry they are
    // ignored. The quick uses below follow the same rule.
    if (afkRollsProcessed.empty()) {
        if (afkBlueprintRollsProcessed > 0) afkRollsProcessed["Blueprint"] = afkBlueprintRollsProcessed;
        if (afkEquipmentRollsProcessed > 0) afkRollsProcessed["Equipment"] = afkEquipmentRollsProcessed;
    }
    if (afkQuickUsesToday.empty()) {
        if (afkQuickAdsUsedToday > 0) afkQuickUsesToday["Ads"] = afkQuickAdsUsedToday;
        if (afkQuickEnergyUsedToday > 0) afkQuickUsesToday["Energy"] = afkQuickEnergyUsedToday;
    }
}

void PlayerData::MigrateCampaignFromRank() {
    if (!CampaignProgressMigrated) {
        CampaignProgressMigrated = true;
        // The level is the rank's number plus one, and at least 1: a rank numbered 4 becomes level
        // 5. Current and highest level start out equal.
        CurrentCampaignLevel = MaxCampaignLevelReached = std::max(static_cast<int32_t>(MaxRankingReached) + 1, 1);
        return;
    }
    CurrentCampaignLevel = std::max(CurrentCampaignLevel, 1);
    // Keeps the highest level from falling behind the current one.
    MaxCampaignLevelReached = std::max(MaxCampaignLevelReached, CurrentCampaignLevel);
}

void PlayerData::MigrateChapterStructure() {
    const CampaignConfig* campaign = ProfileDocuments::Campaign();
    if (!campaign) return; // runs at a later restore, once the campaign document is there
    // Once migrated, the chapter and its level are the source and the flat levels are only
    // recomputed from them. An empty chapter id lets the migration run again even with the flag
    // set.
    if (ChapterStructureMigrated && !CurrentChapterId.empty()) {
        SyncFlatCampaignLevels(*campaign);
        return;
    }
    const int g = std::max(CurrentCampaignLevel, 1);
    std::string chapter;
    int level = 1;
    // An index the campaign cannot place falls back to its initial chapter and level.
    if (!campaign->TryFromGlobalLevelIndex(g, chapter, level)) {
        chapter = campaign->GetInitialChapterId();
        level = campaign->GetInitialLevelInChapter();
    }
    // For these low indices the older layout overrides the lookup above: index 4 becomes level 5
    // of Chapter_Office.
    if (g <= LegacyFixedLayoutLastLevel && campaign->Chapters.size() == LegacyChapterCount)
        std::tie(chapter, level) = LegacyFixedLayout(g);
    CurrentChapterId = MaxChapterIdReached = chapter;
    CurrentLevelInChapter = MaxLevelInChapterReached = std::max(level, 1);

    for (int index : ClaimedChapterMilestoneRewards) {
        std::string claimed;
        int ignored = 0;
        if (!campaign->TryFromGlobalLevelIndex(index, claimed, ignored)) continue;
        // Several older indices can fall in one chapter, and the list may already hold its id, so
        // an id is added only when absent.
        if (std::find(ClaimedChapterMilestoneRewardIds.begin(), ClaimedChapterMilestoneRewardIds.end(), claimed) ==
            ClaimedChapterMilestoneRewardIds.end())
            ClaimedChapterMilestoneRewardIds.push_back(claimed);
    }
    MigrateZoneMissionsToChapter(*campaign);
    SyncFlatCampaignLevels(*campaign);
    ChapterStructureMigrated = true;
}

void PlayerData::MigrateZoneMissionsToChapter(const CampaignConfig& campaign) {
    if (ChapterRunStats.empty()) return;
    for (const CampaignChapter* chapter : campaign.GetChaptersOrdered()) {
        // A record under the chapter's own id wins; the older zone id is tried only when there is
        // none.
        auto stats = ChapterRunStats.find(chapter->ChapterId);
        if (stats == ChapterRunStats.end())
            stats = ChapterRunStats.find(CampaignThemeIds::ToLegacyZoneId(chapter->GetPrimaryThemeType()));
        if (stats == ChapterRunStats.end() || !stats->second) continue;
        const ChapterRunStatsData& legacy = *stats->second;
        ChapterProgressData& progress = ChapterProgress[chapter->ChapterId];
        // Missions that the chapter's progress already holds are kept; the older record fills only
        // empty collections.
        if (progress.ActiveMissionCodeNames.empty() && !legacy.ActiveMissionCodeNames.empty())
            progress.ActiveMissionCodeNames = legacy.ActiveMissionCodeNames;
        if (progress.MissionData.empty()) progress.MissionData = legacy.ChapterMissionDataLegacy;
        // Unlike the missions, the set index is taken over in every case.
        progress.ActiveMissionSetIndex = legacy.ActiveMissionSetIndex;
    }
}

void PlayerData::SyncFlatCampaignLevels(const CampaignConfig& campaign) {
    CurrentCampaignLevel = campaign.ToGlobalLevelIndex(CurrentChapterId, CurrentLevelInChapter);
    // An unset highest chapter counts as the current one.
    const std::string& maxChapter = MaxChapterIdReached.empty() ? CurrentChapterId : MaxChapterIdReached;
    const int reached = campaign.ToGlobalLevelIndex(maxChapter, std::max(MaxLevelInChapterReached, 1));
    // The maximum is only raised here. The chapter migration sets its highest position from the
    // current level, which may map below the stored maximum.
    MaxCampaignLevelReached = std::max(MaxCampaignLevelReached, reached);
}

void PlayerData::MigrateEnergy() {
    const UtcTime now = engine::Clock::Main().UtcNow();
    if (!EnergyDataInitialized) {
        // Without the energy document the flag stays unset, so a later restore makes the grant.
        if (const EnergyConfig* energy = ProfileDocuments::Energy()) {
            // Kept between 0 and the cap: a start of 50 under a cap of 30 gives 30.
            Energy = energy->StartingEnergy < 0 ? 0 : std::min(energy->StartingEnergy, energy->EnergyMaxCap);
            EnergyRegenAnchorUtc = now;
            EnergyDataInitialized = true;
        }
    } else if (EnergyRegenAnchorUtc == UtcTime{}) {
        // Energy granted earlier without an anchor starts regenerating from now, not from the
        // clock's epoch.
        EnergyRegenAnchorUtc = now;
    }
    if (!EnergyUnifiedMigrated) {
        // This must follow the starting grant, which assigns Energy and would wipe out a bonus
        // added before it. No cap applies to the sum: 20 with a bonus of 15 gives 35.
        Energy += BonusEnergy;
        BonusEnergy = 0;
        EnergyBonusSplitMigrated = EnergyUnifiedMigrated = true;
    }
}

} // namespace marlow
