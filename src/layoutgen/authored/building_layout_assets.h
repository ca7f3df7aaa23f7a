// Reads authored layouts from the resource store.
#pragma once

#include <memory>
#include <string_view>

namespace marlow {

struct BuildingLayoutSO;

class BuildingLayoutAssets {
public:
    // The asset at a resource path (no extension); null, logged, when it is missing or cannot be read.
    static std::shared_ptr<BuildingLayoutSO> Load(std::string_view resourcePath);
    // The same from a document's text; `source` names it in the log.
    static std::shared_ptr<BuildingLayoutSO> Parse(std::string_view text, std::string_view source);
};

} // namespace marlow
