/*
 * Loads the map's config assets once per type and answers questions that need more than reading a
 * field. Each Load goes through LoadCached, which fills a per-type slot on first use, and
 * ResetCache empties that same slot so that the next Load reads the asset again. The rest are
 * const lookups and formulas over the loaded values: camera angles, building themes, and thinking
 * and battle times.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"
#include "foundation/config/resource_asset.h"
#include "map/battle_camera_config.h"
#include "map/environment_building_config.h"
#include "map/realtime_map_ai_config.h"

namespace marlow {
namespace {

// Each T gets its own static slot, returned by reference so that loading and resetting act on the
// same pointer. A reset drops just the cache's share; a caller still holding the config keeps it
// alive.
template <class T>
std::shared_ptr<const T>& Cached() {
    static std::shared_ptr<const T> cached;
    return cached;
}

template <class T>
std::shared_ptr<const T> LoadCached() {
    auto& cached = Cached<T>();
    // A null result is not remembered as a failure: the next call tries to read again.
    if (!cached) cached = ReadResourceAsset<T>(T::ResourcePath);
    return cached;
}

// The output is cleared first, so a failed lookup never leaves an earlier theme in it. An entry
// that is present but null counts as missing.
bool FindTheme(const DictEnvironmentBuildingTheme& themes, ThemeType themeType,
               std::shared_ptr<const EnvironmentBuildingThemeData>& theme) {
    theme.reset();
    auto it = themes.find(themeType);
    if (it == themes.end() || !it->second) return false;
    theme = it->second;
    return true;
}

// Horizontal field of view from a vertical one at the given aspect, degrees.
float HorizontalFromVertical(float verticalDegrees, float aspect) {
    constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;
    // The aspect scales the tangent of the half angle, not the angle itself: 60 degrees vertical
    // at 0.5625 gives about 36 horizontal, not 33.75. The floor keeps a zero or negative aspect
    // from giving a zero or negative angle.
    float half = std::tan(verticalDegrees * DegToRad / 2.0f) * std::max(aspect, 0.0001f);
    return 2.0f * std::atan(half) / DegToRad;
}

} // namespace

std::shared_ptr<const BattleCameraConfig> BattleCameraConfig::Load() { return LoadCached<BattleCameraConfig>(); }
void BattleCameraConfig::ResetCache() { Cached<BattleCameraConfig>().reset(); }

float BattleCameraConfig::DesignAspect() const {
    // The casts avoid integer division, which would turn 1080 / 1920 into 0; the floor of 1 avoids
    // dividing by zero.
    return static_cast<float>(designReferenceWidth) / static_cast<float>(std::max(designReferenceHeight, 1));
}

float BattleCameraConfig::ExploreMinHorizontalFieldOfView() const {
    // Taking the smaller of the two limits here, and the larger in the maximum below, keeps the
    // range in order even if the asset has them swapped.
    return VerticalAtDesignToHorizontal(std::min(exploreMinVerticalFieldOfView, exploreMaxVerticalFieldOfView));
}

float BattleCameraConfig::ExploreMaxHorizontalFieldOfView() const {
    return VerticalAtDesignToHorizontal(std::max(exploreMinVerticalFieldOfView, exploreMaxVerticalFieldOfView));
}

float BattleCameraConfig::VerticalAtDesignToHorizontal(float verticalDegrees) const {
    return HorizontalFromVertical(verticalDegrees, DesignAspect());
}

float BattleCameraConfig::VerticalAtDesignToHorizontal(float verticalDegrees, const BattleCameraConfig* config) {
    return config ? config->VerticalAtDesignToHorizontal(verticalDegrees)
                  : HorizontalFromVertical(verticalDegrees, FallbackDesignAspect);
}

std::shared_ptr<const EnvironmentBuildingConfig> EnvironmentBuildingConfig::Load() {
    return LoadCached<EnvironmentBuildingConfig>();
}
void EnvironmentBuildingConfig::ResetCache() { Cached<EnvironmentBuildingConfig>().reset(); }

bool EnvironmentBuildingConfig::TryGetTheme(ThemeType themeType,
                                            std::shared_ptr<const EnvironmentBuildingThemeData>& theme) const {
    return FindTheme(themes, themeType, theme);
}

bool EnvironmentBuildingConfig::TryGetEnemySpineSkinName(ThemeType themeType, std::string& skinName) const {
    // Cleared before any early return, so false always comes with an empty name.
    skinName.clear();
    std::shared_ptr<const EnvironmentBuildingThemeData> theme;
    if (!TryGetTheme(themeType, theme)) return false;
    const std::string& name = theme->EnemySpineSkinName;
    auto first = name.find_first_not_of(" \t\r\n");
    // A name that is empty or all whitespace counts as no skin. Otherwise just the ends are
    // trimmed: for two spaces, "ab" and one space, first is 2 and last is 3, so two characters are
    // kept.
    if (first == std::string::npos) return false;
    auto last = name.find_last_not_of(" \t\r\n");
    skinName = name.substr(first, last - first + 1);
    return true;
}

std::shared_ptr<const EnvironmentParkingThemeConfig> EnvironmentParkingThemeConfig::Load() {
    return LoadCached<EnvironmentParkingThemeConfig>();
}
void EnvironmentParkingThemeConfig::ResetCache() { Cached<EnvironmentParkingThemeConfig>().reset(); }

bool EnvironmentParkingThemeConfig::TryGetTheme(ThemeType themeType,
                                                std::shared_ptr<const EnvironmentBuildingThemeData>& theme) const {
    return FindTheme(themes, themeType, theme);
}

std::shared_ptr<const RealtimeMapAIConfig> RealtimeMapAIConfig::Load() { return LoadCached<RealtimeMapAIConfig>(); }
void RealtimeMapAIConfig::ResetCache() { Cached<RealtimeMapAIConfig>().reset(); }

// Grows linearly with how full the bag is: with times of 1 to 3, 5 of 20 cells gives 1.5. A bag
// without cells takes the minimum, which also avoids a division by zero.
float RealtimeMapAIConfig::GetPlayerThinkingTime(int occupiedBagCells, int totalBagCells) const {
    if (totalBagCells < 1) return playerThinkingTimeMin;
    const float share =
        std::clamp(static_cast<float>(occupiedBagCells) / static_cast<float>(totalBagCells), 0.0f, 1.0f);
    return playerThinkingTimeMin + (playerThinkingTimeMax - playerThinkingTimeMin) * share;
}

float RealtimeMapAIConfig::GetBossThinkingTime() const {
    // Drawn anew on each call, so a caller that needs one steady value must keep it.
    return engine::Random::Range(bossThinkingTimeMin, bossThinkingTimeMax);
}

// The closer the two powers, the longer the fight, whichever side is stronger: 50 against 200 is a
// share of 0.25, so times of 2 to 10 give 4. The 1 among the maximum's values keeps the divisor
// positive, so two zero powers give the minimum time.
float RealtimeMapAIConfig::GetBattleTimeFromCombatPower(int rivalPower, int enemyPower) const {
    const float weaker = static_cast<float>(std::min(rivalPower, enemyPower));
    const float stronger = static_cast<float>(std::max({rivalPower, enemyPower, 1}));
    return battleTimeMin + (battleTimeMax - battleTimeMin) * std::clamp(weaker / stronger, 0.0f, 1.0f);
}

float RealtimeMapAIConfig::GetRandomBossBattleTime() const {
    return engine::Random::Range(bossBattleTimeMin, bossBattleTimeMax);
}

} // namespace marlow
