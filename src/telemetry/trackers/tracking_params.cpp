/*
 * Turns game state into the names, level ids and numbers that analytics events carry. Levels pass
 * through FormatLevel, which pairs the id text with a global index. A run can pin its level with
 * MarkRunLevel; GetRunLevel returns the pinned one until ClearRunLevel, and the campaign's current
 * level otherwise. The remaining functions keep no state and format shop, reward, rarity and clock
 * values.
 */
#include "telemetry/trackers/tracking_params.h"

#include <cmath>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "engine/core/format.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/profile_documents.h"
#include "items/rarity_set_up.h"
#include "offers/shop/data_shop_item.h"
#include "sidemodes/run/side_mode_run_state.h"

namespace marlow {
namespace {

std::string ReplaceAll(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

} // namespace

bool TrackingParams::IsSideModeRun() { return SideModeRunState::IsActive(); }

std::string TrackingParams::GetPlayMode() {
    if (SideModeRunState::IsActive()) return GetSideModeName(SideModeRunState::Mode());
    return std::string(PlayModeCampaign);
}

std::string TrackingParams::GetSideModeName(SideModeType mode) {
    // Every mode other than FarmGold gets the PlayModeFarmBP name.
    return std::string(mode == SideModeType::FarmGold ? PlayModeFarmGold : PlayModeFarmBP);
}

TrackingLevel TrackingParams::GetCurrentLevel() {
    const CampaignSystem& campaign = CampaignSystem::Instance();
    return FormatLevel(campaign.GetCurrentChapterId(), campaign.GetCurrentLevelInChapter());
}

std::string TrackingParams::GetCurrentLevelId() { return GetCurrentLevel().Id; }

// A copy, so events of this run keep their level even when the campaign advances before they are
// sent.
void TrackingParams::MarkRunLevel() { _runLevel = GetCurrentLevel(); }
void TrackingParams::ClearRunLevel() { _runLevel.reset(); }

TrackingLevel TrackingParams::GetRunLevel() { return _runLevel ? *_runLevel : GetCurrentLevel(); }
std::string TrackingParams::GetRunLevelId() { return GetRunLevel().Id; }

TrackingLevel TrackingParams::FormatLevel(std::string_view chapterId, int levelInChapter) {
    TrackingLevel level;
    level.Id = FormatLevelId(chapterId, levelInChapter);
    const CampaignConfig* campaign = ProfileDocuments::Campaign();
    // Without a campaign config the index falls back to the level within the chapter, so "2-5"
    // would carry index 5.
    level.Index = campaign ? campaign->ToGlobalLevelIndex(chapterId, levelInChapter) : levelInChapter;
    return level;
}

std::string TrackingParams::FormatLevelId(std::string_view chapterId, int levelInChapter) {
    const int ordinal = CampaignSystem::Instance().GetChapterOrdinalNumber(chapterId);
    return engine::Format("{0}-{1}", ordinal, levelInChapter);
}

// Commas without spaces: 3, 7, 12 becomes "3,7,12"; an empty span gives an empty string.
std::string TrackingParams::FormatArray(std::span<const int64_t> values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(values[i]);
    }
    return text;
}

std::string TrackingParams::FormatArray(std::initializer_list<int64_t> values) {
    return FormatArray(std::span<const int64_t>(values.begin(), values.size()));
}

float TrackingParams::ToClockTimerHours(float minutesOfDay) {
    // Shifts the day by twelve hours, so noon is 0 and midnight 12: 1000 minutes give 16.67 + 12 =
    // 28.67, wrapped to 4.67.
    float hours = std::fmod(minutesOfDay / 60.0f + 12.0f, 24.0f);
    // fmod keeps the sign of its input, so -780 minutes give -1 and need 24 added to become 23.
    if (hours < 0) hours += 24.0f;
    // nearbyint rounds ties to even under the default rounding mode.
    return std::nearbyint(hours * 100.0f) / 100.0f;
}

std::string TrackingParams::GetCampaignEconomySource(const TrackingLevel& level) {
    // Level "2-5" becomes "Level_2_5".
    return "Level_" + ReplaceAll(level.Id, '-', '_');
}

std::string TrackingParams::GetShopPackId(const DataShopItem* shopItem) {
    if (!shopItem) return {};
    // The chest id comes first; the item name is used only without one, stripped of spaces and
    // underscores, so "Big Gem_Pack" gives "BigGemPack".
    if (std::string chest = shopItem->GetPrimaryChestId(); !chest.empty()) return chest;
    std::string id;
    for (char c : shopItem->ItemName)
        if (c != ' ' && c != '_') id.push_back(c);
    return id;
}

std::optional<std::string> TrackingParams::GetShopGemSpentSource(const DataShopItem* shopItem) {
    std::string id = GetShopPackId(shopItem);
    // Covers a null item as well as a name with nothing left after stripping.
    if (id.empty()) return std::nullopt;
    return id;
}

std::string TrackingParams::GetChapterRewardEconomySource(std::string_view milestoneLevelId) {
    // No separator follows the prefix: "2-5" gives "Chapterreward2_5".
    return "Chapterreward" + ReplaceAll(std::string(milestoneLevelId), '-', '_');
}

std::string TrackingParams::GetGearRarityName(Rarity rarity) {
    if (rarity == Rarity::None) return {};
    // The base rarity in lower case, a plus tier right after it: "epic+1".
    std::string name(engine::EnumName(RaritySetUp::GetVisualRarity(rarity)));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (const int tier = RaritySetUp::GetPlusTier(rarity); tier > 0) name += "+" + std::to_string(tier);
    return name;
}

} // namespace marlow
