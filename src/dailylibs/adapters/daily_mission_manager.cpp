/*
 * Connects the mission library to the running game. Initialize installs the hooks, starts the
 * library and then subscribes to game events; the handlers turn those events into mission codes
 * with counts and send them through Trigger. The tokens in Subs() let a later start replace the
 * earlier subscriptions instead of counting an event twice. When the profile's save module is
 * destroyed, OnSaveDataGone detaches the library, and a later Initialize builds it again over the
 * live profile. The mission tables and the side mode formats serve triggering, the Go button and
 * the configuration check alike, so a new mission code has to be entered in each table that
 * concerns it.
 */
#include "dailylibs/adapters/daily_mission_manager.h"

#include <cmath>
#include <set>

#include "campaign/home/main_tabs_bottom.h"
#include "dailylibs/adapters/daily_mission_game_config.h"
#include "dailylibs/adapters/daily_mission_game_hooks.h"
#include "dailylibs/adapters/daily_mission_game_save_data.h"
#include "dailylibs/dailymission/daily_mission.h"
#include "dailylibs/dailymission/daily_mission_service.h"
#include "dailylibs/dailymission/view/popup_daily_mission.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/energy/energy_system.h"
#include "items/rewards/module_reward_resolver.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/stats/player_statistics.h"
#include "sidemodes/system/side_mode_system.h"
#include "sidemodes/view/popup_side_mode.h"
#include "telemetry/ads/max_events.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/active_day_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

using namespace MW::DailyMissions;

