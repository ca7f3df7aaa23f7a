/*
 * Loads authored layouts in two steps, Load fetching the document's text and Parse turning it into
 * an asset, with null as the result when either fails.
 */
#include "layoutgen/authored/building_layout_assets.h"

#include "engine/core/log.h"
#include "foundation/config/config_helpers.h"
#include "layoutgen/authored/building_layout_so.h"

namespace marlow {

std::shared_ptr<BuildingLayoutSO> BuildingLayoutAssets::Load(std::string_view resourcePath) {
    const std::optional<std::string> text = config_detail::ReadDocument(resourcePath);
    if (!text) {
        engine::Log::Error("[BuildingLayout] No authored layout at '{}'.", resourcePath);
        return nullptr;
    }
    // The extension is added only to the name passed on as the source; the lookup above uses the
    // bare path.
    return Parse(*text, std::string(resourcePath) + ".json");
}

std::shared_ptr<BuildingLayoutSO> BuildingLayoutAssets::Parse(std::string_view text, std::string_view source) {
    engine::json::Status status;
    auto asset = config_detail::Deserialize<BuildingLayoutSO>(text, source, status);
    if (!status) {
        engine::Log::Error("[BuildingLayout] Could not read '{}': {}", source, status.Message());
        return nullptr;
    }
    return asset;
}

} // namespace marlow
