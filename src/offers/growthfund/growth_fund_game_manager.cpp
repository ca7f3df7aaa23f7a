/*
 * Binds the library's GrowthFundManager to the current profile and routes the game's requests
 * through it. Initialize gives the library a converted document, a storage over the profile's save
 * module and a level provider, then listens to its events. A claim goes into the library and comes
 * back through HandleRewardClaimed, which grants it at once or, while ClaimAll runs, gathers it in
 * _claimAllRewards for one grant per line. The state is static and shared by these methods, and
 * whatever depends on _manager is guarded by IsInitialized.
 */
#include "offers/growthfund/growth_fund_game_manager.h"

#include <cmath>
#include <limits>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/profile_access.h"
#include "items/rewards/blueprint_random_reward.h"
#include "items/rewards/module_reward_resolver.h"
#include "offers/growthfund/growth_fund_game_config.h"
#include "offers/growthfund/view/popup_growth_fund.h"
#include "platform/preferences.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/economy/economy_tracker.h"
#include "telemetry/trackers/iap_location_tracker.h"
#include "telemetry/trackers/tracking_params.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_reward_over_view.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

using GrowthFund::GrowthFundTier;

namespace {

// Follows the current floating-point rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEvenToInt(double value) { return static_cast<int>(std::nearbyint(value)); }

} // namespace

// The event is created on first use and belongs to no manager, so listeners may subscribe before
// Initialize and stay subscribed when a new GrowthFundManager takes over.
engine::Event<>& GrowthFundGameManager::OnChanged() {
    static engine::Event<> event;
    return event;
}

// Falls back to an empty document, so callers can index it without a null check. The reference
// must not be kept across Initialize, which replaces _config.
const GrowthFundGameConfig& GrowthFundGameManager::GameConfig() {
    static const GrowthFundGameConfig empty;
    return _config ? *_config : empty;
}

// The library has one active manager. If another call to its own Initialize replaces it, the
// pointer held here no longer matches Current and the fund counts as uninitialized until it is
// bound again.
bool GrowthFundGameManager::IsInitialized() { return _manager && _manager == GrowthFund::GrowthFundManager::Current(); }

bool GrowthFundGameManager::HasClaimable() { return IsInitialized() && _manager->HasClaimable(); }

// Tier and row unlock entries are shared with the game's document, while lines and rewards are
// rebuilt with just the fields the library uses. A null line still yields an empty line, so a line
// and row index means the same reward in both configurations.
GrowthFund::GrowthFundConfig GrowthFundGameManager::Convert(const GrowthFundGameConfig& config) {
    GrowthFund::GrowthFundConfig converted;
    converted.Tiers = config.Tiers;
    converted.RowUnlocks = config.RowUnlocks;
    for (const auto& line : config.Lines) {
        auto moduleLine = std::make_shared<GrowthFund::GrowthFundLineConfig>();
        if (line) {
            moduleLine->CodeName = line->CodeName;
            for (const auto& reward : line->Rewards) {
                // A missing reward keeps its place, so that the rows stay aligned.
                auto moduleReward = std::make_shared<GrowthFund::GrowthFundRewardConfig>();
                if (reward) {
                    moduleReward->UnlockLevel = reward->UnlockLevel;
                    if (reward->Reward) {
                        moduleReward->ItemCodeName = reward->Reward->GetDisplayCode();
                        // Only the library's copy is rounded; HandleRewardClaimed works with the
                        // unrounded RewardValue of the game's reward.
                        moduleReward->Quantity = RoundHalfEvenToInt(reward->Reward->RewardValue);
                    }
                }
                moduleLine->Rewards.push_back(std::move(moduleReward));
            }
        }
        converted.Lines.push_back(std::move(moduleLine));
    }
    return converted;
}

// Runs from the destructor of every GrowthFundSaveData, so Holds filters out modules the fund is
// not bound to and leaves a newer binding alone.
void GrowthFundGameManager::OnSaveDataGone(const GrowthFundSaveData* saveData) {
    if (!_storage || !_storage->Holds(saveData)) return;
    // Release has to come first: the library's active manager still shares this storage after the
    // resets below. With the pointer cleared, a late Load or Save there does nothing instead of
    // touching a destroyed module.
    _storage->Release();
    _storage.reset();
    _saveData = nullptr;
    _manager.reset();
}

