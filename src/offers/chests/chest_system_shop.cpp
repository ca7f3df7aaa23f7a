// The stateful side of the chest service: the daily free claims and ad openings of the shop chests, key openings,
// the payment of a shop opening, and ClaimRewardChest, through which every chest is opened.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/time/time_reset_system.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/profile_access.h"
#include "items/rewards/blueprint_random_reward.h"
#include "offers/chests/chest_open_flow.h"
#include "offers/chests/chest_system.h"
#include "offers/chests/shop_chest_key_catalog.h"
#include "offers/shop/data_shop_item.h"
#include "offers/shop/shop_reward_processor.h"
#include "progression/stats/player_statistics.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {

namespace {

// The span to the next UTC midnight, to the clock's own precision: the last second before it still counts.
auto UntilNextUtcDay() {
    using namespace std::chrono;
    const auto now = engine::Clock::Main().UtcNow();
    // At 21:30 UTC this gives 2 h 30 min. Exactly at midnight it gives the full 24 hours, since
    // the day that has just begun is the one rounded down to.
    return floor<days>(now) + days(1) - now;
}

// The cast cuts off fractions, so 59.9 seconds count as 59 and the last part of a second before
// midnight as 0.
long long WholeSeconds(auto span) { return std::chrono::duration_cast<std::chrono::seconds>(span).count(); }

} // namespace

void ChestSystem::TrySubscribeShopDailyReset() {
    // Once per app run: the game manager and its time-reset system live as long as the app.
    if (shopDailyResetSubscribed) return;
    GameManager* game = GameManager::Instance();
    // Returning without setting the flag lets a call made too early be repeated once the game
    // manager and its time-reset system exist.
    if (!game || !game->TimeResetSystem()) return;
    // The handler asks for the instance when the day changes and captures nothing, so it holds no
    // pointer to the object that subscribed.
    game->TimeResetSystem()->OnNewDay.Add([] { ChestSystem::Instance().ResetShopDailyChests(); });
    shopDailyResetSubscribed = true;
}

// Clears just the free claim and the ad count; the other counters of the chest carry over to the
// new day. Without a profile there is no data to clear, but the event is still raised, once after
// both chests.
void ChestSystem::ResetShopDailyChests() {
    for (const std::string& id : ShopDailyFreeChestIds)
        if (ChestData* data = GetOrCreateChestData(id)) {
            data->freeClaimedToday = false;
            data->countOpenAds = 0;
        }
    UpdateData.Raise();
}

bool ChestSystem::IsShopDailyFreeChest(std::string_view chestId) {
    return std::find(ShopDailyFreeChestIds.begin(), ShopDailyFreeChestIds.end(), chestId) !=
           ShopDailyFreeChestIds.end();
}

// Without a profile there is no chest data, and the answer is false rather than an unclaimed
// chest.
bool ChestSystem::CanClaimFreeShopChest(const std::string& chestId) {
    if (!IsShopDailyFreeChest(chestId)) return false;
    const ChestData* data = GetOrCreateChestData(chestId);
    return data && !data->freeClaimedToday;
}

// Records the claim only; it neither checks for an earlier claim nor opens the chest. Ids other
// than the daily chests are ignored without raising the event.
void ChestSystem::MarkFreeShopChestClaimed(const std::string& chestId) {
    if (!IsShopDailyFreeChest(chestId)) return;
    if (ChestData* data = GetOrCreateChestData(chestId)) data->freeClaimedToday = true;
    UpdateData.Raise();
}

bool ChestSystem::HasAnyShopChestClaimable() {
    const GameManager* game = GameManager::Instance();
    // The chest data lives in the profile, so nothing is asked for until the game is initialized.
    if (!game || !game->IsInitialized()) return false;
    for (const std::string& id : ShopDailyFreeChestIds) {
        if (CanClaimFreeShopChest(id)) return true;
        const ChestConfig* config = GetChestConfig(id);
        if (config && config->BuyByAdsMax > 0 && CheckBuybyAds(id)) return true;
    }
    return false;
}

bool ChestSystem::CheckBuybyAds(const std::string& chestID) {
    const ChestConfig* config = GetChestConfig(chestID);
    if (!config) return false;
    const ChestData* data = GetOrCreateChestData(chestID);
    // Without chest data the count is taken as 0, so a chest with a positive ad limit reads as
    // available. With a limit of 3, the third counted ad makes this false.
    return (data ? data->countOpenAds : 0) < config->BuyByAdsMax;
}

