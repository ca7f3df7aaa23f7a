/*
 * Keeps the starter pack's state in the profile and moves it from Locked through Active and
 * Cooldown to Taken. Refresh is the heart: it reads the clock, lets the timeline close a wave, has
 * the picker choose gear for the next one, then saves and raises OnChanged. Showing and taking the
 * pack both run Refresh first, so they judge the state as of now. The return and loss flags live
 * in memory, while the new wave flag is saved with the profile; ConsumePendingTriggers clears all
 * three.
 */
#include "offers/starterpack/starter_pack_system.h"
#include "sidemodes/run/side_mode_run_state.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/item_data.h"
#include "items/profile_access.h"
#include "items/rewards/blueprint_random_reward.h"
#include "items/rewards/module_reward_resolver.h"
#include "offers/starterpack/starter_pack_config.h"
#include "offers/starterpack/view/popup_starter_pack.h"
#include "progression/features/feature_unlock_system.h"
#include "run/game_play_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/iap_location_tracker.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

using std::chrono::seconds;

// ---- timeline

void StarterPackTimeline::StartWave(StarterPackSaveData& save, const StarterPackConfig& config, UtcTime now,
                                    std::shared_ptr<RewardData> mainReward) {
    // The end is fixed here from the tuning of the moment, so a later change of
    // WaveDurationSeconds leaves the open wave alone. With the default 172800 s, a wave begun at
    // time 0 ends at 172800.
    save.WaveStartUtc = now;
    save.State = StarterPackState::Active;
    save.WaveIndex += 1;
    save.WaveEndUtc = now + seconds(config.WaveDurationSeconds);
    save.MainReward = std::move(mainReward);
    save.CooldownEndUtc = {};
    save.OpenedThisWave = false;
    save.PendingWaveIntro = true;
}

// Both checks run in one call, so a long absence can close a wave and finish its rest together.
// With the defaults and a wave from 0 to 172800, the rest ends at 259200: a call at 200000 gives
// Cooldown and false, one at 300000 gives Cooldown and true. The caller then starts one new wave
// at 300000, however many would have fitted in between. Locked and Taken pass through untouched
// and give false.
bool StarterPackTimeline::Advance(StarterPackSaveData& save, const StarterPackConfig& config, UtcTime now) {
    if (save.State == StarterPackState::Active && now >= save.WaveEndUtc) {
        save.State = StarterPackState::Cooldown;
        // Counted from the wave's end, not from now.
        save.CooldownEndUtc = save.WaveEndUtc + seconds(config.CooldownSeconds);
        save.PendingWaveIntro = false;
    }
    return save.State == StarterPackState::Cooldown && now >= save.CooldownEndUtc;
}

std::chrono::system_clock::duration StarterPackTimeline::GetRemaining(const StarterPackSaveData& save, UtcTime now) {
    // Zero from the exact end on, matching the >= in Advance, so the result is never negative.
    if (save.State != StarterPackState::Active || save.WaveEndUtc <= now) return {};
    return save.WaveEndUtc - now;
}

// ---- the wave's gear

int StarterPackMainRewardPicker::NextUnseeded(int count) { return engine::Random::Range(0, count); }

std::shared_ptr<RewardData> StarterPackMainRewardPicker::Clone(const RewardData* reward) {
    return reward ? std::make_shared<RewardData>(*reward) : nullptr;
}

bool StarterPackMainRewardPicker::HasOwned(const std::vector<OwnedGear>& owned, EquipmentType slot,
                                           bool requireSpecial) {
    return std::ranges::any_of(owned, [&](const OwnedGear& gear) {
        if (gear.Slot != slot) return false;
        // Without requireSpecial, gear counts only above Rare, special or not; with it, special
        // gear counts at any rarity.
        return requireSpecial ? gear.IsSpecial : static_cast<int>(gear.Rarity) > static_cast<int>(Rarity::Rare);
    });
}

std::vector<StarterPackMainRewardPicker::OwnedGear> StarterPackMainRewardPicker::CollectOwnedGear() {
    std::vector<OwnedGear> owned;
    PlayerModel* model = CurrentPlayerModel();
    // With no profile the list is empty, which Pick reads as a player lacking gear in every slot.
    if (!model) return owned;
    for (const ItemDataPtr& item : model->InventoryPlayer.GetListEquipmentForMergeDisplay()) {
        if (!item) continue;
        const auto* definition = dynamic_cast<const ItemEquipmentConfig*>(item->ConfigItem());
        if (!definition) continue;
        owned.push_back({definition->EquipmentType, item->Rarity(), definition->SpecialItem});
    }
    return owned;
}