void GrowthFundGameManager::Initialize() {
    PlayerModel* model = CurrentPlayerModel();
    if (!model) {
        engine::Log::Warning("[GrowthFund] Initialize skipped: PlayerModel is not loaded");
        return;
    }
    GrowthFundSaveData* save = &model->GrowthFundSaveData;
    // Repeated calls for the same profile end here and keep the running manager with its handlers.
    // Another save address, or a library manager replaced elsewhere, goes on to a full rebind.
    if (IsInitialized() && _saveData == save) return;
    _saveData = save;
    _config = ConfigManager::GrowthFundConfig();
    // With an empty document the fund still starts, but has no lines: RowCount is 0 and nothing is
    // claimable.
    if (!_config) _config = std::make_shared<GrowthFundGameConfig>();
    // The library takes its configuration as text. Even an empty document serializes to a
    // non-empty object, which keeps the library from loading its default file instead.
    const std::string json = engine::json::ToText(Convert(*_config), engine::json::Style::Compact);
    _storage = std::make_shared<GrowthFundGameStorage>(*save);
    _manager = GrowthFund::GrowthFundManager::Initialize(json, _storage);
    // The manager is a new object, so each handler is attached once. With the provider set, the
    // level is asked for live and the playerLevel in the save is not consulted.
    _manager->PlayerLevelProvider = &GrowthFundGameManager::GetPlayerLevel;
    _manager->RewardClaimed.Add(&GrowthFundGameManager::HandleRewardClaimed);
    _manager->Changed.Add([] { OnChanged().Raise(); });
}

std::string GrowthFundGameManager::ProductIdOf(GrowthFundTier tier) {
    return "growth_fund_" + std::string(engine::EnumName(tier));
}

void GrowthFundGameManager::ShowPopup(std::string_view source) {
    // Binds the fund if that has not happened yet. Initialize can return without binding, for
    // example with no player model loaded, hence the check that follows.
    Initialize();
    if (!IsInitialized()) return;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    PopupGrowthFund* popup = popups ? popups->ShowHUD<PopupGrowthFund>() : nullptr;
    if (!popup) {
        engine::Log::Warning("[GrowthFund] ShowPopup ({}) failed: popup is null", source);
        return;
    }
    popup->SetData();
    // Only tiers still on offer are reported as shown: with TIER_2 taken, just TIER_3 is sent.
    for (GrowthFundTier tier : {GrowthFundTier::TIER_2, GrowthFundTier::TIER_3})
        if (!_manager->IsTierTaken(tier))
            IapLocationTracker::OfferShown(IapProductKey::Of(ProductIdOf(tier)), IapLocationTracker::HomeIcon);
    engine::Log::Info("{} ShowPopup ({}): level={}, tiers={}, claimable={}", LogKey, source, _manager->PlayerLevel(),
                      _manager->TakenTiersText(), _manager->HasClaimable());
}

// Having reached global level 5 gives 4, so a reward with UnlockLevel 4 opens by play once level 5
// is reached. A maximum of 1 or 0 gives 0.
int GrowthFundGameManager::GetPlayerLevel() {
    return std::max(0, CampaignSystem::Instance().GetMaxGlobalLevelReached() - 1);
}

