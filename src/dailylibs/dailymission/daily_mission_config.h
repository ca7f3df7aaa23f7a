// The daily mission library's records: its options, the missions and the milestones of the two point tracks as the
// configuration document lists them, what the popup asks the host to fly, and the hooks through which a host gives
// the library storage, rewards, icons and texts. The library knows nothing of the game that uses it.
#pragma once

#include <glm/glm.hpp>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/record.h"
#include "engine/render/batch.h"

namespace engine {
class Node;
}

namespace MW::DailyMissions {

// A picture as the library's widgets draw it; empty for none.
using Sprite = engine::render::Region;

struct DailyMissionOptions {
    // Triggered once (count 1) at the start of every new day; empty switches it off.
    std::string LoginMissionCode = "Login";
    // Days follow the UTC calendar; otherwise the device's local calendar.
    bool UseUtcTime = false;
    bool HideGoButtonWithoutHandler = true;
    bool SortMissions = true;
    std::string SaveKeyPrefix = "mw_dailymission_";
    // The library's own canvas, used only when the host gives no popup parent.
    int PopupSortingOrder = 100;
    glm::vec2 ReferenceResolution{1080, 1920};
    float MatchWidthOrHeight = 0.5f;
};

enum class MissionTrackType { Daily = 0, Weekly = 1 };
ENUM_NAMES(MissionTrackType, Daily, Weekly)

struct MissionDaily {
    std::string CodeName;
    std::string Description; // a text key; the required count is its {0}
    int TimesRequire = 0;    // below 1 counts as 1
    int PointReward = 0;     // added to both tracks when claimed
    RECORD(CodeName, Description, TimesRequire, PointReward)
};

struct MissionRewardData {
    static constexpr int TYPE_CHEST = 1;
    int Type = 0;
    std::string CodeName;
    double Quantity = 0;
    std::string IconName;
    // The host's own reward object, attached at run time; never read or written.
    std::any UserData;
    RECORD(Type, CodeName, Quantity, IconName)

    bool IsChest() const { return Type == TYPE_CHEST; }
    const std::string& GetIconKey() const { return IconName.empty() ? CodeName : IconName; }
};

struct RewardMissionDaily {
    int Point = 0; // track points at which the milestone becomes claimable
    std::shared_ptr<MissionRewardData> RewardType;
    std::string Frame; // read only by the host's reward view binder
    RECORD(Point, RewardType, Frame)
};

struct DailyMissionConfig {
    int MaxPointDaily = 0;
    // A null milestone in the document is no milestone: the tracks skip it.
    std::vector<std::shared_ptr<RewardMissionDaily>> rewardDaily;
    int MaxPointWeekly = 0;
    std::vector<std::shared_ptr<RewardMissionDaily>> rewardWeekly;
    std::vector<MissionDaily> listMissionDaily;
    RECORD(MaxPointDaily, rewardDaily, MaxPointWeekly, rewardWeekly, listMissionDaily)

    bool IsValid() const { return !listMissionDaily.empty(); }
    // None for empty text; a text that does not parse is logged and gives none.
    static std::shared_ptr<DailyMissionConfig> FromJson(std::string_view json);
};

// What the popup hands the host to fly points from a claimed mission to a bar.
struct MissionPointFlyRequest {
    Sprite Icon;
    glm::vec3 WorldStart{0};
    std::function<glm::vec3()> Target; // the bar's fill tip now; re-read while the icons fly
    engine::Node* Layer = nullptr;
    int Count = 0;
    glm::vec2 IconSize{0, 0};
    engine::Node* PunchTarget = nullptr;
    std::function<void()> OnFirstArrived; // starts the bar's count-up
};

class IDailyMissionStorage {
public:
    virtual ~IDailyMissionStorage() = default;
    // Empty text when nothing is stored under the key.
    virtual std::string Load(const std::string& key) = 0;
    virtual void Save(const std::string& key, const std::string& json) = 0;
};

class IDailyMissionGranter {
public:
    virtual ~IDailyMissionGranter() = default;
    // Gives one milestone's reward; `reward` may be null. What it throws is logged and the claim stands.
    virtual void Grant(MissionTrackType track, int milestoneIndex, const MissionRewardData* reward) = 0;
};

class IDailyMissionIconProvider {
public:
    virtual ~IDailyMissionIconProvider() = default;
    virtual Sprite GetIcon(const std::string& iconKey) = 0;
};

class IDailyMissionLocalizer {
public:
    virtual ~IDailyMissionLocalizer() = default;
    // Empty text makes the caller show the key itself.
    virtual std::string Get(const std::string& key) = 0;
};

} // namespace MW::DailyMissions