namespace {

// TryGetDescriptionKey appends the side mode's code in lower case to these two prefixes, so the
// text keys of a side mode have to be spelled in lower case.
constexpr const char* PlaySideModeDescriptionPrefix = "daily_mission_play_sm_";
constexpr const char* WinSideModeDescriptionPrefix = "daily_mission_win_sm_";

// The subscriptions made at load; each is removed before it is made again.
struct Subscriptions {
    // A token has meaning only for the event that issued it, so tokens for objects that can be
    // replaced are kept beside a pointer or reference to that object.
    engine::ListenerToken language = 0;
    engine::ListenerToken missionClaimed = 0;
    // The service that issued missionClaimed. It is compared with the running service before use
    // and is not owned.
    DailyMissionService* service = nullptr;
    engine::ListenerToken statistic = 0;
    engine::ListenerToken resource = 0;
    // The player model that issued resource, not owned. It is compared before it is dereferenced,
    // because a replaced model may already be freed.
    PlayerModel* playerModel = nullptr;
    engine::ListenerToken energy = 0;
    engine::ListenerToken rewardedAd = 0;
    // The component that issued rewardedAd; empty when no ads component was found at the last
    // subscription.
    engine::Ref<MAXEvents> adEvents;
};

// One set for the whole process, created on first use. It is separate from the library's own
// statics, so DailyMission::ResetStatics does not clear it and OnSaveDataGone has to drop the
// stale pointers itself.
Subscriptions& Subs() {
    static Subscriptions subscriptions;
    return subscriptions;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is required: std::tolower has undefined behaviour for a negative
    // char, which a non-ASCII byte can be.
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Under the default floating-point rounding mode a half goes to the even neighbour: 2.5 gives 2,
// 3.5 gives 4 and 0.5 gives 0.
int RoundHalfEven(float value) { return int(std::nearbyint(value)); }

} // namespace

// ---- tables

const std::map<std::string, std::string, std::less<>>& DailyMissionManager::MissionByStatistic() {
    // Several statistics may feed one mission: both chest statistics advance OpenChest. A
    // statistic without an entry is ignored by HandleStatisticAdded. The std::less<> comparator
    // allows lookups by string_view without building a string.
    static const std::map<std::string, std::string, std::less<>> map = {
        {std::string(PlayerStatistics::Play_Times), std::string(MissionPlayRun)},
        {std::string(PlayerStatistics::Win_Times), std::string(MissionWinRun)},
        {std::string(PlayerStatistics::KillEnemy), std::string(MissionKillEnemy)},
        {std::string(PlayerStatistics::KillBoss), std::string(MissionKillBoss)},
        {std::string(PlayerStatistics::Rescue), std::string(MissionRescueSurvivor)},
        {std::string(PlayerStatistics::Earn_Coins), std::string(MissionEarnCoin)},
        {std::string(PlayerStatistics::Loot_All), std::string(MissionLootAllRooms)},
        {std::string(PlayerStatistics::Upgrade_Times), std::string(MissionUpgradeEquipment)},
        {std::string(PlayerStatistics::OpenChest_Times), std::string(MissionOpenChest)},
        {std::string(PlayerStatistics::OpenShopChest_Times), std::string(MissionOpenChest)},
        {std::string(PlayerStatistics::Merge_Times), std::string(MissionMergeEquipment)},
        {std::string(PlayerStatistics::UpgradeTalent_Times), std::string(MissionUpgradeTalentTree)},
    };
    return map;
}

const std::map<std::string, TabButtonEnum, std::less<>>& DailyMissionManager::GoTabByMission() {
    // Login and the side mode codes have no entry, so HandleGo sends them to Main.
    static const std::map<std::string, TabButtonEnum, std::less<>> map = {
        {std::string(MissionPlayRun), TabButtonEnum::Main},
        {std::string(MissionWinRun), TabButtonEnum::Main},
        {std::string(MissionKillEnemy), TabButtonEnum::Main},
        {std::string(MissionKillBoss), TabButtonEnum::Main},
        {std::string(MissionRescueSurvivor), TabButtonEnum::Main},
        {std::string(MissionEarnCoin), TabButtonEnum::Main},
        {std::string(MissionLootAllRooms), TabButtonEnum::Main},
        {std::string(MissionUpgradeEquipment), TabButtonEnum::Equipment},
        {std::string(MissionOpenChest), TabButtonEnum::Shop},
        {std::string(MissionSpendGem), TabButtonEnum::Shop},
        {std::string(MissionWatchAds), TabButtonEnum::Main},
        {std::string(MissionConsumeEnergy), TabButtonEnum::Main},
        {std::string(MissionMergeEquipment), TabButtonEnum::Equipment},
        {std::string(MissionUpgradeTalentTree), TabButtonEnum::Talent},
    };
    return map;
}

const std::map<std::string, std::string, std::less<>>& DailyMissionManager::DescriptionByMission() {
    // Side mode codes are left out because TryGetDescriptionKey derives their keys from the code.
    // ValidateConfig reports a mission whose code is neither here nor in a side mode format.
    static const std::map<std::string, std::string, std::less<>> map = {
        {std::string(MissionLogin), "daily_mission_login"},
        {std::string(MissionPlayRun), "daily_mission_play_run"},
        {std::string(MissionWinRun), "daily_mission_win_run"},
        {std::string(MissionKillEnemy), "daily_mission_kill_enemy"},
        {std::string(MissionKillBoss), "daily_mission_kill_boss"},
        {std::string(MissionRescueSurvivor), "daily_mission_rescue_survivor"},
        {std::string(MissionEarnCoin), "daily_mission_earn_coin"},
        {std::string(MissionLootAllRooms), "daily_mission_loot_all_rooms"},
        {std::string(MissionUpgradeEquipment), "daily_mission_upgrade_equipment"},
        {std::string(MissionOpenChest), "daily_mission_open_chest"},
        {std::string(MissionSpendGem), "daily_mission_spend_gem"},
        {std::string(MissionWatchAds), "daily_mission_watch_ads"},
        {std::string(MissionConsumeEnergy), "daily_mission_consume_energy"},
        {std::string(MissionMergeEquipment), "daily_mission_merge_equipment"},
        {std::string(MissionUpgradeTalentTree), "daily_mission_upgrade_talent_tree"},
    };
    return map;
}

// ---- start

bool DailyMissionManager::IsInitialized() { return DailyMission::IsInitialized(); }

void DailyMissionManager::OnSaveDataGone(const DailyMissionGameSaveData* saveData) {
    // The cast gives null for any other kind of storage, such as the preferences one set below, so
    // a second call for the same module does nothing. Holds keeps the destruction of some other
    // save module from stopping the library that runs over the live profile.
    auto* storage = dynamic_cast<DailyMissionGameStorage*>(DailyMission::Storage().get());
    if (!storage || !storage->Holds(saveData)) return;
    // A holder that keeps the old service finds its storage empty, never the freed module.
    storage->Release();
    Subscriptions& subs = Subs();
    // Cleared because a new model or service could be allocated at the old address. It would then
    // pass the equality test at the next start, and a token issued by the old object would be
    // removed from the new one.
    subs.playerModel = nullptr;
    subs.service = nullptr;
    DailyMission::ResetStatics();
    // Set after the reset, so that the library has a storage with no tie to a profile until the
    // next Initialize installs one over the live save module.
    DailyMission::SetStorage(std::make_shared<PrefsDailyMissionStorage>());
}

void DailyMissionManager::Initialize() {
    // Makes repeated calls cheap, which ShowPopup relies on. It also means a changed profile is
    // picked up only after OnSaveDataGone has reset the library.
    if (DailyMission::IsInitialized()) return;
    GameManager* game = GameManager::Instance();
    PlayerModel* playerModel = game ? game->PlayerModel() : nullptr;
    // Nothing has been installed at this point, so a call made before the profile is loaded leaves
    // no half-made setup and can simply be repeated later.
    if (!playerModel) {
        engine::Log::Warning("[DailyMission] Initialize skipped: PlayerModel is not loaded");
        return;
    }
    DailyMission::Options().UseUtcTime = true;
    // No handler here triggers the login mission; its code is handed to the library through this
    // option instead.
    DailyMission::Options().LoginMissionCode = std::string(MissionLogin);
    DailyMission::Options().HideGoButtonWithoutHandler = false;
    // The storage keeps the address of this save module, not a copy, which is why the module's
    // destructor has to report through OnSaveDataGone.
    DailyMission::SetStorage(std::make_shared<DailyMissionGameStorage>(playerModel->DailyMissionSaveData));
    DailyMission::SetGranter(std::make_shared<DailyMissionGameGranter>());
    DailyMission::SetIconProvider(std::make_shared<DailyMissionGameIconProvider>());
    DailyMission::SetLocalizer(std::make_shared<DailyMissionGameLocalizer>());

    Subscriptions& subs = Subs();
    auto& languageChanged = LocalizationManager::Instance().LanguageChanged;
    // The localization manager is not tied to a profile, so the listener from an earlier start
    // would still be there and each language change would be passed on twice.
    languageChanged.Remove(subs.language);
    subs.language = languageChanged.Add([](std::string code) { OnLanguageChanged(code); });

    DailyMission::PopupParent = [] { return MWModuleBridge::GetPopupParent(); };
    DailyMission::PlaySound = [](const std::string& key) {
        MWModuleBridge::PlayModuleSound(key == DailyMission::SOUND_CLAIM, SoundFXID::SOUND_FX_MissionClaim);
    };
    DailyMission::RewardViewBinder = &DailyMissionGameRewardView::Bind;
    DailyMission::PointFlyHandler = &DailyMissionGameFlyHandler::Play;
    DailyMission::NotiVisibilityHandler = [](engine::Node* node, bool show) { NotiIconView::SetVisible(node, show); };
    DailyMission::GoHandler = &DailyMissionManager::HandleGo;

    const auto& config = ConfigManager::DailyMissionConfig();
    // The options, storage and other hooks are set before this call so that the library starts
    // with them in place. Without a loaded configuration it is given null.
    DailyMission::Initialize(config ? config->ToModuleConfig() : nullptr);

    if (DailyMissionService* service = DailyMission::Service()) {
        // The old token is removed only when the same service is still running; a different
        // service never issued it, and the old pointer is not dereferenced.
        if (subs.service == service) service->OnMissionClaimed.Remove(subs.missionClaimed);
        subs.missionClaimed = service->OnMissionClaimed.Add([](MissionProgress& m) { HandleMissionClaimed(m); });
        subs.service = service;
    }
    SubscribeGameEvents();
}

// Removes each earlier listener before adding the new one, since a double subscription would
// advance missions twice for one event. The player model and the ads component may be absent, in
// which case their events are left out until this runs again; that happens only through
// Initialize.
void DailyMissionManager::SubscribeGameEvents() {
    Subscriptions& subs = Subs();
    auto& statistics = PlayerStatistics::Instance().OnStatisticAdded;
    statistics.Remove(subs.statistic);
    subs.statistic =
        statistics.Add([](const std::string& key, int32_t value) { HandleStatisticAdded(key, int(value)); });

    GameManager* game = GameManager::Instance();
    PlayerModel* playerModel = game ? game->PlayerModel() : nullptr;
    // Compares addresses first, so a model that has since been replaced is never touched.
    if (subs.playerModel && subs.playerModel == playerModel) subs.playerModel->OnResourceChanged.Remove(subs.resource);
    subs.playerModel = playerModel;
    if (playerModel)
        subs.resource = playerModel->OnResourceChanged.Add(
            [](GameResourceType type, float value) { HandleResourceChanged(type, value); });

    auto& energy = EnergySystem::OnEnergyConsumed();
    energy.Remove(subs.energy);
    subs.energy = energy.Add([](int amount) { HandleEnergyConsumed(amount); });

    if (subs.adEvents) subs.adEvents->rewardedOnReward.Remove(subs.rewardedAd);
    // Emptied before the search, so that when no ads component is found the old reference is not
    // left paired with a token already removed.
    subs.adEvents = {};
    if (MAXManager* ads = MAXManager::Instance())
        if (auto* events = ads->GetNode().Get<MAXEvents>()) {
            // Without this listener WatchAds can still advance through spent skip-ads tickets, see
            // HandleResourceChanged.
            subs.rewardedAd = events->rewardedOnReward.Add([] { HandleRewardedAdWatched(); });
            subs.adEvents = engine::Ref<MAXEvents>(*events);
        }
}

// ---- what the game asks

bool DailyMissionManager::IsAnythingClaimable() {
    // A library that is not running has no service and reads as nothing to claim, so the caller
    // needs no check of its own.
    DailyMissionService* service = DailyMission::Service();
    return service && service->IsAnythingClaimable();
}

void DailyMissionManager::ShowPopup(std::string_view source) {
    // Gives the library another chance to start if the profile was not loaded at the earlier
    // attempt. If it still cannot start, no popup is opened.
    Initialize();
    if (!DailyMission::IsInitialized()) return;
    PopupDailyMission* popup = DailyMission::OpenPopup();
    if (popup) MWModuleBridge::PlayPopupOpenSound();
    DailyMissionService* service = DailyMission::Service();
    engine::Log::Info("{} ShowPopup ({}): opened={}, daily={}/{}, weekly={}/{}", LogKey, source,
                      popup ? "True" : "False", service->Daily().CurrentPoint(), service->Daily().MaxPoint(),
                      service->Weekly().CurrentPoint(), service->Weekly().MaxPoint());
}

// The handlers and the side mode reports all pass through here, so this one check covers them: a
// statistic that falls by 3 or a gem change that rounds to 0 does not reach the library.
void DailyMissionManager::Trigger(std::string_view missionCode, int times) {
    if (times > 0) DailyMission::Trigger(missionCode, times);
}

// Fills the hole in the format: DivuRavi becomes PlaySM[DivuRavi]. TryGetSideModeCode is the
// reverse, and both read the same constant, so the two directions stay in step.
std::string DailyMissionManager::MissionPlaySideMode(std::string_view sideModeCode) {
    return engine::Format(MissionPlaySideModeFormat, sideModeCode);
}

std::string DailyMissionManager::MissionWinSideMode(std::string_view sideModeCode) {
    return engine::Format(MissionWinSideModeFormat, sideModeCode);
}

void DailyMissionManager::TriggerSideModePlayed(std::string_view sideModeCode, int times) {
    // An empty code would make PlaySM[], which TryGetSideModeCode does not accept as a side mode
    // mission.
    if (!sideModeCode.empty()) Trigger(MissionPlaySideMode(sideModeCode), times);
}

void DailyMissionManager::TriggerSideModeWon(std::string_view sideModeCode, int times) {
    if (!sideModeCode.empty()) Trigger(MissionWinSideMode(sideModeCode), times);
}

// ---- handlers

void DailyMissionManager::HandleStatisticAdded(const std::string& statisticKey, int value) {
    if (auto found = MissionByStatistic().find(statisticKey); found != MissionByStatistic().end())
        Trigger(found->second, value);
}

// The value is the change, not the new balance, and only spending counts. A gem change of -30
// triggers SpendGem with 30, while a gain of 30 returns at once. A spent skip-ads ticket counts as
// a watched ad, just like HandleRewardedAdWatched.
void DailyMissionManager::HandleResourceChanged(GameResourceType resourceType, float value) {
    if (value >= 0) return;
    const int amount = RoundHalfEven(-value);
    if (resourceType == GameResourceType::SkipAdsTicket) Trigger(MissionWatchAds, amount);
    if (resourceType == GameResourceType::Gem) Trigger(MissionSpendGem, amount);
}

void DailyMissionManager::HandleRewardedAdWatched() { Trigger(MissionWatchAds, 1); }

void DailyMissionManager::HandleEnergyConsumed(int amount) { Trigger(MissionConsumeEnergy, amount); }

void DailyMissionManager::HandleMissionClaimed(MissionProgress& mission) {
    FirebaseManager::DailyMissionClaimEvent(mission.CodeName(), ActiveDayTracker::ActiveDay(),
                                            TrackingParams::GetCurrentLevel());
}

// The language code is not needed: the library is only told that its texts have changed.
void DailyMissionManager::OnLanguageChanged(const std::string&) { DailyMission::NotifyLanguageChanged(); }

// Both refusals return before anything on screen changes, so a Go that cannot be carried out
// leaves the mission popup open. Otherwise the popup closes, the tab is selected and, for a side
// mode mission, the side mode popup opens last, on top of the chosen tab.
void DailyMissionManager::HandleGo(const std::string& missionCode) {
    auto found = GoTabByMission().find(missionCode);
    const TabButtonEnum tab = found == GoTabByMission().end() ? TabButtonEnum::Main : found->second;
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    MainTabsBottom* bar = screens ? screens->GetHUD<MainTabsBottom>() : nullptr;
    // The bar is missing when there is no screen manager or it has no such HUD; that is handled
    // like a locked tab, with a log line and no message to the player.
    if (!bar || !MainTabUnlockEvaluator::IsTabUnlocked(tab)) {
        engine::Log::Info("{} Go '{}': tab {} is not available", LogKey, missionCode, engine::EnumName(tab));
        return;
    }
    // A side mode mission resolves to the Main tab, so the tab check alone would not notice that
    // the side mode feature itself is still locked.
    const bool sideMode = IsSideModeMission(missionCode);
    if (sideMode && !FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::SideMode)) {
        if (std::string message = FeatureUnlockSystem::FormatFeatureUnlockRequirementMessage(GameFeatureIds::SideMode);
            !message.empty())
            MWModuleBridge::ShowMessage(message);
        engine::Log::Info("[DailyMission] Go '" + missionCode + "': SideMode is locked");
        return;
    }
    if (PopupDailyMission* popup = PopupDailyMission::Instance()) popup->Close();
    bar->SelectTab(tab);
    if (sideMode) PopupSideMode::Show();
}

