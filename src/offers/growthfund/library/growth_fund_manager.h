// The growth fund: a table of reward rows that open as the player's level rises. Each row holds up to three rewards,
// one per line: line 0 is free, line 1 opens with tier 2 and line 2 with tier 3. A reward is claimed once, when its
// level is reached and its line is open; rows can also be bought ahead, the payment being the host's business.
//
// A library of its own: the host hands it a configuration as JSON text, a storage for one JSON text and a source of
// the player's level, listens to its events and grants the rewards itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/json/record.h"

namespace GrowthFund {

// There is no 1: line i (i >= 1) is opened by the tier whose value is i + 1.
enum class GrowthFundTier : int32_t { NONE = 0, TIER_2 = 2, TIER_3 = 3 };
ENUM_NAMES(GrowthFundTier, NONE, TIER_2, TIER_3)

struct GrowthFundRewardConfig {
    std::string ItemCodeName;
    // The level at which the reward opens; also its claim key.
    int32_t UnlockLevel = 0;
    int32_t Quantity = 0;
    std::string BackGround;
    RECORD(ItemCodeName, UnlockLevel, Quantity, BackGround)
};

struct GrowthFundLineConfig {
    std::string CodeName;
    // By row; a null entry is no reward.
    std::vector<std::shared_ptr<GrowthFundRewardConfig>> Rewards;
    RECORD(CodeName, Rewards)
};

struct GrowthFundTierConfig {
    int32_t Tier = 0;
    // Advertised on the tier's button; 0 or less: none.
    int32_t SuperValuePercent = 0;
    RECORD(Tier, SuperValuePercent)
};

struct GrowthFundRowUnlockConfig {
    std::string ItemCodeName;
    int32_t Price = 0;
    RECORD(ItemCodeName, Price)
};

struct GrowthFundConfig {
    std::vector<std::shared_ptr<GrowthFundLineConfig>> Lines;
    std::vector<std::shared_ptr<GrowthFundTierConfig>> Tiers;
    std::vector<std::shared_ptr<GrowthFundRowUnlockConfig>> RowUnlocks;
    RECORD(Lines, Tiers, RowUnlocks)
};

struct GrowthFundLineSave {
    std::vector<int32_t> claimedLevels;
    RECORD(claimedLevels)
};

struct GrowthFundSave {
    // The older single tier: every tier from 2 up to it counts as taken; migrated at load.
    int32_t takenTier = 0;
    std::vector<int32_t> takenTiers;
    // Used only without a level source.
    int32_t playerLevel = 1;
    // The highest level reached by buying rows.
    int32_t boughtLevel = 0;
    std::vector<std::shared_ptr<GrowthFundLineSave>> lines;
    RECORD(takenTier, takenTiers, playerLevel, boughtLevel, lines)
};

class IGrowthFundStorage {
public:
    virtual ~IGrowthFundStorage() = default;
    // Empty when nothing is stored.
    virtual std::string Load() = 0;
    virtual void Save(const std::string& json) = 0;
    virtual void Clear() = 0;
};

// Keeps the text in the preference store under one key.
class PrefsGrowthFundStorage : public IGrowthFundStorage {
public:
    explicit PrefsGrowthFundStorage(std::string key) : key_(std::move(key)) {}
    std::string Load() override;
    void Save(const std::string& json) override;
    void Clear() override;

private:
    std::string key_;
};

class GrowthFundManager {
public:
    static constexpr const char* DefaultConfigPath = "GrowthFund/GrowthFundConfig";
    static constexpr const char* DefaultStorageKey = "GrowthFund.Save";

    // The active manager; made from the default document and storage when there is none.
    static GrowthFundManager& Instance();
    // The active manager without making one; null when there is none.
    static const std::shared_ptr<GrowthFundManager>& Current() { return instance_; }
    // Builds a new manager and makes it the active one (an empty text reads the default document; no storage: the
    // preference store).
    static std::shared_ptr<GrowthFundManager> Initialize(const std::string& configJson,
                                                         std::shared_ptr<IGrowthFundStorage> storage);

    GrowthFundManager(GrowthFundConfig config, std::shared_ptr<IGrowthFundStorage> storage);

    GrowthFundConfig Config;
    GrowthFundSave Data;
    std::function<int()> PlayerLevelProvider;
    engine::Event<int, const GrowthFundRewardConfig&> RewardClaimed;
    engine::Event<> Changed;

    void Load();
    void Save();
    void MigrateLegacyTier();
    void ResetData();

    int PlayerLevel() const;
    void SetPlayerLevel(int level);
    bool IsTierTaken(GrowthFundTier tier) const;
    std::string TakenTiersText() const;
    bool IsLineActive(int lineIndex) const;
    const GrowthFundTierConfig* GetTierConfig(GrowthFundTier tier) const;
    void UnlockTier(GrowthFundTier tier);
    const GrowthFundRewardConfig* GetReward(int lineIndex, int rewardIndex) const;
    bool IsClaimed(int lineIndex, int rewardIndex) const;
    int ReachedLevel() const;
    bool IsLevelReached(int lineIndex, int rewardIndex) const;
    int RowCount() const;
    int NextLockedRow() const;
    const GrowthFundRowUnlockConfig* GetRowUnlock(int rowIndex) const;
    // Marks the next locked row reached; charges nothing (the host takes the price first).
    bool UnlockNextRow();
    bool CanClaim(int lineIndex, int rewardIndex) const;
    bool Claim(int lineIndex, int rewardIndex);
    bool HasClaimable() const;

private:
    GrowthFundLineSave& LineSave(int lineIndex);
    const GrowthFundLineConfig* Line(int lineIndex) const;
    std::shared_ptr<IGrowthFundStorage> storage_;
    inline static std::shared_ptr<GrowthFundManager> instance_;
};

} // namespace GrowthFund
