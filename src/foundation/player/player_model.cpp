/*
 * Applies the game's rules for gains, spends and campaign progress to the in-memory player record,
 * then passes the outcome to the trackers, the campaign system and the event listeners. The
 * constructor only registers modules; LoadData and EnsureCampaignInitialized expect the save
 * system to have restored them first. A reward runs from AddRewardItem through a helper for its
 * type, and resource rewards end in the same ChangeResource, ChangeBlueprint and AddChestKeys
 * calls that are open to direct callers. Wins and direct jumps both pass through UpdateMaxReached,
 * so the furthest position follows the current one.
 */
#include "foundation/player/player_model.h"
#include "campaign/model/campaign_system.h"

#include "telemetry/economy/economy_tracker.h"

#include <atomic>
#include <stdexcept>

#include "campaign/model/campaign_config.h"
#include "campaign/pools/campaign_map_pool_system.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/payment.h"
#include "foundation/player/profile_documents.h"
#include "foundation/save/saving_system.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/config/item_config_manager.h"
#include "items/energy/energy_system.h"
#include "items/inventory/item_instance_id_service.h"
#include "items/item_data.h"
#include "items/rewards/blueprint_random_reward.h"
#include "offers/chests/chest_system.h"
#include "offers/chests/shop_chest_key_catalog.h"
#include "offers/shop/shop_reset_system.h"
#include "progression/missions/mission_config.h"
#include "progression/stats/player_statistics.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "telemetry/trackers/pepperbox_pvp_tracker.h"
#include "telemetry/trackers/player_progression_tracker.h"