// Adds one without comparing it with the limit; CheckBuybyAds is the test to make beforehand.
void ChestSystem::CountAds(const std::string& chestID) {
    if (ChestData* data = GetOrCreateChestData(chestID)) ++data->countOpenAds;
    UpdateData.Raise();
}

void ChestSystem::ResetCountAds(const std::string& chestID) {
    if (ChestData* data = GetOrCreateChestData(chestID)) data->countOpenAds = 0;
    UpdateData.Raise();
}

int ChestSystem::GetCountAdsleft(const std::string& chestID) {
    const ChestConfig* config = GetChestConfig(chestID);
    if (!config) return 0;
    const ChestData* data = GetOrCreateChestData(chestID);
    // A limit of 5 with 2 ads counted leaves 3. Without chest data the whole limit is left.
    return config->BuyByAdsMax - (data ? data->countOpenAds : 0);
}

std::string ChestSystem::GetTimeSpanDaily(const std::string& chestID) {
    // An empty text means there is nothing to wait for: the chest has no daily claim, or today's
    // claim is still open.
    if (!IsShopDailyFreeChest(chestID) || CanClaimFreeShopChest(chestID)) return {};
    return FormatTimeUntilNextUtcDay();
}

std::string ChestSystem::GetAdsRefillTimeLabel(const std::string& chestID) {
    if (CheckBuybyAds(chestID)) return {};
    const ChestConfig* config = GetChestConfig(chestID);
    // Only the daily chests get a refill time, because ResetShopDailyChests clears the ad count of
    // no others. An unknown chest also reaches this point, since CheckBuybyAds is false for it,
    // and the config test then gives it an empty text.
    if (IsShopDailyFreeChest(chestID) && config && config->BuyByAdsMax > 0) return FormatHoursMinutesUntilNextUtcDay();
    return {};
}

std::string ChestSystem::FormatTimeUntilNextUtcDay() {
    const auto span = UntilNextUtcDay();
    if (span <= span.zero()) return {};
    const long long total = WholeSeconds(span);
    // 7384 seconds split into 2 hours, 3 minutes and 4 seconds.
    const long long hours = total / 3600, minutes = total % 3600 / 60, seconds = total % 60;
    // Leading units that are zero are dropped, so 184 seconds read "3m 4s". Once hours are shown,
    // the minutes and seconds follow even when they are 0.
    if (hours >= 1) return engine::Format("{0}h {1}m {2}s", hours, minutes, seconds);
    if (minutes >= 1) return engine::Format("{0}m {1}s", minutes, seconds);
    return engine::Format("{0}s", seconds);
}

std::string ChestSystem::FormatHoursMinutesUntilNextUtcDay() {
    const auto span = UntilNextUtcDay();
    if (span <= span.zero()) return "0h 0m";
    const long long total = WholeSeconds(span);
    // The seconds are cut off, not rounded, so the last minute of the day reads "0h 0m".
    return engine::Format("{0}h {1}m", total / 3600, total % 3600 / 60);
}

// Both factors are raised to at least 1, so a missing config, a key price of 0 or a mult of 0
// still costs one key. A price of 2 with a mult of 10 costs 20.
int ChestSystem::GetKeysRequiredToOpen(const std::string& chestId, int mult) {
    const ChestConfig* config = GetChestConfig(chestId);
    const int perOpening = config ? std::max(1, config->KeysRequiredToOpen) : 1;
    return perOpening * std::max(1, mult);
}

bool ChestSystem::CanOpenShopChestWithKey(const std::string& chestId, int mult) {
    if (!ShopChestKeyCatalog::IsShopGearChest(chestId)) return false;
    const PlayerModel* model = CurrentPlayerModel();
    return model && model->GetChestKeyCount(chestId) >= GetKeysRequiredToOpen(chestId, mult);
}

