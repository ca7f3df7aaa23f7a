/*
 * Connects the shared seven-day challenge library to the game: game events go in as quest
 * progress, and reached milestones come out as game rewards. Initialize binds the library to the
 * save module of the loaded profile, subscribes to the event sources and starts the challenge if
 * its feature is unlocked. The handlers translate each event into a quest type with an amount or a
 * level, and the library's change event is passed on as OnChanged. The bound manager, module,
 * config and listener tokens are shared by the whole file, so Initialize and OnSaveDataGone must
 * change them together. While nothing is bound, status calls answer with zero, false, null or
 * None.
 */
#include "dailylibs/adapters/seven_day_challenge_game_manager.h"

#include <climits>
#include <cmath>
#include <limits>

#include "campaign/home/main_tabs_bottom.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/save/saving_system.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/energy/energy_system.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/rewards/module_reward_resolver.h"
#include "offers/growthfund/growth_fund_game_manager.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/stats/player_statistics.h"
#include "sidemodes/system/side_mode_system.h"
#include "sidemodes/view/popup_side_mode.h"
#include "telemetry/ads/max_events.h"
#include "telemetry/ads/max_manager.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/active_day_tracker.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

namespace sdc = SevenDayChallenge;
using sdc::QuestState;

namespace {

// The module the library is bound to. It is compared by address, so that a save or a destructor of
// another module leaves the running challenge alone.
SevenDayChallengeSaveData* _saveData = nullptr;
// The game's form of the document, kept beside the library's converted copy because only this one
// holds the complete rewards.
std::shared_ptr<SevenDayChallengeGameConfig> _config;
// Not owned here. IsInitialized compares it with the library's current instance before anything is
// called through it.
sdc::SevenDayChallengeManager* _manager = nullptr;
// Remembered so that a later subscription can take its listener off the model it was added to,
// which may differ from the new one.
PlayerModel* _subscribedPlayerModel = nullptr;
engine::Ref<MAXEvents> _subscribedMaxEvents;
// Zero until the first subscription. Each source is given its old token to remove before a new
// listener is added.
engine::ListenerToken statisticToken_ = 0, resourceToken_ = 0, energyToken_ = 0, slotToken_ = 0, adToken_ = 0;

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int RoundHalfToEven(double value) { return static_cast<int>(std::nearbyint(value)); }

} // namespace

engine::Event<> SevenDayChallengeGameManager::OnChanged;

// ---- save module

SevenDayChallengeSaveData::SevenDayChallengeSaveData(SavingSystem* savingSystem) {
    if (savingSystem) savingSystem->AddSaveAble(*this);
}

// Lets the manager drop its pointers to this module while the members still exist.
SevenDayChallengeSaveData::~SevenDayChallengeSaveData() { SevenDayChallengeGameManager::OnSaveDataGone(this); }

namespace {
struct SevenDaySaveRecord {
    std::string Json;
    RECORD(Json)
};
} // namespace

engine::json::Value SevenDayChallengeSaveData::CaptureState() {
    // Initialize defers progress saving, so the library has to write out its pending progress
    // before Json is read; otherwise the save would hold an older state.
    SevenDayChallengeGameManager::FlushSave(this);
    return engine::json::ToValue(SevenDaySaveRecord{Json});
}

engine::json::Status SevenDayChallengeSaveData::PopulateState(engine::json::View stored, std::string_view source) {
    SevenDaySaveRecord record{Json};
    engine::json::Status status = engine::json::Populate(record, stored, source);
    // A missing or null text reads as empty.
    Json = std::move(record.Json);
    return status;
}

// ---- document

std::string SevenDayRewardConfig::GetIconKey() const {
    // An icon named in the document wins over the reward's own code; with neither the key is
    // empty.
    if (!DisplayIconId.empty()) return DisplayIconId;
    return Reward ? Reward->GetDisplayCode() : std::string();
}

// Fills in the absent lists, so that later code can walk them without testing each one. Null
// milestones stay in place, because a milestone is known by its index.
void SevenDayChallengeGameConfig::NormalizeAfterLoad() {
    if (!progressScroll) progressScroll.emplace();
    if (!milestones) milestones.emplace();
    if (!days) days.emplace();
    for (auto& milestone : *milestones)
        if (milestone && !milestone->rewards) milestone->rewards.emplace();
}

// Dereferences the reward unchecked, so callers must test it first, as ToModuleMilestone does. The
// library gets a whole number, so 2.5 arrives as 2; the actual grant reads the unrounded value
// from the game's document.
sdc::RewardItem SevenDayChallengeGameConfig::ToModuleReward(const SevenDayRewardConfig& reward) {
    return {reward.Reward->GetDisplayCode(), RoundHalfToEven(reward.Reward->RewardValue),
            static_cast<int>(reward.Reward->Rarity)};
}

