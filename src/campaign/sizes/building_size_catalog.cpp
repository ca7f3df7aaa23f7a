/*
 * Resolves size ids to tiers, names and colours from one table, and builds the default type
 * definitions from the same rows. TryToTier does the parsing; the known check, the fallback name
 * and colour, and the normalisation all go through it. The display functions sit on top: they
 * settle empty ids first, then ask the current campaign config, and use the built-in answers only
 * when CampaignSystem::Config() gives null.
 */
#include "campaign/sizes/building_size_catalog.h"

#include <charconv>

#include "campaign/model/building_size_preset.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"

namespace marlow {
namespace {

struct TierFacts {
    BuildingSizeTier Tier;
    const char* DisplayName;
    const char* Color;
    int UnlockLevel;
};

// Row order is the order in which GetDefaultTypeDefs returns the tiers; the lookups compare the
// Tier field and do not depend on position.
constexpr TierFacts Tiers[] = {
    {BuildingSizeTier::Small, "Small", "#00FF00", 1}, {BuildingSizeTier::Medium, "Medium", "#FFEB3B", 2},
    {BuildingSizeTier::Large, "Large", "#FF9900", 3}, {BuildingSizeTier::ExtraLarge, "Extra Large", "#FF6600", 5},
    {BuildingSizeTier::Huge, "Huge", "#FF2200", 8},
};

// A size label such as "7x7" or "7-9x6-8": a width before the "x". Tier names hold an "x" too ("ExtraLarge"), so the
// letter alone does not tell them apart.
bool IsSizeLabel(std::string_view sizeId) {
    // "7x7" passes both tests, "ExtraLarge" fails on its first character, and "3" has no "x", so
    // it is still read as a tier number.
    return !sizeId.empty() && sizeId.front() >= '0' && sizeId.front() <= '9' &&
           sizeId.find('x') != std::string_view::npos;
}

} // namespace

std::vector<BuildingSizeTypeDef> BuildingSizeCatalog::GetDefaultTypeDefs() {
    std::vector<BuildingSizeTypeDef> defs;
    for (const TierFacts& facts : Tiers) {
        BuildingSizeTypeDef def;
        def.SizeId = ToSizeId(facts.Tier);
        def.DisplayName = facts.DisplayName;
        def.DisplayColor = facts.Color;
        def.UnlockLevel = facts.UnlockLevel;
        // One above the enum value, so Small sorts as 1 and Huge as 5. It is independent of
        // UnlockLevel, which is 8 for Huge.
        def.SortOrder = static_cast<int32_t>(facts.Tier) + 1;
        defs.push_back(std::move(def));
    }
    return defs;
}

std::string BuildingSizeCatalog::ToSizeId(BuildingSizeTier tier) { return engine::EnumName(tier); }

bool BuildingSizeCatalog::TryToTier(std::string_view sizeId, BuildingSizeTier& tier) {
    // Set before any return, so a caller that ignores the result reads Small.
    tier = BuildingSizeTier::Small;
    if (sizeId.empty()) return false;
    for (const TierFacts& facts : Tiers) {
        if (ToSizeId(facts.Tier) == sizeId) {
            tier = facts.Tier;
            return true;
        }
    }
    // A number reads as the tier of that value, as enumeration parsing does.
    int value = 0;
    // The number must use up the whole id: "3" gives ExtraLarge, while "7x9" stops at the "x" and
    // is refused.
    const auto [end, error] = std::from_chars(sizeId.data(), sizeId.data() + sizeId.size(), value);
    if (error != std::errc{} || end != sizeId.data() + sizeId.size()) return false;
    tier = static_cast<BuildingSizeTier>(value);
    return true;
}

bool BuildingSizeCatalog::IsKnownTier(std::string_view sizeId) {
    BuildingSizeTier tier{};
    return TryToTier(sizeId, tier);
}

std::string BuildingSizeCatalog::GetFallbackDisplayName(std::string_view sizeId) {
    if (sizeId.empty()) return "Small";
    BuildingSizeTier tier{};
    if (!TryToTier(sizeId, tier)) return std::string(sizeId);
    // The enum name has no space; the other four names already read as their display names.
    if (tier == BuildingSizeTier::ExtraLarge) return "Extra Large";
    return engine::EnumName(tier);
}

std::string BuildingSizeCatalog::GetFallbackDisplayColor(std::string_view sizeId) {
    BuildingSizeTier tier{};
    // "2" gets the colour of Large. An id that is no tier, such as "7x9", ends at the default
    // below, which equals Medium's colour.
    if (TryToTier(sizeId, tier))
        for (const TierFacts& facts : Tiers)
            if (facts.Tier == tier) return facts.Color;
    return "#FFEB3B";
}

bool BuildingSizeCatalog::TryNormalizeSizeId(std::string_view rawSizeId, std::string& sizeId) {
    sizeId.clear();
    if (rawSizeId.empty()) return false;
    BuildingSizeTier tier{};
    // "3" becomes "ExtraLarge" and "7x9" is copied unchanged. The input must not be a view into
    // sizeId, which is cleared before it is read.
    sizeId = TryToTier(rawSizeId, tier) ? ToSizeId(tier) : std::string(rawSizeId);
    return true;
}

std::string BuildingSizeTierDisplay::GetLabel(std::string_view sizeId) {
    if (sizeId.empty()) return {};
    if (IsSizeLabel(sizeId)) return std::string(sizeId);
    const CampaignConfig* campaign = CampaignSystem::Config();
    return campaign ? campaign->GetBuildingSizeDisplayName(sizeId)
                    : BuildingSizeCatalog::GetFallbackDisplayName(sizeId);
}

std::string BuildingSizeTierDisplay::GetPlainLabel(std::string_view sizeId) {
    if (sizeId.empty()) return {};
    if (IsSizeLabel(sizeId)) return std::string(sizeId);
    const CampaignConfig* campaign = CampaignSystem::Config();
    return campaign ? campaign->GetBuildingSizePlainDisplayName(sizeId)
                    : BuildingSizeCatalog::GetFallbackDisplayName(sizeId);
}

std::string BuildingSizeTierDisplay::GetColor(std::string_view sizeId) {
    if (sizeId.empty()) return "#FFFFFF";
    const CampaignConfig* campaign = CampaignSystem::Config();
    return campaign ? campaign->GetBuildingSizeDisplayColor(sizeId)
                    : BuildingSizeCatalog::GetFallbackDisplayColor(sizeId);
}

} // namespace marlow
