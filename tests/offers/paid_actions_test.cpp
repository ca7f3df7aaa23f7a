// Every action that takes a price for a grant, one row each, in the game's main scene: the price is taken once and
// the grant made once; an action whose grant cannot be made takes nothing and reports no spend; and the save file as
// the action leaves it, read back as the next start after a kill reads it, holds both the price and the grant or
// neither.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "chests/chest_fixture.h"
#include "foundation/save/saving_system.h"
#include "items/config/item_config_manager.h"
#include "items/energy/energy_system.h"
#include "items/gear/gear_slot_upgrade_config_table.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/profile_access.h"
#include "progression/afk/afk_config.h"
#include "progression/afk/afk_manager.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/talents_stat_wrapper.h"
#include "sidemodes/system/side_mode_system.h"
#include "sidemodes/tickets/side_mode_ticket_config.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"

namespace marlow {
namespace {

constexpr const char* BlueprintFarm = "VedidazuvUvuvi";
constexpr const char* BlueprintTicket = "SideModeTicket_VedidazuvUvuvi";

// The profile that the next start reads from the save file, as after a kill.
struct Killed {
    SavingSystem saving;
    PlayerModel model{saving};
    Killed() { saving.RestoreState(saving.LoadFile()); }
};

// A balance or a holding, read from the profile's own records (never from a live service).
using Measure = std::function<float(PlayerModel&)>;

Measure Balance(GameResourceType type) {
    return [type](PlayerModel& model) {
        PlayerData& data = model.playerData;
        switch (type) {
        case GameResourceType::Energy:
            return static_cast<float>(data.Energy);
        case GameResourceType::Coin:
            return data.Coin.Value;
        case GameResourceType::Gem:
            return data.Gem.Value;
        case GameResourceType::SkipAdsTicket:
            return data.SkipAdsTicket.Value;
        default:
            ADD_FAILURE() << "no measure for this resource";
            return 0.0f;
        }
    };
}

Measure SideModeTickets(std::string code) {
    return [code](PlayerModel& model) {
        const auto found = model.SideModeTicketSaveData.Tickets.find(code);
        return found == model.SideModeTicketSaveData.Tickets.end() ? 0.0f : static_cast<float>(found->second.Amount);
    };
}

float AllBlueprints(PlayerModel& model) {
    float total = 0;
    for (const auto& [type, amount] : model.playerData.GearBlueprints.Amounts)
        total += amount;
    return total;
}

std::function<float()> Fixed(float value) {
    return [value] { return value; };
}

// The first piece of gear the player wears, and the slot it levels.
ItemDataPtr WornGear() {
    const std::vector<ItemDataPtr> worn = CurrentPlayerModel()->EquipmentPlayer.GetListEquipped();
    return worn.empty() ? nullptr : worn.front();
}
EquipmentType WornSlot() {
    const ItemDataPtr gear = WornGear();
    const ItemEquipmentConfig* config = gear ? ItemConfigManager::GetEquipmentConfig(gear->codeItem) : nullptr;
    return config ? config->EquipmentType : EquipmentType{};
}

class PaidActions;

struct PaidAction {
    std::string name;
    Measure price;
    // The resource whose spend the daily tasks and quests hear of; none for a price they do not count.
    std::optional<GameResourceType> reported;
    std::function<float()> cost;
    Measure grant;
    std::function<float()> amount;
    std::function<void(PaidActions&)> arrange; // makes the action affordable and its grant deliverable
    std::function<void(PaidActions&)> spoil;   // makes the grant impossible; none when nothing can
    std::function<bool(PaidActions&)> act;     // the action as the screen does it; true when it reported a grant
};

// A row's name in the test's messages, in place of its bytes.
void PrintTo(const PaidAction& action, std::ostream* out) { *out << action.name; }

class PaidActions : public chesttest::ChestScene, public ::testing::WithParamInterface<PaidAction> {
protected:
    void SetUp() override {
        ChestScene::SetUp();
        previousAfk = ConfigManager::AfkConfig();
        auto afk = std::make_shared<AfkConfig>();
        AfkFixedResource coins;
        coins.CodeReward = "Coin";
        coins.RewardValue = 600; // an hour of quick idle pays 600
        afk->Resources = {coins};
        afk->QuickChannels["Ads"] = {.ClaimType = AfkQuickClaimType::Ads, .DailyUseLimit = 3};
        afk->QuickChannels["Energy"] = {.ClaimType = AfkQuickClaimType::Energy, .DailyUseLimit = 2, .EnergyCost = 5};
        ConfigManager::SetAfkConfig(afk);
        FeatureUnlockSystem::PersistUnlockedFeature(GameFeatureIds::SideMode);
        EnergySystem::Instance()->SetEnergy(20, engine::Clock::Main().UtcNow(), false);
        Model()->ChangeResource(GameResourceType::Gem, 500);
        spends = Model()->OnResourceChanged.Add([this](GameResourceType type, float value) {
            if (value < 0) reportedSpends[type] -= value;
        });
        energyUses = EnergySystem::OnEnergyConsumed().Add(
            [this](int amount) { reportedSpends[GameResourceType::Energy] += static_cast<float>(amount); });
    }
    void TearDown() override {
        Model()->OnResourceChanged.Remove(spends);
        EnergySystem::OnEnergyConsumed().Remove(energyUses);
        ConfigManager::SetAfkConfig(previousAfk);
    }

public:
    AfkConfig& Afk() { return *ConfigManager::AfkConfig(); }
    void SetTickets(float amount) {
        Model()->ChangeResource(GameResourceType::SkipAdsTicket, amount - Model()->CurSkipAdsTicket());
    }
    // The day's refills of the side mode's tickets, used up.
    static void UseUpTicketRefills() {
        const SideModeTicketConfig* config = nullptr;
        ASSERT_TRUE(SideModeTicketSystem::TryGetConfig(BlueprintTicket, config));
        ASSERT_GE(config->RefillAdsPerDay, 1) << "the shipped refills are limited by the day";
        SideModeTicketSystem::GetCurrentData(BlueprintTicket)->AdsRefillCount = config->RefillAdsPerDay;
    }

protected:
    std::shared_ptr<AfkConfig> previousAfk;
    engine::ListenerToken spends{};
    engine::ListenerToken energyUses{};
    std::map<GameResourceType, float> reportedSpends;
};

std::vector<PaidAction> Actions() {
    std::vector<PaidAction> rows;
    rows.push_back({
        .name = "EnergyForGems",
        .price = Balance(GameResourceType::Gem),
        .reported = GameResourceType::Gem,
        .cost = [] { return static_cast<float>(EnergySystem::Instance()->GetGemPurchaseCost()); },
        .grant = Balance(GameResourceType::Energy),
        .amount = [] { return static_cast<float>(EnergySystem::Instance()->GetGemPurchaseEnergyAmount()); },
        .arrange = {},
        .spoil = {},
        .act = [](PaidActions&) { return EnergySystem::Instance()->TryPurchaseEnergyWithGems(); },
    });
    rows.push_back({
        .name = "QuickIdleForEnergy",
        .price = Balance(GameResourceType::Energy),
        .reported = GameResourceType::Energy,
        .cost = Fixed(5),
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(600),
        .arrange = {},
        .spoil = [](PaidActions& t) { t.Afk().Resources.clear(); },
        .act =
            [](PaidActions&) {
                std::vector<RewardData> granted;
                return AfkManager::Instance()->TryClaimQuickEnergy(granted);
            },
    });
    rows.push_back({
        .name = "QuickIdleForASkipAdsTicket",
        .price = Balance(GameResourceType::SkipAdsTicket),
        .reported = GameResourceType::SkipAdsTicket,
        .cost = Fixed(1),
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(600),
        .arrange = [](PaidActions& t) { t.SetTickets(1); },
        .spoil = [](PaidActions& t) { t.Afk().Resources.clear(); },
        .act =
            [](PaidActions&) {
                bool granted = false;
                AfkManager::Instance()->TryClaimQuickAds([&](const std::vector<RewardData>&) { granted = true; }, {},
                                                         {});
                return granted;
            },
    });
    rows.push_back({
        .name = "SideModeRaidForItsTicket",
        .price = SideModeTickets(BlueprintTicket),
        .reported = std::nullopt,
        .cost = Fixed(1),
        .grant = AllBlueprints,
        .amount = Fixed(5),
        .arrange =
            [](PaidActions&) {
                SideModeSystem::SetHighestStageCleared(BlueprintFarm, 2);
                SideModeSystem::SubmitRunBlueprints(BlueprintFarm, 1, 5);
            },
        // Stage 2 is cleared, but no earlier stage holds a record for the raid to pay.
        .spoil = [](PaidActions&) { SideModeSystem::GetProgress(BlueprintFarm, true)->BestBlueprintByStage.clear(); },
        .act =
            [](PaidActions&) {
                std::vector<RewardData> rewards;
                return SideModeSystem::TryQuickRaid(BlueprintFarm, rewards) == SideModeStartResult::Success &&
                       !rewards.empty();
            },
    });
    rows.push_back({
        .name = "SideModeTicketForASkipAdsTicket",
        .price = Balance(GameResourceType::SkipAdsTicket),
        .reported = GameResourceType::SkipAdsTicket,
        .cost = Fixed(1),
        .grant = SideModeTickets(BlueprintTicket),
        .amount = Fixed(1),
        .arrange = [](PaidActions& t) { t.SetTickets(1); },
        .spoil = [](PaidActions&) { PaidActions::UseUpTicketRefills(); },
        .act =
            [](PaidActions&) {
                std::optional<SideModeRefillResult> result;
                SideModeTicketSystem::RefillByAds(BlueprintTicket, [&](SideModeRefillResult r) { result = r; });
                return result == SideModeRefillResult::Success;
            },
    });
    rows.push_back({
        .name = "TalentForCoins",
        .price = Balance(GameResourceType::Coin),
        .reported = GameResourceType::Coin,
        .cost =
            [] {
                const TalentsStat& talents = CurrentPlayerModel()->StatTalents;
                float coins = 0;
                for (const TalentResourceCost& cost : TalentsStatWrapper::Instance().GetValueRequiredCosts(
                         talents.talentTreeId, TalentColumn::Primary, talents.CurrentLevelPrimary + 1, 0))
                    if (cost.ResourceType == GameResourceType::Coin) coins += static_cast<float>(cost.Amount);
                return coins;
            },
        .grant = [](PlayerModel& model) { return static_cast<float>(model.playerData.CurrentLevelTalents); },
        .amount = Fixed(1),
        .arrange = [](PaidActions&) { CurrentPlayerModel()->ChangeResource(GameResourceType::Coin, 100000); },
        .spoil = {},
        .act = [](PaidActions&) { return CurrentPlayerModel()->StatTalents.Upgrade(); },
    });
    rows.push_back({
        .name = "GearUpgradeForCoins",
        .price = Balance(GameResourceType::Coin),
        .reported = GameResourceType::Coin,
        .cost = [] { return static_cast<float>(ItemConfigManager::GetCostCoinUpgrade(WornGear().get())); },
        .grant =
            [](PlayerModel& model) {
                return static_cast<float>(GearSlotUpgradeService::GetSlotLevel(&model.playerData, WornSlot()));
            },
        .amount = Fixed(1),
        .arrange =
            [](PaidActions&) {
                // The first piece of gear that the shipped tables let the player level, put on.
                for (const auto& [code, config] : ConfigManager::GearItemConfigs()) {
                    const ItemEquipmentConfig* gear = ItemConfigManager::GetEquipmentConfig(code);
                    const GearSlotUpgradeSlotCosts* costs =
                        gear ? GearSlotUpgradeConfigTable::GetCosts(gear->EquipmentType) : nullptr;
                    if (!costs || costs->CostCoinUpgrade.empty()) continue;
                    CurrentPlayerModel()->EquipmentPlayer.Equip(gear->EquipmentType, ItemData::Create(code));
                    break;
                }
                ASSERT_NE(WornGear(), nullptr) << "no gear of the tables can be levelled";
                CurrentPlayerModel()->ChangeResource(GameResourceType::Coin, 100000);
                CurrentPlayerModel()->ChangeBlueprint(WornSlot(), 1000);
            },
        .spoil = {},
        .act =
            [](PaidActions&) {
                const int before = GearSlotUpgradeService::GetSlotLevel(WornSlot());
                ItemConfigManager::UpgradeItem(WornGear().get());
                return GearSlotUpgradeService::GetSlotLevel(WornSlot()) == before + 1;
            },
    });
    return rows;
}

TEST_P(PaidActions, ThePriceAndTheGrantComeTogetherOnceAndReachTheSaveTogether) {
    const PaidAction& row = GetParam();
    if (row.arrange) row.arrange(*this);
    GameManager::Instance()->SaveGameNow();
    PlayerModel& model = *Model();
    const float price = row.price(model), grant = row.grant(model), cost = row.cost(), amount = row.amount();
    reportedSpends.clear();

    ASSERT_TRUE(row.act(*this));
    EXPECT_FLOAT_EQ(row.price(model), price - cost) << "paid once";
    EXPECT_FLOAT_EQ(row.grant(model), grant + amount) << "granted once";
    if (row.reported) EXPECT_FLOAT_EQ(reportedSpends[*row.reported], cost) << "the spend counted once";
    {
        // Killed now: whatever the action saved holds the price and the grant, or neither.
        Killed killed;
        const bool paid = row.price(killed.model) != price, granted = row.grant(killed.model) != grant;
        EXPECT_EQ(paid, granted) << "the save holds " << (paid ? "the price without the grant" : "the grant unpaid");
    }
    GameManager::Instance()->SaveGameNow();
    Killed killed;
    EXPECT_FLOAT_EQ(row.price(killed.model), price - cost);
    EXPECT_FLOAT_EQ(row.grant(killed.model), grant + amount);
}

TEST_P(PaidActions, AGrantThatCannotBeMadeTakesNothing) {
    const PaidAction& row = GetParam();
    if (!row.spoil) GTEST_SKIP() << "nothing can keep this grant from being made";
    if (row.arrange) row.arrange(*this);
    row.spoil(*this);
    GameManager::Instance()->SaveGameNow();
    PlayerModel& model = *Model();
    const float price = row.price(model), grant = row.grant(model);
    reportedSpends.clear();

    EXPECT_FALSE(row.act(*this));
    EXPECT_FLOAT_EQ(row.price(model), price) << "nothing paid for nothing";
    EXPECT_FLOAT_EQ(row.grant(model), grant);
    if (row.reported) EXPECT_FLOAT_EQ(reportedSpends[*row.reported], 0) << "no spend for the daily tasks";
    GameManager::Instance()->SaveGameNow();
    Killed killed;
    EXPECT_FLOAT_EQ(row.price(killed.model), price);
    EXPECT_FLOAT_EQ(row.grant(killed.model), grant);
}

INSTANTIATE_TEST_SUITE_P(Each, PaidActions, ::testing::ValuesIn(Actions()),
                         [](const ::testing::TestParamInfo<PaidAction>& info) { return info.param.name; });

} // namespace
} // namespace marlow