sdc::SevenDayMilestoneConfig
SevenDayChallengeGameConfig::ToModuleMilestone(const SevenDayMilestoneGameConfig* milestone) {
    sdc::SevenDayMilestoneConfig converted;
    // A missing milestone becomes a default one and not a gap, which keeps the indexes of those
    // after it.
    if (!milestone) return converted;
    converted.score = milestone->score;
    if (milestone->rewards)
        for (const auto& reward : *milestone->rewards)
            if (reward && reward->Reward) converted.rewards.push_back(ToModuleReward(*reward));
    return converted;
}

sdc::SevenDayChallengeConfig SevenDayChallengeGameConfig::ToModuleConfig() const {
    sdc::SevenDayChallengeConfig config;
    config.eventDurationDays = eventDurationDays;
    config.dayResetHourUtc = dayResetHourUtc;
    if (progressScroll) config.progressScroll = *progressScroll;
    if (days) config.days = *days;
    // Positions must match the game's own list, since GetMilestone uses the library's index on it.
    // With a null second entry of three, the third is still index 2 on both sides.
    if (milestones)
        for (const auto& milestone : *milestones)
            config.milestones.push_back(ToModuleMilestone(milestone ? &*milestone : nullptr));
    return config;
}

// ---- quest types

std::string SevenDayQuestTypes::PlaySideMode(std::string_view code) { return engine::Format(PlaySideModeFormat, code); }
std::string SevenDayQuestTypes::WinSideMode(std::string_view code) { return engine::Format(WinSideModeFormat, code); }
std::string SevenDayQuestTypes::UpgradeEquipmentLevel(EquipmentType type) {
    return engine::Format(UpgradeEquipmentLevelFormat, engine::EnumName(type));
}

// Takes a quest type apart by the format that built it. With the format "A_{0}" the type "A_XY"
// gives "XY": the prefix is "A_", the suffix is empty and the two characters between them remain.
// The parameter is left empty on failure.
bool SevenDayQuestTypes::TryGetParam(std::string_view questType, std::string_view format, std::string& param) {
    param.clear();
    const size_t at = format.find("{0}");
    if (at == std::string_view::npos) return false;
    const std::string_view prefix = format.substr(0, at);
    const std::string_view suffix = format.substr(at + 3);
    // The type must be longer than prefix and suffix together, so "A_" alone does not match
    // "A_{0}". It also keeps prefix and suffix from overlapping and the length below from
    // wrapping.
    if (questType.size() <= prefix.size() + suffix.size()) return false;
    if (!questType.starts_with(prefix) || !questType.ends_with(suffix)) return false;
    param = std::string(questType.substr(prefix.size(), questType.size() - prefix.size() - suffix.size()));
    return true;
}

// ---- tables

const tsl::ordered_map<std::string, std::string>& SevenDayChallengeGameManager::QuestByStatistic() {
    // Built once, on first use. Both chest statistics lead to the same quest type, so chests
    // opened either way add to one count.
    static const tsl::ordered_map<std::string, std::string> table{
        {std::string(PlayerStatistics::Play_Times), std::string(SevenDayQuestTypes::PlayRun)},
        {std::string(PlayerStatistics::Win_Times), std::string(SevenDayQuestTypes::WinRun)},
        {std::string(PlayerStatistics::KillEnemy), std::string(SevenDayQuestTypes::KillEnemy)},
        {std::string(PlayerStatistics::KillBoss), std::string(SevenDayQuestTypes::KillBoss)},
        {std::string(PlayerStatistics::Rescue), std::string(SevenDayQuestTypes::RescueSurvivor)},
        {std::string(PlayerStatistics::Earn_Coins), std::string(SevenDayQuestTypes::EarnCoin)},
        {std::string(PlayerStatistics::Loot_All), std::string(SevenDayQuestTypes::LootAllRooms)},
        {std::string(PlayerStatistics::Upgrade_Times), std::string(SevenDayQuestTypes::UpgradeEquipment)},
        {std::string(PlayerStatistics::OpenChest_Times), std::string(SevenDayQuestTypes::OpenChest)},
        {std::string(PlayerStatistics::OpenShopChest_Times), std::string(SevenDayQuestTypes::OpenChest)},
        {std::string(PlayerStatistics::Merge_Times), std::string(SevenDayQuestTypes::MergeEquipment)},
        {std::string(PlayerStatistics::UpgradeTalent_Times), std::string(SevenDayQuestTypes::UpgradeTalentTree)},
    };
    return table;
}

// Holds fixed quest types only. Types with a parameter, and types not listed, are settled in
// GetGoTab.
const tsl::ordered_map<std::string, TabButtonEnum>& SevenDayChallengeGameManager::GoTabByQuest() {
    static const tsl::ordered_map<std::string, TabButtonEnum> table{
        {"PLAY_RUN", TabButtonEnum::Main},
        {"WIN_RUN", TabButtonEnum::Main},
        {"KILL_ENEMY", TabButtonEnum::Main},
        {"KILL_BOSS", TabButtonEnum::Main},
        {"RESCUE_SURVIVOR", TabButtonEnum::Main},
        {"EARN_COIN", TabButtonEnum::Main},
        {"LOOT_ALL_ROOMS", TabButtonEnum::Main},
        {"CONSUME_ENERGY", TabButtonEnum::Main},
        {"WATCH_ADS", TabButtonEnum::Main},
        {"UPGRADE_EQUIPMENT", TabButtonEnum::Equipment},
        {"MERGE_EQUIPMENT", TabButtonEnum::Equipment},
        {"OPEN_CHEST", TabButtonEnum::Shop},
        {"SPEND_GEM", TabButtonEnum::Shop},
        {"UPGRADE_TALENT_TREE", TabButtonEnum::Talent},
    };
    return table;
}

