/*
 * Hands out the daily free and ad claims of the gem and gold slots and keeps count of them in the
 * player's data. Reads of a slot go through Data, which first clears the counts if the UTC day has
 * changed, so no timer has to do the reset. A claim checks what is left, marks itself used, then
 * lets Grant pay the reward, save the game, notify listeners and show the reward popup. Limits and
 * amounts come from the loaded configuration, or from the built-in defaults when there is none.
 */
#include "offers/shop/shop_free_daily_system.h"

#include <algorithm>
#include <chrono>

#include "engine/core/clock.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/time/time_reset_system.h"
#include "items/profile_access.h"
#include "offers/shop/data_shop_item.h"
#include "offers/shop/shop_reward_processor.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {

namespace {

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int32_t DaysBeforeUnixEpoch = 719162;

} // namespace

// ---- configuration

void ShopFreeDailySlotConfig::Normalize() {
    FreeAmount = std::max(0, FreeAmount);
    AdAmount = std::max(0, AdAmount);
    AdsPerDay = std::max(0, AdsPerDay);
}

void JsonRead(const engine::json::Reader& in, ShopFreeDailyConfig& out) {
    // A null document leaves the defaults in place without an error, while another kind of value
    // that is not an object is reported as a failure.
    if (in.IsNull()) return;
    if (!in.IsObject()) {
        in.Fail("expected an object");
        return;
    }
    // A slot set to null reads as a fresh slot configuration.
    if (auto gem = in.Member("Gem"); gem.Present()) gem.Read(out.Gem);
    // Read over the defaults already in the slot: a Gold that names just AdAmount as 100 still has
    // its FreeAmount of 500.
    if (auto gold = in.Member("Gold"); gold.Present()) gold.Read(out.Gold);
}

void ShopFreeDailyConfig::NormalizeAfterLoad() {
    Gem.Normalize();
    Gold.Normalize();
}

// ---- the day

int32_t ShopFreeDailySystem::CurrentDayNumber() {
    using namespace std::chrono;
    // Whole UTC days, so the number changes at midnight UTC: 1970-01-01 gives 719162 and
    // 2024-01-01 gives 19723 + 719162 = 738885.
    const auto day = floor<days>(engine::Clock::Main().UtcNow());
    return static_cast<int32_t>(day.time_since_epoch().count()) + DaysBeforeUnixEpoch;
}

ShopFreeDailyData* ShopFreeDailySystem::SaveData() {
    PlayerData* data = CurrentPlayerData();
    return data ? &data->ShopFreeDaily : nullptr;
}

void ShopFreeDailySystem::EnsureToday() {
    ShopFreeDailyData* data = SaveData();
    if (!data) return;
    const int32_t today = CurrentDayNumber();
    // A day other than the stored one, earlier or later, starts both slots afresh. The change is
    // made in memory, and Grant saves it with the next claim.
    if (data->Day == today) return;
    data->Day = today;
    data->Gem = {};
    data->Gold = {};
}

std::array<ShopFreeDailySlot, 2>& ShopFreeDailySystem::Slots() {
    // The order matters: Get takes index 0 for gems and 1 for gold.
    static std::array<ShopFreeDailySlot, 2> slots{
        ShopFreeDailySlot(ShopFreeDailySlotId::Gem, "Gem", "shop_free_gem"),
        ShopFreeDailySlot(ShopFreeDailySlotId::Gold, "Coin", "shop_free_gold"),
    };
    return slots;
}

ShopFreeDailySlot& ShopFreeDailySystem::Get(ShopFreeDailySlotId id) {
    return Slots()[id == ShopFreeDailySlotId::Gold ? 1 : 0];
}

bool ShopFreeDailySystem::HasAnyClaimable() {
    const GameManager* game = GameManager::Instance();
    // Without player data both slots count as exhausted, so that case also answers false.
    if (!game || !game->IsInitialized()) return false;
    return std::ranges::any_of(Slots(), [](const ShopFreeDailySlot& slot) { return !slot.IsExhausted(); });
}

