// Turns a campaign level into the building of a run: the level's authored layout from the catalog, or a procedural
// building whose width, height and shape are drawn from the map seed and handed to the layout generator.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace marlow {

class BuildingLayout;
class SeededRandom;
struct BuildingSizePreset;
struct CampaignChapter;
struct CampaignLevel;
enum class BuildingShapeType : int32_t;

class CampaignBuildingLayoutResolver {
public:
    // The authored layout when the level names one that resolves (else a warning and the procedural building).
    static bool TryResolve(const CampaignChapter* chapter, const CampaignLevel* level, int32_t mapSeed,
                           std::shared_ptr<BuildingLayout>& layout, std::string& error);
    static bool TryResolveAuthoredLayout(const CampaignLevel* level, std::shared_ptr<BuildingLayout>& layout,
                                         std::string& error);
    static bool TryResolveProceduralLayout(const CampaignChapter* chapter, const CampaignLevel* level, int32_t mapSeed,
                                           std::shared_ptr<BuildingLayout>& layout, std::string& error);
    // The chapter's draw; without a chapter (the tutorial) one of the tutorial map settings' shapes.
    static BuildingShapeType RollBuildingShape(const CampaignChapter* chapter, SeededRandom& rng);
};

class CampaignMapLayoutGenerator {
public:
    // Runs the layout generator with the game settings' exits and room spans, 300 attempts, and the preset's (else
    // the chapter's) joined-building settings.
    static bool TryGenerate(const CampaignChapter* chapter, const BuildingSizePreset* buildingSizePreset, int width,
                            int height, BuildingShapeType shape, int32_t mapSeed,
                            std::shared_ptr<BuildingLayout>& layout, std::string& error,
                            int targetUnderGroundHeight = -1);
};

} // namespace marlow