// ---- status

sdc::SevenDayChallengeManager* SevenDayChallengeGameManager::Library() { return IsInitialized() ? _manager : nullptr; }

// Compares addresses only and dereferences nothing, so a pointer to an instance that is no longer
// current is simply treated as not initialized.
bool SevenDayChallengeGameManager::IsInitialized() {
    return _manager && _manager == sdc::SevenDayChallengeManager::Current();
}
bool SevenDayChallengeGameManager::IsActive() { return Library() && Library()->IsActive(); }
bool SevenDayChallengeGameManager::HasClaimable() { return Library() && Library()->HasClaimable(); }
int SevenDayChallengeGameManager::DaysElapsed() { return Library() ? Library()->DaysElapsed() : 0; }
int SevenDayChallengeGameManager::CurrentDayIndex() { return Library() ? Library()->CurrentDayIndex() : 0; }
bool SevenDayChallengeGameManager::IsDayUnlocked(int day) { return Library() && Library()->IsDayUnlocked(day); }
std::chrono::system_clock::duration SevenDayChallengeGameManager::TimeRemaining() {
    return Library() ? Library()->TimeRemaining() : std::chrono::system_clock::duration{};
}
int SevenDayChallengeGameManager::Points() { return Library() ? Library()->Points() : 0; }
const sdc::SevenDayQuestConfig* SevenDayChallengeGameManager::GetQuestConfig(std::string_view questId) {
    return Library() ? Library()->GetQuestConfig(questId) : nullptr;
}
QuestState SevenDayChallengeGameManager::GetQuestState(std::string_view questId) {
    return Library() ? Library()->GetQuestState(questId) : QuestState::None;
}
int SevenDayChallengeGameManager::GetQuestProgress(std::string_view questId) {
    return Library() ? Library()->GetQuestProgress(questId) : 0;
}
int SevenDayChallengeGameManager::DayCount() {
    return Library() ? static_cast<int>(Library()->Config().days.size()) : 0;
}
std::vector<int> SevenDayChallengeGameManager::ProgressSegments() {
    return Library() ? Library()->Config().progressScroll : std::vector<int>{};
}
const std::vector<sdc::SevenDayQuestConfig>* SevenDayChallengeGameManager::GetDayQuests(int day) {
    // Days count from 0 here, unlike GetQuestDay. The result points into the library's config, so
    // it should not be kept across a new Initialize.
    if (!Library() || day < 0 || day >= DayCount()) return nullptr;
    return &Library()->Config().days[static_cast<size_t>(day)].quests;
}
const SevenDayMilestoneGameConfig* SevenDayChallengeGameManager::GetMilestone(int index) {
    // Reads the game's document, since the library's copy has only code, rounded amount and
    // rarity. The pointer lasts until the config is replaced or released.
    if (!Library() || !_config || !_config->milestones || index < 0 ||
        index >= static_cast<int>(_config->milestones->size()))
        return nullptr;
    const auto& milestone = (*_config->milestones)[static_cast<size_t>(index)];
    return milestone ? &*milestone : nullptr;
}
QuestState SevenDayChallengeGameManager::GetMilestoneState(int index) {
    return Library() ? Library()->GetMilestoneState(index) : QuestState::None;
}
bool SevenDayChallengeGameManager::HasClaimableOnDay(int day) {
    const auto* quests = GetDayQuests(day);
    // A locked day never reports a claim, even if progress has already completed one of its
    // quests.
    if (!quests || !IsDayUnlocked(day)) return false;
    for (const auto& quest : *quests)
        if (GetQuestState(quest.id) == QuestState::Complete) return true;
    return false;
}

// ---- start-up

