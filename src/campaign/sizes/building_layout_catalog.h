// The authored buildings that levels and side-mode stages name, loaded once from "Configs/BuildingLayoutCatalog",
// with the tutorial's first-play building searched when the catalog has no match.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "layoutgen/authored/building_layout_so.h"

namespace marlow {

// An authored layout with the name of the asset it came from (levels may name it by either).
struct NamedBuildingLayout {
    std::string Name;
    BuildingLayoutSO Layout;
    RECORD(Name, Layout)
};

// The tutorial's first-play building: a fixed authored layout, found by the catalog when no entry matches its id.
struct TutorialFirstPlayBuildingConfig {
    // Use the fixed building for the first play.
    bool OptionUsingBuildingSetup = true;
    std::shared_ptr<NamedBuildingLayout> FixedLayout;
    // A layout seed kept with the building.
    int32_t LayoutSeed = 42;
    RECORD(OptionUsingBuildingSetup, FixedLayout, LayoutSeed)

    bool UsesBuildingSetup() const { return OptionUsingBuildingSetup; }
    const NamedBuildingLayout* FixedBuildingLayout() const { return FixedLayout.get(); }
    int32_t Seed() const { return LayoutSeed; }
    // The fixed building in its run-time form, its check's messages logged as warnings (they do not stop it); false,
    // with a warning, when no layout is set.
    bool TryApplyFixedLayout(std::shared_ptr<BuildingLayout>& layout) const;
};

struct BuildingLayoutCatalogSO {
    static constexpr std::string_view ResourcePath = "Configs/BuildingLayoutCatalog";
    static constexpr std::string_view LegacyTutorialConfigPath = "Configs/TutorialFirstPlayBuildingConfig";

    std::vector<std::shared_ptr<NamedBuildingLayout>> layouts;
    RECORD(layouts)

    // The cached catalog; a failed load is tried again on the next call.
    static std::shared_ptr<const BuildingLayoutCatalogSO> Load();
    // Forgets the cached catalog (tests and resource reloads).
    static void ResetCache() { _cached.reset(); }
    // The catalog's first match, else the tutorial's first-play layout when it matches.
    static bool TryGetLayout(std::string_view layoutId, std::shared_ptr<const NamedBuildingLayout>& layout);
    bool TryGet(std::string_view layoutId, std::shared_ptr<const NamedBuildingLayout>& layout) const;
    static bool TryGetLegacyTutorialLayout(std::string_view layoutId,
                                           std::shared_ptr<const NamedBuildingLayout>& layout);
    // The LayoutId ignoring case, else the asset's name ignoring case.
    static bool MatchesId(const NamedBuildingLayout* layout, std::string_view layoutId);

private:
    inline static std::shared_ptr<const BuildingLayoutCatalogSO> _cached;
};

} // namespace marlow
