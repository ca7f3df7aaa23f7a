// Every action that takes a price for a grant, one row each, in the game's main scene: the price is taken once and
// the grant made once; an action whose grant cannot be made takes nothing and reports no spend; and the save file as
// the action leaves it, read back as the next start after a kill reads it, holds both the price and the grant or
// neither. An action paid with a rewarded ad plays it through the game's own ad path on the offline ad network: an ad
// watched to its end pays once and counts once for the daily tasks, one closed early or failing to show pays and
// counts nothing, and no ad is asked for a grant that cannot be made.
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
#include "offers/shop/view/shop_chest_items.h"
#include "offers/shop/view/shop_item_base.h"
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
#include "support/expect_log.h"
#include "support/stand_in_ads.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {
namespace {

using testsupport::AdPlaySeconds;
using testsupport::AdsCounted;
using testsupport::AdStartSeconds;
using testsupport::StandInAds;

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

// A count of the day's ad-paid uses, as a price that falls by one with each use.
Measure UsesToday(std::function<int(PlayerModel&)> used) {
    return [used](PlayerModel& model) { return -static_cast<float>(used(model)); };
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
ShopFreeDailyView* FreeGemsView();

// The shop screen, open; null when it will not open.
BaseHUD* OpenShop() { return ScreenManagerHUD::Instance()->ShowHUD(HUDShop::HudName, false, true, {}, {}); }

// The first cell of the open shop screen of the given kind that passes the test.
template <class Cell>
Cell* ShopCell(const std::function<bool(Cell&)>& wanted) {
    BaseHUD* shop = ScreenManagerHUD::Instance()->GetHUD(HUDShop::HudName);
    std::vector<Cell*> cells;
    if (shop) shop->GetNode().GetAllInChildren(cells, true);
    for (Cell* cell : cells)
        if (wanted(*cell)) return cell;
    return nullptr;
}

// The chest offer that the chest with the key opens, on the open shop screen.
ShopItem_Chest* KeyChestOffer() {
    return ShopCell<ShopItem_Chest>([](ShopItem_Chest& cell) { return cell.chestId == KeyChest; });
}

// The shop's gems that an ad pays for.
constexpr const char* AdGems = "Gem Pouch";
ShopItemBase* AdGemsOffer() {
    return ShopCell<ShopItemBase>(
        [](ShopItemBase& cell) { return cell.ShopItemData() && cell.ShopItemData()->ItemName == AdGems; });
}

ShopFreeDailyView* FreeGemsView() {
    return ShopCell<ShopFreeDailyView>([](ShopFreeDailyView& view) { return view.slotId == ShopFreeDailySlotId::Gem; });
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
    Measure price; // none for an ad whose use the profile does not count
    // The resource whose spend the daily tasks and quests hear of; none for a price they do not count.
    std::optional<GameResourceType> reported;
    std::function<float()> cost;
    Measure grant;
    std::function<float()> amount;
    std::function<void(PaidActions&)> arrange; // makes the action affordable and its grant deliverable
    std::function<void(PaidActions&)> spoil;   // makes the grant impossible; none when nothing can
    std::function<bool(PaidActions&)> act;     // the action as the screen does it; true when it reported a grant
    bool byAd = false;                         // paid with a rewarded ad that the act plays out
};

// A row's name in the test's messages, in place of its bytes.
void PrintTo(const PaidAction& action, std::ostream* out) { *out << action.name; }

class PaidActions : public chesttest::ChestScene, public ::testing::WithParamInterface<PaidAction> {
protected:
    void SetUp() override {
        ads.emplace(world);
        ChestScene::SetUp();
        Run(AdStartSeconds);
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
    // The row's grant in the live profile and in the save a kill would leave now.
    void ExpectNothingPaidAndNothingCounted(const PaidAction& row);

public:
    using ChestScene::Run;
    // Lets the ad the action asked for play out.
    void PlayAd() { Run(AdPlaySeconds); }
    StandInAds& Ads() { return *ads; }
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
    std::optional<StandInAds> ads;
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
                ASSERT_NE(OpenShop(), nullptr);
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
    // ---- paid with a rewarded ad: the twins of the rows a skip-ads ticket pays
    rows.push_back({
        .name = "EnergyRefillForAnAd",
        .price = UsesToday([](PlayerModel& model) { return model.playerData.EnergyAdsWatchesToday; }),
        .reported = std::nullopt,
        .cost = Fixed(1),
        .grant = Balance(GameResourceType::Energy),
        .amount = [] { return static_cast<float>(EnergySystem::Instance()->GetAdsEnergyAmount()); },
        .arrange =
            [](PaidActions& t) {
                PopupBuyEnergy::Show();
                t.Run(0.5);
            },
        .spoil =
            [](PaidActions&) {
                CurrentPlayerModel()->playerData.EnergyAdsWatchesToday =
                    EnergySystem::Instance()->Config().EnergyAdsDailyLimit;
            },
        .act =
            [](PaidActions& t) {
                auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupBuyEnergy>();
                if (!popup) return false;
                popup->OnClickWatchAds();
                t.PlayAd();
                return RewardPopup() && RewardPopup()->GetNode().ActiveSelf();
            },
        .byAd = true,
    });
    rows.push_back({
        .name = "RewardDoubledForAnAd",
        .price = {},
        .reported = std::nullopt,
        .cost = Fixed(0),
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(100),
        .arrange =
            [](PaidActions& t) {
                ASSERT_TRUE(ModuleRewardResolver::GrantAndShow({chesttest::Coins(100)}, "[Test]", nullptr, "test_x2"));
                t.Run(2);
                ASSERT_TRUE(RewardPopup()->CanClaimX2Ads());
            },
        .spoil = {},
        .act =
            [](PaidActions& t) {
                RewardPopup()->OnClickClaimX2Ads();
                t.PlayAd();
                return RewardPopup()->ClaimedX2Ads();
            },
        .byAd = true,
    });
    rows.push_back({
        .name = "QuickIdleForAnAd",
        .price = UsesToday([](PlayerModel& model) {
            return AfkManager::GetQuickUsesToday(model.playerData, AfkManager::QuickChannelAds);
        }),
        .reported = std::nullopt,
        .cost = Fixed(1),
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(600),
        .arrange = {},
        .spoil = [](PaidActions& t) { t.Afk().Resources.clear(); },
        .act =
            [](PaidActions& t) {
                bool granted = false;
                AfkManager::Instance()->TryClaimQuickAds([&](const std::vector<RewardData>&) { granted = true; }, {},
                                                         {});
                t.PlayAd();
                return granted;
            },
        .byAd = true,
    });
    rows.push_back({
        .name = "SideModeTicketForAnAd",
        .price = UsesToday([](PlayerModel& model) {
            const auto found = model.SideModeTicketSaveData.Tickets.find(BlueprintTicket);
            return found == model.SideModeTicketSaveData.Tickets.end() ? 0 : found->second.AdsRefillCount;
        }),
        .reported = std::nullopt,
        .cost = Fixed(1),
        .grant = SideModeTickets(BlueprintTicket),
        .amount = Fixed(1),
        .arrange = {},
        .spoil = [](PaidActions&) { PaidActions::UseUpTicketRefills(); },
        .act =
            [](PaidActions& t) {
                std::optional<SideModeRefillResult> result;
                SideModeTicketSystem::RefillByAds(BlueprintTicket, [&](SideModeRefillResult r) { result = r; });
                t.PlayAd();
                return result == SideModeRefillResult::Success;
            },
        .byAd = true,
    });
    rows.push_back({
        .name = "FreeGemsForAnAd",
        .price = UsesToday([](PlayerModel& model) { return model.playerData.ShopFreeDaily.Gem.AdsWatched; }),
        .reported = std::nullopt,
        .cost = Fixed(1),
        .grant = Balance(GameResourceType::Gem),
        .amount = [] { return static_cast<float>(FreeGems().Config().AdAmount); },
        .arrange =
            [](PaidActions& t) {
                if (FreeGems().HasFree()) FreeGems().ClaimFree();
                ASSERT_GT(FreeGems().AdsLeft(), 0);
                ASSERT_NE(OpenShop(), nullptr);
                t.Run(0.3);
                ASSERT_NE(FreeGemsView(), nullptr);
            },
        .spoil = {},
        .act =
            [](PaidActions& t) {
                const int left = FreeGems().AdsLeft();
                FreeGemsView()->OnClickClaim();
                t.PlayAd();
                return FreeGems().AdsLeft() == left - 1;
            },
        .byAd = true,
    });
    rows.push_back({
        .name = "ShopChestForAnAd",
        .price = UsesToday([](PlayerModel& model) {
            const auto found = model.playerData.ChestDatas.find(KeyChest);
            return found == model.playerData.ChestDatas.end() ? 0 : found->second.countOpenAds;
        }),
        .reported = std::nullopt,
        .cost = Fixed(1),
        .grant = Balance(GameResourceType::Coin),
        .amount = Fixed(40),
        .arrange =
            [](PaidActions& t) {
                ChestConfigTable table = *ProfileDocuments::Chests();
                table[KeyChest] = chesttest::FixedChest({chesttest::Coins(40)});
                table[KeyChest].BuyByAdsMax = 2;
                t.UseChests(std::move(table));
                ChestSystem::Instance().MarkFreeShopChestClaimed(KeyChest);
                ASSERT_NE(OpenShop(), nullptr);
                t.Run(0.3);
                ASSERT_NE(KeyChestOffer(), nullptr);
                KeyChestOffer()->UpdateUI();
            },
        .spoil =
            [](PaidActions& t) {
                ChestConfigTable table = *ProfileDocuments::Chests();
                table[KeyChest].RankRewardListConfigs.clear(); // rolls nothing
                t.UseChests(std::move(table));
            },
        .act =
            [](PaidActions& t) {
                const int left = ChestSystem::Instance().GetCountAdsleft(KeyChest);
                KeyChestOffer()->BuyByAds();
                t.PlayAd();
                return ChestSystem::Instance().GetCountAdsleft(KeyChest) == left - 1;
            },
        .byAd = true,
    });
    rows.push_back({
        .name = "ShopGemsForAnAd",
        .price = {},
        .reported = std::nullopt,
        .cost = Fixed(0),
        .grant = Balance(GameResourceType::Gem),
        .amount = [] { return AdGemsOffer()->ShopItemData()->Rewards.front()->RewardValue; },
        .arrange =
            [](PaidActions& t) {
                ASSERT_NE(OpenShop(), nullptr);
                t.Run(0.3);
                ASSERT_NE(AdGemsOffer(), nullptr);
                ASSERT_EQ(AdGemsOffer()->ShopItemData()->PriceType, DataShopItem::PriceTypeEnum::WatchAds);
            },
        // The entry as a remote patch could leave it: a reward of an item the tables do not define.
        .spoil =
            [](PaidActions&) {
                auto patched = std::make_shared<DataShopItem>(*AdGemsOffer()->ShopItemData());
                patched->Rewards.push_back(
                    RewardData{.RewardType = RewardType::Item, .CodeReward = "NoSuchItem", .RewardValue = 1});
                AdGemsOffer()->shopItemData = patched;
            },
        .act =
            [](PaidActions& t) {
                const float gems = CurrentPlayerModel()->CurGem();
                AdGemsOffer()->OnBuyButtonClicked();
                t.PlayAd();
                return CurrentPlayerModel()->CurGem() > gems;
            },
        .byAd = true,
    });
    return rows;
}

TEST_P(PaidActions, ThePriceAndTheGrantComeTogetherOnceAndReachTheSaveTogether) {
    const PaidAction& row = GetParam();
    if (row.arrange) row.arrange(*this);
    GameManager::Instance()->SaveGameNow();
    PlayerModel& model = *Model();
    const float price = row.price ? row.price(model) : 0, grant = row.grant(model), cost = row.cost(),
                amount = row.amount(), adsCounted = AdsCounted();
    const int adsAsked = Ads().Requested();
    reportedSpends.clear();

    ASSERT_TRUE(row.act(*this));
    if (row.price) EXPECT_FLOAT_EQ(row.price(model), price - cost) << "paid once";
    EXPECT_FLOAT_EQ(row.grant(model), grant + amount) << "granted once";
    if (row.reported) EXPECT_FLOAT_EQ(reportedSpends[*row.reported], cost) << "the spend counted once";
    if (row.byAd) {
        EXPECT_EQ(Ads().Requested(), adsAsked + 1) << "one ad";
        EXPECT_FLOAT_EQ(AdsCounted(), adsCounted + 1) << "the ad counted once for the daily tasks";
    }
    {
        // Killed now: whatever the action saved holds the price and the grant, or neither; an ad once watched cannot
        // be given back, so what it paid for is in the save already.
        Killed killed;
        const bool granted = row.grant(killed.model) != grant;
        if (row.byAd) EXPECT_TRUE(granted) << "the save lost what the ad paid for";
        if (row.price) {
            const bool paid = row.price(killed.model) != price;
            EXPECT_EQ(paid, granted) << "the save holds "
                                     << (paid ? "the price without the grant" : "the grant unpaid");
        }
    }
    GameManager::Instance()->SaveGameNow();
    Killed killed;
    if (row.price) EXPECT_FLOAT_EQ(row.price(killed.model), price - cost);
    EXPECT_FLOAT_EQ(row.grant(killed.model), grant + amount);
}

void PaidActions::ExpectNothingPaidAndNothingCounted(const PaidAction& row) {
    if (row.arrange) row.arrange(*this);
    GameManager::Instance()->SaveGameNow();
    PlayerModel& model = *Model();
    const float price = row.price ? row.price(model) : 0, grant = row.grant(model), adsCounted = AdsCounted();
    reportedSpends.clear();

    EXPECT_FALSE(row.act(*this));
    if (row.price) EXPECT_FLOAT_EQ(row.price(model), price) << "nothing paid for nothing";
    EXPECT_FLOAT_EQ(row.grant(model), grant);
    if (row.reported) EXPECT_FLOAT_EQ(reportedSpends[*row.reported], 0) << "no spend for the daily tasks";
    EXPECT_FLOAT_EQ(AdsCounted(), adsCounted) << "no ad for the daily tasks";
    GameManager::Instance()->SaveGameNow();
    Killed killed;
    if (row.price) EXPECT_FLOAT_EQ(row.price(killed.model), price);
    EXPECT_FLOAT_EQ(row.grant(killed.model), grant);
}

TEST_P(PaidActions, AGrantThatCannotBeMadeTakesNothing) {
    const PaidAction& row = GetParam();
    if (!row.spoil) GTEST_SKIP() << "nothing can keep this grant from being made";
    const int adsAsked = Ads().Requested();
    ExpectNothingPaidAndNothingCounted({.name = row.name,
                                        .price = row.price,
                                        .reported = row.reported,
                                        .cost = row.cost,
                                        .grant = row.grant,
                                        .amount = row.amount,
                                        .arrange =
                                            [&row](PaidActions& t) {
                                                if (row.arrange) row.arrange(t);
                                                row.spoil(t);
                                            },
                                        .spoil = {},
                                        .act = row.act});
    if (row.byAd) EXPECT_EQ(Ads().Requested(), adsAsked) << "no ad asked for a grant that cannot be made";
}

// The rows paid with a rewarded ad, whose ad can end without its reward.
class PaidByAd : public PaidActions {};

TEST_P(PaidByAd, AnAdClosedBeforeItsEndPaysNothingAndCountsNothing) {
    testsupport::AllowLoggedError("Ad watching failed."); // the shop's line for an ad that paid nothing
    Ads().Script().Viewer = platform::ads::HeadlessViewer::CloseEarly;
    ExpectNothingPaidAndNothingCounted(GetParam());
}

TEST_P(PaidByAd, AnAdThatFailsToShowPaysNothingAndCountsNothing) {
    testsupport::AllowLoggedError("Ad watching failed.");
    testsupport::AllowLoggedError("[Ads MAX][Rewarded] Display Failed");
    Ads().Script().FailDisplay = true;
    ExpectNothingPaidAndNothingCounted(GetParam());
}

std::string RowName(const ::testing::TestParamInfo<PaidAction>& info) { return info.param.name; }

std::vector<PaidAction> AdActions() {
    std::vector<PaidAction> rows;
    for (PaidAction& row : Actions())
        if (row.byAd) rows.push_back(std::move(row));
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Each, PaidActions, ::testing::ValuesIn(Actions()), RowName);
INSTANTIATE_TEST_SUITE_P(Each, PaidByAd, ::testing::ValuesIn(AdActions()), RowName);

} // namespace
} // namespace marlow
