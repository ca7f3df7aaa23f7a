/*
 * Runs the shared daily reward library on the game's own save, config, ads, texts and reward
 * popup. Initialize finds the save module of the loaded profile, fills the library's hooks with
 * adapters and starts its service with the config converted to library types. Afterwards the
 * library calls back: storage reads and writes the module's two maps, and a claim reaches Grant,
 * which turns library rewards into game rewards. The storage adapter holds a bare pointer to the
 * save module, so the module's destructor has the manager reset the library while the maps still
 * exist.
 */
#include "dailylibs/adapters/daily_reward_manager.h"

#include "dailylibs/adapters/daily_reward_card.h"
#include "dailylibs/dailyreward/daily_reward.h"
#include "dailylibs/dailyreward/view/daily_reward_popups.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "items/rewards/module_reward_resolver.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/active_day_tracker.h"
#include "telemetry/trackers/ads_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

namespace lib = MW::DailyRewards;

namespace {

// Null until the game manager exists and has a player model, so callers must check. The pointer
// leads into the model itself and must not be kept past it without the OnSaveDataGone notice.
DailyRewardSaveData* CurrentSaveData() {
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    return model ? &model->DailyRewardSaveData : nullptr;
}

// Capture and populate both go through this one shape, so what is written is also what is read
// back.
struct SaveDataRecord {
    tsl::ordered_map<std::string, int> IntValues;
    tsl::ordered_map<std::string, std::string> StringValues;
    RECORD(IntValues, StringValues)
};

// The shared library's language listener, installed once.
engine::ListenerToken languageToken = 0;
// The module the running service stores its values in.
const DailyRewardSaveData* boundSaveData = nullptr;

} // namespace

// ---- save module

DailyRewardSaveData::DailyRewardSaveData(SavingSystem* savingSystem) {
    if (savingSystem) savingSystem->AddSaveAble(*this);
}

// A destructor body runs before the members are destroyed, so the maps are still valid while the
// manager lets go of them.
DailyRewardSaveData::~DailyRewardSaveData() { DailyRewardManager::OnSaveDataGone(this); }

engine::json::Value DailyRewardSaveData::CaptureState() {
    return engine::json::ToValue(SaveDataRecord{IntValues, StringValues});
}

engine::json::Status DailyRewardSaveData::PopulateState(engine::json::View stored, std::string_view source) {
    // Starts from the current values, so whatever Populate leaves untouched comes back unchanged.
    // The maps are taken back whatever the status is, and the caller gets the status.
    SaveDataRecord record{IntValues, StringValues};
    engine::json::Status status = engine::json::Populate(record, stored, source);
    IntValues = std::move(record.IntValues);
    StringValues = std::move(record.StringValues);
    return status;
}

// ---- document

const std::vector<std::optional<DailyRewardEntryConfig>>* DailyRewardGameConfig::GetRewards(int dayId) const {
    // Day ids start at 1: with seven days, id 7 reads index 6, while 0 and 8 give null. The lower
    // bound must be checked before the subtraction, since 0 - 1 cast to size_t would be a huge
    // index.
    if (!Days || dayId < 1 || dayId > DayCount()) return nullptr;
    const auto& day = (*Days)[static_cast<size_t>(dayId - 1)];
    return day && day->Rewards ? &*day->Rewards : nullptr;
}

void DailyRewardGameConfig::NormalizeAfterLoad() {
    if (!Days) Days.emplace();
    // A null day stays null rather than being removed, because removing it would renumber the days
    // after it.
    for (auto& day : *Days)
        if (day && !day->Rewards) day->Rewards.emplace();
}

std::shared_ptr<lib::DailyRewardConfigs> DailyRewardGameConfig::ToModuleConfig() const {
    auto configs = std::make_shared<lib::DailyRewardConfigs>();
    if (!Days) return configs;
    for (const auto& day : *Days) {
        // The library day is added before the null check, so a missing day becomes an empty one
        // and day 3 still sits at index 2.
        lib::DailyRewardConfig& added = configs->DailyReward.emplace_back();
        if (!day || !day->Rewards) continue;
        // Null entries and entries without a reward are left out: three entries of which one has
        // no reward give two library rewards.
        for (const auto& entry : *day->Rewards)
            if (entry)
                if (auto converted = entry->ToModuleEntry()) added.ItemDailyRewards.push_back(std::move(*converted));
    }
    return configs;
}

