/*
 * Builds a side-mode run as a special campaign level and hands it to GamePlayManager. Prepare
 * opens SideModeRunState and picks the builder for the mode, both builders end in BuildContext,
 * and Launch plays the result. From Prepare on, the run state is active and holds the callback, so
 * it has to be closed by Discard, which drops the callback, or by OnReturnedToMainMenu, which
 * calls it if it is still there. Start joins the two steps for callers that need nothing in
 * between.
 */
#include "sidemodes/run/side_mode_run_launcher.h"

#include <algorithm>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/map_info.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/sizes/building_layout_catalog.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/config/config_manager.h"
#include "run/game_play_manager.h"
#include "sidemodes/farm_bp/farm_bp_run.h"
#include "sidemodes/farm_gold/farm_gold_run.h"
#include "sidemodes/view/popup_side_mode.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {
namespace {

constexpr std::string_view Tag = "[SideMode]";

// Stands in for the run state's own result when no run came about. The stage is copied as
// requested: a request for stage 0 reports 0, where SideModeRunState::Begin would raise it to 1.
std::shared_ptr<SideModeRunResult> AbortedResult(const SideModeRunRequest& request) {
    auto result = std::make_shared<SideModeRunResult>();
    result->Mode = request.Mode;
    result->Stage = request.Stage;
    result->IsAborted = true;
    return result;
}

} // namespace

bool SideModeRunLauncher::Start(const SideModeRunRequest* request, SideModeRunState::FinishedCallback onFinished) {
    // Without a request there is nothing to build an aborted result from, so the callback is not
    // called here.
    if (!request) {
        engine::Log::Error("{} Start: request is null.", Tag);
        return false;
    }
    // A busy run controller leaves the run state as it is.
    if (GamePlayManager* gpm = GamePlayManager::Instance(); !gpm || gpm->IsPlaying()) {
        engine::Log::Error("{} Start: GamePlayManager is missing or a run is already playing.", Tag);
        if (onFinished) onFinished(AbortedResult(*request));
        return false;
    }
    std::string error;
    // The callback is copied, not moved: when the build fails, Prepare discards its copy uncalled
    // and this one reports the aborted result.
    std::shared_ptr<CampaignRunContext> context = Prepare(*request, onFinished, error);
    if (context) {
        Launch(std::move(context));
        return true;
    }
    engine::Log::Error("{} Start {}: {}", Tag, engine::EnumName(request->Mode), error);
    if (onFinished) onFinished(AbortedResult(*request));
    return false;
}

std::shared_ptr<CampaignRunContext> SideModeRunLauncher::Prepare(const SideModeRunRequest& request,
                                                                 SideModeRunState::FinishedCallback onFinished,
                                                                 std::string& error) {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || gpm->IsPlaying()) {
        error = "GamePlayManager is missing or a run is already playing.";
        return nullptr;
    }
    // Has to come before the build. It clears what FarmBPRun and FarmGoldRun hold, which the
    // builders then fill again, and it raises the stage to at least 1 before the FarmBP builder
    // reads it.
    SideModeRunState::Begin(request, std::move(onFinished));
    // The same seed goes to the mode's own preparation and to the run context; the range starts at
    // 1, so it is never 0.
    const int32_t seed = engine::Random::Range(1, 2147483647);
    std::shared_ptr<CampaignRunContext> context = request.Mode == SideModeType::FarmGold
                                                      ? BuildFarmGoldContext(seed, error)
                                                      : BuildFarmBPContext(SideModeRunState::Stage(), seed, error);
    // Closes the state opened above, so a failed build does not block the next start.
    if (!context) Discard();
    return context;
}

// Returns quietly without a manager or context and leaves the run state as Prepare set it. Nothing
// is reported back, which is why SideModePlayFlow::TryStart asks IsPlaying afterwards.
void SideModeRunLauncher::Launch(std::shared_ptr<CampaignRunContext> context) {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (!gpm || !context) return;
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
        if (popups->GetHUD(std::string(PopupSideMode::HudName)))
            popups->HideHUD(std::string(PopupSideMode::HudName), true);
    gpm->StartSideModeRun(std::move(context));
}

void SideModeRunLauncher::Discard() {
    std::shared_ptr<SideModeRunResult> ignored;
    // The returned callback is deliberately not kept, so it is destroyed without being called.
    SideModeRunState::TakeFinishedCallbackAndClear(ignored);
}

