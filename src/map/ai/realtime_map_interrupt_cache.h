// The main player's card pick or bag pick that a rival's attack interrupts: captured and hidden when the fight with
// the main player starts, restored when the main player wins it. Only while map time keeps running under popups;
// otherwise no fight can start under them. Shared by the whole run.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace marlow {

class BattleBagItemData;
class PlayerInstance;
struct RewardPowerUp;

class RealtimeMapInterruptCache {
public:
    static bool HasBagPickCache() { return State()._hasBagPickCache; }
    static bool HasRoguelikeCache() { return State()._hasRoguelikeCache; }
    // The win loot waits for a restored card pick to close.
    static bool HasPendingLootResume() { return static_cast<bool>(State()._lootResumeAfterRoguelike); }

    // Forgets every captured popup and the held win loot; the reason is for the log only.
    static void ClearAll(std::string_view reason);
    // An open card pick (first) or bag pick of the main player is captured and hidden for the fight.
    static void TryPrepareMainPlayerCombatInterrupt(PlayerInstance* mainPlayer);
    // A captured card pick comes back first and the win loot waits for it to close; otherwise the loot runs now.
    static void OnMainPlayerWonBattle(std::function<void()> winLoot);
    static void ShowRestoredRoguelike(const std::vector<RewardPowerUp>& options, PlayerInstance* owner);
    // Runs the held win loot once; the card pick calls it when it has finished hiding.
    static void TryInvokeLootResumeAfterRoguelike();
    // The captured offers join the main player's room loot in one bag pick.
    static void MergeCachedBagOffersInto(std::vector<std::shared_ptr<BattleBagItemData>>& pickList);
    // The interrupted bag pick opens again with its offers, or empty, so its arrangement can be finished.
    static void TryResumeBagPickAfterWin();

private:
    struct Fields {
        bool _hasBagPickCache = false;
        std::vector<std::shared_ptr<BattleBagItemData>> _cachedBagOffers;
        engine::Ref<PlayerInstance> _bagPickOwner;
        bool _resumeBagPickAfterWin = false;
        bool _hasRoguelikeCache = false;
        std::vector<RewardPowerUp> _cachedRoguelikeOptions;
        engine::Ref<PlayerInstance> _roguelikeOwner;
        std::function<void()> _lootResumeAfterRoguelike;
    };
    static Fields& State();
    static void ClearBagCache();
};

} // namespace marlow