// ---- side-mode codes and description keys

bool DailyMissionManager::TryGetSideModeCode(std::string_view missionCode, std::string_view format,
                                             std::string& sideModeCode) {
    // Splits the format around its hole and matches both ends. PlaySM[{0}] gives the prefix
    // PlaySM[ and the suffix ], so PlaySM[DivuRavi], 16 characters long, loses 7 in front and 1
    // behind and yields the 8 of DivuRavi. The match is case-sensitive, and sideModeCode is
    // written only on success.
    const size_t hole = format.find("{0}");
    if (hole == std::string_view::npos) return false;
    const std::string_view prefix = format.substr(0, hole);
    const std::string_view suffix = format.substr(hole + 3);
    // Demands at least one character in the hole, so PlaySM[] with its 8 characters fails against
    // 7 + 1. It also keeps the length computed below from wrapping around.
    if (missionCode.size() <= prefix.size() + suffix.size()) return false;
    if (!missionCode.starts_with(prefix) || !missionCode.ends_with(suffix)) return false;
    sideModeCode = std::string(missionCode.substr(prefix.size(), missionCode.size() - prefix.size() - suffix.size()));
    return true;
}

bool DailyMissionManager::IsSideModeMission(std::string_view missionCode) {
    std::string ignored;
    return TryGetSideModeCode(missionCode, MissionPlaySideModeFormat, ignored) ||
           TryGetSideModeCode(missionCode, MissionWinSideModeFormat, ignored);
}