std::vector<StarterPackMainRewardPicker::GearConfig> StarterPackMainRewardPicker::CollectGearConfigs() {
    std::vector<GearConfig> configs;
    for (const auto& [code, definition] : ConfigManager::GearItemConfigs())
        if (definition) configs.push_back({code, definition->EquipmentType, definition->SpecialItem});
    return configs;
}

std::shared_ptr<RewardData> StarterPackMainRewardPicker::Pick(const RewardData* defaultReward, const NextIndex& next) {
    return Pick(CollectOwnedGear(), CollectGearConfigs(), defaultReward, next);
}

std::shared_ptr<RewardData> StarterPackMainRewardPicker::Pick(const std::vector<OwnedGear>& owned,
                                                              const std::vector<GearConfig>& configs,
                                                              const RewardData* defaultReward, const NextIndex& next) {
    // One slot without gear above Rare decides the mode for the whole pick. If just Boots lacks
    // it, only non-special Boots fit; if none are configured the default reward is used, even when
    // special gear is missing elsewhere. Special gear comes into play once all six slots hold
    // something above Rare.
    bool anyLacksEpic = false;
    for (EquipmentType slot : Slots)
        anyLacksEpic = anyLacksEpic || !HasOwned(owned, slot, false);
    std::vector<const GearConfig*> candidates;
    for (const GearConfig& config : configs) {
        const bool fits = anyLacksEpic ? !config.IsSpecial && !HasOwned(owned, config.Slot, false)
                                       : config.IsSpecial && !HasOwned(owned, config.Slot, true);
        if (fits) candidates.push_back(&config);
    }
    if (candidates.empty()) return Clone(defaultReward);
    const int count = static_cast<int>(candidates.size());
    // The list isn't empty here, so the clamp has valid bounds. An empty next takes the first
    // candidate, and a result out of range is pulled to the nearest end: with count 3, a 7 becomes
    // 2.
    const int index = std::clamp(next ? next(count) : 0, 0, count - 1);
    return std::make_shared<RewardData>(RewardData{.RewardType = RewardType::Item,
                                                   .CodeReward = candidates[index]->Code,
                                                   .Rarity = Rarity::Epic,
                                                   .RewardValue = 1,
                                                   .Level = 1});
}

// ---- the offer

engine::Event<>& StarterPackSystem::OnChanged() {
    static engine::Event<> event;
    return event;
}

StarterPackSystem::UtcTime StarterPackSystem::Now() { return engine::Clock::Main().UtcNow(); }

const StarterPackConfig& StarterPackSystem::Config() {
    if (const auto& loaded = ConfigManager::StarterPackConfig()) return *loaded;
    static StarterPackConfig defaults;
    defaults = StarterPackConfig{};
    return defaults;
}

StarterPackSaveData* StarterPackSystem::Save() {
    PlayerModel* model = CurrentPlayerModel();
    return model ? &model->StarterPackSaveData : nullptr;
}

int StarterPackSystem::State() {
    const StarterPackSaveData* save = Save();
    return static_cast<int>(save ? save->State : StarterPackState::Locked);
}

bool StarterPackSystem::IsActive() { return State() == static_cast<int>(StarterPackState::Active); }

bool StarterPackSystem::HasRedDot() {
    const StarterPackSaveData* save = Save();
    return save && save->State == StarterPackState::Active && !save->OpenedThisWave;
}

int StarterPackSystem::ValuePercent() { return Config().ValuePercent; }
std::string StarterPackSystem::BannerSpriteId() { return Config().BannerSpriteId; }

std::vector<RewardData> StarterPackSystem::SubRewards() {
    std::vector<RewardData> rewards;
    for (const auto& reward : Config().SubRewards)
        if (reward) rewards.push_back(*reward);
    return rewards;
}

// Points into the save: a new wave replaces the reward, so fetch it again rather than keep it.
const RewardData* StarterPackSystem::MainReward() {
    const StarterPackSaveData* save = Save();
    return save ? save->MainReward.get() : nullptr;
}