bool ChestSystem::TryOpenShopChestWithKey(const std::string& chestId, int mult, const std::function<void()>& grant) {
    if (!grant || !CanOpenShopChestWithKey(chestId, mult)) return false;
    PlayerModel* model = CurrentPlayerModel();
    if (!model) return false;
    const int amount = GetKeysRequiredToOpen(chestId, mult);
    // The balance has to be read before the spend, because the payment reports what the player
    // held beforehand: with 12 keys and a cost of 10 it is 12, not 2.
    const int balanceBefore = model->GetChestKeyCount(chestId);
    if (!model->TrySpendChestKeys(chestId, amount)) return false;
    // Whether a chest was opened is known as soon as the grant returns, so the grant must open it
    // before returning. One that put the opening off would count as unopened, and the keys would
    // be given back.
    const bool opened = RunAsShopChestOpen("key", amount, balanceBefore, grant);
    // A grant that opened no chest (its roll gave nothing) gives the keys back.
    if (!opened) model->AddChestKeys(chestId, amount);
    UpdateData.Raise();
    return opened;
}

// Makes sure that the item can be granted and that a processor exists before any key is spent,
// then leaves the spending and the refund to the other overload. The item is captured as a plain
// pointer, which is enough because the grant runs before this call returns.
bool ChestSystem::TryOpenShopChestWithKey(const std::string& chestId, int mult, const DataShopItem* shopItem) {
    // The keys pay for what can be delivered: an entry that cannot be takes none.
    if (!shopItem || !CanOpenShopChestWithKey(chestId, mult) || !ShopRewardProcessor::CanGrant(shopItem)) return false;
    ShopRewardProcessor::EnsureExists();
    ShopRewardProcessor* processor = ShopRewardProcessor::Instance();
    if (!processor) {
        engine::Log::Error("ShopRewardProcessor is not available.");
        return false;
    }
    const engine::Ref<ShopRewardProcessor> alive(processor);
    return TryOpenShopChestWithKey(chestId, mult, [alive, shopItem] {
        // If the processor is gone by now, the grant does nothing, no chest opens and the keys are
        // returned.
        if (alive) alive->CompleteShopPurchase(shopItem);
    });
}

bool ChestSystem::RunAsShopChestPurchase(const DataShopItem* shopItem, const std::function<void()>& grant) {
    if (shopItem && shopItem->PriceType == DataShopItem::PriceTypeEnum::Gem) {
        // The balance before the purchase is rebuilt by adding the cost to what is left: a cost of
        // 100 with 50 gems remaining reports 150. A fraction of a gem in the remainder is dropped
        // first.
        const int cost = RoundHalfEven(shopItem->Price);
        const PlayerModel* model = CurrentPlayerModel();
        const int gems = model ? static_cast<int>(std::floor(model->CurGem())) : 0;
        // The shop has taken the gems by the time it grants.
        return RunAsShopChestOpen("gem", cost, cost + gems, grant);
    }
    // Any other price type is recorded as an ad opening at no cost, and so is a null item.
    return RunAsShopChestOpen("ads", 0, 0, grant);
}

// The payment is held in a member so that OpenRolledRewards, reached somewhere inside the grant,
// can find it without being passed it. There is one slot, so a call nested in a grant would
// replace the outer payment.
bool ChestSystem::RunAsShopChestOpen(const std::string& currencyType, int costAmount, int balanceBefore,
                                     const std::function<void()>& grant) {
    _shopOpenPayment = ShopChestOpenPayment{currencyType, costAmount, balanceBefore};
    struct Clear {
        std::optional<ShopChestOpenPayment>& payment;
        // Clears a payment that no chest used, also when the grant throws. Otherwise a later
        // opening outside the shop would be counted and reported as bought.
        ~Clear() { payment.reset(); }
    } clear{_shopOpenPayment};
    if (grant) grant();
    // The first chest opened inside the grant consumes the context.
    return !_shopOpenPayment.has_value();
}

// ---- opening

bool ChestSystem::ClaimRewardChest(const std::string& chestID, int mult, const std::string& rankId) {
    return OpenRolledRewards(chestID, mult, RollForOpening(chestID, mult, rankId));
}

// An unknown chest and a roll without result both come back as an empty list, which
// OpenRolledRewards refuses. Nothing is granted here.
std::vector<RewardData> ChestSystem::RollForOpening(const std::string& chestID, int mult, const std::string& rankId) {
    const ChestConfig* config = GetChestConfig(chestID);
    if (!config) return {};
    std::vector<RewardData> rewards = RollRewardChestIncludingCombo(*config, chestID, mult, rankId);
    if (rewards.empty()) engine::Log::Warning("No rewards to claim for chest ID {}", chestID);
    return rewards;
}