namespace marlow {
namespace {

// The size of this array is also the divisor in GrantBlueprintBundle, so adding a type here makes
// every share smaller.
constexpr std::array<EquipmentType, 6> BundleTypes{EquipmentType::Weapon,   EquipmentType::Armor,
                                                   EquipmentType::Artifact, EquipmentType::Helmet,
                                                   EquipmentType::Gloves,   EquipmentType::Boots};

// Maps a type to its field in the record. Energy is deliberately left to the throw at the end:
// callers must handle it before they come here.
GameResource& ResourceOf(PlayerData& data, GameResourceType type) {
    switch (type) {
    case GameResourceType::Gold:
        return data.Gold;
    case GameResourceType::Coin:
        return data.Coin;
    case GameResourceType::Gem:
        return data.Gem;
    case GameResourceType::SkipAdsTicket:
        return data.SkipAdsTicket;
    case GameResourceType::Shard:
        return data.Shard;
    case GameResourceType::Hammer:
        return data.Hammer;
    case GameResourceType::Energy:
        break;
    }
    throw std::out_of_range("resourceType");
}

// An enum variable can hold a number that matches no enumerator, for instance after a cast, so the
// value is compared with the listed entries.
bool IsKnownResourceType(GameResourceType type) {
    for (const auto& entry : engine::EnumEntries<GameResourceType>())
        if (entry.Value == type) return true;
    return false;
}

// Incremented before use, so the first model gets 1 and 0 is never handed out; atomic, so models
// made on different threads still get different numbers.
std::atomic<uint64_t> lastSerial{0};

} // namespace

// The three stats objects must exist before the other members, because the initializer of
// EquipmentPlayer dereferences two of them. The save system receives references to members of this
// object, so the model has to stay in place while it is registered.
PlayerModel::PlayerModel(SavingSystem& saveSystem)
    : effectivePlayerStats(std::make_unique<BaseStats>()), playerStats_(std::make_unique<BaseStats>()),
      weaponStats_(std::make_unique<BaseStats>()), serial_(++lastSerial) {
    // The saveable feature states register here, in the order of the save file (see the members above); the
    // player record comes last, so that it is restored last and its migrations see every other module restored.
    GameManager* game = GameManager::Instance();
    // Built ahead of the registrations below because its state comes first in the save order; it
    // is given the save system itself. Without a game manager it gets a null reset system.
    ShopDailySystem = std::make_unique<ShopResetSystem>(saveSystem, game ? game->TimeResetSystem() : nullptr);
    saveSystem.AddSaveAble(CooldownSystem);
    saveSystem.AddSaveAble(LeaderBoardSystem);
    saveSystem.AddSaveAble(DailyRewardSaveData);
    saveSystem.AddSaveAble(DailyMissionSaveData);
    saveSystem.AddSaveAble(GrowthFundSaveData);
    saveSystem.AddSaveAble(SevenDayChallengeSaveData);
    saveSystem.AddSaveAble(CollectionSaveData);
    saveSystem.AddSaveAble(SideModeTicketSaveData);
    saveSystem.AddSaveAble(SideModeSaveData);
    saveSystem.AddSaveAble(StarterPackSaveData);
    saveSystem.AddSaveAble(ChapterPackSaveData);
    saveSystem.AddSaveAble(PremiumCardSaveData);
    saveSystem.AddSaveAble(playerData);
}

// Defined here and not in the header, where ShopResetSystem is only declared: unique_ptr needs the
// complete type to delete it.
PlayerModel::~PlayerModel() = default;

// ---- loading

void PlayerModel::LoadData() {
    // Replacing the objects ends the life of the old ones, so references taken earlier from
    // PlayerStats() or WeaponStats() dangle after this call. SetStats must follow at once, since
    // the equipment still refers to the old pair. The effective stats come last because they are
    // derived from everything applied before.
    playerStats_ = std::make_unique<BaseStats>();
    weaponStats_ = std::make_unique<BaseStats>();
    EquipmentPlayer.SetStats(*playerStats_, *weaponStats_);
    StatTalents.ApplyCharacterBaseStats(*playerStats_);
    EquipmentPlayer.LoadData();
    StatTalents.LoadData(playerData.CurrentLevelTalents, playerData.CurrentLevelTalentsSecondary);
    RefreshEffectivePlayerStats();
}

void PlayerModel::RefreshEffectivePlayerStats() {
    // The talent buffs go onto this copy, so playerStats_ stays free of them and can serve as the
    // base of the next refresh.
    effectivePlayerStats->CopyFlatStatsFrom(playerStats_.get());
    StatTalents.ApplyPlayerBuffs(effectivePlayerStats.get());
}

// Recomputes on each call, so a caller need not refresh first. The same object is returned every
// time: a reference kept from an earlier call shows the newer values too.
BaseStats& PlayerModel::GetEffectivePlayerStats() {
    RefreshEffectivePlayerStats();
    return *effectivePlayerStats;
}

void PlayerModel::EnsureCampaignInitialized(bool isFirstLaunch) {
    const CampaignConfig* campaign = ProfileDocuments::Campaign();
    const std::string initialChapter =
        campaign ? campaign->GetInitialChapterId() : std::string(CampaignConfig::FallbackChapterId);
    const int initialLevel = campaign ? campaign->GetInitialLevelInChapter() : 1;
    PlayerData& data = playerData;
    if (isFirstLaunch) {
        ApplyStartingResources();
        data.CurrentChapterId = data.MaxChapterIdReached = initialChapter;
        data.CurrentLevelInChapter = data.MaxLevelInChapterReached = initialLevel;
        data.CampaignProgressMigrated = data.ChapterStructureMigrated = true;
        // A new profile has nothing older to convert; marking the conversions done keeps the next restore from
        // running them over this session's progress (the chest-key reset would wipe the keys earned today).
        data.MarkOneTimeMigrationsDone();
        // Without the campaign document the global index keeps the value it had, and the maximum
        // below simply copies it.
        if (campaign) data.CurrentCampaignLevel = campaign->ToGlobalLevelIndex(initialChapter, initialLevel);
        data.MaxCampaignLevelReached = data.CurrentCampaignLevel;
    } else {
        // Each field is filled only when it is empty or below 1, so stored progress is left alone.
        // The current position is repaired before the maximum because the maximum falls back to
        // it: with nothing stored, all four fields end at the initial chapter and level.
        if (data.CurrentChapterId.empty()) data.CurrentChapterId = initialChapter;
        if (data.CurrentLevelInChapter < 1) data.CurrentLevelInChapter = initialLevel;
        if (data.MaxChapterIdReached.empty()) data.MaxChapterIdReached = data.CurrentChapterId;
        if (data.MaxLevelInChapterReached < 1) data.MaxLevelInChapterReached = data.CurrentLevelInChapter;
    }
    // Runs on later launches as well, after the position is settled, because the unlocks are
    // derived from the current level.
    CampaignSystem::Instance().ApplyLevelFeatureUnlocks(CampaignSystem::Instance().GetCurrentLevel());
    if (isFirstLaunch) CampaignMapPoolSystem::Instance().ApplyCurrentChapterAssignment();
}

void PlayerModel::ApplyStartingResources() {
    const std::shared_ptr<GameConfig>& config = ConfigManager::GameConfig();
    if (!config) return;
    // Written straight into the record and not through ChangeResource, so starting amounts raise
    // no OnResourceChanged and do not reach the economy tracker. A negative default becomes 0.
    playerData.Coin.Value = static_cast<float>(std::max(config->CoinDefault, 0));
    playerData.Coin.SetChanged();
    playerData.Gem.Value = static_cast<float>(std::max(config->GemDefault, 0));
    playerData.Gem.SetChanged();
}

// ---- rewards and resources

void PlayerModel::AddRewardItem(const RewardData& reward) {
    // Chest rewards are rounded to a whole count, while random blueprints receive the unrounded
    // value.
    switch (reward.RewardType) {
    case RewardType::Resource:
        GrantResourceReward(reward);
        return;
    case RewardType::Item:
        GrantItemReward(reward);
        return;
    case RewardType::Chest:
        ChestSystem::Instance().ClaimRewardChest(reward.CodeReward, RoundHalfEven(reward.RewardValue), {});
        return;
    case RewardType::BlueprintRandom:
        BlueprintRandomReward::Grant(this, reward.RewardValue);
        return;
    default:
        break;
    }
    engine::Log::Warning("RewardType not supported: {}", engine::EnumName(reward.RewardType));
}

void PlayerModel::GrantResourceReward(const RewardData& reward) {
    const std::string& code = reward.CodeReward;
    std::string chestId;
    // The special code families are tried before the plain resource names, and the first match
    // ends the method. Keys and tickets are counted in whole numbers, so their values are rounded;
    // blueprint amounts keep their fraction.
    if (ShopChestKeyCatalog::TryParseChestIdFromResourceCode(code, chestId)) {
        AddChestKeys(chestId, RoundHalfEven(reward.RewardValue));
        return;
    }
    if (SideModeTicketSystem::IsSideModeTicket(code)) {
        SideModeTicketSystem::AddTicket(code, RoundHalfEven(reward.RewardValue));
        return;
    }
    EquipmentType blueprintType{};
    if (GearBlueprintCatalog::TryGetEquipmentType(code, blueprintType)) {
        ChangeBlueprint(blueprintType, reward.RewardValue);
        return;
    }
    // Shard is a GameResourceType as well, so this test has to come before the parsing below. As a
    // reward it is split over the gear blueprints, and the Shard balance in the record does not
    // change.
    if (code == "Shard") {
        GrantBlueprintBundle(reward.RewardValue);
        return;
    }
    const std::optional<GameResourceType> type = engine::ParseEnum<GameResourceType>(code);
    if (!type) throw std::invalid_argument("[PlayerModel] '" + code + "' names no resource");
    ChangeResource(*type, reward.RewardValue);
}

void PlayerModel::GrantItemReward(const RewardData& reward) {
    const int count = RoundHalfEven(reward.RewardValue);
    // The general counter rises for every item reward; the second one, keyed by code and rarity,
    // only when the reward names a rarity.
    PlayerStatistics::AddStatistic(PlayerStatistics::EarnItemKey(reward.CodeReward), count);
    if (reward.Rarity != Rarity::None)
        PlayerStatistics::AddStatistic(
            MissionConfig::GetEarnItemPickupRarityStatisticKey(reward.CodeReward, reward.Rarity), count);
    std::vector<ItemDataPtr> items;
    const auto make = [&](int quantity) {
        auto item = std::make_shared<ItemData>(reward.CodeReward, quantity, reward.Rarity, 1);
        ItemInstanceIdService::AssignOnCreate(item.get(), &playerData); // a fresh instance id of this profile
        items.push_back(std::move(item));
    };
    const ItemConfig* config = ItemConfigManager::GetConfig(reward.CodeReward);
    // A stackable item, or one without a configuration, becomes a single entry carrying the whole
    // count. Others become separate entries, each with its own instance id: a reward of 3 swords
    // that do not stack gives three items of quantity 1.
    if (!config || config->Stackable) {
        make(count);
    } else {
        for (int i = 0; i < count; ++i)
            make(1);
    }
    for (const ItemDataPtr& item : items) {
        // Set before the item is handed over, so the flag is already there when the inventory
        // receives it.
        item->isNewItem = true;
        InventoryPlayer.AddItemToInventory(item);
    }
}

void PlayerModel::ChangeResource(GameResourceType type, float value) {
    if (!IsKnownResourceType(type)) throw std::out_of_range("resourceType");
    // Energy goes through its own system, which has separate calls for gaining and using and takes
    // the amount used as a positive number: a change of -5 becomes UseEnergy(5).
    if (type == GameResourceType::Energy) {
        if (EnergySystem* energy = EnergySystem::Instance()) {
            if (value >= 0)
                energy->AddEnergy(RoundHalfEven(value));
            else if (!energy->UseEnergy(RoundHalfEven(-value)))
                return; // refused: nothing changed, so nothing is reported
        }
    } else {
        GameResource& resource = ResourceOf(playerData, type);
        // The balance moves before the payment check, so a held spend has already been taken: 250
        // with a change of -100 stands at 150 and HoldSpend is given 100. The early return below
        // then skips both the tracker and the event.
        resource.Value += value;
        resource.SetChanged();
        // Inside a payment a spend is reported once it stays spent, and a refund not at all.
        if ((value < 0 && Payment::HoldSpend(type, -value)) || (value > 0 && Payment::IsRefunding())) return;
        // Other resources raise the event below but are not sent to the economy tracker.
        if (type == GameResourceType::Coin || type == GameResourceType::Gem)
            EconomyTracker::OnResourceChanged(type, value);
    }
    OnResourceChanged.Raise(type, value);
}

float PlayerModel::GetResourceValue(GameResourceType type) const {
    if (!IsKnownResourceType(type)) throw std::out_of_range("resourceType");
    if (type == GameResourceType::Energy) {
        // The energy system's figure takes precedence; the number in the record is used only while
        // no such system exists.
        if (EnergySystem* energy = EnergySystem::Instance()) return static_cast<float>(energy->GetEnergy());
        return static_cast<float>(playerData.Energy);
    }
    // The cast lets this const method share ResourceOf, which returns a mutable reference. The
    // value is only read here.
    return ResourceOf(const_cast<PlayerData&>(playerData), type).Value;
}

// Takes a signed amount. Blueprints have their own store, and a change is reported to the tracker
// but does not raise OnResourceChanged.
void PlayerModel::ChangeBlueprint(EquipmentType type, float value) {
    playerData.GearBlueprints.ChangeAmount(type, value);
    EconomyTracker::OnBlueprintChanged(value);
}

void PlayerModel::GrantBlueprintBundle(float total) {
    if (total <= 0) return;
    // A total of 60 gives 10 to each type, and 9 gives 1.5, since shares are not rounded. Each
    // share passes through ChangeBlueprint, so the tracker receives one report per type.
    const float share = total / static_cast<float>(BundleTypes.size());
    for (EquipmentType type : BundleTypes)
        ChangeBlueprint(type, share);
}

// ---- chest keys

void PlayerModel::AddChestKeys(std::string_view chestId, int amount) {
    // Rejected input returns without a notification. The catalog check keeps ids that are not shop
    // gear chests from gaining an entry, and the first key of a chest creates its entry from 0.
    if (amount <= 0 || chestId.empty() || !ShopChestKeyCatalog::IsShopGearChest(chestId)) return;
    playerData.ChestKeyCounts[std::string(chestId)] += amount;
    NotifyShopChestKeysChanged();
}

int PlayerModel::GetChestKeyCount(std::string_view chestId) const {
    if (chestId.empty()) return 0;
    // Looks the id up with find because operator[] would insert an entry for every id asked about,
    // and is not available on a const map.
    const auto found = playerData.ChestKeyCounts.find(std::string(chestId));
    return found == playerData.ChestKeyCounts.end() ? 0 : found->second;
}

bool PlayerModel::TrySpendChestKeys(std::string_view chestId, int amount) {
    // An amount of 0 has to be refused explicitly, as it would pass the comparison and count as a
    // purchase. Once the test is passed the entry exists and holds at least the amount, so the
    // subtraction cannot go below 0: 3 keys less 3 leaves an entry of 0.
    if (amount < 1 || chestId.empty() || GetChestKeyCount(chestId) < amount) return false;
    playerData.ChestKeyCounts[std::string(chestId)] -= amount;
    NotifyShopChestKeysChanged();
    return true;
}

void PlayerModel::NotifyShopChestKeysChanged() { ChestSystem::Instance().NotifyShopChestKeysChanged(); }

// ---- campaign progress

bool PlayerModel::AdvanceCampaignLevelOnWin() {
    const CampaignConfig* campaign = ProfileDocuments::Campaign();
    if (!campaign) return false;
    PlayerData& data = playerData;
    const CampaignChapter* chapter = campaign->GetChapterById(data.CurrentChapterId);
    if (!chapter) chapter = campaign->GetFirstChapter();
    if (!chapter) return false;
    // An id the campaign no longer knows goes on as the chapter it fell back to: kept as it was, its global index
    // would be the campaign's last level.
    const std::string oldChapterId = chapter->ChapterId;
    const int oldLevel = std::max(data.CurrentLevelInChapter, 1);
    const int count = chapter->GetLevelCount();

    std::string newChapterId = oldChapterId;
    // Staying on the chapter's last level is the default, and it stands when there is no next
    // chapter. A stored level 12 in a final chapter of 10 is thereby brought back to 10 and does
    // not count as a move.
    int newLevel = count;
    bool completedChapter = false;
    if (oldLevel < count) {
        newLevel = oldLevel + 1;
    } else if (const CampaignChapter* next = campaign->GetNextChapter(oldChapterId)) {
        newChapterId = next->ChapterId;
        newLevel = 1;
        completedChapter = true;
    }
    data.CurrentChapterId = newChapterId;
    data.CurrentLevelInChapter = newLevel;
    data.CurrentCampaignLevel = campaign->ToGlobalLevelIndex(newChapterId, newLevel);
    UpdateMaxReached(*campaign, newChapterId, newLevel);
    // Reports the level just won, not the one now current, and does so even when the campaign has
    // no further level.
    LevelAchievedTracker::Send(campaign->ToGlobalLevelIndex(oldChapterId, oldLevel));

    bool moved = false;
    // The chapter has to be compared too: entering a new chapter goes from level 10 to level 1,
    // which the level test alone would miss.
    if (newLevel > oldLevel || newChapterId != oldChapterId) {
        CampaignSystem::Instance().NotifyProgressAdvanced(oldChapterId, oldLevel, newChapterId, newLevel,
                                                          completedChapter);
        IsChangeCampaignLevel = true;
        data.PlayCountSinceLastCampaignLevelChange = 0;
        // Keeps the id of the finished chapter, since CurrentChapterId already names the next one.
        if (completedChapter) data.PendingChapterCompleteId = oldChapterId;
        moved = true;
    } else {
        IsChangeCampaignLevel = false;
    }
    // Raised last, so listeners find the position, the maximum and IsChangeCampaignLevel already
    // updated.
    OnCampaignLevelChanged.Raise();
    return moved;
}

void PlayerModel::SetCampaignProgress(std::string_view chapterId, int levelInChapter) {
    const CampaignConfig* campaign = ProfileDocuments::Campaign();
    if (!campaign) return;
    const CampaignChapter* chapter = campaign->GetChapterById(chapterId);
    if (!chapter) chapter = campaign->GetFirstChapter();
    if (!chapter) return;
    PlayerData& data = playerData;
    // Copies, because the fields are overwritten below and the old position is still needed for
    // the comparison and the notification.
    const std::string previousId = data.CurrentChapterId;
    const int previousLevel = data.CurrentLevelInChapter;
    data.CurrentChapterId = chapter->ChapterId;
    // In a chapter of 10 levels, 15 becomes 10 and 0 becomes 1. The inner max keeps the upper
    // bound at 1 or more, as std::clamp is undefined when the bounds are reversed.
    data.CurrentLevelInChapter = std::clamp(levelInChapter, 1, std::max(chapter->GetLevelCount(), 1));
    data.CurrentCampaignLevel = campaign->ToGlobalLevelIndex(data.CurrentChapterId, data.CurrentLevelInChapter);
    UpdateMaxReached(*campaign, data.CurrentChapterId, data.CurrentLevelInChapter);
    if (data.CurrentLevelInChapter > previousLevel || data.CurrentChapterId != previousId) {
        // The final false says that no chapter was completed: a jump leaves
        // PendingChapterCompleteId untouched, unlike a win on a chapter's last level.
        CampaignSystem::Instance().NotifyProgressAdvanced(previousId, previousLevel, data.CurrentChapterId,
                                                          data.CurrentLevelInChapter, false);
        IsChangeCampaignLevel = true;
        data.PlayCountSinceLastCampaignLevelChange = 0;
    } else {
        IsChangeCampaignLevel = false;
    }
    OnCampaignLevelChanged.Raise();
}

void PlayerModel::SetCampaignLevel(int globalLevel) {
    const CampaignConfig* campaign = ProfileDocuments::Campaign();
    if (!campaign) return;
    std::string chapterId;
    int level = 1;
    // An index that cannot be converted changes nothing and raises no event.
    if (campaign->TryFromGlobalLevelIndex(globalLevel, chapterId, level)) SetCampaignProgress(chapterId, level);
}

void PlayerModel::UpdateMaxReached(const CampaignConfig& config, std::string_view chapterId, int levelInChapter) {
    PlayerData& data = playerData;
    if (data.MaxChapterIdReached.empty()) {
        data.MaxChapterIdReached = std::string(chapterId);
        data.MaxLevelInChapterReached = levelInChapter;
    } else {
        const CampaignChapter* reached = config.GetChapterById(data.MaxChapterIdReached);
        const CampaignChapter* candidate = config.GetChapterById(chapterId);
        // Chapters are ranked by SortOrder and levels only decide within the same chapter: against
        // a maximum of order 2, level 5, a candidate of order 3, level 1 wins, while order 2,
        // level 4 does not. If either id is unknown to the campaign there is nothing to compare,
        // and the stored pair stays.
        if (reached && candidate &&
            (candidate->SortOrder > reached->SortOrder ||
             (candidate->SortOrder == reached->SortOrder && levelInChapter > data.MaxLevelInChapterReached))) {
            data.MaxChapterIdReached = std::string(chapterId);
            data.MaxLevelInChapterReached = levelInChapter;
        }
    }
    // The global maximum is kept separately from the pair above and can only rise.
    data.MaxCampaignLevelReached =
        std::max(data.MaxCampaignLevelReached, config.ToGlobalLevelIndex(chapterId, levelInChapter));
}

// Only the sign of the value matters: 30 advances one level, just as 1 does.
void PlayerModel::ChangeRankPoint(int value) {
    if (value > 0)
        AdvanceCampaignLevelOnWin();
    else
        OnCampaignLevelChanged.Raise();
}

void PlayerModel::RegisterCampaignLevelStarted(std::string_view chapterId, int levelInChapter) {
    const CampaignConfig* campaign = ProfileDocuments::Campaign();
    if (!campaign || chapterId.empty() || levelInChapter < 1) return;
    // Taking the maximum means that replaying an earlier level does not lower the record.
    playerData.HighestCampaignLevelStarted =
        std::max(playerData.HighestCampaignLevelStarted, campaign->ToGlobalLevelIndex(chapterId, levelInChapter));
}

bool PlayerModel::IsAtFirstCampaignChapter() const {
    const CampaignConfig* campaign = ProfileDocuments::Campaign();
    const std::string initial =
        campaign ? campaign->GetInitialChapterId() : std::string(CampaignConfig::FallbackChapterId);
    // Below 2 covers level 1 as well as a level that has not been set yet.
    return playerData.CurrentChapterId == initial && playerData.CurrentLevelInChapter < 2;
}

// ---- counters and identity

void PlayerModel::RegisterRunStartForRankTierAnalytics() {
    // This counter returns to 0 when a progress call moves the player on; the total below is not
    // reset with it.
    ++playerData.PlayCountSinceLastCampaignLevelChange;
    ++playerData.TotalRunCount;
}

void PlayerModel::SetUserAlias(std::string_view alias) {
    if (!alias.empty()) playerData.userAlias = std::string(alias);
}

// The match count is held in the preferences and not in playerData, so restoring a profile does
// not alter it.
int PlayerModel::PvpMatchCount() const { return PepperboxPvpPrefs::Get(); }

void PlayerModel::RegisterPvpMatchFinished() { PepperboxPvpPrefs::Increment(); }

} // namespace marlow
