// The daily mission library's front door. A host sets the options and hooks (storage, granter, icons, texts,
// sounds, navigation, badges, reward views, the point flight), then calls Initialize; every hook has a default, so
// the library also runs alone. The popup opens with OpenPopup and missions advance with Trigger.
//
//     DailyMission::Options().UseUtcTime = true;
//     DailyMission::SetStorage(std::make_shared<MyStorage>());
//     DailyMission::Initialize(config);
//     DailyMission::Trigger("KillEnemy", 1);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dailylibs/dailymission/daily_mission_config.h"
#include "engine/core/event.h"
#include "engine/core/format.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace MW::DailyMissions {

class DailyMissionService;
class PopupDailyMission;

class DailyMission {
public:
    static constexpr const char* RESOURCES_ROOT = "MW_DailyMission";
    static constexpr const char* PATH_CONFIG = "MW_DailyMission/DailyMissionConfig";
    static constexpr const char* PATH_POPUP = "MW_DailyMission/Prefabs/PopupDailyMission";
    static constexpr const char* PATH_ICONS = "MW_DailyMission/Icons";
    static constexpr const char* SOUND_CLICK = "openclose";
    static constexpr const char* SOUND_CLAIM = "claim";

    using GoHandlerFn = std::function<void(const std::string&)>;
    using PopupParentFn = std::function<engine::Node*()>;
    using PointFlyHandlerFn = std::function<bool(const MissionPointFlyRequest&)>;
    using PlaySoundFn = std::function<void(const std::string&)>;
    using NotiVisibilityFn = std::function<void(engine::Node*, bool)>;
    using FormatNumberFn = std::function<std::string(double)>;
    using RewardViewBinderFn = std::function<bool(engine::Node*, const RewardMissionDaily&)>;

    // ---- options and hooks; set them before Initialize (the service takes options and storage when it is made)
    static DailyMissionOptions& Options();
    static void SetOptions(DailyMissionOptions options);
    static const std::shared_ptr<IDailyMissionStorage>& Storage();
    static void SetStorage(std::shared_ptr<IDailyMissionStorage> storage);
    static const std::shared_ptr<IDailyMissionGranter>& Granter();
    static void SetGranter(std::shared_ptr<IDailyMissionGranter> granter);
    static const std::shared_ptr<IDailyMissionIconProvider>& IconProvider();
    static void SetIconProvider(std::shared_ptr<IDailyMissionIconProvider> provider);
    static const std::shared_ptr<IDailyMissionLocalizer>& Localizer();
    static void SetLocalizer(std::shared_ptr<IDailyMissionLocalizer> localizer);
    // The template path of the popup; empty until Initialize finds the template.
    static const std::string& PopupPrefab();
    static GoHandlerFn GoHandler;
    static PopupParentFn PopupParent;
    static PointFlyHandlerFn PointFlyHandler;
    static PlaySoundFn PlaySound;
    static NotiVisibilityFn NotiVisibilityHandler;
    static FormatNumberFn FormatNumber;
    static RewardViewBinderFn RewardViewBinder;
    static engine::Event<> OnLanguageChanged;
    static engine::Event<PopupDailyMission&> OnPopupOpened;

    // ---- operations
    static bool IsInitialized();
    static DailyMissionService* Service();
    // The same service as a handle that tells when the library has replaced or dropped it.
    static std::weak_ptr<DailyMissionService> ServiceHandle();
    // Empty text reads the configuration document of the resource store.
    static void Initialize(std::string_view configJson);
    static void Initialize(std::shared_ptr<DailyMissionConfig> config);
    static void Trigger(std::string_view missionCode, int times);
    // The open popup, a new one, or none (not initialized, or no template).
    static PopupDailyMission* OpenPopup();
    static engine::Node* GetPopupParent();
    static void Go(const std::string& missionCode);
    // The key's text filled with the arguments; the key itself when it has no text; unfilled when malformed.
    static std::string GetText(std::string_view key, const std::vector<engine::FormatArg>& args = {});
    static Sprite GetIcon(const std::string& key);
    static void SetNotiVisible(engine::Node* noti, bool show);
    static void BindRewardView(engine::Node* view, const RewardMissionDaily* data);
    static void NotifyLanguageChanged() { OnLanguageChanged.Raise(); }
    static std::string DefaultFormatNumber(double value);
    static std::string Trim(double value);
    // Back to not initialized; options and hooks stay.
    static void ResetStatics();
};

// Keeps the preference store's text under the key, written to disk at once.
class PrefsDailyMissionStorage : public IDailyMissionStorage {
public:
    std::string Load(const std::string& key) override;
    void Save(const std::string& key, const std::string& json) override;
};

// Pictures of a resource-store folder by key, each looked up once (misses too).
class ResourcesMissionIconProvider : public IDailyMissionIconProvider {
public:
    static constexpr float IconSize = 128;
    explicit ResourcesMissionIconProvider(std::string folder) : folder_(std::move(folder)) {}
    Sprite GetIcon(const std::string& iconKey) override;

private:
    std::string folder_;
    std::map<std::string, Sprite, std::less<>> cache_;
};

// English texts for the popup and a few sample missions; any other key reads as itself.
class DefaultDailyMissionLocalizer : public IDailyMissionLocalizer {
public:
    std::string Get(const std::string& key) override;
};

// Gives nothing and says so.
class LogOnlyMissionGranter : public IDailyMissionGranter {
public:
    void Grant(MissionTrackType track, int milestoneIndex, const MissionRewardData* reward) override;
};

// Runs the calendar check once a second of real time and when the app comes back to the foreground.
class DailyMissionRunner : public engine::Component {
public:
    static constexpr float CheckSeconds = 1;
    static void Ensure();

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    float timer_ = 0;
};

} // namespace MW::DailyMissions
