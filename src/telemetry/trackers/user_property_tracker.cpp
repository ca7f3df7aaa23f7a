/*
 * A one-second loop works out each property's text and passes it through SendIfChanged, which
 * compares it with the stored copy before calling Firebase. The paid flag needs only the
 * preferences, so it can go out as soon as Firebase is active; the card and gear properties also
 * wait for an initialized game with a player model. MarkPayer just stores the flag, and a later
 * pass of the loop reports it.
 */
#include "telemetry/trackers/user_property_tracker.h"

#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config.h"
#include "platform/preferences.h"
#include "progression/premium/premium_card_system.h"
#include "telemetry/analytics/firebase_manager.h"
#include "telemetry/trackers/tracking_params.h"

namespace marlow {
namespace {

bool IsGear(const ItemData& item) {
    const ItemConfig* config = item.ConfigItem();
    return config && config->ItemType == ItemType::Equipment;
}

} // namespace

void UserPropertyTracker::Create() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    engine::Node& node = world->ActiveScene().CreateNode("UserPropertyTracker");
    node.Add<UserPropertyTracker>();
    // Without this the node, and the loop running on it, would go away with the scene that was
    // active at creation.
    world->DontDestroyOnLoad(node);
}

bool UserPropertyTracker::IsPayer() { return platform::Preferences::GetInt(PayerPrefKey, 0) == 1; }

void UserPropertyTracker::MarkPayer() {
    if (IsPayer()) return;
    platform::Preferences::SetInt(PayerPrefKey, 1);
    platform::Preferences::Save();
}

void UserPropertyTracker::Start() { StartRoutine(Loop()); }

engine::Routine UserPropertyTracker::Loop() {
    while (true) {
        TrySend();
        co_await engine::RealSeconds(CheckInterval);
    }
}

void UserPropertyTracker::TrySend() {
    FirebaseManager* firebase = FirebaseManager::Instance();
    if (!firebase || !firebase->IsInitProcessFinished() || !firebase->IsFirebaseActive()) return;
    // Placed before the game checks so that the paid flag is reported even while no player model
    // exists.
    SendIfChanged(*firebase, IsPayerKey, IsPayer() ? "true" : "false");
    GameManager* game = GameManager::Instance();
    if (!game || !game->IsInitialized() || !game->PlayerModel()) return;
    SendIfChanged(*firebase, PremiumCardActiveKey, GetPremiumCardActive());
    const std::string rarity = TrackingParams::GetGearRarityName(GetMaxGearRarity(*game->PlayerModel()));
    // Rarity None gives an empty name: a player without gear sends nothing, and a value sent
    // earlier stays as it is.
    if (!rarity.empty()) SendIfChanged(*firebase, MaxGearRarityKey, rarity);
}

void UserPropertyTracker::SendIfChanged(FirebaseManager& firebase, std::string_view key, const std::string& value) {
    const std::string pref = std::string(LastSentPrefPrefix) + std::string(key);
    // HasKey makes the very first value go out, whatever GetString gives for a missing key.
    if (platform::Preferences::HasKey(pref) && platform::Preferences::GetString(pref) == value) return;
    firebase.SetUserProperties(key, value);
    platform::Preferences::SetString(pref, value);
    platform::Preferences::Save();
}

std::string UserPropertyTracker::GetPremiumCardActive() {
    const bool weekly = PremiumCardSystem::IsActive(PremiumCardType::Weekly);
    const bool monthly = PremiumCardSystem::IsActive(PremiumCardType::Monthly);
    if (weekly && monthly) return "both";
    if (weekly) return "weekly";
    if (monthly) return "monthly";
    return "none";
}

Rarity UserPropertyTracker::GetMaxGearRarity(const PlayerModel& playerModel) {
    const PlayerData& data = playerModel.playerData;
    // The bag's result is the starting value for the equipped pass: a bag maximum of 3 with
    // equipped values 2 and 4 gives 4.
    Rarity max = MaxRarity(data.itemInventory, Rarity::None);
    std::vector<ItemDataPtr> equipped;
    for (const auto& [type, item] : data.EquippedItems)
        equipped.push_back(item);
    return MaxRarity(equipped, max);
}

Rarity UserPropertyTracker::MaxRarity(std::span<const ItemDataPtr> items, Rarity max) {
    for (const ItemDataPtr& item : items) {
        if (!item || !IsGear(*item)) continue;
        // Compares the enum's numeric values, so Rarity must keep its enumerators in ascending
        // order.
        if (static_cast<int>(item->Rarity()) > static_cast<int>(max)) max = item->Rarity();
    }
    return max;
}

} // namespace marlow