// This and the following wrappers give a neutral answer while the fund is not bound, so they may
// be called before Initialize.
int GrowthFundGameManager::RowCount() { return IsInitialized() ? _manager->RowCount() : 0; }
int GrowthFundGameManager::NextLockedRow() { return IsInitialized() ? _manager->NextLockedRow() : 0; }
bool GrowthFundGameManager::IsLineActive(int line) { return IsInitialized() && _manager->IsLineActive(line); }
bool GrowthFundGameManager::IsLevelReached(int line, int row) {
    return IsInitialized() && _manager->IsLevelReached(line, row);
}
bool GrowthFundGameManager::IsClaimed(int line, int row) { return IsInitialized() && _manager->IsClaimed(line, row); }
const GrowthFund::GrowthFundRowUnlockConfig* GrowthFundGameManager::GetRowUnlock(int row) {
    return IsInitialized() ? _manager->GetRowUnlock(row) : nullptr;
}
// True reports that the library recorded the claim. The grant has its own outcome inside
// HandleRewardClaimed, which has already run when this returns.
bool GrowthFundGameManager::Claim(int line, int row) { return IsInitialized() && _manager->Claim(line, row); }
// Reads the game's document instead of the library's copy, since only the former carries the icon,
// the frame tier and the full RewardData.
const GrowthFundRewardGameConfig* GrowthFundGameManager::GetReward(int line, int row) {
    return IsInitialized() ? GameConfig().GetReward(line, row) : nullptr;
}

std::string GrowthFundGameManager::FormatUnlockLevel(int globalLevel) {
    const CampaignConfig* campaign = CampaignSystem::Config();
    std::string chapterId;
    int level = 0;
    // A level the campaign cannot place takes the same way out as a missing campaign, so the text
    // is never empty.
    if (!campaign || !campaign->TryFromGlobalLevelIndex(globalLevel, chapterId, level))
        return std::to_string(globalLevel);
    return std::to_string(campaign->GetChapterOrdinalNumber(chapterId)) + "-" + std::to_string(level);
}

int GrowthFundGameManager::GetSuperValuePercent(GrowthFundTier tier) {
    if (!IsInitialized()) return 0;
    const GrowthFund::GrowthFundTierConfig* config = _manager->GetTierConfig(tier);
    return config ? config->SuperValuePercent : 0;
}

// On an unknown name `type` stays untouched, so the result has to be checked before using it.
bool GrowthFundGameManager::TryGetResourceType(std::string_view codeName, GameResourceType& type) {
    auto parsed = engine::ParseEnum<GameResourceType>(codeName);
    if (!parsed) return false;
    type = *parsed;
    return true;
}

// A balance equal to the price is enough. A null unlock or an ItemCodeName that names no resource
// type gives false. This is only a query; TryBuyNextRow makes its own check before paying.
bool GrowthFundGameManager::CanAfford(const GrowthFund::GrowthFundRowUnlockConfig* unlock) {
    PlayerModel* model = CurrentPlayerModel();
    GameResourceType type{};
    if (!GameManager::Instance() || !model || !unlock || !TryGetResourceType(unlock->ItemCodeName, type)) return false;
    return model->GetResourceValue(type) >= static_cast<float>(unlock->Price);
}

bool GrowthFundGameManager::TryBuyNextRow() {
    if (!IsInitialized()) return false;
    const int row = _manager->NextLockedRow();
    // With every row reached there is nothing to sell, whatever the price table says.
    if (row >= _manager->RowCount()) return false;
    // GetRowUnlock gives null for an entry without an item code or a price above zero, so past the
    // check below the amount handed to ChangeResource is always negative.
    const GrowthFund::GrowthFundRowUnlockConfig* unlock = _manager->GetRowUnlock(row);
    PlayerModel* model = CurrentPlayerModel();
    GameResourceType type{};
    if (!unlock || !model || !TryGetResourceType(unlock->ItemCodeName, type)) return false;
    if (model->GetResourceValue(type) < static_cast<float>(unlock->Price)) {
        MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_Shop_PurchaseFail);
        engine::Log::Info("{} BuyRow {}: not enough {} ({})", LogKey, row, engine::EnumName(type), unlock->Price);
        return false;
    }
    const int price = unlock->Price;
    // The same label is set for coins and gems because the config decides which resource is spent.
    // The change must happen inside Run for the label to apply to it.
    EconomySource source;
    source.CoinSpent = RowSpentSource;
    source.GemSpent = RowSpentSource;
    EconomyTracker::Run(source, [&] { model->ChangeResource(type, -static_cast<float>(price)); });
    // UnlockNextRow takes no index and looks for the first locked row itself, so it opens the row
    // paid for only as long as the reached level does not change in between.
    _manager->UnlockNextRow();
    // Saving after both the payment and the unlock puts the lower balance and the opened row into
    // the same profile write.
    if (GameManager* manager = GameManager::Instance()) manager->SaveGameNow();
    MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_Shop_PurchaseSuccess);
    engine::Log::Info("{} BuyRow {}: -{} {}", LogKey, row, price, engine::EnumName(type));
    return true;
}