void SevenDayChallengeGameManager::Initialize() {
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    if (!model) {
        engine::Log::Warning("[SevenDayChallenge] Initialize skipped: PlayerModel is not loaded");
        return;
    }
    SevenDayChallengeSaveData* data = &model->SevenDayChallengeSaveData;
    // Returns early only for the same save module. If a new profile brought another module,
    // everything below runs again for that one.
    if (IsInitialized() && _saveData == data) return;
    _saveData = data;
    _config = ConfigManager::SevenDayChallengeConfig();
    // Without a document the challenge runs on an empty one. It is normalized by hand because
    // ValidateConfig dereferences the milestone list.
    if (!_config) {
        _config = std::make_shared<SevenDayChallengeGameConfig>();
        _config->NormalizeAfterLoad();
    }
    // The library is given its config as JSON text, so the game's document is converted to the
    // library's types and then serialized.
    const std::string text = engine::json::ToText(_config->ToModuleConfig(), engine::json::Style::Compact);
    _manager =
        &sdc::SevenDayChallengeManager::Initialize(text, std::make_shared<SevenDayChallengeGameStorage>(*data), false);
    // Pairs with FlushSave in CaptureState, which writes out the progress held back here.
    _manager->DeferProgressSave = true;
    _manager->RewardGranted.Add(&HandleRewardGranted);
    _manager->Changed.Add([] { OnChanged.Raise(); });
    SubscribeGameEvents(*model);
    // The reset comes before the start attempt. In a profile whose feature is still locked it
    // clears an untouched start, and the attempt then refuses for the same lock.
    ResetIfStartedBeforeUnlock();
    // A successful start has already read in the levels, so they are read here only when no start
    // took place.
    if (!TryStartEvent()) {
        SyncCampaignLevel();
        SyncEquipmentLevels();
    }
}

// Takes each old listener off before adding the new one, so that a second run does not count every
// event twice.
void SevenDayChallengeGameManager::SubscribeGameEvents(PlayerModel& playerModel) {
    auto& statistics = PlayerStatistics::Instance().OnStatisticAdded;
    statistics.Remove(statisticToken_);
    statisticToken_ = statistics.Add([](const std::string& key, int32_t value) { HandleStatisticAdded(key, value); });
    if (_subscribedPlayerModel) _subscribedPlayerModel->OnResourceChanged.Remove(resourceToken_);
    _subscribedPlayerModel = &playerModel;
    resourceToken_ = playerModel.OnResourceChanged.Add(&HandleResourceChanged);
    EnergySystem::OnEnergyConsumed().Remove(energyToken_);
    energyToken_ = EnergySystem::OnEnergyConsumed().Add(&HandleEnergyConsumed);
    GearSlotUpgradeService::OnSlotLevelChanged().Remove(slotToken_);
    slotToken_ = GearSlotUpgradeService::OnSlotLevelChanged().Add(&HandleSlotLevelChanged);
    // The ad events belong to a component that may be absent. The old reference is dropped first,
    // so without a component no stale one is left to unsubscribe from later.
    if (_subscribedMaxEvents) _subscribedMaxEvents->rewardedOnReward.Remove(adToken_);
    _subscribedMaxEvents.Reset();
    if (MAXManager* ads = MAXManager::Instance())
        if (auto* events = ads->GetNode().Get<MAXEvents>()) {
            _subscribedMaxEvents = engine::Ref<MAXEvents>(*events);
            adToken_ = events->rewardedOnReward.Add(&HandleRewardedAdWatched);
        }
}

void SevenDayChallengeGameManager::OnSaveDataGone(const SevenDayChallengeSaveData* saveData) {
    // A module the challenge is not bound to may go away without stopping it.
    if (!saveData || saveData != _saveData) return;
    PlayerStatistics::Instance().OnStatisticAdded.Remove(statisticToken_);
    EnergySystem::OnEnergyConsumed().Remove(energyToken_);
    GearSlotUpgradeService::OnSlotLevelChanged().Remove(slotToken_);
    if (_subscribedMaxEvents) _subscribedMaxEvents->rewardedOnReward.Remove(adToken_);
    // The save module is a member of the player model, so the model is being torn down as well.
    // The pointer is dropped without touching the model's event.
    _subscribedPlayerModel = nullptr;
    _subscribedMaxEvents.Reset();
    // With this cleared IsInitialized is false, so the next Initialize cannot take its early
    // return.
    _manager = nullptr;
    _saveData = nullptr;
    _config.reset();
}

void SevenDayChallengeGameManager::ResetIfStartedBeforeUnlock() {
    sdc::SevenDayChallengeManager* library = Library();
    // Only a start without any points is undone. Once points have been earned the challenge
    // continues, locked or not.
    if (!library || !library->IsStarted() || library->Points() != 0) return;
    if (FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::SevenDayChallenge)) return;
    library->ResetEvent();
    engine::Log::Info("[SevenDayChallenge] Event started before the feature unlocked: reset to not started");
}

// True only when this very call started the challenge. Callers rely on that to avoid reading the
// levels a second time.
bool SevenDayChallengeGameManager::TryStartEvent() {
    sdc::SevenDayChallengeManager* library = Library();
    if (!library || library->IsStarted()) return false;
    if (!FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::SevenDayChallenge)) return false;
    library->StartEvent();
    // Levels reached before the start raise no further event, so they are handed to the library
    // now; a quest for campaign level 5 would otherwise stay at zero for a player already at 8
    // until the next sync.
    SyncCampaignLevel();
    SyncEquipmentLevels();
    engine::Log::Info(engine::Format("{0} Event started at {1:u}, ends {2:u}", LogKey, library->StartTimeUtc(),
                                     library->EndTimeUtc()));
    return true;
}

void SevenDayChallengeGameManager::RefreshLogin() {
    if (sdc::SevenDayChallengeManager* library = Library()) library->Refresh();
}

