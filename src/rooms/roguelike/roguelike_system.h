// One run player's roguelike state: its in-run level, the card picks it has earned but not taken, which tiers of
// which power-ups it picked, the offer rolls, the application of a picked card to the squad, the weapons or the
// bag, and the run's counters of free and ad-paid rerolls and "get all" uses. The catalogue lookups are static.
#pragma once

#include <tsl/ordered_map.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battlebag/bag_cell.h"
#include "battlebag/battle_bag_enums.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/json/record.h"
#include "items/rarity.h"
#include "progression/premium/premium_benefit_type.h"

namespace marlow {

class LevelInBattle;
class PlayerInstance;
class Weapon;
struct PowerUpConfig;
struct PowerUpPerlevel;

// One card offer or pick: a power-up id, its tier level (from 1) and the offer's weight.
struct RewardPowerUp {
    std::string powerUpID;
    int level = 1;
    float weight = 0;
    RECORD(powerUpID, level, weight)
    friend bool operator==(const RewardPowerUp&, const RewardPowerUp&) = default;
};

// The granted and used counts of one free-use premium benefit in the current run.
class RunFreeUses {
public:
    explicit RunFreeUses(PremiumBenefitType benefit) : _benefit(benefit) {}

    PremiumBenefitType Benefit() const { return _benefit; }
    int Granted = 0;
    int Used = 0;
    int Remaining() const { return Granted - Used > 0 ? Granted - Used : 0; }
    // Granted = the benefit summed over the player's active premium cards; Used = 0.
    void Reset();
    // A negative granted keeps the current one; a negative used reads 0.
    void Restore(int granted, int used);
    bool TryConsume();

private:
    PremiumBenefitType _benefit;
};

class RoguelikeSystem {
public:
    // Throws std::invalid_argument naming "owner" without one.
    explicit RoguelikeSystem(PlayerInstance* owner);
    ~RoguelikeSystem();

    PlayerInstance* Owner() const;
    // ---- life and picks
    void Init();
    LevelInBattle* levelInBattle() const { return _levelInBattle.get(); }
    void RegisterPendingCardPick();
    bool HasPendingCardPicks() const { return _pendingCardPicks > 0; }
    int PendingCardPicks() const { return _pendingCardPicks; }
    void ClearPendingCardPicks() { _pendingCardPicks = 0; }
    bool ShouldSkipCardPickForImminentWin() const;
    // Offers one pending pick: the card popup for the main player (true), an automatic pick for a bot (false).
    bool CheckShowPowerUpPopup();
    void AutoPickPowerUpForBot();
    void TryChainPendingCardPicks();

    // ---- offers
    std::vector<RewardPowerUp> RandomPowerUp(int count);
    std::vector<RewardPowerUp> RandomPowerUpCommonOrRare(int count);
    std::vector<RewardPowerUp> RandomPowerUpEpic(int count);
    std::vector<RewardPowerUp> PickPowerUpsForRarity(Rarity rarity, int count);
    std::vector<RewardPowerUp> GetEligibleOffersForRarity(Rarity rarity) const;
    std::vector<RewardPowerUp> RerollPowerUpOffers(const std::vector<RewardPowerUp>& currentOffers, int count);
    // Whether a reroll of these offers would deal anything, known without a draw from the shared chance.
    bool CanRerollPowerUpOffers(const std::vector<RewardPowerUp>& currentOffers) const;
    bool CanUseRoguelikeGetAllForOffers(const std::vector<RewardPowerUp>& offers) const;
    static Rarity GetOfferRarity(const RewardPowerUp& offer);
    static Rarity GetOfferTierRarity(const RewardPowerUp& offer);
    static bool TryResolveOfferRarity(const std::vector<RewardPowerUp>& offers, Rarity& rarity);
    void LogRoguelikePickedOffers(const std::string& source, Rarity rolledRarity,
                                  const std::vector<RewardPowerUp>* picked, int eligiblePoolSize) const;

    // ---- application
    bool TryApplyRoguelikeOffer(const RewardPowerUp& offer);
    void ApplyPowerUp(const RewardPowerUp& offer) { ApplyPowerUp(offer, false); }
    void ApplyPowerUp(const RewardPowerUp& offer, bool fromSaveRestore);
    std::optional<RewardPowerUp> CoalesceOfferForCurrentProgress(const RewardPowerUp& offer) const;
    bool TryShowBagSkillCellRevealForLastPick();
    static void ApplyWeaponRoguelikeModifier(Weapon* weapon, const PowerUpConfig* config, float value);
    // Raised after every applied pick.
    engine::Event<> OnPowerUpApplied;