// Called by the library from within Claim, once the claim is recorded. A non-null _claimAllRewards
// marks a running ClaimAll: the reward is then only collected, with no sound, grant or popup here.
// Otherwise it is granted and shown at once.
void GrowthFundGameManager::HandleRewardClaimed(int lineIndex, const GrowthFund::GrowthFundRewardConfig& moduleReward) {
    const bool single = !_claimAllRewards;
    if (single) MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_ChapterRewardClaim);
    // A single claim draws a new id, while the events of one ClaimAll share the id drawn at its
    // start and can be grouped by it.
    FirebaseManager::GrowthFundClaimEvent(GetLineName(lineIndex), FormatUnlockLevel(moduleReward.UnlockLevel),
                                          single ? "single" : "claim_all", single ? NextClaimId() : _claimAllId,
                                          TrackingParams::GetCurrentLevel());
    // The game's reward sits at the same line and position as the library's.
    int rewardIndex = -1;
    // The event passes a reference but no row. It refers to an element of the manager's own
    // Config, so comparing addresses finds the row even if two rewards hold equal values. Without
    // a match, -1 makes the lookup below return null.
    if (_manager) {
        const auto& lines = _manager->Config.Lines;
        if (lineIndex >= 0 && lineIndex < static_cast<int>(lines.size()) && lines[lineIndex])
            for (size_t i = 0; i < lines[lineIndex]->Rewards.size(); ++i)
                if (lines[lineIndex]->Rewards[i].get() == &moduleReward) rewardIndex = static_cast<int>(i);
    }
    const GrowthFundRewardGameConfig* gameReward = GameConfig().GetReward(lineIndex, rewardIndex);
    // A single claim fills a local list. During ClaimAll the target is the line's own slot, so
    // that each line can later be granted under its own earn source.
    std::vector<RewardData> singleTarget;
    std::vector<RewardData>* target = &singleTarget;
    if (!single && lineIndex >= 0 && lineIndex < static_cast<int>(_claimAllRewards->size()))
        target = &(*_claimAllRewards)[lineIndex];
    const RewardData* reward = gameReward ? gameReward->Reward.get() : nullptr;
    // TryAddGameReward only fills the target list. A reward that is absent, is worth zero or less,
    // or is refused there ends in the warning at the bottom.
    if (reward && reward->RewardValue > 0 &&
        ModuleRewardResolver::TryAddGameReward(reward, reward->RewardValue, *target)) {
        if (single) {
            bool granted = false;
            EconomyTracker::RunEarn(GetEarnSource(lineIndex), [&] {
                granted = ModuleRewardResolver::GrantAndShow(*target, LogKey, GetFlyTarget(), {});
            });
            if (!granted) return;
        }
        engine::Log::Info("{} Claimed Line{} Lv{}: {} '{}' x{}", LogKey, lineIndex + 1, moduleReward.UnlockLevel,
                          engine::EnumName(reward->RewardType), reward->CodeReward, reward->RewardValue);
        return;
    }
    engine::Log::Warning("{} Line{} #{}: unsupported reward {} '{}'", LogKey, lineIndex + 1, rewardIndex,
                         reward ? engine::EnumName(reward->RewardType) : std::string(),
                         reward ? reward->CodeReward : std::string());
}

