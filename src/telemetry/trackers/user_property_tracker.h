// Sends three user properties to analytics whenever their values change: whether the player has paid, which premium
// cards are active and the highest gear rarity owned. The value last sent is kept in the preferences, so a restart
// does not send it again.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "items/item_data.h"
#include "items/rarity.h"

namespace marlow {

class FirebaseManager;
class PlayerModel;

class UserPropertyTracker : public engine::Component {
public:
    static constexpr std::string_view IsPayerKey = "is_payer";
    static constexpr std::string_view PremiumCardActiveKey = "premium_card_active";
    static constexpr std::string_view MaxGearRarityKey = "max_gear_rarity";
    static constexpr std::string_view PayerPrefKey = "analytics_is_payer";
    static constexpr std::string_view LastSentPrefPrefix = "analytics_user_prop_last_sent_";
    // Seconds of real time between two checks.
    static constexpr float CheckInterval = 1.0f;

    // Creates the persistent object "UserPropertyTracker" in the running world; at application start.
    static void Create();
    static bool IsPayer();
    // After a purchase: the player counts as a payer from now on.
    static void MarkPayer();

    // Sends each property whose value differs from the one last sent, once analytics runs.
    void TrySend();
    static void SendIfChanged(FirebaseManager& firebase, std::string_view key, const std::string& value);
    // "both", "weekly", "monthly" or "none".
    static std::string GetPremiumCardActive();
    // The highest rarity among the gear of the bag and the equipped gear; None without any.
    static Rarity GetMaxGearRarity(const PlayerModel& playerModel);
    // The higher of max and the rarity of every gear item of the list (other items and empty slots are skipped).
    static Rarity MaxRarity(std::span<const ItemDataPtr> items, Rarity max);

protected:
    void Start() override;

private:
    engine::Routine Loop();
};

} // namespace marlow
