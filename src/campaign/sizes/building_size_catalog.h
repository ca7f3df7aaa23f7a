// The five building size tiers with their names and colours, and how a size id (a tier name of older saves, or a
// size label such as "7x9") is shown to the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"

namespace marlow {

struct BuildingSizeTypeDef;

enum class BuildingSizeTier : int32_t { Small = 0, Medium = 1, Large = 2, ExtraLarge = 3, Huge = 4 };
ENUM_NAMES(BuildingSizeTier, Small, Medium, Large, ExtraLarge, Huge)

class BuildingSizeCatalog {
public:
    // The campaign's tiers when its document lists none; new objects on every call.
    static std::vector<BuildingSizeTypeDef> GetDefaultTypeDefs();
    static std::string ToSizeId(BuildingSizeTier tier);
    // A tier name (exact case) or a tier number; an empty id gives false and Small.
    static bool TryToTier(std::string_view sizeId, BuildingSizeTier& tier);
    static bool IsKnownTier(std::string_view sizeId);
    static std::string GetFallbackDisplayName(std::string_view sizeId);
    static std::string GetFallbackDisplayColor(std::string_view sizeId);
    // A tier name becomes its canonical name, any other id stays; false for an empty id.
    static bool TryNormalizeSizeId(std::string_view rawSizeId, std::string& sizeId);
};

class BuildingSizeTierDisplay {
public:
    // A size label as it is; a tier by the campaign document's name, else the built-in one.
    static std::string GetLabel(std::string_view sizeId);
    static std::string GetLabel(BuildingSizeTier tier) { return GetLabel(BuildingSizeCatalog::ToSizeId(tier)); }
    static std::string GetPlainLabel(std::string_view sizeId);
    // "#FFFFFF" for an empty id.
    static std::string GetColor(std::string_view sizeId);
};

} // namespace marlow
