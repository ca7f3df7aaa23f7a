// The game's growth fund document and the profile module that keeps the fund's saved text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "engine/json/record.h"
#include "foundation/save/saveable.h"
#include "items/rarity.h"
#include "items/reward_data.h"
#include "offers/growthfund/library/growth_fund_manager.h"

namespace marlow {

class SavingSystem;

struct GrowthFundRewardGameConfig {
    // A global campaign level (1-based over all chapters).
    int32_t UnlockLevel = 0;
    // Replaces the reward's own code on the card; empty: none.
    std::string DisplayIconId;
    // The card's frame; None: the reward's own.
    Rarity DisplayTier = Rarity::None;
    std::shared_ptr<RewardData> Reward;
    RECORD(UnlockLevel, DisplayIconId, DisplayTier, Reward)

    // DisplayIconId, else the reward's display code, else empty.
    std::string GetIconKey() const;
};

struct GrowthFundLineGameConfig {
    std::string CodeName;
    std::vector<std::shared_ptr<GrowthFundRewardGameConfig>> Rewards;
    RECORD(CodeName, Rewards)
};

struct GrowthFundGameConfig {
    static constexpr const char* ConfigPath = "GrowthFund/";
    static constexpr const char* ConfigName = "GrowthFundConfig";

    // Line 0 free, line 1 for tier 2, line 2 for tier 3.
    std::vector<std::shared_ptr<GrowthFundLineGameConfig>> Lines;
    std::vector<std::shared_ptr<GrowthFund::GrowthFundTierConfig>> Tiers;
    std::vector<std::shared_ptr<GrowthFund::GrowthFundRowUnlockConfig>> RowUnlocks;
    RECORD(Lines, Tiers, RowUnlocks)

    void NormalizeAfterLoad() {}
    const GrowthFundRewardGameConfig* GetReward(int lineIndex, int rewardIndex) const;
};

// The fund's whole save text inside the profile save.
class GrowthFundSaveData : public ISaveable {
public:
    explicit GrowthFundSaveData(SavingSystem* saveSystem = nullptr);
    // The fund stops storing into a profile that goes.
    ~GrowthFundSaveData() override;

    std::string Json;
    RECORD(Json)

    std::string_view SaveName() const override { return "GrowthFundSaveData"; }
    std::string_view CapturedTypeName() const override { return "marlow::GrowthFundSaveData"; }
    engine::json::Value CaptureState() override { return engine::json::ToValue(*this); }
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override {
        return engine::json::Populate(*this, stored, source);
    }
    void RestoreState() override {}
};

// Keeps the fund's text in the profile module; the file is written with the profile. Once the module is gone it
// reads nothing and keeps nothing, for a fund that outlives its profile.
class GrowthFundGameStorage : public GrowthFund::IGrowthFundStorage {
public:
    explicit GrowthFundGameStorage(GrowthFundSaveData& data) : _data(&data) {}
    std::string Load() override { return _data ? _data->Json : std::string(); }
    void Save(const std::string& json) override {
        if (_data) _data->Json = json;
    }
    void Clear() override {
        if (_data) _data->Json.clear();
    }
    bool Holds(const GrowthFundSaveData* data) const { return data && data == _data; }
    void Release() { _data = nullptr; }

private:
    GrowthFundSaveData* _data;
};

} // namespace marlow
