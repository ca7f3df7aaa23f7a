// The main scene with a profile and the shop's documents of the test's own: a catalogue, limited packs and free
// daily slots small enough to reason about, the shop screen as the player opens it, and the UTC clock to move.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "../chests/chest_fixture.h"
#include "engine/core/clock.h"
#include "foundation/config/config_manager.h"
#include "foundation/time/time_reset_system.h"
#include "offers/shop/shop_config.h"
#include "offers/shop/shop_free_daily_config.h"
#include "offers/shop/shop_reset_config.h"
#include "offers/shop/shop_reset_system.h"
#include "offers/shop/view/hud_shop.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow::shoptest {

using chesttest::ChestReward;
using chesttest::Coins;
using chesttest::FixedChest;

inline RewardData Pack(std::string id) { return {.RewardType = RewardType::ShopDaily, .CodeReward = std::move(id)}; }
inline RewardData Gems(float amount) {
    return {.RewardType = RewardType::Resource, .CodeReward = "Gem", .RewardValue = amount};
}

inline std::shared_ptr<DataShopItem> Entry(std::string name, DataShopItem::PriceTypeEnum price, float gems,
                                           std::vector<std::optional<RewardData>> rewards) {
    auto entry = std::make_shared<DataShopItem>();
    entry->ItemName = std::move(name);
    entry->PriceType = price;
    entry->Price = gems;
    entry->Rewards = std::move(rewards);
    return entry;
}

inline ItemShopResetConfig PackOf(int max, std::vector<std::optional<RewardData>> rewards) {
    return {.namePack = "Pack", .numberPackMax = max, .Rewards = std::move(rewards)};
}

class ShopScene : public chesttest::ChestScene {
protected:
    void SetUp() override {
        // A Wednesday noon in March, clear of midnight, of Monday and of the month's end.
        engine::Clock::Main().UseVirtualUtc(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} +
                                            std::chrono::hours(12));
        ChestScene::SetUp();
        auto packs = std::make_shared<ShopResetConfig>();
        packs->ResetPacks["Daily_Coins"] = PackOf(3, {Coins(100)});
        packs->ResetPacks["Weekly_Gems"] = PackOf(1, {Gems(5)});
        packs->ResetPacks["Monthly_Both"] = PackOf(1, {Coins(1), Gems(1)});
        ConfigManager::SetShopResetConfig(packs);
        ConfigManager::SetShopFreeDailyConfig(std::make_shared<ShopFreeDailyConfig>());
        // The model was built with the shipped packs: give it these.
        Model()->ShopDailySystem->RestoreState();
        // Today is the reference day of the time checks from here on.
        GameManager::Instance()->TimeResetSystem()->CheckForTimeBasedReset();
        for (auto& [id, record] : Model()->ShopDailySystem->shopResetData)
            Model()->ShopDailySystem->shopResetData[id].countBuy = 0;
    }
    void TearDown() override {
        ConfigManager::SetShopConfig(nullptr);
        ConfigManager::SetShopResetConfig(nullptr);
        ConfigManager::SetShopFreeDailyConfig(nullptr);
    }
    ShopResetSystem& Resets() const { return *Model()->ShopDailySystem; }
    float GemsHeld() const { return Model()->GetResourceValue(GameResourceType::Gem); }
    void SetGems(float amount) { Model()->ChangeResource(GameResourceType::Gem, amount - GemsHeld()); }
    void SetTickets(float amount) {
        Model()->ChangeResource(GameResourceType::SkipAdsTicket, amount - Model()->CurSkipAdsTicket());
    }
    // Moves the UTC clock and lets the time-reset system notice.
    void PassTime(std::chrono::system_clock::duration step) {
        engine::Clock::Main().JumpUtc(std::chrono::duration_cast<std::chrono::seconds>(step));
        GameManager::Instance()->TimeResetSystem()->CheckForTimeBasedReset();
        Run(0.1);
    }
    // The shop screen with the test's catalogue, shown as the Shop tab shows it.
    HUDShop* OpenShop(std::shared_ptr<ShopConfig> catalogue) {
        ConfigManager::SetShopConfig(std::move(catalogue));
        auto* screens = ScreenManagerHUD::Instance();
        auto* hud = dynamic_cast<HUDShop*>(screens->ShowHUD(HUDShop::HudName, false, true, {}, {}));
        Run(0.3);
        return hud;
    }
};

} // namespace marlow::shoptest