// ---- claims

bool SevenDayChallengeGameManager::ClaimQuest(std::string_view questId) {
    if (!IsInitialized()) return false;
    // The claim's change event re-sorts the open popup's cards, which may rebind the very card whose id was passed.
    const std::string id(questId);
    MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_MissionClaim);
    if (!Library()->ClaimQuest(id)) return false;
    // Sent only after the library accepted the claim. The quest's day is counted from 1.
    FirebaseManager::SevenDayQuestClaimEvent(id, GetQuestDay(id), ActiveDayTracker::ActiveDay());
    return true;
}

bool SevenDayChallengeGameManager::ClaimMilestone(int index) {
    if (!IsInitialized()) return false;
    MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_ChapterRewardClaim);
    // Nothing is paid out here: the rewards arrive through the library's RewardGranted event,
    // which Initialize ties to HandleRewardGranted.
    return Library()->ClaimMilestone(index);
}

// Uses the index alone and looks the milestone up in the game's document, because the library's
// reward list lacks the game's full reward data.
void SevenDayChallengeGameManager::HandleRewardGranted(int milestoneIndex,
                                                       const std::vector<sdc::RewardItem>& /*rewards*/) {
    const SevenDayMilestoneGameConfig* milestone = GetMilestone(milestoneIndex);
    if (!milestone) {
        engine::Log::Warning(engine::Format("{0} Milestone #{1}: not found in config", LogKey, milestoneIndex));
        return;
    }
    std::vector<RewardData> granted;
    if (milestone->rewards)
        for (const auto& config : *milestone->rewards) {
            // Missing rewards and amounts of zero or less are skipped without a warning; the
            // warning below is for rewards the resolver refuses.
            if (!config || !config->Reward || config->Reward->RewardValue <= 0) continue;
            const RewardData& reward = *config->Reward;
            if (!ModuleRewardResolver::TryAddGameReward(&reward, reward.RewardValue, granted))
                engine::Log::Warning(engine::Format("{0} Milestone #{1}: unsupported reward {2} '{3}'", LogKey,
                                                    milestoneIndex, engine::EnumName(reward.RewardType),
                                                    reward.CodeReward));
        }
    FirebaseManager::SevenDayMilestoneClaimEvent(milestone->score, ActiveDayTracker::ActiveDay());
    // The claim has been reported by now, so a milestone with nothing to grant still counts in
    // analytics but opens no reward popup.
    if (granted.empty()) return;
    bool shown = false;
    // Relies on the callback running before RunEarn returns, as the flag it sets is read on the
    // next line.
    EconomyTracker::RunEarn("seven_day_challenge",
                            [&] { shown = ModuleRewardResolver::GrantAndShow(granted, LogKey, nullptr, {}); });
    if (shown)
        engine::Log::Info(engine::Format("{0} Claimed milestone #{1} ({2} pts): {3} rewards", LogKey, milestoneIndex,
                                         milestone->score, static_cast<int>(granted.size())));
}

// ---- progress

void SevenDayChallengeGameManager::AddProgress(std::string_view questType, int amount) {
    // Drops zero and negative amounts, so the handlers need no check of their own. Events that
    // come before Initialize or after the profile is gone are ignored.
    if (amount <= 0 || !IsInitialized()) return;
    Library()->AddProgress(questType, amount);
}

void SevenDayChallengeGameManager::HandleStatisticAdded(const std::string& key, int value) {
    // Progress is offered before the start attempt below, so the run that starts the challenge
    // reaches the library while it is still not started.
    if (auto found = QuestByStatistic().find(key); found != QuestByStatistic().end()) AddProgress(found->second, value);
    // A played or won run is the moment to try the start again, and the campaign level may have
    // moved. A successful start reads the level itself, so the separate sync is for the other
    // case.
    if (key == PlayerStatistics::Win_Times || key == PlayerStatistics::Play_Times)
        if (!TryStartEvent()) SyncCampaignLevel();
}

// Only spending counts: a change of -30 gems adds 30 to the gem quests, while +30 is ignored. A
// change of -0.4 rounds to 0, which AddProgress drops.
void SevenDayChallengeGameManager::HandleResourceChanged(GameResourceType type, float delta) {
    if (delta >= 0) return;
    const int amount = RoundHalfToEven(-static_cast<double>(delta));
    switch (type) {
    case GameResourceType::Coin:
        AddProgress(SevenDayQuestTypes::SpendCoin, amount);
        break;
    case GameResourceType::Gem:
        AddProgress(SevenDayQuestTypes::SpendGem, amount);
        break;
    // A spent skip ticket counts as a watched ad, next to the real videos counted by
    // HandleRewardedAdWatched.
    case GameResourceType::SkipAdsTicket:
        AddProgress(SevenDayQuestTypes::WatchAds, amount);
        break;
    default:
        break;
    }
}

void SevenDayChallengeGameManager::HandleRewardedAdWatched() { AddProgress(SevenDayQuestTypes::WatchAds, 1); }