// Looks in the fixed table first, then tries the two side mode formats. WinSM[DivuRavi] gives
// daily_mission_win_sm_divuravi. Any well-formed side mode code gets a key, even for a side mode
// that does not exist; ValidateConfig checks that separately. On false descriptionKey is left as
// it was.
bool DailyMissionManager::TryGetDescriptionKey(std::string_view missionCode, std::string& descriptionKey) {
    if (auto found = DescriptionByMission().find(missionCode); found != DescriptionByMission().end()) {
        descriptionKey = found->second;
        return true;
    }
    std::string sideMode;
    if (TryGetSideModeCode(missionCode, MissionPlaySideModeFormat, sideMode)) {
        descriptionKey = PlaySideModeDescriptionPrefix + Lower(sideMode);
        return true;
    }
    if (TryGetSideModeCode(missionCode, MissionWinSideModeFormat, sideMode)) {
        descriptionKey = WinSideModeDescriptionPrefix + Lower(sideMode);
        return true;
    }
    return false;
}

// ---- the configuration check

void DailyMissionManager::ValidateConfig(const DailyMissionGameConfig* config) {
    // The missions are read from the running service, not from the config argument, so the check
    // needs Initialize to have succeeded first. It only logs and changes nothing.
    DailyMissionService* service = DailyMission::Service();
    if (!service) return;
    // Collects the codes that something can advance. A set suits this because MissionByStatistic
    // names OpenChest twice.
    std::set<std::string, std::less<>> hooked;
    for (const auto& [statistic, mission] : MissionByStatistic())
        hooked.insert(mission);
    // These four do not come from a statistic: login is the library's option, the others are
    // triggered by the resource, ad and energy handlers. A new mission with a handler of its own
    // must be added here, or it is reported as having no hook.
    for (std::string_view code : {MissionLogin, MissionSpendGem, MissionWatchAds, MissionConsumeEnergy})
        hooked.emplace(code);
    for (const MissionProgress* mission : service->Missions()) {
        const std::string& code = mission->CodeName();
        std::string expected;
        if (!TryGetDescriptionKey(code, expected)) {
            engine::Log::Warning("[DailyMission] Config mission '" + code +
                                 "' is not declared in DailyMissionManager (Mission* const)");
        } else if (mission->DescriptionKey() != expected) {
            engine::Log::Warning("[DailyMission] Config mission '" + code + "': Description '" +
                                 mission->DescriptionKey() + "' should be '" + expected + "'");
        }
        std::string sideMode;
        // Side mode codes are reported by the side modes themselves and are never in hooked, so
        // they are checked against the side mode configuration instead.
        if (TryGetSideModeCode(code, MissionPlaySideModeFormat, sideMode) ||
            TryGetSideModeCode(code, MissionWinSideModeFormat, sideMode)) {
            const SideModeConfig* sideModeConfig = nullptr;
            if (!SideModeSystem::TryGetConfig(sideMode, sideModeConfig))
                engine::Log::Warning("[DailyMission] Config mission '" + code + "': SideMode '" + sideMode +
                                     "' is not in SideModeConfig.json");
        } else if (!hooked.contains(code)) {
            engine::Log::Warning("[DailyMission] Config mission '" + code +
                                 "' has no game hook and can never be completed");
        }
    }
    // Without a configuration the mission checks above still run; only the milestones need it.
    if (!config) return;
    ValidateTrack(MissionTrackType::Daily, config->MaxPointDaily, config->RewardsDaily);
    ValidateTrack(MissionTrackType::Weekly, config->MaxPointWeekly, config->RewardsWeekly);
}

