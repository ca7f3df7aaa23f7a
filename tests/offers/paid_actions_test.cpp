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
#include "engine/json/json.h"
#include "foundation/player/profile_documents.h"
#include "foundation/save/saving_system.h"
#include "items/config/item_config_manager.h"
#include "items/energy/energy_system.h"
#include "items/gear/gear_slot_upgrade_config_table.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/profile_access.h"
#include "items/rewards/module_reward_resolver.h"
#include "items/view/popup_buy_energy.h"
#include "offers/chests/chest_system.h"
#include "offers/growthfund/growth_fund_game_manager.h"
#include "offers/growthfund/library/growth_fund_manager.h"
#include "offers/shop/data_shop_item.h"
#include "offers/shop/shop_free_daily_system.h"
#include "offers/shop/view/hud_shop.h"
#include "offers/shop/view/ui_shop_topup.h"
#include "progression/afk/afk_config.h"
#include "progression/afk/afk_manager.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/talents_stat_wrapper.h"
#include "sidemodes/system/side_mode_system.h"
#include "sidemodes/tickets/side_mode_ticket_config.h"
#include "sidemodes/tickets/side_mode_ticket_system.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {
namespace {

constexpr const char* BlueprintFarm = "VedidazuvUvuvi";
constexpr const char* BlueprintTicket = "SideModeTicket_VedidazuvUvuvi";
constexpr const char* KeyChest = "Gear_Great";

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

Measure ChestKeys(std::string chestId) {
    return [chestId](PlayerModel& model) {
        const auto found = model.playerData.ChestKeyCounts.find(chestId);
        return found == model.playerData.ChestKeyCounts.end() ? 0.0f : static_cast<float>(found->second);
    };
}

// The highest level that the growth fund's bought rows reach, as the fund keeps it in the profile.
float FundBoughtLevel(PlayerModel& model) {
    GrowthFund::GrowthFundSave save;
    if (!model.GrowthFundSaveData.Json.empty())
        EXPECT_TRUE(engine::json::Populate(save, model.GrowthFundSaveData.Json)) << model.GrowthFundSaveData.Json;
    return static_cast<float>(save.boughtLevel);
}

PopupRewardOverView* RewardPopup() { return PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>(); }

ShopFreeDailySlot& FreeGems() { return ShopFreeDailySystem::Get(ShopFreeDailySlotId::Gem); }

// The free gems' cell on the open shop screen.
ShopFreeDailyView* FreeGemsView() {
    BaseHUD* shop = ScreenManagerHUD::Instance()->GetHUD(HUDShop::HudName);
    std::vector<ShopFreeDailyView*> views;
    if (shop) shop->GetNode().GetAllInChildren(views, true);
    for (ShopFreeDailyView* view : views)
        if (view->slotId == ShopFreeDailySlotId::Gem) return view;
    return nullptr;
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
    using ChestScene::Run;
    using ChestScene::UseChests;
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
    rows.push_back({
        .name = "EnergyRefillForASkipAdsTicket",
        .price = Balance(GameResourceType::SkipAdsTicket),
        .reported = GameResourceType::SkipAdsTicket,
        .cost = Fixed(1),
        .grant = Balance(GameResourceType::Energy),
        .amount = [] { return static_cast<float>(EnergySystem::Instance()->GetAdsEnergyAmount()); },
        .arrange =
            [](PaidActions& t) {
                t.SetTickets(1);
                PopupBuyEnergy::Show();
                t.Run(0.5);
            },
        .spoil = {},
        .act =
            [](PaidActions&) {
                auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupBuyEnergy>();
                if (!popup) return false;
                popup->OnClickWatchAds();
                return RewardPopup() && RewardPopup()->GetNode().ActiveSelf();
            },
    });
    rows.push_back({
        .name = "RewardDoubledForASkipAdsTicket",
        .price = Balance(GameResourceType::SkipAdsTicket),
        .reported = GameResourceType::SkipAdsTicket,
        .cost = Fixed(1),
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(100),
        .arrange =
            [](PaidActions& t) {
                t.SetTickets(1);
                ASSERT_TRUE(ModuleRewardResolver::GrantAndShow({chesttest::Coins(100)}, "[Test]", nullptr, "test_x2"));
                t.Run(2);
                ASSERT_TRUE(RewardPopup()->CanClaimX2Ads());
            },
        .spoil = {},
        .act =
            [](PaidActions&) {
                RewardPopup()->OnClickClaimX2Ads();
                return RewardPopup()->ClaimedX2Ads();
            },
    });
    rows.push_back({
        .name = "GrowthFundRowForGems",
        .price = Balance(GameResourceType::Gem),
        .reported = GameResourceType::Gem,
        .cost =
            [] {
                return static_cast<float>(
                    GrowthFundGameManager::GetRowUnlock(GrowthFundGameManager::NextLockedRow())->Price);
            },
        .grant = FundBoughtLevel,
        .amount =
            [] {
                const GrowthFund::GrowthFundManager& fund = *GrowthFund::GrowthFundManager::Current();
                return static_cast<float>(fund.GetReward(0, fund.NextLockedRow())->UnlockLevel - fund.Data.boughtLevel);
            },
        .arrange =
            [](PaidActions&) {
                ASSERT_TRUE(GrowthFundGameManager::IsInitialized());
                const auto* unlock = GrowthFundGameManager::GetRowUnlock(GrowthFundGameManager::NextLockedRow());
                ASSERT_NE(unlock, nullptr);
                ASSERT_EQ(unlock->ItemCodeName, "Gem");
                CurrentPlayerModel()->ChangeResource(GameResourceType::Gem, 100000);
            },
        .spoil = {},
        .act = [](PaidActions&) { return GrowthFundGameManager::TryBuyNextRow(); },
    });
    rows.push_back({
        .name = "ShopChestForAKey",
        .price = ChestKeys(KeyChest),
        .reported = std::nullopt,
        .cost = Fixed(1),
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(40),
        .arrange =
            [](PaidActions& t) {
                ChestConfigTable table = *ProfileDocuments::Chests();
                table[KeyChest] = chesttest::FixedChest({chesttest::Coins(40)});
                table[KeyChest].KeyResourceCode = std::string("ChestKey_") + KeyChest;
                t.UseChests(std::move(table));
                CurrentPlayerModel()->AddChestKeys(KeyChest, 1);
            },
        .spoil =
            [](PaidActions& t) {
                ChestConfigTable table = *ProfileDocuments::Chests();
                table[KeyChest].RankRewardListConfigs.clear(); // rolls nothing
                t.UseChests(std::move(table));
            },
        .act =
            [](PaidActions&) {
                // The shop's chest offer that the key opens, as the chest row holds it.
                DataShopItem entry;
                entry.ItemName = "KeyChest";
                entry.PriceType = DataShopItem::PriceTypeEnum::Gem;
                entry.Price = 60;
                entry.Rewards = {chesttest::ChestReward(KeyChest)};
                return ChestSystem::Instance().TryOpenShopChestWithKey(KeyChest, 1, &entry);
            },
    });
    rows.push_back({
        .name = "FreeGemsForASkipAdsTicket",
        .price = Balance(GameResourceType::SkipAdsTicket),
        .reported = GameResourceType::SkipAdsTicket,
        .cost = Fixed(1),
        .grant = Balance(GameResourceType::Gem),
        .amount = [] { return static_cast<float>(FreeGems().Config().AdAmount); },
        .arrange =
            [](PaidActions& t) {
                t.SetTickets(1);
                if (FreeGems().HasFree()) FreeGems().ClaimFree();
                ASSERT_GT(FreeGems().AdsLeft(), 0);
                ASSERT_NE(ScreenManagerHUD::Instance()->ShowHUD(HUDShop::HudName, false, true, {}, {}), nullptr);
                t.Run(0.3);
                ASSERT_NE(FreeGemsView(), nullptr);
            },
        .spoil = {},
        .act =
            [](PaidActions&) {
                const int left = FreeGems().AdsLeft();
                FreeGemsView()->OnClickClaim();
                return FreeGems().AdsLeft() == left - 1;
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