void ShopFreeDailySystem::Initialize() {
    EnsureToday();
    // Once per app run: the game manager and its time-reset system live as long as the app.
    if (_subscribed) return;
    GameManager* game = GameManager::Instance();
    // Returns with the flag still off, so a later call can subscribe once the game manager is
    // there.
    if (!game || !game->TimeResetSystem()) return;
    // The listener just announces the new day; the counts are cleared by the next EnsureToday.
    game->TimeResetSystem()->OnNewDay.Add([] { ShopFreeDailySystem::NotifyChanged(); });
    _subscribed = true;
}

// ---- a slot

ShopFreeDailySlotConfig ShopFreeDailySlot::Config() const {
    const std::shared_ptr<const ShopFreeDailyConfig>& config = ConfigManager::ShopFreeDailyConfig();
    const ShopFreeDailyConfig defaults;
    const ShopFreeDailyConfig& used = config ? *config : defaults;
    // Returned by value, as the defaults live only inside this call.
    return id_ == ShopFreeDailySlotId::Gold ? used.Gold : used.Gem;
}

ShopFreeDailySlotData* ShopFreeDailySlot::Data() const {
    ShopFreeDailySystem::EnsureToday();
    ShopFreeDailyData* data = ShopFreeDailySystem::SaveData();
    if (!data) return nullptr;
    ShopFreeDailySlotData& slot = id_ == ShopFreeDailySlotId::Gold ? data->Gold : data->Gem;
    // A count below 0 in the save would hand out more ad claims than the day has.
    slot.AdsWatched = std::max(0, slot.AdsWatched);
    return &slot;
}

bool ShopFreeDailySlot::HasFree() const {
    const ShopFreeDailySlotData* data = Data();
    return data && Config().FreeEnabled && !data->FreeClaimed;
}

int ShopFreeDailySlot::AdsLeft() const {
    const ShopFreeDailySlotData* data = Data();
    const ShopFreeDailySlotConfig config = Config();
    if (!data || !config.AdsEnabled) return 0;
    // The floor matters when the configured limit drops below what was already watched: 1 allowed
    // and 2 watched gives 0, not -1.
    return std::max(0, config.AdsPerDay - data->AdsWatched);
}

bool ShopFreeDailySlot::IsExhausted() const { return !HasFree() && AdsLeft() < 1; }

// Once the free claim is gone this is the ad amount, even when no ad claims are left.
int ShopFreeDailySlot::NextAmount() const { return HasFree() ? Config().FreeAmount : Config().AdAmount; }

bool ShopFreeDailySlot::ClaimFree() {
    if (!HasFree()) return false;
    // Marked before Grant, which saves the game and notifies listeners: both then see the claim as
    // used. HasFree has already ruled out missing data.
    Data()->FreeClaimed = true;
    Grant(Config().FreeAmount, "free");
    return true;
}

bool ShopFreeDailySlot::ClaimAd() {
    if (AdsLeft() <= 0) return false;
    ++Data()->AdsWatched;
    Grant(Config().AdAmount, "ads");
    return true;
}

void ShopFreeDailySlot::Grant(int amount, const std::string& kind) {
    const RewardData reward{
        .RewardType = RewardType::Resource, .CodeReward = _resourceCode, .RewardValue = static_cast<float>(amount)};
    ShopRewardProcessor::EnsureExists();
    if (ShopRewardProcessor* processor = ShopRewardProcessor::Instance()) {
        DataShopItem item;
        item.ItemName = Placement_ + "_" + kind;
        // Free claims carry this price type too; the "free" or "ads" ending of the item name tells
        // the two apart.
        item.PriceType = DataShopItem::PriceTypeEnum::WatchAds;
        item.Rewards.emplace_back(reward);
        processor->CompleteShopPurchase(item);
    }
    // The claim and what it paid reach the save file together at once: an ad watched for a claim that a kill then
    // lost would have been watched for nothing.
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    // Comes after the payment and the save, so listeners that read the slots again find the
    // finished claim.
    ShopFreeDailySystem::NotifyChanged();
    PopupRewardOverView::ShowAlreadyGrantedRewards({reward}, {}, nullptr, {}, false);
}

} // namespace marlow