std::optional<lib::ItemDailyRewardSpecialData> DailyRewardEntryConfig::ToModuleEntry() const {
    if (!Reward) return std::nullopt;
    lib::RewardData reward;
    // Only the difference between a chest and everything else is kept in the library's type; the
    // full game type travels in the user data below.
    reward.Type = Reward->RewardType == RewardType::Chest ? lib::RewardData::TYPE_CHEST : 0;
    reward.CodeName = Reward->GetDisplayCode();
    reward.Quantity = Reward->RewardValue;
    reward.IconName = DisplayIconId.value_or("");
    // This copy is how the game's own reward comes back out of the library: Grant and the card
    // binder both fetch it with GetUserData. Without it Grant would have only the code name to go
    // by and the binder would return false. Being a copy, it does not depend on the config staying
    // loaded.
    reward.SetUserData(std::make_shared<const RewardData>(*Reward));
    lib::ItemDailyRewardSpecialData entry;
    entry.RewardType = std::move(reward);
    entry.formatValue = ValueFormat;
    if (DisplayTier != Rarity::None) entry.Frame = engine::EnumName(DisplayTier);
    return entry;
}

// ---- storage

int DailyRewardGameStorage::GetInt(const std::string& key, int defaultValue) {
    // Looks up with find and not with the index operator, so reading an unknown key does not add
    // it to the save.
    auto found = data_->IntValues.find(key);
    return found == data_->IntValues.end() ? defaultValue : found->second;
}
void DailyRewardGameStorage::SetInt(const std::string& key, int value) { data_->IntValues[key] = value; }
std::string DailyRewardGameStorage::GetString(const std::string& key, const std::string& defaultValue) {
    auto found = data_->StringValues.find(key);
    return found == data_->StringValues.end() ? defaultValue : found->second;
}
void DailyRewardGameStorage::SetString(const std::string& key, const std::string& value) {
    data_->StringValues[key] = value;
}

// ---- granter

void DailyRewardGameGranter::Grant(int dayId, const std::vector<lib::RewardData>& rewards, bool watchedAd) {
    // Collects what the resolver accepts into one list, reports the claim, then grants the list in
    // a single call. A reward the resolver refuses is logged and skipped, and the others still go
    // through.
    std::vector<RewardData> granted;
    for (const lib::RewardData& reward : rewards) {
        bool added = false;
        // Rewards built by ToModuleEntry carry the game's reward and take this path; others are
        // resolved by code name. The amount comes from the library's reward in both cases, not
        // from the attached RewardValue.
        if (const RewardData* own = reward.GetUserData<RewardData>())
            added = ModuleRewardResolver::TryAddGameReward(own, reward.Quantity, granted);
        else
            added =
                ModuleRewardResolver::TryAddGameRewards(reward.CodeName, reward.Quantity, reward.IsChest(), granted);
        if (!added)
            engine::Log::Warning(
                engine::Format("[DailyReward] Day {0}: unsupported reward {1}", dayId, reward.CodeName));
    }
    // This call changes the stored counter, so it must run exactly once for a claim and before the
    // event that reports the number.
    const int cycle = NextCycleIndex(dayId);
    FirebaseManager::DailyRewardClaimEvent(dayId, cycle, ActiveDayTracker::ActiveDay(),
                                           TrackingParams::GetCurrentLevel());
    bool shown = false;
    // The lambda writes to a local by reference and the result is read right after, so this relies
    // on RunEarn calling it before returning.
    EconomyTracker::RunEarn("daily_reward", [&] {
        shown = ModuleRewardResolver::GrantAndShow(granted, DailyRewardManager::LogKey, nullptr,
                                                   AdsTracker::ClaimX2("daily_reward"));
    });
    if (shown)
        engine::Log::Info(engine::Format("[DailyReward] Claimed day {0} (ads={1}): {2} reward(s)", dayId, watchedAd,
                                         static_cast<int>(granted.size())));
}

int DailyRewardGameGranter::NextCycleIndex(int dayId) {
    DailyRewardSaveData* data = CurrentSaveData();
    if (!data) return 1;
    // The counter shares the map with the library's own integers, so its key must stay different
    // from theirs.
    auto found = data->IntValues.find(CycleIndexKey);
    int value = found == data->IntValues.end() ? 0 : found->second;
    // With nothing stored, a first claim on day 1 gives 1, day 2 keeps 1, and the next day 1 gives
    // 2. A first claim on day 3 also gives 1, because a value below 1 is raised whatever the day.
    if (dayId == 1 || value < 1) value += 1;
    data->IntValues[CycleIndexKey] = value;
    return value;
}