void SevenDayChallengeGameManager::HandleEnergyConsumed(int amount) {
    AddProgress(SevenDayQuestTypes::ConsumeEnergy, amount);
}

void SevenDayChallengeGameManager::HandleSlotLevelChanged(EquipmentType type, int level) {
    // Levels are set and not added: going from 4 to 5 passes 5, the level reached, and not a step
    // of 1.
    if (IsInitialized()) Library()->SetProgress(SevenDayQuestTypes::UpgradeEquipmentLevel(type), level);
}

void SevenDayChallengeGameManager::TriggerSideModePlayed(std::string_view sideModeCode, int times) {
    // An empty code would build a quest type without a parameter, which TryGetParam would not
    // recognise as a side mode.
    if (sideModeCode.empty()) return;
    AddProgress(SevenDayQuestTypes::PlaySideMode(sideModeCode), times);
}

void SevenDayChallengeGameManager::TriggerSideModeWon(std::string_view sideModeCode, int times) {
    if (sideModeCode.empty()) return;
    AddProgress(SevenDayQuestTypes::WinSideMode(sideModeCode), times);
}

void SevenDayChallengeGameManager::SyncCampaignLevel() {
    // Passes the highest level reached as an absolute value, so repeating the call does not pile
    // up progress.
    if (IsInitialized())
        Library()->SetProgress(SevenDayQuestTypes::CampaignLevel,
                               CampaignSystem::Instance().GetMaxGlobalLevelReached());
}

void SevenDayChallengeGameManager::SyncEquipmentLevels() {
    if (!IsInitialized()) return;
    // Each equipment type has a quest type of its own, built from the enum name, so the whole enum
    // is walked and a new value is picked up by itself.
    for (const auto& entry : engine::EnumEntries<EquipmentType>())
        Library()->SetProgress(SevenDayQuestTypes::UpgradeEquipmentLevel(entry.Value),
                               GearSlotUpgradeService::GetSlotLevel(entry.Value));
}

void SevenDayChallengeGameManager::FlushSave(const SevenDayChallengeSaveData* saveData) {
    // The save module being captured must be the bound one, or the library would flush for a
    // module it does not store in.
    if (IsInitialized() && saveData == _saveData) Library()->FlushSave();
}

// ---- text

std::string SevenDayChallengeGameManager::GetQuestDescription(const sdc::SevenDayQuestConfig* quest) {
    if (!quest) return {};
    if (quest->type == SevenDayQuestTypes::CampaignLevel) {
        // The condition is a global level index, shown as "chapter-level".
        return Loc::F(quest->description, GrowthFundGameManager::FormatUnlockLevel(quest->condition));
    }
    // Other conditions are plain counts and are shortened, so 15000 appears as "15K".
    return Loc::F(quest->description, FormatNumber(quest->condition));
}

// Values below 10000 are written in full: 9999 stays "9999", 12500 becomes "12.5K" and 1500000
// becomes "1.5M".
std::string SevenDayChallengeGameManager::FormatNumber(int64_t value) {
    if (value >= 1000000) return engine::Format("{0:0.#}M", static_cast<float>(value) / 1000000.0f);
    if (value >= 10000) return engine::Format("{0:0.#}K", static_cast<float>(value) / 1000.0f);
    return std::to_string(value);
}

std::string SevenDayChallengeGameManager::FormatTimeRemaining() {
    const auto remaining = TimeRemaining();
    // Rounds down to whole seconds. A negative rest gives no positive unit below and ends as "0m".
    const int64_t total = std::chrono::floor<std::chrono::seconds>(remaining).count();
    const int64_t days = total / 86400, hours = (total / 3600) % 24, minutes = (total / 60) % 60;
    // Shows the two largest units and leaves out a zero second one. 93784 seconds are 1 day, 2
    // hours and 3 minutes and read "1d2h"; exactly 86400 read "1d".
    if (days >= 1) return hours > 0 ? engine::Format("{0}d{1}h", days, hours) : engine::Format("{0}d", days);
    if (hours >= 1) return minutes > 0 ? engine::Format("{0}h{1}m", hours, minutes) : engine::Format("{0}h", hours);
    if (minutes > 0) return engine::Format("{0}m", minutes);
    // Under a minute: one while any time is left, a fraction of a second too.
    return engine::Format("{0}m", remaining > decltype(remaining)::zero() ? 1 : 0);
}

// Counts days from 1, so a quest in the first list gives 1. Zero means the quest is unknown or the
// challenge is not running.
int SevenDayChallengeGameManager::GetQuestDay(std::string_view questId) {
    if (!Library()) return 0;
    const auto& days = Library()->Config().days;
    for (size_t day = 0; day < days.size(); ++day)
        for (const auto& quest : days[day].quests)
            if (quest.id == questId) return static_cast<int>(day) + 1;
    return 0;
}

