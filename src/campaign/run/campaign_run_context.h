// The one record a run takes from the campaign: which chapter and level it plays, the level's themes and floors, the
// run's map settings, the building rolled in the lobby session, the map seed and the size label. The run controller
// holds it for the whole run; the map build, room events, weapon pool and tutorial read it. Not saved: a checkpoint
// keeps the chapter, level, seed and building, and the context is built again from them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "campaign/model/theme_type.h"
#include "campaign/session/campaign_lobby_session.h"
#include "map/environment_floor_config.h"
#include "sidemodes/side_mode_type.h"

namespace marlow {

struct CampaignLevel;
struct MapInfo;
class SeededRandom;

class CampaignRunContext {
public:
    std::string ChapterId;
    marlow::ThemeType ThemeType = ThemeType::Apartment;
    marlow::ThemeType ParkingThemeType = ThemeType::Apartment;
    EnvironmentFloorConfig FloorConfig;
    int LevelInChapter = 1;
    // The run's current map settings; the map build sets the boss turn on them again once it knows the rooms.
    std::shared_ptr<MapInfo> ResolvedMapInfo;
    CampaignLobbySession::RolledLayout RolledLayout;
    int32_t MapSeed = 0;
    std::string MapSizeLabel;
    // Set by the side-mode launcher for side-mode runs.
    std::optional<SideModeType> SideMode;

    const std::string& ZoneId() const { return ChapterId; }
    void SetZoneId(std::string_view id) { ChapterId = std::string(id); }

    // A campaign level of a chapter of the campaign document; null (logged) without a level, for an unknown chapter
    // or without map settings.
    static std::shared_ptr<CampaignRunContext> CreateFromLevel(const CampaignLevel* level, std::string_view chapterId,
                                                               const CampaignLobbySession::RolledLayout& rolledLayout,
                                                               int32_t mapSeed);
    // The tutorial level or a side-mode stage, with map settings the caller resolved.
    static std::shared_ptr<CampaignRunContext>
    CreateForSpecialLevel(std::string_view chapterId, const CampaignLevel* level,
                          std::shared_ptr<MapInfo> resolvedMapInfo,
                          const CampaignLobbySession::RolledLayout& rolledLayout, int32_t mapSeed);

private:
    static std::shared_ptr<CampaignRunContext> Fill(const CampaignLevel& level, std::string_view chapterId,
                                                    std::shared_ptr<MapInfo> mapInfo,
                                                    const CampaignLobbySession::RolledLayout& rolledLayout,
                                                    int32_t mapSeed, int levelInChapter);
};

// The turn on which the chapter boss first enters: drawn between 80 % and 95 % of the building's room count from a
// generator seeded by the map seed, so the same building always gets the same turn. Tutorial and side-mode runs get
// no boss (turn 0).
class BossFirstAppearTurnCalculator {
public:
    static constexpr int32_t RngSalt = 2135587861; // 0x7F4A7C15

    // From the generator when given, else from the engine's random source; 1 for fewer than one room.
    static int RollFromRoomCount(int roomCount, SeededRandom* rng);
    static void ApplyToMapInfo(MapInfo* mapInfo, int roomCount, int32_t seed);
    // The start tutorial is due, a side-mode run is active, or the run is the tutorial run.
    static bool IsBossDisabledForTutorialRun();
    static void DisableBossForMap(MapInfo* mapInfo);
};

} // namespace marlow