// Goes through one track's milestones and logs each problem with its zero-based index, so #0 is
// the first. A missing or unsupported reward ends the checks for that milestone only, because the
// later ones read or convert the reward.
void DailyMissionManager::ValidateTrack(MissionTrackType trackType, int maxPoint,
                                        const std::vector<std::shared_ptr<DailyMissionMilestoneConfig>>& milestones) {
    const std::string track(engine::EnumName(trackType));
    for (size_t i = 0; i < milestones.size(); ++i) {
        const auto& milestone = milestones[i];
        if (!milestone || !milestone->Reward) {
            engine::Log::Warning("{} Config {} #{}: missing reward", LogKey, track, i);
            continue;
        }
        const RewardData& reward = *milestone->Reward;
        // Only a warning, without a continue: a milestone at 120 on a track that ends at 100 is
        // still checked for its reward, rarity and icon.
        if (milestone->Point > maxPoint)
            engine::Log::Warning("{} Config {} #{}: Point {} > MaxPoint {}", LogKey, track, i, milestone->Point,
                                 maxPoint);
        std::string reason;
        if (!ModuleRewardResolver::IsSupported(&reward, reason)) {
            engine::Log::Warning("{} Config {} #{}: {}", LogKey, track, i, reason);
            continue;
        }
        // The cast is null for a code that is not equipment and also when no config was found, so
        // the rarity checks are passed over for other rewards.
        if (const auto* gear =
                dynamic_cast<const ItemEquipmentConfig*>(ItemConfigManager::GetConfig(reward.CodeReward))) {
            // Either source of rarity is enough: equipment whose base rarity is set passes this
            // test even if the reward names none.
            if (reward.Rarity == Rarity::None && gear->RarityBase == Rarity::None)
                engine::Log::Warning("{} Config {} #{}: equipment '{}' has no Rarity", LogKey, track, i,
                                     reward.CodeReward);
            else if (milestone->DisplayTier != Rarity::None && milestone->DisplayTier != reward.Rarity)
                engine::Log::Warning("{} Config {} #{}: DisplayTier {} != Rarity {} of equipment '{}'", LogKey, track,
                                     i, engine::EnumName(milestone->DisplayTier), engine::EnumName(reward.Rarity),
                                     reward.CodeReward);
        }
        // Converts the milestone to the library's form to get its icon key, then looks the icon up
        // through the library, so the check depends on the icon provider that Initialize
        // installed.
        const auto converted = milestone->ToModuleMilestone();
        const std::string& iconKey = converted->RewardType->GetIconKey();
        if (!DailyMission::GetIcon(iconKey))
            engine::Log::Warning("{} Config {} #{}: missing icon '{}'", LogKey, track, i, iconKey);
    }
}

} // namespace marlow