// Works in two passes: claiming fills one list per line through HandleRewardClaimed, then each
// list is granted under its line's source. One sound and one merged popup stand for the whole
// batch.
void GrowthFundGameManager::ClaimAll() {
    if (!IsInitialized() || !_manager->HasClaimable()) return;
    const size_t lineCount = _manager->Config.Lines.size();
    // Has to be set before the first Claim, because its presence is what switches
    // HandleRewardClaimed to collecting.
    _claimAllRewards = std::make_unique<std::vector<std::vector<RewardData>>>(lineCount);
    _claimAllId = NextClaimId();
    std::vector<std::vector<RewardData>> perLine;
    try {
        const int rows = _manager->RowCount();
        // Every position can be tried without a filter: Claim itself refuses inactive lines,
        // unreached rows and rewards already claimed.
        for (int line = 0; line < static_cast<int>(lineCount); ++line)
            for (int row = 0; row < rows; ++row)
                _manager->Claim(line, row);
    } catch (...) {
        // Left set, the list would make later single claims be collected instead of granted.
        _claimAllRewards.reset();
        throw;
    }
    // The lists are moved out and the pointer cleared before granting, so a claim triggered during
    // the grants is again handled as a single one.
    perLine = std::move(*_claimAllRewards);
    _claimAllRewards.reset();
    bool allGranted = true;
    std::vector<RewardData> combined;
    for (size_t line = 0; line < perLine.size(); ++line) {
        if (perLine[line].empty()) continue;
        bool granted = false;
        EconomyTracker::RunEarn(GetEarnSource(static_cast<int>(line)),
                                [&] { granted = ModuleRewardResolver::Grant(perLine[line], LogKey); });
        // A failed line does not stop the others, but it suppresses the popup below, which
        // presents its contents as already granted.
        allGranted = allGranted && granted;
        combined.insert(combined.end(), perLine[line].begin(), perLine[line].end());
    }
    // Merging serves the popup only; the grants above used the unmerged lists.
    const std::vector<RewardData> merged = MergeResources(combined);
    if (!merged.empty()) MWModuleBridge::PlaySoundFXIfRegistered(SoundFXID::SOUND_FX_ChapterRewardClaim);
    if (allGranted && !merged.empty()) {
        PopupRewardOverView::ShowAlreadyGrantedRewards(merged, {}, GetFlyTarget());
        engine::Log::Info("{} ClaimAll: {} rewards ({} after merge)", LogKey, combined.size(), merged.size());
    }
}

// The click sounds only for a tier that can still be taken; NONE, a taken tier or an unbound fund
// returns silently.
void GrowthFundGameManager::TakeTier(GrowthFundTier tier) {
    if (!IsInitialized() || tier == GrowthFundTier::NONE || _manager->IsTierTaken(tier)) return;
    MWModuleBridge::PlayClickSound();
    if (tier == GrowthFundTier::TIER_2 || tier == GrowthFundTier::TIER_3)
        UnlockTier(tier, "PopupGrowthFund_TierButton");
}

// Binds the profile itself, so it can be called without the popup having been open. For a tier
// already taken the library changes nothing.
void GrowthFundGameManager::UnlockTier(GrowthFundTier tier, std::string_view source) {
    Initialize();
    if (!IsInitialized()) {
        engine::Log::Error("{} UnlockTier {} ({}) failed: not initialized", LogKey, engine::EnumName(tier), source);
        return;
    }
    _manager->UnlockTier(tier);
    if (GameManager* manager = GameManager::Instance()) manager->SaveGameNow();
    engine::Log::Info("{} UnlockTier {} ({}): tiers={}", LogKey, engine::EnumName(tier), source,
                      _manager->TakenTiersText());
}

void GrowthFundGameManager::ResetData() {
    Initialize();
    if (!IsInitialized()) return;
    // The library clears the stored text, reloads its defaults and raises Changed. The save that
    // follows carries the cleared text into the profile.
    _manager->ResetData();
    if (GameManager* manager = GameManager::Instance()) manager->SaveGameNow();
    engine::Log::Info("[GrowthFund] Data reset");
}