std::shared_ptr<CampaignRunContext> SideModeRunLauncher::BuildFarmBPContext(int stage, int32_t mapSeed,
                                                                            std::string& error) {
    const auto config = SideModeRunState::FarmBPConfig();
    FarmBPResolvedStage resolved;
    // The config can be dereferenced below because FarmBPConfig falls back to a default object and
    // does not return null.
    if (!FarmBPStageResolver::TryResolve(config.get(), stage, resolved, error)) return nullptr;
    FarmBPRun::Prepare(*config, resolved, mapSeed, error);
    // FarmBP passes no weapon list, so the map gets an empty one and a weapon count limit of 3.
    return BuildContext(config->ThemeChapterId, config->ThemeLevelInChapter, resolved.Source->LayoutId,
                        config->BagWidth, config->BagHeight, config->RewardPoolId, nullptr, mapSeed, error);
}

std::shared_ptr<CampaignRunContext> SideModeRunLauncher::BuildFarmGoldContext(int32_t mapSeed, std::string& error) {
    const auto config = SideModeRunState::FarmGoldConfig();
    FarmGoldRun::Prepare(config);
    const std::vector<std::string> weapons = FarmGoldRun::PrepareLootPool(*config, mapSeed);
    // The weapon list is a local passed by pointer; BuildContext copies it into the level and the
    // map info before returning.
    return BuildContext(config->ThemeChapterId, config->ThemeLevelInChapter, config->LayoutId, config->BagWidth,
                        config->BagHeight, config->RewardPoolId, &weapons, mapSeed, error);
}

// Combines two sources: the theme level supplies the look, floor and map preset, and the named
// layout supplies the building. On failure it returns null with the reason in error. It reads the
// mode from SideModeRunState, so Begin must have run first.
std::shared_ptr<CampaignRunContext>
SideModeRunLauncher::BuildContext(std::string_view themeChapterId, int themeLevelInChapter, std::string_view layoutId,
                                  int bagWidth, int bagHeight, std::string_view rewardPoolId,
                                  const std::vector<std::string>* levelWeaponIds, int32_t mapSeed, std::string& error) {
    error.clear();
    const auto& campaign = ConfigManager::CampaignConfig();
    if (!campaign) {
        error = "CampaignSystem / CampaignConfig is not ready.";
        return nullptr;
    }
    CampaignSystem& campaignSystem = CampaignSystem::Instance();
    const std::string chapterId =
        themeChapterId.empty() ? campaignSystem.GetCurrentChapterId() : std::string(themeChapterId);
    const CampaignChapter* chapter = campaign->GetChapterById(chapterId);
    // An empty theme chapter means the player's current chapter and level. A named chapter uses
    // the given level number, raised to at least 1, so 0 picks level 1.
    const CampaignLevel* theme = themeChapterId.empty()
                                     ? campaignSystem.GetCurrentLevel()
                                     : (chapter ? chapter->GetLevel(std::max(themeLevelInChapter, 1)) : nullptr);
    if (!chapter || !theme) {
        error = "Theme chapter/level not found (" + chapterId + ").";
        return nullptr;
    }
    std::shared_ptr<const NamedBuildingLayout> asset;
    if (layoutId.empty() || !BuildingLayoutCatalogSO::TryGetLayout(layoutId, asset) || !asset) {
        error = "BuildingLayoutSO '" + std::string(layoutId) + "' was not found in BuildingLayoutCatalog.";
        return nullptr;
    }
    // Validation messages are only logged; the build stops only if no runtime layout comes out.
    for (const std::string& message : asset->Layout.ValidateLayout(false))
        engine::Log::Warning("{} {}: {}", Tag, asset->Name, message);
    std::shared_ptr<BuildingLayout> runtime = asset->Layout.ToRuntime();
    if (!runtime) {
        error = "BuildingLayoutSO '" + std::string(layoutId) + "' could not build a runtime layout.";
        return nullptr;
    }
    // The floor config is resolved on a copy, so the shared campaign level is not changed by it.
    CampaignLevel themeCopy = *theme;
    // Starts from a blank level instead of the theme's, so only the fields set here carry over.
    CampaignLevel level;
    level.LevelInChapter = theme->LevelInChapter;
    level.ThemeType = theme->ThemeType;
    level.ParkingThemeType = theme->ResolveParkingThemeType();
    level.FloorConfig = themeCopy.ResolveFloorConfig().Copy();
    level.MapPreset = theme->MapPreset ? theme->MapPreset : BuildingSizePreset{};
    // Fixed at 1 so that the theme level's own multipliers do not reach the side mode.
    level.multipleStat = 1;
    level.multipleStatBoss = 1;
    level.ProceduralMultiple = 1;
    level.BuildingLayoutSource = BuildingLayoutSource::BuildingLayoutSO;
    level.BuildingLayoutId = std::string(layoutId);
    level.BagWidth = std::max(bagWidth, 1);
    level.BagHeight = std::max(bagHeight, 1);
    level.GenerateEnemyID.clear();
    level.LevelWeaponIds = levelWeaponIds ? *levelWeaponIds : std::vector<std::string>{};
    auto mapInfo = std::make_shared<MapInfo>(chapter->BuildMapInfo(&level));
    // Must follow BuildMapInfo, since it overwrites values that call filled in from the chapter
    // and level.
    ApplySideModeMapInfo(*mapInfo, bagWidth, bagHeight, rewardPoolId, levelWeaponIds);
    CampaignLobbySession::RolledLayout rolled;
    rolled.BuildingLayout = runtime;
    auto context = CampaignRunContext::CreateForSpecialLevel(chapterId, &level, mapInfo, rolled, mapSeed);
    if (!context) {
        error = "CampaignRunContext.CreateForSpecialLevel failed.";
        return nullptr;
    }
    context->SideMode = SideModeRunState::Mode();
    return context;
}