std::chrono::system_clock::duration StarterPackSystem::Remaining() {
    const StarterPackSaveData* save = Save();
    return save ? StarterPackTimeline::GetRemaining(*save, Now()) : std::chrono::system_clock::duration{};
}

void StarterPackSystem::Initialize() {
    pendingReturnT2_ = true;
    pendingLoseT3_ = false;
    backgroundSinceUtc_ = {}; // a game started afresh was never in the background
    Refresh();
}

void StarterPackSystem::Refresh() {
    StarterPackSaveData* save = Save();
    if (!save || save->State == StarterPackState::Taken) return;
    // The wave number is needed beside the state: when a wave and its rest both ended since the
    // last call, the state goes from Active to Active and only WaveIndex, say 1 to 2, shows the
    // change.
    const StarterPackState stateBefore = save->State;
    const int waveBefore = save->WaveIndex;
    const UtcTime now = Now();
    const StarterPackConfig& config = Config();
    const bool waveDue = save->State == StarterPackState::Locked ? FeatureUnlockSystem::IsFeatureUnlocked(FeatureId)
                                                                 : StarterPackTimeline::Advance(*save, config, now);
    if (waveDue) {
        StarterPackTimeline::StartWave(*save, config, now,
                                       StarterPackMainRewardPicker::Pick(config.DefaultMainReward.get()));
        engine::Log::Info("{} wave {} started, end={}, main={}", LogTag, save->WaveIndex,
                          engine::Format("{0:u}", save->WaveEndUtc), Describe(save->MainReward.get()));
    }
    // The popup and the home button call this every second, so an unchanged offer must leave
    // before the save and the event.
    if (save->State == stateBefore && save->WaveIndex == waveBefore) return;
    if (save->State == StarterPackState::Cooldown)
        engine::Log::Info("{} wave {} expired, cooldown until {}", LogTag, save->WaveIndex,
                          engine::Format("{0:u}", save->CooldownEndUtc));
    if (GameManager* manager = GameManager::Instance()) manager->SaveGameNow();
    OnChanged().Raise();
}

bool StarterPackSystem::HasPendingAutoShow() {
    const StarterPackSaveData* save = Save();
    if (!save || save->State != StarterPackState::Active) return false;
    const StarterPackConfig& config = Config();
    // The switches are applied here, not where the flags are raised. A loss during the rest
    // therefore stays noted and can open the popup when the next wave starts, unless the flags are
    // consumed or the game restarts first.
    return (config.EnableTriggerT1 && save->PendingWaveIntro) || (config.EnableTriggerT2 && pendingReturnT2_) ||
           (config.EnableTriggerT3 && pendingLoseT3_);
}

void StarterPackSystem::ConsumePendingTriggers() {
    pendingReturnT2_ = false;
    pendingLoseT3_ = false;
    if (StarterPackSaveData* save = Save()) save->PendingWaveIntro = false;
}

void StarterPackSystem::OnAppBackground() {
    // The zero time means not in the background. A second call keeps the first time: gone at 100
    // s, again at 200 s and back at 450 s counts as 350 s away, past the default 300.
    if (backgroundSinceUtc_ == UtcTime{}) backgroundSinceUtc_ = Now();
}

void StarterPackSystem::OnAppForeground() {
    if (backgroundSinceUtc_ == UtcTime{}) return;
    const double away = std::chrono::duration<double>(Now() - backgroundSinceUtc_).count();
    backgroundSinceUtc_ = {};
    if (away >= Config().MinBackgroundSecondsT2) {
        pendingReturnT2_ = true;
        engine::Log::Info("{} T2: back after {}s", LogTag, engine::Format("{0:0}", away));
    }
    Refresh();
}

void StarterPackSystem::NotifyCampaignLost() {
    if (SideModeRunState::IsActive()) return;
    if (GamePlayManager* run = GamePlayManager::Instance(); run && run->IsTutorialRun()) return;
    pendingLoseT3_ = true;
}