bool SevenDayChallengeGameManager::IsSideModeQuest(std::string_view questType) {
    std::string param;
    return SevenDayQuestTypes::TryGetParam(questType, SevenDayQuestTypes::PlaySideModeFormat, param) ||
           SevenDayQuestTypes::TryGetParam(questType, SevenDayQuestTypes::WinSideModeFormat, param);
}

TabButtonEnum SevenDayChallengeGameManager::GetGoTab(const std::string* questType) {
    // A quest that was not found leads to the main tab, the same answer as for a type without a
    // rule.
    if (!questType) return TabButtonEnum::Main;
    if (auto found = GoTabByQuest().find(*questType); found != GoTabByQuest().end()) return found->second;
    std::string param;
    // These types carry the equipment name, so they cannot be table keys and are recognised by
    // their format. Side mode types match nothing here and fall through to the main tab.
    if (SevenDayQuestTypes::TryGetParam(*questType, SevenDayQuestTypes::UpgradeEquipmentLevelFormat, param))
        return TabButtonEnum::Equipment;
    return TabButtonEnum::Main;
}

void SevenDayChallengeGameManager::HandleGo(std::string_view questId, const std::function<void()>& closePopup) {
    const sdc::SevenDayQuestConfig* quest = GetQuestConfig(questId);
    const std::string* type = quest ? &quest->type : nullptr;
    const TabButtonEnum tab = GetGoTab(type);
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    MainTabsBottom* bar = screens ? screens->GetHUD<MainTabsBottom>() : nullptr;
    // Both refusals in this method come before the popup is closed, so a player who cannot go
    // anywhere keeps the quest list open.
    if (!bar || !MainTabUnlockEvaluator::IsTabUnlocked(tab)) {
        engine::Log::Info(
            engine::Format("{0} Go '{1}': tab {2} is not available", LogKey, type ? *type : "", engine::EnumName(tab)));
        return;
    }
    const bool sideMode = type && IsSideModeQuest(*type);
    if (sideMode && !FeatureUnlockSystem::IsFeatureUnlocked(GameFeatureIds::SideMode)) {
        const std::string message =
            FeatureUnlockSystem::FormatFeatureUnlockRequirementMessage(GameFeatureIds::SideMode);
        // The requirement text can be empty, in which case the refusal is only logged.
        if (!message.empty()) MWModuleBridge::ShowMessage(message);
        engine::Log::Info("[SevenDayChallenge] Go '" + *type + "': SideMode is locked");
        return;
    }
    // Nothing after this point reads the quest or its id, so the popup that supplied them may go
    // away here.
    if (closePopup) closePopup();
    bar->SelectTab(tab);
    // Opened after the tab change, since side modes have no tab of their own and are reached from
    // the main one.
    if (sideMode) PopupSideMode::Show();
}

// ---- maintenance

void SevenDayChallengeGameManager::SkipToNextDay() {
    // May be called before start-up, so it binds the challenge first and gives up if there is
    // still no profile. The other maintenance calls below begin the same way.
    Initialize();
    if (!IsInitialized()) return;
    Library()->DebugSkipToNextDay();
    // Saving captures the module, which flushes the deferred progress, so the change is not left
    // waiting for the next regular save.
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    // DaysElapsed starts at 0, so the log adds 1 to name the first day as day 1.
    engine::Log::Info(engine::Format("{0} Next day: day {1}, active={2}", LogKey, DaysElapsed() + 1, IsActive()));
}

void SevenDayChallengeGameManager::CompleteAllUnlocked() {
    Initialize();
    if (!IsInitialized()) return;
    // With false only the unlocked days are meant; CompleteAllQuests passes true to include the
    // locked ones.
    Library()->DebugCompleteAll(false);
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    engine::Log::Info(engine::Format("{0} All unlocked quests completed (day {1})", LogKey, DaysElapsed() + 1));
}

void SevenDayChallengeGameManager::CompleteAllQuests() {
    Initialize();
    if (!IsInitialized()) return;
    Library()->DebugCompleteAll(true);
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    engine::Log::Info(
        engine::Format("{0} All quests of {1} days completed (day {2})", LogKey, DayCount(), DaysElapsed() + 1));
}

void SevenDayChallengeGameManager::ResetData() {
    Initialize();
    if (!IsInitialized()) return;
    Library()->ResetEvent();
    // A reset leaves the challenge not started, so it is started again at once. If the feature is
    // locked the attempt does nothing and the challenge waits for a later one.
    TryStartEvent();
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    engine::Log::Info("[SevenDayChallenge] Data reset");
}

