// The live model of the player over the saved record: it creates the player's modules and every saveable feature
// state (registering them with the save system in the order of the save file), and it is the one path by which
// rewards are granted (AddRewardItem), resources change (ChangeResource, raising OnResourceChanged) and campaign
// progress advances (AdvanceCampaignLevelOnWin, raising OnCampaignLevelChanged). Callers save afterwards through
// the game manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "combat/stats/stat.h"
#include "dailylibs/adapters/daily_mission_game_save_data.h"
#include "dailylibs/adapters/daily_reward_manager.h"
#include "dailylibs/adapters/seven_day_challenge_save_data.h"
#include "engine/core/locked_event.h"
#include "foundation/player/player_data.h"
#include "foundation/time/cooldown_system.h"
#include "items/equipment/equipment.h"
#include "items/equipment_type.h"
#include "items/game_resource_type.h"
#include "items/inventory/inventory.h"
#include "items/reward_data.h"
#include "offers/growthfund/growth_fund_game_config.h"
#include "offers/packs/chapter_pack_config.h"
#include "offers/starterpack/starter_pack_config.h"
#include "progression/collection/collection_save_data.h"
#include "progression/leaderboard/leader_board_system.h"
#include "progression/premium/premium_card_save_data.h"
#include "progression/talents/talents_stat.h"
#include "sidemodes/system/side_mode_save_data.h"
#include "sidemodes/tickets/side_mode_ticket_config.h"

namespace marlow {

class SavingSystem;
class ShopResetSystem;
struct CampaignConfig;

class PlayerModel {
    // First: the equipment below is made over them.
    std::unique_ptr<BaseStats> effectivePlayerStats;
    std::unique_ptr<BaseStats> playerStats_;
    std::unique_ptr<BaseStats> weaponStats_;

public:
    // Creates every module and registers the saveable ones with the save system, the player record last.
    explicit PlayerModel(SavingSystem& saveSystem);
    PlayerModel(const PlayerModel&) = delete;
    PlayerModel& operator=(const PlayerModel&) = delete;
    ~PlayerModel();

    PlayerData playerData;
    // The limited packs' buy counters; registered first.
    std::unique_ptr<ShopResetSystem> ShopDailySystem;
    // Named cooldowns; registered second.
    marlow::CooldownSystem CooldownSystem;
    // The offline leaderboard's virtual users; registered third.
    marlow::LeaderBoardSystem LeaderBoardSystem;
    // The daily login reward library's values.
    marlow::DailyRewardSaveData DailyRewardSaveData;
    // The daily missions' stored state; registered after the daily rewards.
    DailyMissionGameSaveData DailyMissionSaveData;
    // The growth fund's save text.
    marlow::GrowthFundSaveData GrowthFundSaveData;
    // The seven-day challenge's saved text.
    marlow::SevenDayChallengeSaveData SevenDayChallengeSaveData;
    // The collection's found and claimed tiers.
    marlow::CollectionSaveData CollectionSaveData;
    // The side-mode tickets, then the side modes' progress.
    marlow::SideModeTicketSaveData SideModeTicketSaveData;
    marlow::SideModeSaveData SideModeSaveData;
    // The starter pack's waves and the chapter packs' progress.
    marlow::StarterPackSaveData StarterPackSaveData;
    marlow::ChapterPackSaveData ChapterPackSaveData;
    // The premium cards' dates and spans; the last feature state, before the player record.
    marlow::PremiumCardSaveData PremiumCardSaveData;
    // The bag over playerData.itemInventory.
    Inventory InventoryPlayer{[this] { return &playerData; }};
    // What the player wears, over playerData.EquippedItems.
    Equipment EquipmentPlayer{*this, *playerStats_, *weaponStats_, InventoryPlayer};
    // The talent state: levels bought and their buff sums.
    TalentsStat StatTalents{*this};

    // The persistent stats of the player and of the weapons, and the player's stats with the talent buffs.
    BaseStats& PlayerStats() { return *playerStats_; }
    BaseStats& WeaponStats() { return *weaponStats_; }

