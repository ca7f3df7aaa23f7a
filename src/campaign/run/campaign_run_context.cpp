/*
 * Builds the context a run starts from and works out when the boss enters. Both creation paths
 * check their inputs, let the boss calculator write on the MapInfo while they still hold it, then
 * give everything to Fill, which moves the MapInfo into the new context. CreateFromLevel makes its
 * own MapInfo from the chapter, whereas CreateForSpecialLevel writes on the one its caller
 * supplied. The boss turn depends on the room count, the map seed and the tutorial and side-mode
 * state at the moment of the call.
 */
#include "campaign/run/campaign_run_context.h"

#include <algorithm>
#include <cmath>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/map_info.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/core/seeded_random.h"
#include "run/game_play_manager.h"
#include "sidemodes/run/side_mode_run_state.h"
#include "tutorial/tut_manager.h"

namespace marlow {

// The level number is a separate argument because special levels raise theirs to at least 1 before
// it gets here.
std::shared_ptr<CampaignRunContext> CampaignRunContext::Fill(const CampaignLevel& level, std::string_view chapterId,
                                                             std::shared_ptr<MapInfo> mapInfo,
                                                             const CampaignLobbySession::RolledLayout& rolledLayout,
                                                             int32_t mapSeed, int levelInChapter) {
    auto context = std::make_shared<CampaignRunContext>();
    context->ChapterId = std::string(chapterId);
    context->ThemeType = level.ThemeType;
    context->ParkingThemeType = level.ResolveParkingThemeType();
    context->FloorConfig = (level.FloorConfig ? *level.FloorConfig : EnvironmentFloorConfig::CreateDefault()).Copy();
    context->LevelInChapter = levelInChapter;
    context->ResolvedMapInfo = std::move(mapInfo);
    context->RolledLayout = rolledLayout;
    context->MapSeed = mapSeed;
    context->MapSizeLabel = level.GetMapSizeLabel();
    return context;
}

std::shared_ptr<CampaignRunContext>
CampaignRunContext::CreateFromLevel(const CampaignLevel* level, std::string_view chapterId,
                                    const CampaignLobbySession::RolledLayout& rolledLayout, int32_t mapSeed) {
    if (!level) {
        engine::Log::Error("[CampaignRunContext] Level is null.");
        return nullptr;
    }
    const CampaignConfig* campaign = CampaignSystem::Config();
    const CampaignChapter* chapter = campaign ? campaign->GetChapterById(chapterId) : nullptr;
    if (!chapter) {
        engine::Log::Error("[CampaignRunContext] Unknown chapter: {}", chapterId);
        return nullptr;
    }
    auto mapInfo = std::make_shared<MapInfo>(chapter->BuildMapInfo(level));
    // Without rooms the turn stays as BuildMapInfo left it. The call has to precede the move
    // below: a moved-from pointer is null, and ApplyToMapInfo returns silently on null.
    if (rolledLayout.RoomCount() >= 1)
        BossFirstAppearTurnCalculator::ApplyToMapInfo(mapInfo.get(), rolledLayout.RoomCount(), mapSeed);
    return Fill(*level, chapterId, std::move(mapInfo), rolledLayout, mapSeed, level->LevelInChapter);
}

std::shared_ptr<CampaignRunContext>
CampaignRunContext::CreateForSpecialLevel(std::string_view chapterId, const CampaignLevel* level,
                                          std::shared_ptr<MapInfo> resolvedMapInfo,
                                          const CampaignLobbySession::RolledLayout& rolledLayout, int32_t mapSeed) {
    if (!level) {
        engine::Log::Error("[CampaignRunContext] Level is null.");
        return nullptr;
    }
    if (!resolvedMapInfo) {
        engine::Log::Error("[CampaignRunContext] MapInfo null for special level {}", chapterId);
        return nullptr;
    }
    // The tutorial chapter keeps the boss turn its caller put in the settings. Otherwise the write
    // goes through the shared pointer, so other holders of this MapInfo see it too.
    if (!CampaignConfig::IsTutorialChapterId(chapterId) && rolledLayout.RoomCount() >= 1)
        BossFirstAppearTurnCalculator::ApplyToMapInfo(resolvedMapInfo.get(), rolledLayout.RoomCount(), mapSeed);
    return Fill(*level, chapterId, std::move(resolvedMapInfo), rolledLayout, mapSeed,
                std::max(1, static_cast<int>(level->LevelInChapter)));
}

int BossFirstAppearTurnCalculator::RollFromRoomCount(int roomCount, SeededRandom* rng) {
    if (roomCount < 1) return 1;
    // Single precision, as the turn range was tuned; for every room count these equal the exact decimal results.
    int lo = static_cast<int>(std::ceil(0.8f * static_cast<float>(roomCount)));
    int hi = static_cast<int>(std::floor(0.95f * static_cast<float>(roomCount)));
    lo = std::max(lo, 1);
    // A small building can leave no whole turn in the band: 2 rooms give ceil(1.6) = 2 and
    // floor(1.9) = 1, so hi is raised to 2 and the turn is fixed. 12 rooms give 10 or 11.
    hi = std::max(hi, lo);
    // The upper bound is exclusive, hence hi + 1.
    return rng ? rng->Next(lo, hi + 1) : engine::Random::Range(lo, hi + 1);
}

// The disabled check comes before the room check, so a tutorial or side-mode run gets turn 0 even
// without rooms, while another run without rooms keeps the turn it had. The generator is new on
// each call, so repeating the call with the same seed and count gives the same turn.
void BossFirstAppearTurnCalculator::ApplyToMapInfo(MapInfo* mapInfo, int roomCount, int32_t seed) {
    if (!mapInfo) return;
    if (IsBossDisabledForTutorialRun()) {
        mapInfo->BossFirstAppearTurn = 0;
        return;
    }
    if (roomCount < 1) return;
    // Mixed in unsigned arithmetic so that a negative seed flips bits and never overflows.
    SeededRandom rng(static_cast<int32_t>(static_cast<uint32_t>(seed) ^ static_cast<uint32_t>(RngSalt)));
    mapInfo->BossFirstAppearTurn = RollFromRoomCount(roomCount, &rng);
}

// A manager that does not exist counts as a no.
bool BossFirstAppearTurnCalculator::IsBossDisabledForTutorialRun() {
    if (TutManager* tutorial = TutManager::Instance(); tutorial && tutorial->ShouldRunStartZoneTutorial()) return true;
    if (SideModeRunState::IsActive()) return true;
    GamePlayManager* run = GamePlayManager::Instance();
    return run && run->IsTutorialRun();
}

// Unconditional, unlike ApplyToMapInfo, which can replace this 0 if it runs later on the same
// settings.
void BossFirstAppearTurnCalculator::DisableBossForMap(MapInfo* mapInfo) {
    if (mapInfo) mapInfo->BossFirstAppearTurn = 0;
}

} // namespace marlow