// Checks the document against what the game can really do and writes warnings only. It needs the
// library to be running, because quests are read from its config while milestones are read from
// the game's.
void SevenDayChallengeGameManager::ValidateConfig() {
    sdc::SevenDayChallengeManager* library = Library();
    if (!library || !_config) return;
    std::vector<std::string> known;
    // The types the statistics feed, followed by those that reach the library in other ways. A
    // type given a new handler must be added to the list below, or its quests will be reported as
    // having no hook.
    for (const auto& [statistic, type] : QuestByStatistic())
        known.push_back(type);
    for (std::string_view type :
         {SevenDayQuestTypes::Login, SevenDayQuestTypes::CampaignLevel, SevenDayQuestTypes::SpendGem,
          SevenDayQuestTypes::SpendCoin, SevenDayQuestTypes::WatchAds, SevenDayQuestTypes::ConsumeEnergy})
        known.emplace_back(type);
    const auto& campaign = ConfigManager::CampaignConfig();
    // Without a campaign document the limit is the largest int, so the level check below cannot
    // fire.
    const int totalLevels = campaign ? campaign->GetTotalLevelCount() : std::numeric_limits<int>::max();
    int pointSum = 0;
    for (const auto& day : library->Config().days)
        for (const auto& quest : day.quests) {
            // Adds up the points of every quest on all days, the ceiling that each milestone score
            // is compared with further down.
            pointSum += quest.points;
            std::string param;
            if (SevenDayQuestTypes::TryGetParam(quest.type, SevenDayQuestTypes::PlaySideModeFormat, param) ||
                SevenDayQuestTypes::TryGetParam(quest.type, SevenDayQuestTypes::WinSideModeFormat, param)) {
                const SideModeConfig* sideMode = nullptr;
                if (!SideModeSystem::TryGetConfig(param, sideMode))
                    engine::Log::Warning("[SevenDayChallenge] Config quest '" + quest.id + "': SideMode '" + param +
                                         "' is not in SideModeConfig.json");
            } else if (SevenDayQuestTypes::TryGetParam(quest.type, SevenDayQuestTypes::UpgradeEquipmentLevelFormat,
                                                       param)) {
                const bool number = !param.empty() && param.find_first_not_of("0123456789+-") == std::string::npos;
                // The name must equal an enum entry exactly, including upper and lower case.
                bool named = false;
                for (const auto& entry : engine::EnumEntries<EquipmentType>())
                    named = named || entry.Name == param;
                if (number || !named)
                    engine::Log::Warning("[SevenDayChallenge] Config quest '" + quest.id + "': '" + param +
                                         "' is not an EquipmentType");
            } else if (std::find(known.begin(), known.end(), quest.type) == known.end()) {
                engine::Log::Warning("[SevenDayChallenge] Config quest '" + quest.id + "': type '" + quest.type +
                                     "' has no game hook and can never be completed");
            }
            if (quest.type == SevenDayQuestTypes::CampaignLevel && quest.condition > totalLevels)
                engine::Log::Warning(engine::Format("{0} Config quest '{1}': level {2} > campaign levels {3}", LogKey,
                                                    quest.id, quest.condition, totalLevels));
        }
    // Dereferenced without a test, so it relies on NormalizeAfterLoad having put a list there.
    const auto& milestones = *_config->milestones;
    for (size_t i = 0; i < milestones.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!milestones[i]) {
            engine::Log::Warning(engine::Format("{0} Config milestone #{1}: missing", LogKey, index));
            continue;
        }
        const SevenDayMilestoneGameConfig& milestone = *milestones[i];
        // If the quests add up to 100 points, a milestone at 120 could not be reached with them
        // and is reported.
        if (milestone.score > pointSum)
            engine::Log::Warning(engine::Format("{0} Config milestone #{1}: score {2} > total quest points {3}", LogKey,
                                                index, milestone.score, pointSum));
        if (!milestone.rewards) continue;
        for (const auto& reward : *milestone.rewards) {
            std::string reason;
            const RewardData* data = reward && reward->Reward ? &*reward->Reward : nullptr;
            // A missing reward is passed as null and must be refused here, because the checks
            // after the continue dereference it.
            if (!ModuleRewardResolver::IsSupported(data, reason)) {
                engine::Log::Warning(engine::Format("{0} Config milestone #{1}: {2}", LogKey, index, reason));
                continue;
            }
            // Equipment may take its rarity from the reward or from the item's base; the warning
            // is for pieces that have it from neither.
            if (ItemConfigManager::GetEquipmentConfig(data->CodeReward) && data->Rarity == Rarity::None &&
                ItemConfigManager::GetRarityBase(data->CodeReward) == Rarity::None)
                engine::Log::Warning(engine::Format("{0} Config milestone #{1}: equipment '{2}' has no Rarity", LogKey,
                                                    index, data->CodeReward));
            const std::string key = reward->GetIconKey();
            if (ModuleRewardResolver::GetIcon(key).empty())
                engine::Log::Warning(
                    engine::Format("{0} Config milestone #{1}: missing icon '{2}'", LogKey, index, key));
        }
    }
    // A missing last milestone has no score, as the challenge itself reads it.
    const int lastScore = milestones.empty() || !milestones.back() ? 0 : milestones.back()->score;
    // The progress bar's total and the last milestone's score are written separately in the
    // document, so this is where a change made to only one of them shows up.
    if (lastScore != library->TotalPoints())
        engine::Log::Warning(engine::Format("{0} Config: progressScroll total {1} != last milestone score {2}", LogKey,
                                            library->TotalPoints(), lastScore));
}

} // namespace marlow