    // ---- progress
    int GetCurrentLevelPowerUp(const std::string& id) const;
    // One record per used id, in catalogue order, with level = stack count.
    std::vector<RewardPowerUp> GetListPowerUpUsed() const;
    std::vector<int> GetEffectiveAppliedTiers(const std::string& id) const;
    std::vector<const PowerUpPerlevel*> CollectAppliedPerlevels(const std::string& id) const;
    const PowerUpPerlevel* GetPowerUpConfigApplied(const std::string& id) const;
    int GetHighestAppliedTierLevel(const std::string& id) const;
    int GetHighestOwnedConfigIndex0Based(const std::string& id) const;
    int GetNextOfferConfigIndex0Based(const std::string& id) const;
    int GetConsecutiveAppliedConfigCount(const std::string& id) const;
    bool IsEligibleOfferLevel(const std::string& id, const PowerUpConfig* config, int tier) const;
    int GetPickedPowerUpCount() const;
    void CollectPickedPowerUpIds(std::vector<std::string>& results) const;
    std::string DescribeAppliedProgress(const std::string& id) const;
    std::string DescribeEligiblePoolLevelsForSkill(const std::string& id, Rarity rarity) const;

    // ---- counters and the run checkpoint
    RunFreeUses FreeReroll{PremiumBenefitType::FreeRoguelikeReroll};
    RunFreeUses FreeGetAll{PremiumBenefitType::FreeRoguelikeGetAll};
    RunFreeUses FreeExpandBag{PremiumBenefitType::FreeExpandBag};
    int RoguelikeRerollAdsUsed() const { return _roguelikeRerollAdsUsed; }
    int RoguelikeGetAllAdsUsed() const { return _roguelikeGetAllAdsUsed; }
    int GetRoguelikeRerollAdsRemaining() const;
    int GetRoguelikeGetAllAdsRemaining() const;
    bool TryConsumeRoguelikeRerollAdUse();
    bool TryConsumeRoguelikeGetAllAdUse();
    tsl::ordered_map<std::string, int> CopyPowerUpStacks() const;
    tsl::ordered_map<std::string, std::vector<int>> CopyPowerUpAppliedTiers() const;
    void RestoreLevelAndXp(int level, float xp);
    void RestoreAdsUsed(int rerollAdsUsed, int getAllAdsUsed);
    void ReapplySavedPowerUpAppliedTiers(const tsl::ordered_map<std::string, std::vector<int>>& appliedTiers);
    void ReapplySavedPowerUpStacks(const tsl::ordered_map<std::string, int>& stacks);
    void ReapplySavedPowerUp(const std::string& id, int tierLevel);
    void ResetPowerUpProgress();
    void SyncPowerUpPoolFromConfig();
    std::vector<RewardPowerUp> GetListPowerUpAvailable() const;

    // ---- the catalogue
    static const PowerUpConfig* GetPowerUPConfig(const std::string& id);
    static const PowerUpPerlevel* GetPowerUpPerlevelConfig(const std::string& id, int level);
    static const PowerUpPerlevel* GetPowerUpPerlevelConfigForApplyStack(const std::string& id, int stack);
    static int GetPowerUpMaxTierCount(const std::string& id);

private:
    bool IsMainOwner() const;
    // Whether the rarity roll of RandomPowerUp finds any offer: false when every weighted rarity's pool is empty.
    bool CanDealOffers() const;
    std::vector<RewardPowerUp> RollPowerUps(int count, const std::function<bool(Rarity)>& accepts);
    // The tier levels of a power-up that may be offered now for that rarity, ascending.
    std::vector<int> GetEligibleLevels(const std::string& id, const PowerUpConfig& config, Rarity rarity) const;
    // Appends an eligible tier to the applied list; false (and nothing recorded) otherwise.
    bool RecordTier(const std::string& id, const PowerUpConfig& config, int tier);
    void ApplyTierEffect(const PowerUpConfig& config, float value);
    void SendSkillUpgradeEvent(const std::string& id) const;

    engine::Ref<PlayerInstance> _owner;
    std::unique_ptr<LevelInBattle> _levelInBattle;
    tsl::ordered_map<std::string, int> _powerUpDatas;
    tsl::ordered_map<std::string, std::vector<int>> _powerUpAppliedTiers;
    int _pendingCardPicks = 0;
    BagCell _lastBagSkillRevealCell;
    bool _lastBagSkillRevealIsNewCell = false;
    SkillCellBuffType _lastBagSkillRevealType = SkillCellBuffType::None;
    bool _hasLastBagSkillReveal = false;
    int _roguelikeRerollAdsUsed = 0;
    int _roguelikeGetAllAdsUsed = 0;
};

} // namespace marlow
