// The daily reward library's front door: its options, the host's hooks, the running service and the popup
// templates. With no host code at all it still works: icons from the resource store, English texts, storage in the
// preference store and a granter that only logs. A hidden runner checks the calendar every second.
//
//     DailyReward::Granter = std::make_shared<MyGranter>();
//     DailyReward::Initialize(std::string());   // the document at PATH_CONFIG
//     DailyReward::OpenPopup();
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dailylibs/dailyreward/daily_reward_service.h"
#include "dailylibs/dailyreward/daily_reward_types.h"
#include "engine/core/event.h"
#include "engine/core/format.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace MW::DailyRewards {

class PopupDailyReward;
class PopupDailyRewardClaim;

class DailyReward {
public:
    static constexpr const char* RESOURCES_ROOT = "MW_DailyReward";
    static constexpr const char* PATH_CONFIG = "MW_DailyReward/DailyRewardConfig";
    static constexpr const char* PATH_POPUP = "MW_DailyReward/Prefabs/PopupDailyReward";
    static constexpr const char* PATH_POPUP_CLAIM = "MW_DailyReward/Prefabs/PopupDailyRewardClaim";
    static constexpr const char* PATH_ICONS = "MW_DailyReward/Icons";
    static constexpr const char* SOUND_CLICK = "openclose";
    static constexpr const char* SOUND_CLAIM = "claim";

    // ---- state
    static std::shared_ptr<DailyRewardOptions> Options;
    static std::shared_ptr<DailyRewardService> Service;
    static bool IsInitialized() { return Service != nullptr; }
    // Template paths; empty until found in the template registry.
    static std::string PopupPrefab;
    static std::string ClaimPopupPrefab;

    // ---- hooks, settable at any time
    static std::shared_ptr<IDailyRewardStorage> Storage;
    static std::shared_ptr<IDailyRewardGranter> Granter;
    static std::shared_ptr<IDailyRewardAds> Ads;
    static std::shared_ptr<IDailyRewardIconProvider> IconProvider;
    static std::shared_ptr<IDailyRewardLocalizer> Localizer;
    static std::function<engine::Node*()> PopupParent;
    static std::function<void(const std::string&)> PlaySound;
    static std::function<void(const std::string&)> ShowMessage;
    static std::function<std::string(double)> FormatNumber;
    static std::function<std::string()> AdsIconProvider;
    static std::function<std::string(const RewardData&, const std::string&)> RewardFrameProvider;
    static std::function<bool(engine::Node*, const ItemDailyRewardSpecialData&)> RewardViewBinder;

    // ---- events
    static engine::Event<> OnLanguageChanged;
    static engine::Event<PopupDailyReward&> OnPopupOpened;
    static engine::Event<PopupDailyRewardClaim&> OnClaimPopupOpened;

    // ---- operations
    // From a document text; an empty text reads the document at PATH_CONFIG. A second call changes nothing.
    static void Initialize(std::string_view configJson);
    static void Initialize(std::shared_ptr<DailyRewardConfigs> config);
    // Replaces the running days; stored progress stays.
    static void SetConfigJson(std::string_view json);
    // Initialises from the resource store when needed; whether a service runs.
    static bool EnsureReady();
    // The open popup, else a new one; null without a service or a template.
    static PopupDailyReward* OpenPopup();
    // Starts the claim of a day: at once, or through the claim popup.
    static void RequestClaim(int dayId);
    static std::string GetText(const std::string& key, std::span<const engine::FormatArg> args = {});
    template <class... Args>
    static std::string GetText(const std::string& key, const Args&... args) {
        const engine::FormatArg list[] = {engine::FormatArg(args)...};
        return GetText(key, std::span<const engine::FormatArg>(list));
    }
    static void NotifyLanguageChanged() { OnLanguageChanged.Raise(); }
    static std::string GetIcon(const std::string& key);
    static engine::Node* GetPopupParent();
    // Shows the view exactly when the host's binder drew the entry into it.
    static void BindRewardView(engine::Node* view, const ItemDailyRewardSpecialData* data);
    static std::string DefaultFormatNumber(double value);
    static std::string Trim(double v);
    // The path when the template exists; empty otherwise.
    static std::string LoadPrefab(const std::string& path);
    // Forgets the service, the templates, the own canvas and the events' listeners; options and hooks stay.
    static void ResetStatics();

private:
    static engine::Ref<engine::Node> ownCanvas_;
};

// Checks the calendar once a second of real time and when the app comes back.
class DailyRewardRunner : public engine::Component {
public:
    static void Ensure();
    static DailyRewardRunner* Current() { return instance_.Get(); }

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    float timer_ = 0;
    static engine::Ref<DailyRewardRunner> instance_;
};

} // namespace MW::DailyRewards