PopupStarterPack* StarterPackSystem::ShowPopup(std::string_view source) {
    // Closes a wave that ran out since the last tick, so a late button tap can't open an expired
    // offer.
    Refresh();
    StarterPackSaveData* save = Save();
    if (!save || save->State != StarterPackState::Active) return nullptr;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    PopupStarterPack* popup = popups ? popups->ShowHUD<PopupStarterPack>() : nullptr;
    // Consumed after the try to show, even if no popup came, so a failed show isn't repeated at
    // each poll of the home flow.
    ConsumePendingTriggers();
    if (!popup) {
        engine::Log::Warning("{} ShowPopup ({}) failed: popup is null", LogTag, source);
        return nullptr;
    }
    // Set before OnChanged below: the home button then reads HasRedDot as false and hides its dot.
    save->OpenedThisWave = true;
    popup->SetData();
    IapLocationTracker::OfferShown(IapProductKey::Of(ProductId), IapLocationTracker::FromSource(source));
    OnChanged().Raise();
    engine::Log::Info("{} ShowPopup ({}) wave={} remaining={}", LogTag, source, save->WaveIndex,
                      FormatCountdown(Remaining()));
    return popup;
}

void StarterPackSystem::TakePack() {
    Refresh();
    StarterPackSaveData* save = Save();
    if (!save || save->State != StarterPackState::Active) return;
    MWModuleBridge::PlayClickSound();
    const std::vector<RewardData> rewards = BuildGrantList(*save);
    // The state turns Taken before the grant, so a call that comes in while the rewards are handed
    // out returns at the check above and grants nothing more.
    save->State = StarterPackState::Taken;
    save->PendingWaveIntro = false;
    ConsumePendingTriggers();
    if (PopupManagerHUD* popups = PopupManagerHUD::Instance())
        if (auto* popup = popups->GetHUD<PopupStarterPack>()) popup->Hide(true);
    EconomyTracker::RunEarn(EarnSource,
                            [&] { ModuleRewardResolver::GrantAndShow(rewards, "[StarterPack]", nullptr, {}); });
    if (GameManager* manager = GameManager::Instance()) manager->SaveGameNow();
    OnChanged().Raise();
    engine::Log::Info("{} taken: {} (+{} rewards)", LogTag, Describe(rewards.empty() ? nullptr : &rewards.front()),
                      rewards.size());
}

std::vector<RewardData> StarterPackSystem::BuildGrantList(StarterPackSaveData& save) {
    std::vector<RewardData> result;
    std::shared_ptr<RewardData> main = save.MainReward;
    // A wave without a stored reward gets a fresh pick at the moment of taking; if that comes up
    // empty too, the list holds just the extras.
    if (!main) main = StarterPackMainRewardPicker::Pick(Config().DefaultMainReward.get());
    if (main) result.push_back(*main);
    for (const auto& reward : Config().SubRewards) {
        // A fresh list for each extra, as one configured reward may resolve into several concrete
        // ones. Those of type Resource go through MergeIntoList, the others are appended as
        // entries of their own.
        std::vector<RewardData> scratch;
        if (!reward || !ModuleRewardResolver::TryAddGameReward(reward.get(), reward->RewardValue, scratch)) {
            engine::Log::Warning("{} unsupported sub reward {}", LogTag, Describe(reward.get()));
            continue;
        }
        for (const RewardData& concrete : scratch) {
            if (concrete.RewardType == RewardType::Resource)
                BlueprintRandomReward::MergeIntoList(&result, &concrete);
            else
                result.push_back(concrete);
        }
    }
    return result;
}

std::string StarterPackSystem::FormatCountdown(std::chrono::system_clock::duration left) {
    // Whole seconds, cut toward zero, with negative time shown as 0. From a day up the minutes are
    // dropped: 108000 s gives "1d 6h", 86399 s gives "23:59:59".
    const int64_t total = std::max<int64_t>(0, std::chrono::duration_cast<seconds>(left).count());
    constexpr int64_t Day = 86400, Hour = 3600, Minute = 60;
    if (total >= Day) return engine::Format("{0}d {1}h", total / Day, (total % Day) / Hour);
    return engine::Format("{0:00}:{1:00}:{2:00}", total / Hour, (total % Hour) / Minute, total % Minute);
}

std::string StarterPackSystem::Describe(const RewardData* reward) {
    if (!reward) return "null";
    return engine::Format("{0}:{1}:{2}", engine::EnumName(reward->RewardType), reward->CodeReward,
                          engine::EnumName(reward->Rarity));
}

} // namespace marlow
