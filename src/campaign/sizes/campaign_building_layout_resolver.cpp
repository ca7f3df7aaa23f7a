/*
 * Picks the building for a level in two stages: the authored layout if the level uses one, then
 * the procedural path if there is none or it cannot be resolved. The procedural path draws width,
 * height and shape from one generator seeded with the map seed, then passes the results and the
 * same seed to CampaignMapLayoutGenerator. That class fills the generator parameters from the game
 * config, the preset or the chapter, and joins the generator's messages into one error. The layout
 * output is reset on entry to each stage, so a failed stage leaves no older building behind.
 */
#include "campaign/sizes/campaign_building_layout_resolver.h"

#include "campaign/model/building_size_preset.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/sizes/building_layout_catalog.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/generator/building_shape.h"
#include "layoutgen/generator/room_layout_generator.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/model/building_layout.h"

namespace marlow {
namespace {

constexpr int GeneratorMaxAttempts = 300;
constexpr float TargetFillRate = 1.0f;

} // namespace

bool CampaignBuildingLayoutResolver::TryResolve(const CampaignChapter* chapter, const CampaignLevel* level,
                                                int32_t mapSeed, std::shared_ptr<BuildingLayout>& layout,
                                                std::string& error) {
    layout.reset();
    error.clear();
    if (!level) {
        error = "CampaignLevel is null.";
        return false;
    }
    // A failed authored layout does not fail the level; it costs a warning, and the procedural
    // building takes its place.
    if (level->UsesFixedBuildingLayout()) {
        if (TryResolveAuthoredLayout(level, layout, error)) return true;
        engine::Log::Warning("[CampaignBuildingLayoutResolver] {} Falling back to procedural layout.", error);
        // The text has just been logged; clearing it keeps a procedural success from carrying the
        // message of the failed attempt.
        error.clear();
    }
    return TryResolveProceduralLayout(chapter, level, mapSeed, layout, error);
}

bool CampaignBuildingLayoutResolver::TryResolveAuthoredLayout(const CampaignLevel* level,
                                                              std::shared_ptr<BuildingLayout>& layout,
                                                              std::string& error) {
    layout.reset();
    if (!level) {
        error = "CampaignLevel is null.";
        return false;
    }
    std::shared_ptr<const NamedBuildingLayout> asset;
    if (!BuildingLayoutCatalogSO::TryGetLayout(level->BuildingLayoutId, asset)) {
        error = "BuildingLayoutSO '" + level->BuildingLayoutId + "' was not found.";
        return false;
    }
    // Validation messages are only logged. They do not stop the layout from being used.
    for (const std::string& message : asset->Layout.ValidateLayout(false))
        engine::Log::Warning("[CampaignBuildingLayoutResolver] {}: {}", asset->Name, message);
    layout = asset->Layout.ToRuntime();
    return layout != nullptr;
}

bool CampaignBuildingLayoutResolver::TryResolveProceduralLayout(const CampaignChapter* chapter,
                                                                const CampaignLevel* level, int32_t mapSeed,
                                                                std::shared_ptr<BuildingLayout>& layout,
                                                                std::string& error) {
    layout.reset();
    if (!level) {
        error = "CampaignLevel is null.";
        return false;
    }
    // A local copy whose address goes to TryGenerate below, so it has to live until that call
    // returns.
    const BuildingSizePreset preset = level->ResolveBuildingSizePreset();
    // Created anew on each call, so repeating the call with the same seed and the same data
    // repeats the draws.
    SeededRandom rng(mapSeed);
    int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    preset.GetSizeMapRange(minWidth, maxWidth, minHeight, maxHeight);
    // Width first, height second, then the shape: the order of draws fixes the building of a seed.
    int width = rng.Next(minWidth, maxWidth + 1);
    // The upper bound is exclusive, hence the + 1: a range of 6 to 8 is drawn with Next(6, 9).
    int height = rng.Next(minHeight, maxHeight + 1);
    const BuildingShapeType shape = RollBuildingShape(chapter, rng);
    // Runs after the three draws and is not given rng, so changing a multiplier cannot shift what
    // a seed draws.
    if (const CampaignConfig* campaign = CampaignSystem::Config())
        campaign->ApplyBuildingShapeSizeMultiplier(shape, width, height);
    // A level without its own floor config goes through the same conversion with default values.
    const int undergroundRows = level->FloorConfig ? level->FloorConfig->ToTargetUnderGroundHeight()
                                                   : EnvironmentFloorConfig{}.ToTargetUnderGroundHeight();
    // The generator receives the original seed, not the state rng has reached. The test of layout
    // turns a success without a building into false.
    return CampaignMapLayoutGenerator::TryGenerate(chapter, &preset, width, height, shape, mapSeed, layout, error,
                                                   undergroundRows) &&
           layout;
}

BuildingShapeType CampaignBuildingLayoutResolver::RollBuildingShape(const CampaignChapter* chapter, SeededRandom& rng) {
    // A chapter draws from its own shapes (the level's are not consulted); the tutorial from its map settings'.
    if (chapter) return chapter->RollBuildingShape(&rng);
    const std::vector<BuildingShapeType>* shapes = nullptr;
    if (const CampaignConfig* campaign = CampaignSystem::Config(); campaign && campaign->TutorialMapInfo)
        shapes = &campaign->TutorialMapInfo->BuildingShapeTypes;
    // Returns without a draw, so rng stays where the size draws left it.
    if (!shapes || shapes->empty()) return BuildingShapeType::Rectangle;
    // The list is not empty here, so the range is valid: three shapes give an index from 0 to 2.
    return (*shapes)[rng.Next(0, static_cast<int32_t>(shapes->size()))];
}

bool CampaignMapLayoutGenerator::TryGenerate(const CampaignChapter* chapter,
                                             const BuildingSizePreset* buildingSizePreset, int width, int height,
                                             BuildingShapeType shape, int32_t mapSeed,
                                             std::shared_ptr<BuildingLayout>& layout, std::string& error,
                                             int targetUnderGroundHeight) {
    layout.reset();
    error.clear();
    // The game config may be null; each setting read from it below then has its own default, such
    // as one exit room and span weights of 8, 5 and 1.
    const std::shared_ptr<GameConfig>& game = ConfigManager::GameConfig();
    RoomLayoutGeneratorParams params(width, height, TargetFillRate, game ? game->ExitRoomCount : 1, mapSeed,
                                     game ? game->weightSpan2Room : 8, game ? game->weightSpan3Room : 5,
                                     game ? game->weightSpan4Room : 1);
    params.MinExitRoomGraphDistance = game ? game->MinExitRoomGraphDistance : 0;
    params.ShapeType = shape;
    // The preset's joined-building settings whenever there is a preset (even none), else the chapter's.
    if (buildingSizePreset) {
        // Null here means fewer than two buildings. The config is copied, so the parameters do not
        // hold a pointer into the caller's preset.
        if (const CompoundBuildingConfig* joined = buildingSizePreset->GetCompoundBuildingConfig())
            params.CompoundConfig = std::make_shared<const CompoundBuildingConfig>(*joined);
    } else if (chapter) {
        if (auto joined = chapter->GetCompoundBuildingConfig())
            params.CompoundConfig = std::make_shared<const CompoundBuildingConfig>(*joined);
    }
    params.MaxAttempts = GeneratorMaxAttempts;
    params.TargetUnderGroundHeight = targetUnderGroundHeight;
    std::vector<std::string> messages;
    if (RoomLayoutGenerator::TryGenerate(params, layout, messages)) return true;
    // Drops whatever the generator may have left in the output, so a false result comes with a
    // null layout.
    layout.reset();
    if (messages.empty()) {
        error = "Generation failed";
    } else {
        // Error was cleared at the top, so two messages "a" and "b" end up as "a; b".
        for (size_t i = 0; i < messages.size(); ++i)
            error += (i ? "; " : "") + messages[i];
    }
    return false;
}

} // namespace marlow