    // Raised at the end of each campaign progress call that found the campaign document. Both events are raised on
    // the main thread; any thread may add and remove their listeners.
    engine::LockedEvent<> OnCampaignLevelChanged;
    // Raised after every resource change, with the signed amount.
    engine::LockedEvent<GameResourceType, float> OnResourceChanged;
    // Whether the last progress call moved the player to another level.
    bool IsChangeCampaignLevel = false;

    // ---- loading
    // After the save was restored: fresh stats, then the equipment and talents apply theirs.
    void LoadData();
    void RefreshEffectivePlayerStats();
    BaseStats& GetEffectivePlayerStats();
    // Run after the restore: a first launch sets up the new profile (starting resources, campaign start, one-time
    // migrations marked done); a later launch fills gaps in the campaign position.
    void EnsureCampaignInitialized(bool isFirstLaunch);
    void EnsureRankInitialized(bool isFirstLaunch) { EnsureCampaignInitialized(isFirstLaunch); }
    // The game configuration's starting coins and gems (at least 0); nothing without the document.
    void ApplyStartingResources();

    // ---- rewards and resources
    // Grants one reward by its type; a type that cannot be granted logs a warning and grants nothing. A Resource
    // code that names nothing grantable throws std::invalid_argument.
    void AddRewardItem(const RewardData& reward);
    // Adds a signed amount (no lower bound: callers test affordability). Throws std::out_of_range for a type
    // outside the enumeration.
    void ChangeResource(GameResourceType type, float value);
    float GetResourceValue(GameResourceType type) const;
    float CurGem() const { return playerData.Gem.Value; }
    float CurSkipAdsTicket() const { return playerData.SkipAdsTicket.Value; }
    void ChangeBlueprint(EquipmentType type, float value);
    // Each of the six types receives total ÷ 6; nothing for a total of 0 or less.
    void GrantBlueprintBundle(float total);
    float GetBlueprintAmount(EquipmentType type) const { return playerData.GearBlueprints.GetAmount(type); }

    // ---- chest keys, per shop chest id
    void AddChestKeys(std::string_view chestId, int amount);
    int GetChestKeyCount(std::string_view chestId) const;
    bool TrySpendChestKeys(std::string_view chestId, int amount);
    void NotifyShopChestKeysChanged();

    // ---- campaign progress
    bool AdvanceCampaignLevelOnWin();
    void SetCampaignProgress(std::string_view chapterId, int levelInChapter);
    void SetCampaignLevel(int globalLevel);
    void UpdateMaxReached(const CampaignConfig& config, std::string_view chapterId, int levelInChapter);
    // A positive value advances as a win; otherwise only OnCampaignLevelChanged is raised.
    void ChangeRankPoint(int value);
    void RegisterCampaignLevelStarted(std::string_view chapterId, int levelInChapter);
    bool IsAtFirstCampaignChapter() const;
    bool IsAtRankZeroWithNegativePoints() const { return IsAtFirstCampaignChapter(); }
    bool IsChangeRank() const { return IsChangeCampaignLevel; }
    // The older name of OnCampaignLevelChanged: handlers added here are that event's.
    engine::LockedEvent<>& OnRankPointChanged() { return OnCampaignLevelChanged; }

    // ---- counters and identity
    void RegisterRunStartForRankTierAnalytics();
    int TotalRunCount() const { return playerData.TotalRunCount; }
    // The finished matches, kept in the preference "Pepperbox_PvpMatchCount"; the next match is one more.
    int PvpMatchCount() const;
    int GetNextPvpMatchCount() const { return PvpMatchCount() + 1; }
    void RegisterPvpMatchFinished();
    const std::string& UserAlias() const { return playerData.userAlias; }
    // Stores a non-empty alias.
    void SetUserAlias(std::string_view alias);
    // A number that no other model made in this process has had: tells one loaded profile from the next even where
    // the next model takes the freed place of the last, as an address cannot.
    uint64_t Serial() const { return serial_; }

private:
    uint64_t serial_;

    void GrantResourceReward(const RewardData& reward);
    void GrantItemReward(const RewardData& reward);
};

} // namespace marlow