void GrowthFundGameManager::ValidateConfig() {
    const CampaignConfig* campaign = CampaignSystem::Config();
    // Without a campaign the limit is the largest int, which keeps the level check below quiet for
    // ordinary levels.
    const int total = campaign ? campaign->GetTotalLevelCount() : std::numeric_limits<int>::max();
    for (const auto& line : GameConfig().Lines) {
        if (!line) {
            engine::Log::Warning("[GrowthFund] Config: missing line");
            continue;
        }
        for (const auto& reward : line->Rewards) {
            if (!reward) {
                engine::Log::Warning("[GrowthFund] Config {}: missing reward", line->CodeName);
                continue;
            }
            std::string reason;
            // These checks form a chain, so a reward logs at most one of the three problems; the
            // level check after them runs in either case.
            if (!ModuleRewardResolver::IsSupported(reward->Reward.get(), reason)) {
                engine::Log::Warning("{} Config {} Lv{}: {}", LogKey, line->CodeName, reward->UnlockLevel, reason);
            } else if (const auto* gear = ItemConfigManager::GetEquipmentConfig(reward->Reward->CodeReward);
                       gear && reward->Reward->Rarity == Rarity::None && gear->RarityBase == Rarity::None) {
                engine::Log::Warning("{} Config {} Lv{}: equipment '{}' has no Rarity", LogKey, line->CodeName,
                                     reward->UnlockLevel, reward->Reward->CodeReward);
            } else if (ModuleRewardResolver::GetIcon(reward->GetIconKey()).empty()) {
                engine::Log::Warning("{} Config {} Lv{}: missing icon '{}'", LogKey, line->CodeName,
                                     reward->UnlockLevel, reward->GetIconKey());
            }
            // GetPlayerLevel stays one below the highest level reached. With 40 campaign levels,
            // reaching the last gives 39, so UnlockLevel 39 can be met by play and 40 cannot.
            if (reward->UnlockLevel >= total)
                engine::Log::Warning("{} Config {}: UnlockLevel {} >= campaign levels {} (only unlockable by buying "
                                     "the row)",
                                     LogKey, line->CodeName, reward->UnlockLevel, total);
        }
    }
    for (GrowthFundTier tier : {GrowthFundTier::TIER_2, GrowthFundTier::TIER_3})
        if (!IsInitialized() || !_manager->GetTierConfig(tier))
            engine::Log::Warning("{} Config: missing Tiers entry for {}", LogKey, engine::EnumName(tier));
}

// Only resources go through MergeIntoList; rewards of other types are appended as separate
// entries, even when they are equal.
std::vector<RewardData> GrowthFundGameManager::MergeResources(const std::vector<RewardData>& rewards) {
    std::vector<RewardData> merged;
    for (const RewardData& reward : rewards) {
        if (reward.RewardType == RewardType::Resource)
            BlueprintRandomReward::MergeIntoList(&merged, &reward);
        else
            merged.push_back(reward);
    }
    return merged;
}

// The counter lives in the preferences and not in the fund's save, so ResetData leaves it running.
// An unset key reads as 0, which makes the first id 1.
int GrowthFundGameManager::NextClaimId() {
    const int next = platform::Preferences::GetInt(ClaimIdPrefsKey, 0) + 1;
    platform::Preferences::SetInt(ClaimIdPrefsKey, next);
    return next;
}

std::string GrowthFundGameManager::GetLineName(int lineIndex) {
    switch (lineIndex) {
    case 0:
        return "free";
    case 1:
        return "tier2";
    case 2:
        return "tier3";
    default:
        return "tier" + std::to_string(lineIndex + 1);
    }
}

std::string GrowthFundGameManager::GetEarnSource(int lineIndex) { return "growth_fund_" + GetLineName(lineIndex); }

// Null when the popup does not exist, is hidden or is disabled. Otherwise the pointer refers into
// the popup, so fetch it anew for each use instead of storing it.
const RewardFlyTarget* GrowthFundGameManager::GetFlyTarget() {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    PopupGrowthFund* popup = popups ? popups->GetHUD<PopupGrowthFund>() : nullptr;
    if (!popup || !popup->GetNode().ActiveInHierarchy() || !popup->Enabled()) return nullptr;
    return &popup->FlyTarget();
}

} // namespace marlow
