// What the game gives the daily mission library: storage inside the profile save, milestone rewards granted with
// analytics, icons, texts, reward cards and the point flight.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/daily_mission_config.h"

namespace marlow {

class DailyMissionGameSaveData;

// Writes only the save module's map; the profile file follows with the game's next save. Once the module is gone
// the storage reads nothing and keeps nothing, for a service that outlives its profile.
class DailyMissionGameStorage : public MW::DailyMissions::IDailyMissionStorage {
public:
    explicit DailyMissionGameStorage(DailyMissionGameSaveData& saveData) : saveData_(&saveData) {}
    std::string Load(const std::string& key) override;
    void Save(const std::string& key, const std::string& json) override;
    bool Holds(const DailyMissionGameSaveData* saveData) const { return saveData && saveData == saveData_; }
    void Release() { saveData_ = nullptr; }

private:
    DailyMissionGameSaveData* saveData_;
};

class DailyMissionGameGranter : public MW::DailyMissions::IDailyMissionGranter {
public:
    void Grant(MW::DailyMissions::MissionTrackType track, int milestoneIndex,
               const MW::DailyMissions::MissionRewardData* reward) override;

    static const char* TrackName(MW::DailyMissions::MissionTrackType track);
    static const char* EarnSource(MW::DailyMissions::MissionTrackType track);
    // The milestone's points on the running service's track; 0 without one.
    static int GetMilestonePoint(MW::DailyMissions::MissionTrackType track, int milestoneIndex);
};

// Resource, chest and item icons first, then the library's own icon folder.
class DailyMissionGameIconProvider : public MW::DailyMissions::IDailyMissionIconProvider {
public:
    static constexpr float IconSize = 128;
    MW::DailyMissions::Sprite GetIcon(const std::string& iconKey) override;

private:
    MW::DailyMissions::ResourcesMissionIconProvider own_{MW::DailyMissions::DailyMission::PATH_ICONS};
};

// The popup's keys mapped to the game's texts; mission descriptions are game keys already.
class DailyMissionGameLocalizer : public MW::DailyMissions::IDailyMissionLocalizer {
public:
    static const std::map<std::string, std::string, std::less<>>& KeyMap();
    std::string Get(const std::string& key) override;
};

struct DailyMissionGameRewardView {
    // Fills the gear card inside the view from the milestone's game reward; false without one.
    static bool Bind(engine::Node* view, const MW::DailyMissions::RewardMissionDaily& milestone);
};

struct DailyMissionGameFlyHandler {
    // Plays the library's point flight with the game's collect-fly effect; whether it started.
    static bool Play(const MW::DailyMissions::MissionPointFlyRequest& request);
};

} // namespace marlow
