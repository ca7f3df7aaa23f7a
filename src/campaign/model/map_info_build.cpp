// How a run's map settings are put together from the campaign document, its chapter and level, and the player's
// reach.
#include <algorithm>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/map_info.h"
#include "campaign/pools/campaign_map_pool_system.h"
#include "campaign/run/campaign_run_context.h"

namespace marlow {
namespace {

constexpr int32_t FallbackBagWidth = 6;
constexpr int32_t FallbackBagHeight = 4;

// The document's record of a mechanic copied into the map settings and switched by the unlock table.
template <class Mechanic>
void CopyMechanic(Mechanic& target, const Mechanic& source, const CampaignConfig& config, std::string_view id,
                  int reach) {
    target = source.Copy();
    target.Enabled = config.IsSpecialRoomMechanicUnlocked(id, reach);
}

} // namespace

MapInfo CampaignChapter::BuildMapInfo(const CampaignLevel* level) const {
    const BuildingSizePreset preset = level ? level->ResolveBuildingSizePreset() : BuildingSizePreset{};
    MapInfo info;
    info.LevelMapID = LevelMapID.empty() ? std::string("LevelMap1") : LevelMapID;
    info.SizeBagWidth = level && level->BagWidth > 0 ? level->BagWidth : FallbackBagWidth;
    info.SizeBagHeight = level && level->BagHeight > 0 ? level->BagHeight : FallbackBagHeight;
    info.GenerateRewardID = GenerateRewardID;
    info.GenerateEnemyID = level ? level->GenerateEnemyID : std::string();
    info.RequiredTurnsBeforeRescue = preset.RequiredTurnsBeforeRescue;
    info.ChestRewardOneMilestone = ChestRewardOneMilestone;
    info.ChestRewardTwoMilestone = ChestRewardTwoMilestone;
    if (level) {
        info.LevelWeaponIds = level->LevelWeaponIds;
        info.NewWeaponRoguelikeWeightMultiplier = level->NewWeaponRoguelikeWeightMultiplier;
    }
    // The boss of the chapter's next run (the current chapter's when the id is empty), else one drawn from the
    // preset; the run context replaces its first turn from the rolled building's room count.
    std::optional<RolledBossConfig> boss;
    const std::string bossChapter = ChapterId.empty() ? CampaignSystem::Instance().GetCurrentChapterId() : ChapterId;
    if (CampaignMapPoolSystem::Instance().TryGetChapterNextRunBossConfig(bossChapter, boss) && boss) {
        info.BossUnitId = boss->BossUnitId;
        info.BossFirstAppearTurn = boss->BossFirstAppearTurn;
        info.BossSpawnMinGraphDistance = boss->BossSpawnMinGraphDistance;
    } else {
        const BossConfigOption fallback{"Enemy_Boss", 20, 3, 1};
        preset.RollBossConfig(info.BossUnitId, info.BossFirstAppearTurn, info.BossSpawnMinGraphDistance, &fallback,
                              nullptr);
    }
    if (const CampaignConfig* config = CampaignSystem::Config()) config->ApplyChapterMechanics(&info, level);
    return info;
}

void CampaignConfig::ApplyChapterMechanics(MapInfo* mapInfo, const CampaignLevel* level) const {
    if (!mapInfo) return;
    ApplyMapInfoDefaults(mapInfo);
    const CampaignSystem& campaign = CampaignSystem::Instance();
    int reach = campaign.GetMaxGlobalLevelReached();
    // The level's number is read in the player's current chapter, not in the level's own.
    if (level) reach = std::max(reach, ToGlobalLevelIndex(campaign.GetCurrentChapterId(), level->LevelInChapter));

    const SpecialRoomMechanicsConfig& m = SpecialRoomMechanics;
    CopyMechanic(mapInfo->Rescue, m.Rescue, *this, SpecialRoomMechanicIds::Rescue, reach);
    CopyMechanic(mapInfo->KeyLockRoom, m.KeyLockRoom, *this, SpecialRoomMechanicIds::KeyLockRoom, reach);
    CopyMechanic(mapInfo->MerchantRoom, m.MerchantRoom, *this, SpecialRoomMechanicIds::MerchantRoom, reach);
    // A campaign merchant always takes the global coin boost, never the mechanic's own.
    ApplyMapInfoDefaults(mapInfo);
    CopyMechanic(mapInfo->FreeSkillRoom, m.FreeSkillRoom, *this, SpecialRoomMechanicIds::FreeSkillRoom, reach);
    CopyMechanic(mapInfo->TradeOffRoom, m.TradeOffRoom, *this, SpecialRoomMechanicIds::TradeOffRoom, reach);
    CopyMechanic(mapInfo->WeaponStoreRoom, m.WeaponStoreRoom, *this, SpecialRoomMechanicIds::WeaponStoreRoom, reach);
    CopyMechanic(mapInfo->GiftRoom, m.GiftRoom, *this, SpecialRoomMechanicIds::GiftRoom, reach);
    CopyMechanic(mapInfo->HealRoom, m.HealRoom, *this, SpecialRoomMechanicIds::HealRoom, reach);

    if (!level) {
        mapInfo->IsOtherPlayerMechanicEnabled = false;
        return;
    }
    if (level->RescueProcedural) level->RescueProcedural->ApplyTo(&mapInfo->Rescue);
    if (level->RescueRateInLevel >= 0)
        mapInfo->Rescue.RescueRateInLevel = std::clamp(level->RescueRateInLevel, 0.0f, 1.0f);
    mapInfo->IsOtherPlayerMechanicEnabled = level->OtherPlayer.has_value();
    if (level->OtherPlayer) level->OtherPlayer->ApplyTo(mapInfo);
}

std::shared_ptr<MapInfo> CampaignSystem::GetTutorialMapInfo() const {
    const CampaignConfig* config = Config();
    if (!config || !config->TutorialMapInfo) return nullptr;
    const std::shared_ptr<MapInfo>& info = config->TutorialMapInfo;
    config->ApplyMapInfoDefaults(info.get());
    BossFirstAppearTurnCalculator::DisableBossForMap(info.get());
    info->IsOtherPlayerMechanicEnabled = false;
    const CampaignLevel& tutorial = GetTutorialLevel();
    info->NewWeaponRoguelikeWeightMultiplier = tutorial.NewWeaponRoguelikeWeightMultiplier;
    return info;
}

} // namespace marlow
