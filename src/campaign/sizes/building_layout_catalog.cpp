/*
 * Finds authored buildings by id or asset name, first in the cached catalog and then in the
 * tutorial's config. The lookups clear the output pointer first, so a failed search never leaves
 * an earlier result in it. A found entry is shared with the catalog or config, not copied.
 */
#include "campaign/sizes/building_layout_catalog.h"

#include "engine/core/log.h"
#include "foundation/config/resource_asset.h"
#include "layoutgen/model/building_layout.h"

namespace marlow {

std::shared_ptr<const BuildingLayoutCatalogSO> BuildingLayoutCatalogSO::Load() {
    if (!_cached) _cached = ReadResourceAsset<BuildingLayoutCatalogSO>(ResourcePath);
    return _cached;
}

bool BuildingLayoutCatalogSO::MatchesId(const NamedBuildingLayout* layout, std::string_view layoutId) {
    if (!layout || layoutId.empty()) return false;
    if (!layout->Layout.LayoutId.empty() && engine::detail::EqualsIgnoringCase(layout->Layout.LayoutId, layoutId))
        return true;
    // Also reached when a LayoutId is set but differs, so an entry answers to both names.
    return engine::detail::EqualsIgnoringCase(layout->Name, layoutId);
}

bool BuildingLayoutCatalogSO::TryGet(std::string_view layoutId,
                                     std::shared_ptr<const NamedBuildingLayout>& layout) const {
    layout.reset();
    if (layoutId.empty()) return false;
    // The first match in list order wins; a later entry with the same id is never returned.
    for (const auto& entry : layouts) {
        if (!entry || !MatchesId(entry.get(), layoutId)) continue;
        layout = entry;
        return true;
    }
    return false;
}

bool BuildingLayoutCatalogSO::TryGetLegacyTutorialLayout(std::string_view layoutId,
                                                         std::shared_ptr<const NamedBuildingLayout>& layout) {
    layout.reset();
    // Read through the resource loader on each call, as this result is not kept in _cached.
    auto config = ReadResourceAsset<TutorialFirstPlayBuildingConfig>(LegacyTutorialConfigPath);
    // Checking and building the layout is left to whoever plays it, which refuses one that cannot be built.
    if (!config || !config->FixedLayout || !MatchesId(config->FixedLayout.get(), layoutId)) return false;
    layout = config->FixedLayout;
    return true;
}

bool TutorialFirstPlayBuildingConfig::TryApplyFixedLayout(std::shared_ptr<BuildingLayout>& layout) const {
    layout.reset();
    if (!FixedLayout) {
        engine::Log::Warning("[TutorialFirstPlayBuildingConfig] OptionUsingBuildingSetup is enabled but Fixed Building "
                             "Layout is not assigned.");
        return false;
    }
    for (const std::string& message : FixedLayout->Layout.ValidateLayout(false))
        engine::Log::Warning("[TutorialFirstPlayBuildingConfig] Fixed layout: {}", message);
    layout = FixedLayout->Layout.ToRuntime();
    // A conversion that gives no building also counts as failure, so true means the layout is set.
    return layout != nullptr;
}

bool BuildingLayoutCatalogSO::TryGetLayout(std::string_view layoutId,
                                           std::shared_ptr<const NamedBuildingLayout>& layout) {
    layout.reset();
    if (layoutId.empty()) return false;
    // A catalog that fails to load is no error here: the search goes on to the tutorial's
    // building.
    if (auto catalog = Load(); catalog && catalog->TryGet(layoutId, layout)) return true;
    return TryGetLegacyTutorialLayout(layoutId, layout);
}

} // namespace marlow