// ---- ads

void DailyRewardGameAds::ShowRewarded(const std::string& /*placement*/, std::function<void()> onCompleted,
                                      std::function<void()> /*onFailed*/) {
    // A skip ticket replaces the video: one ticket is spent, the completion callback runs at once
    // and the ads manager is not asked.
    PlayerModel* model = GameManager::Instance() ? GameManager::Instance()->PlayerModel() : nullptr;
    if (model && model->CurSkipAdsTicket() > 0) {
        model->ChangeResource(GameResourceType::SkipAdsTicket, -1);
        if (onCompleted) onCompleted();
        return;
    }
    MAXManager* ads = MAXManager::Instance();
    // Without an ads manager the player sees the "not ready" popup and the completion callback
    // does not run.
    if (!ads) {
        PopupMessage::ShowAdsNotReady();
        return;
    }
    ads->ShowRewardedVideo(
        std::move(onCompleted), {}, [] { PopupMessage::ShowAdsNotReady(); }, AdsTracker::ClaimX2("daily_reward_day"),
        nullptr);
}

// ---- icons, texts, cards

std::string DailyRewardGameIconProvider::GetIcon(const std::string& key) {
    // The game's icon wins; the library's own icon folder is asked only when the resolver returns
    // an empty name.
    std::string icon = ModuleRewardResolver::GetIcon(key);
    return icon.empty() ? fallback_.GetIcon(key) : icon;
}

const tsl::ordered_map<std::string, std::string>& DailyRewardGameLocalizer::KeyMap() {
    static const tsl::ordered_map<std::string, std::string> map{
        {"POPUP_DAILYREWARDS_TITLE", "daily_reward_title"},
        {"POPUP_DAILYREWARDS_DES", "daily_reward_desc"},
        {"POP_DAILY_DAY", "daily_reward_day"},
        {"POPUP_DAILYREWARD_CLAIM_TITLE", "daily_reward_claim_title"},
        {"CLAIM", "daily_reward_claim"},
        {"CLAIM_X", "daily_reward_claim_x"},
        {"NotFoundRewardAd", "ads_not_ready"},
    };
    return map;
}

std::string DailyRewardGameLocalizer::Get(const std::string& key) {
    // An empty key is handed back before the lookup, so it never reaches the localization table.
    if (key.empty()) return key;
    auto found = KeyMap().find(key);
    // "CLAIM" is looked up as "daily_reward_claim"; a key outside the map is passed on unchanged.
    return Loc::Get(found == KeyMap().end() ? key : found->second);
}

// Returns false for an entry without a reward or without the game's reward attached, since the
// card is drawn from the game's data and not from the library's.
bool DailyRewardGameRewardView::Bind(engine::Node* view, const lib::ItemDailyRewardSpecialData& data) {
    if (!data.RewardType) return false;
    const RewardData* own = data.RewardType->GetUserData<RewardData>();
    if (!own) return false;
    return DailyRewardCard::Bind(view, own, data.RewardType->Quantity, data.Frame, data.RewardType->IconName);
}

// ---- manager

bool DailyRewardManager::IsInitialized() { return lib::DailyReward::IsInitialized(); }

bool DailyRewardManager::IsReadyToClaim() {
    return lib::DailyReward::Service && lib::DailyReward::Service->IsReadyToClaim();
}

void DailyRewardManager::OnSaveDataGone(const DailyRewardSaveData* data) {
    // Only the module the service runs on may stop it. Another instance, such as one never passed
    // to Initialize, can be destroyed without effect.
    if (!data || data != boundSaveData) return;
    boundSaveData = nullptr;
    lib::DailyReward::ResetStatics();
    // Replaces the storage slot, so that no adapter pointing at the dying module stays in it.
    lib::DailyReward::Storage = std::make_shared<lib::PrefsDailyRewardStorage>();
}

