// The campaign's builders of a run context: the current level, a resumed run and the start tutorial.
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/map_info.h"
#include "campaign/run/campaign_run_context.h"
#include "campaign/sizes/campaign_building_layout_resolver.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace marlow {
namespace {

// The start tutorial's seed when its level fixes none: 1 to 49,999.
constexpr int MaxTutorialSeed = 49'999;

} // namespace

// The chapter and level are read at the time of the call, so the layout and seed passed in must
// belong to the level that is current now.
std::shared_ptr<CampaignRunContext>
CampaignSystem::BuildRunContext(const CampaignLobbySession::RolledLayout& rolledLayout, int32_t mapSeed) const {
    return BuildRunContext(GetCurrentChapterId(), GetCurrentLevelInChapter(), rolledLayout, mapSeed);
}

// Returns null when the level is not found, and also when CreateFromLevel cannot find the chapter,
// so callers have to check the result.
std::shared_ptr<CampaignRunContext>
CampaignSystem::BuildRunContext(std::string_view chapterId, int levelInChapter,
                                const CampaignLobbySession::RolledLayout& rolledLayout, int32_t mapSeed) const {
    const CampaignLevel* level = GetLevel(chapterId, levelInChapter);
    if (!level) {
        engine::Log::Error("[CampaignSystem] No campaign level for {} Lv{}.", chapterId, levelInChapter);
        return nullptr;
    }
    return CampaignRunContext::CreateFromLevel(level, chapterId, rolledLayout, mapSeed);
}

// Nothing is rolled here: the building and seed go into the context as given.
std::shared_ptr<CampaignRunContext>
CampaignSystem::BuildRunContextForResume(std::string_view chapterId, int levelInChapter,
                                         const CampaignLobbySession::RolledLayout& rolledLayout,
                                         int32_t mapSeed) const {
    // The tutorial's level and map settings come from their own getters and not from a chapter
    // lookup, so levelInChapter is ignored on this path.
    if (CampaignConfig::IsTutorialChapterId(chapterId))
        return CampaignRunContext::CreateForSpecialLevel(chapterId, &GetTutorialLevel(), GetTutorialMapInfo(),
                                                         rolledLayout, mapSeed);
    return BuildRunContext(chapterId, levelInChapter, rolledLayout, mapSeed);
}

std::shared_ptr<CampaignRunContext> CampaignSystem::BuildTutorialRunContext() const {
    const CampaignLevel& level = GetTutorialLevel();
    // A LayoutSeed of 0 means the level fixes none. The random range starts at 1, so the drawn
    // seed cannot be mistaken for that marker. The same seed builds the layout and goes into the
    // context, which keeps the two in step.
    const int32_t seed = level.LayoutSeed != 0 ? level.LayoutSeed : engine::Random::Range(1, MaxTutorialSeed + 1);
    CampaignLobbySession::RolledLayout rolled;
    std::string error;
    // The tutorial is resolved without a chapter, so the level and the seed are all the resolver
    // gets to work from.
    if (!CampaignBuildingLayoutResolver::TryResolve(nullptr, &level, seed, rolled.BuildingLayout, error)) {
        engine::Log::Error("[CampaignSystem] Tutorial layout failed: {}", error);
        return nullptr;
    }
    return CampaignRunContext::CreateForSpecialLevel(CampaignConfig::TutorialChapterId, &level, GetTutorialMapInfo(),
                                                     rolled, seed);
}

} // namespace marlow
