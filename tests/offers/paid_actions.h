// The table of price-paying actions in the game's main scene: what a row says of its action, the readings of the
// profile that its price and grant are measured with, and the scene with the game's rewarded ads on the offline
// network that every row plays in.
#pragma once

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

namespace marlow::paidtest {

using testsupport::AdPlaySeconds;
using testsupport::AdsCounted;
using testsupport::AdStartSeconds;
using testsupport::StandInAds;

inline constexpr const char* BlueprintFarm = "VedidazuvUvuvi";
inline constexpr const char* BlueprintTicket = "SideModeTicket_VedidazuvUvuvi";
inline constexpr const char* KeyChest = "Gear_Great";

// The profile that the next start reads from the save file, as after a kill.
struct Killed {
    SavingSystem saving;
    PlayerModel model{saving};
    Killed() { saving.RestoreState(saving.LoadFile()); }
};

// A balance or a holding, read from the profile's own records (never from a live service).
using Measure = std::function<float(PlayerModel&)>;

inline Measure Balance(GameResourceType type) {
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

inline Measure SideModeTickets(std::string code) {
    return [code](PlayerModel& model) {
        const auto found = model.SideModeTicketSaveData.Tickets.find(code);
        return found == model.SideModeTicketSaveData.Tickets.end() ? 0.0f : static_cast<float>(found->second.Amount);
    };
}

inline float AllBlueprints(PlayerModel& model) {
    float total = 0;
    for (const auto& [type, amount] : model.playerData.GearBlueprints.Amounts)
        total += amount;
    return total;
}

inline std::function<float()> Fixed(float value) {
    return [value] { return value; };
}

inline Measure ChestKeys(std::string chestId) {
    return [chestId](PlayerModel& model) {
        const auto found = model.playerData.ChestKeyCounts.find(chestId);
        return found == model.playerData.ChestKeyCounts.end() ? 0.0f : static_cast<float>(found->second);
    };
}

// A count of the day's ad-paid uses, as a price that falls by one with each use.
inline Measure UsesToday(std::function<int(PlayerModel&)> used) {
    return [used](PlayerModel& model) { return -static_cast<float>(used(model)); };
}

// The highest level that the growth fund's bought rows reach, as the fund keeps it in the profile.
inline float FundBoughtLevel(PlayerModel& model) {
    GrowthFund::GrowthFundSave save;
    if (!model.GrowthFundSaveData.Json.empty())
        EXPECT_TRUE(engine::json::Populate(save, model.GrowthFundSaveData.Json)) << model.GrowthFundSaveData.Json;
    return static_cast<float>(save.boughtLevel);
}

inline PopupRewardOverView* RewardPopup() { return PopupManagerHUD::Instance()->GetHUD<PopupRewardOverView>(); }

inline ShopFreeDailySlot& FreeGems() { return ShopFreeDailySystem::Get(ShopFreeDailySlotId::Gem); }

// The free gems' cell on the open shop screen.
inline ShopFreeDailyView* FreeGemsView();

// The shop screen, open; null when it will not open.
inline BaseHUD* OpenShop() { return ScreenManagerHUD::Instance()->ShowHUD(HUDShop::HudName, false, true, {}, {}); }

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
inline ShopItem_Chest* KeyChestOffer() {
    return ShopCell<ShopItem_Chest>([](ShopItem_Chest& cell) { return cell.chestId == KeyChest; });
}

// The shop's gems that an ad pays for.
inline constexpr const char* AdGems = "Gem Pouch";
inline ShopItemBase* AdGemsOffer() {
    return ShopCell<ShopItemBase>(
        [](ShopItemBase& cell) { return cell.ShopItemData() && cell.ShopItemData()->ItemName == AdGems; });
}

inline ShopFreeDailyView* FreeGemsView() {
    return ShopCell<ShopFreeDailyView>([](ShopFreeDailyView& view) { return view.slotId == ShopFreeDailySlotId::Gem; });
}

// The first piece of gear the player wears, and the slot it levels.
inline ItemDataPtr WornGear() {
    const std::vector<ItemDataPtr> worn = CurrentPlayerModel()->EquipmentPlayer.GetListEquipped();
    return worn.empty() ? nullptr : worn.front();
}
inline EquipmentType WornSlot() {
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
inline void PrintTo(const PaidAction& action, std::ostream* out) { *out << action.name; }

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
    // Arranges the row (and spoils its grant when asked), acts, and finds nothing paid, granted or counted, in the
    // profile and in the save.
    void ExpectNothingPaidAndNothingCounted(const PaidAction& row, bool spoiled = false);

public:
    using ChestScene::Run;
    // Lets the ad the action asked for play out.
    void PlayAd() { Run(AdPlaySeconds); }
    // Where an action paid one way or the other waits for its ad: the row's ad plays out, a ticket has paid already.
    void PlayAdIfPaidByAd() {
        if (GetParam().byAd) PlayAd();
    }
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

inline std::string RowName(const ::testing::TestParamInfo<PaidAction>& info) { return info.param.name; }

// The rows paid without an ad, and those paid with one.
std::vector<PaidAction> Actions();
std::vector<PaidAction> AdActions();

// An action that a rewarded ad pays, or a skip-ads ticket in the ad's place, described once: it gives two rows,
// "<action>ForAnAd" among the ad rows and "<action>ForASkipAdsTicket" among the others.
struct AdOrTicketAction {
    std::string action;
    Measure adUses; // the day's uses that an ad counts, its price; none when the profile counts no use of it
    Measure grant;
    std::function<float()> amount;
    std::function<void(PaidActions&)> arrange; // with the ticket held first, for its row
    std::function<void(PaidActions&)> spoil;   // makes the grant impossible, whichever pays; none when nothing can
    std::function<bool(PaidActions&)> act;     // calls PlayAdIfPaidByAd where the ad plays
};
std::vector<AdOrTicketAction> AdOrTicketActions();

inline PaidAction ForAnAd(const AdOrTicketAction& action) {
    return {
        .name = action.action + "ForAnAd",
        .price = action.adUses,
        .reported = std::nullopt,
        .cost = Fixed(action.adUses ? 1 : 0),
        .grant = action.grant,
        .amount = action.amount,
        .arrange = action.arrange,
        .spoil = action.spoil,
        .act = action.act,
        .byAd = true,
    };
}

inline PaidAction ForASkipAdsTicket(const AdOrTicketAction& action) {
    return {
        .name = action.action + "ForASkipAdsTicket",
        .price = Balance(GameResourceType::SkipAdsTicket),
        .reported = GameResourceType::SkipAdsTicket,
        .cost = Fixed(1),
        .grant = action.grant,
        .amount = action.amount,
        .arrange =
            [arrange = action.arrange](PaidActions& t) {
                t.SetTickets(1);
                if (arrange) arrange(t);
            },
        .spoil = action.spoil,
        .act = action.act,
    };
}

} // namespace marlow::paidtest