void DailyRewardManager::Initialize() {
    // A running service keeps its save module and hooks. Binding to another profile's module
    // therefore needs OnSaveDataGone to have stopped the service first.
    if (lib::DailyReward::IsInitialized()) return;
    DailyRewardSaveData* data = CurrentSaveData();
    if (!data) {
        engine::Log::Warning("[DailyReward] Initialize skipped: PlayerModel is not loaded");
        return;
    }
    boundSaveData = data;
    lib::DailyReward::Options->UseClaimPopup = false;
    lib::DailyReward::Storage = std::make_shared<DailyRewardGameStorage>(*data);
    lib::DailyReward::Granter = std::make_shared<DailyRewardGameGranter>();
    lib::DailyReward::Ads = std::make_shared<DailyRewardGameAds>();
    lib::DailyReward::IconProvider = std::make_shared<DailyRewardGameIconProvider>();
    lib::DailyReward::Localizer = std::make_shared<DailyRewardGameLocalizer>();
    auto& languages = LocalizationManager::Instance().LanguageChanged;
    // The token outlives a library reset, so a second start would otherwise add a second listener
    // and pass each language change on twice.
    if (languageToken) languages.Remove(languageToken);
    languageToken = languages.Add([](std::string code) { OnLanguageChanged(code); });
    lib::DailyReward::PopupParent = [] { return MWModuleBridge::GetPopupParent(); };
    lib::DailyReward::PlaySound = [](const std::string& key) {
        MWModuleBridge::PlayModuleSound(key == lib::DailyReward::SOUND_CLAIM, SoundFXID::SOUND_FX_ChapterRewardClaim);
    };
    lib::DailyReward::ShowMessage = [](const std::string& message) { MWModuleBridge::ShowMessage(message); };
    lib::DailyReward::RewardFrameProvider = [](const lib::RewardData& reward, const std::string& frameKey) {
        return MWModuleBridge::GetRewardFrame(reward.CodeName, reward.IsChest(), frameKey);
    };
    lib::DailyReward::RewardViewBinder = &DailyRewardGameRewardView::Bind;
    const std::shared_ptr<DailyRewardGameConfig>& config = ConfigManager::DailyRewardConfig();
    // Comes last, so that anything the library asks for while starting already reaches the game's
    // hooks. With no document loaded it receives a null config.
    lib::DailyReward::Initialize(config ? config->ToModuleConfig() : nullptr);
}

void DailyRewardManager::ShowPopup(std::string_view source) {
    // Covers a button tapped before start-up has run, and returns at once when the service is
    // already running. Without a player model the service stays down and the method ends after
    // Initialize's warning.
    Initialize();
    if (!lib::DailyReward::IsInitialized()) return;
    lib::PopupDailyReward* popup = lib::DailyReward::OpenPopup();
    // The sound belongs to a popup that really opened; the log line below is written either way,
    // with opened=false for a failed attempt.
    if (popup) MWModuleBridge::PlayPopupOpenSound();
    const auto& service = lib::DailyReward::Service;
    engine::Log::Info(engine::Format("{0} ShowPopup ({1}): opened={2}, claimed={3}, canClaim={4}", LogKey, source,
                                     popup != nullptr, service ? service->CountClaimed : 0,
                                     service ? service->IdCanClaim : 0));
}

void DailyRewardManager::OnLanguageChanged(const std::string& /*languageCode*/) {
    lib::DailyReward::NotifyLanguageChanged();
}

// Only writes warnings and changes nothing in the document, so a day with problems is still used
// as it stands.
void DailyRewardManager::ValidateConfig(const DailyRewardGameConfig* config) {
    if (!config) return;
    for (int day = 1; day <= config->DayCount(); ++day) {
        const auto* rewards = config->GetRewards(day);
        if (!rewards || rewards->empty()) {
            engine::Log::Warning(engine::Format("{0} Config day {1}: no reward", LogKey, day));
            continue;
        }
        for (const auto& entry : *rewards) {
            std::string reason;
            const RewardData* reward = entry && entry->Reward ? &*entry->Reward : nullptr;
            // A missing entry or reward is passed as null and must be refused here, because the
            // lines after the continue dereference the entry and its converted form without
            // checking.
            if (!ModuleRewardResolver::IsSupported(reward, reason)) {
                engine::Log::Warning(engine::Format("{0} Config day {1}: {2}", LogKey, day, reason));
                continue;
            }
            const auto converted = entry->ToModuleEntry();
            const std::string& key = converted->RewardType->GetIconKey();
            if (lib::DailyReward::GetIcon(key).empty())
                engine::Log::Warning(engine::Format("{0} Config day {1}: missing icon '{2}'", LogKey, day, key));
        }
    }
}

} // namespace marlow