void SideModeRunLauncher::ApplySideModeMapInfo(MapInfo& mapInfo, int bagWidth, int bagHeight,
                                               std::string_view rewardPoolId,
                                               const std::vector<std::string>* levelWeaponIds) {
    mapInfo.SizeBagWidth = std::max(bagWidth, 1);
    mapInfo.SizeBagHeight = std::max(bagHeight, 1);
    mapInfo.GenerateRewardID = std::string(rewardPoolId);
    mapInfo.GenerateEnemyID.clear();
    mapInfo.LevelWeaponIds = levelWeaponIds ? *levelWeaponIds : std::vector<std::string>{};
    const int weaponCount = static_cast<int>(mapInfo.LevelWeaponIds.size());
    // The limit is the number of weapons but at least 3: a list of 0, 2 or 3 gives 3, and a list
    // of 6 gives 6.
    mapInfo.RunWeaponCountLimit = weaponCount < 4 ? 3 : weaponCount;
    mapInfo.NewWeaponRoguelikeWeightMultiplier.clear();
    mapInfo.IsOtherPlayerMechanicEnabled = false;
    mapInfo.BossUnitId.clear();
    BossFirstAppearTurnCalculator::DisableBossForMap(&mapInfo);
    mapInfo.RequiredTurnsBeforeRescue.clear();
    // Each feature has its own switch. Another one added to MapInfo would keep whatever
    // BuildMapInfo gave it unless it is turned off here too.
    mapInfo.Rescue.Enabled = false;
    mapInfo.KeyLockRoom.Enabled = false;
    mapInfo.MerchantRoom.Enabled = false;
    mapInfo.FreeSkillRoom.Enabled = false;
    mapInfo.TradeOffRoom.Enabled = false;
    mapInfo.WeaponStoreRoom.Enabled = false;
    mapInfo.GiftRoom.Enabled = false;
    mapInfo.HealRoom.Enabled = false;
}

void SideModeRunLauncher::FinishAndReturnHome() {
    if (GamePlayManager* gpm = GamePlayManager::Instance()) {
        gpm->ReturnToMainMenu();
        return;
    }
    // Without a run controller nobody else would report the return, so the run state is closed
    // directly.
    OnReturnedToMainMenu();
}

void SideModeRunLauncher::OnReturnedToMainMenu() {
    // Campaign runs also come home this way, and a second call finds the state already cleared;
    // both stop here.
    if (!SideModeRunState::IsActive()) return;
    // Read before the state is taken, because clearing it resets the flag.
    const bool completed = SideModeRunState::RunCompleted();
    std::shared_ptr<SideModeRunResult> result;
    auto callback = SideModeRunState::TakeFinishedCallbackAndClear(result);
    // The mark is what makes SideModePlayFlow::OnRunFinished count a run left early as a loss,
    // whatever the result held until then.
    if (result && !completed) result->IsAborted = true;
    PopupSideMode::Show();
    // A completed run was settled when it completed; only a run left early reports here, as a loss.
    if (callback) callback(result);
}

} // namespace marlow