bool ChestSystem::OpenRolledRewards(const std::string& chestID, int mult, const std::vector<RewardData>& rewards) {
    // Nothing rolled: nothing is granted or counted, and a payment context stays for the rest of its grant.
    if (rewards.empty()) return false;
    // Must be read before the analytics call, which empties the payment; read after it, no opening
    // would count as a shop opening in the statistics.
    const bool shopOpening = _shopOpenPayment.has_value();
    TrySendShopOpenChestAnalytics(chestID, mult, rewards);
    // The statistic counts chests rather than calls: a mult of 10 adds 10, and a mult of 0 still
    // adds 1.
    if (shopOpening) PlayerStatistics::AddStatistic(PlayerStatistics::OpenShopChest_Times, std::max(1, mult));
    ChestOpenFlow::GrantAndPresent(chestID, mult, rewards);
    UpdateData.Raise();
    return true;
}

void ChestSystem::TrySendShopOpenChestAnalytics(const std::string& chestID, int mult,
                                                const std::vector<RewardData>& rewards) {
    const std::optional<ShopChestOpenPayment> payment = std::move(_shopOpenPayment);
    // Moving from an optional leaves it holding a value, so the explicit reset is what marks the
    // payment as used. It comes before the profile check, so the opening counts for
    // RunAsShopChestOpen even when no analytics can be sent. A second chest in the same grant
    // finds no payment and sends no events.
    _shopOpenPayment.reset();
    PlayerData* data = CurrentPlayerData();
    if (!payment || !data) return;
    // The id grows by one per opening event, while the count of the chest type grows by mult. A
    // tenfold opening thus adds 1 to the first and 10 to the second.
    const int openId = ++data->ShopChestOpenCount;
    const int chestOpenCount = data->ShopChestOpenCountByType[chestID] += std::max(1, mult);

    // Points into the rewards passed in and into the item configs, so these entries are good only
    // during this call. They are collected first because the chest event needs the finished counts
    // before the event of each item is sent.
    struct Gear {
        const RewardData* Reward;
        const ItemEquipmentConfig* Config;
        Rarity Rarity;
    };
    std::vector<Gear> gear;
    int counts[5] = {}; // Common, Uncommon, Rare, Epic, S-epic
    for (const RewardData& reward : rewards) {
        if (reward.RewardType != RewardType::Item) continue;
        const auto* config = dynamic_cast<const ItemEquipmentConfig*>(ItemConfigManager::GetConfig(reward.CodeReward));
        // Items that are not equipment fail the cast and are left out of both the counts and the
        // item events.
        if (!config) continue;
        // A reward without a rarity of its own takes the base rarity of its item.
        const Rarity rarity = reward.Rarity == Rarity::None ? config->RarityBase : reward.Rarity;
        gear.push_back({&reward, config, rarity});
        // A special item counts as S-epic alone: a special Epic raises the last counter and not
        // the Epic one. A rarity outside Common to Epic raises none, though the item still gets
        // its own event below.
        if (config->SpecialItem)
            ++counts[4];
        else if (rarity >= Rarity::Common && rarity <= Rarity::Epic)
            ++counts[static_cast<int>(rarity)];
    }
    const TrackingLevel level = TrackingParams::GetCurrentLevel();
    FirebaseManager::OpenChestEvent(openId, level, chestID, mult, FirebaseManager::GetTotalPlaytimeSeconds(), counts[0],
                                    counts[1], counts[2], counts[3], counts[4], payment->CurrencyType,
                                    payment->CostAmount, chestOpenCount, payment->BalanceBefore);
    // Each piece repeats the opening's id, which ties it to the chest event sent above.
    for (const Gear& item : gear) {
        std::string type = engine::EnumName(item.Config->EquipmentType);
        // The character is taken as unsigned because tolower is undefined for negative values.
        std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
        FirebaseManager::ChestRewardEvent(openId, level, mult, chestID, item.Reward->CodeReward,
                                          TrackingParams::GetGearRarityName(item.Rarity), type);
    }
}

} // namespace marlow
