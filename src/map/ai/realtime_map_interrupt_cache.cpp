/*
 * Keeps, in one static record, the card pick or bag pick that a fight pushed off the screen, and
 * brings it back after a win. TryPrepareMainPlayerCombatInterrupt copies the popup's content into
 * the record and then hides it. After a win OnMainPlayerWonBattle takes the card pick out, parks
 * the win loot and shows the cards; TryInvokeLootResumeAfterRoguelike later runs that loot.
 * Captured bag offers leave either by merging into another pick list or by reopening their own
 * popup, and whichever happens first cancels the other.
 */
#include "map/ai/realtime_map_interrupt_cache.h"

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "engine/core/log.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "rooms/cards/view/popup_roguelike.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

namespace {

PlayerInstance* RunMainPlayer() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    return gpm ? gpm->MainPlayer() : nullptr;
}

} // namespace

RealtimeMapInterruptCache::Fields& RealtimeMapInterruptCache::State() {
    static Fields fields;
    return fields;
}

void RealtimeMapInterruptCache::ClearAll(std::string_view reason) {
    Fields& state = State();
    if (state._hasBagPickCache || state._hasRoguelikeCache || state._lootResumeAfterRoguelike)
        engine::Log::Info("[RealtimeMapInterruptCache] cleared ({})", reason);
    // Held win loot is dropped here without being run.
    state = Fields{};
}

void RealtimeMapInterruptCache::ClearBagCache() {
    Fields& state = State();
    // The resume flag is not touched here, so both callers reset it themselves.
    state._hasBagPickCache = false;
    state._cachedBagOffers.clear();
    state._bagPickOwner.Reset();
}

// ---- the capture when a fight with the main player starts

void RealtimeMapInterruptCache::TryPrepareMainPlayerCombatInterrupt(PlayerInstance* mainPlayer) {
    RealtimeMapAIManager* manager = RealtimeMapAIManager::Instance();
    // While popups stop time no fight can start under them.
    if (!mainPlayer || !manager || !manager->IsTimeAlwaysRunning()) return;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    Fields& state = State();
    if (popups->IsHUDShowing(PopupRoguelike::HudName)) {
        auto* cards = popups->GetHUD<PopupRoguelike>();
        std::vector<RewardPowerUp> options;
        PlayerInstance* owner = nullptr;
        // The popup is hidden after a successful capture; if the capture fails, it stays up and
        // the record stays as it was.
        if (cards && cards->TryCaptureForCombatInterrupt(options, owner)) {
            state._cachedRoguelikeOptions = std::move(options);
            // A card pick without an owner is put down to the main player at once. The bag pick
            // below stores what it got, and TryResumeBagPickAfterWin fills in a missing owner
            // later.
            state._roguelikeOwner = engine::Ref<PlayerInstance>(owner ? owner : mainPlayer);
            state._hasRoguelikeCache = true;
            cards->HideForCombatInterrupt();
        }
    } else if (popups->IsHUDShowing(PopupBattleBagPick::HudName)) {
        auto* pick = popups->GetHUD<PopupBattleBagPick>();
        std::vector<BattleBagItemRef> offers;
        PlayerInstance* owner = nullptr;
        if (pick && pick->TryCaptureForCombatInterrupt(offers, owner)) {
            state._cachedBagOffers = std::move(offers);
            state._bagPickOwner = engine::Ref<PlayerInstance>(owner);
            state._hasBagPickCache = true;
            state._resumeBagPickAfterWin = true;
            pick->HideForCombatInterrupt();
        }
    }
    // The fight uses the bag as the player left it.
    mainPlayer->SyncWeaponsFromBattleBagData();
}

// ---- the restore after a win

void RealtimeMapInterruptCache::OnMainPlayerWonBattle(std::function<void()> winLoot) {
    Fields& state = State();
    // With no captured card pick there is nothing to wait for, so the loot runs at once; an empty
    // function is skipped.
    if (!state._hasRoguelikeCache) {
        if (winLoot) winLoot();
        return;
    }
    // The captured pick is taken out of the shared record before anything is shown, because
    // ShowRestoredRoguelike may run the loot straight away, and that code should find no card pick
    // still marked as cached.
    std::vector<RewardPowerUp> options = std::move(state._cachedRoguelikeOptions);
    PlayerInstance* owner = state._roguelikeOwner.Get();
    state._cachedRoguelikeOptions.clear();
    state._roguelikeOwner.Reset();
    state._hasRoguelikeCache = false;
    // The card pick comes back first; the room's loot follows when the player has closed it.
    state._lootResumeAfterRoguelike = std::move(winLoot);
    ShowRestoredRoguelike(options, owner);
}

void RealtimeMapInterruptCache::ShowRestoredRoguelike(const std::vector<RewardPowerUp>& options,
                                                      PlayerInstance* owner) {
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    PopupRoguelike* cards = nullptr;
    // An empty option list opens no popup. The loot then runs at once, since no card pick will
    // close to trigger it.
    if (popups && !options.empty()) {
        cards = popups->GetHUD<PopupRoguelike>();
        if (!cards)
            cards = dynamic_cast<PopupRoguelike*>(popups->ShowHUD(PopupRoguelike::HudName, false, false, {}, {}));
    }
    if (!cards) {
        // The win loot is never lost.
        TryInvokeLootResumeAfterRoguelike();
        return;
    }
    cards->ShowRestoredOptions(owner, options);
}

void RealtimeMapInterruptCache::TryInvokeLootResumeAfterRoguelike() {
    Fields& state = State();
    if (!state._lootResumeAfterRoguelike) return;
    // The function is moved out and the slot emptied before the call, so a nested call finds
    // nothing and the loot cannot run twice.
    std::function<void()> loot = std::move(state._lootResumeAfterRoguelike);
    state._lootResumeAfterRoguelike = nullptr;
    loot();
}

void RealtimeMapInterruptCache::MergeCachedBagOffersInto(std::vector<std::shared_ptr<BattleBagItemData>>& pickList) {
    Fields& state = State();
    if (!state._hasBagPickCache) return;
    // Clones go into the list, not the cached items; a null offer or a clone that comes back null
    // is skipped.
    for (const BattleBagItemRef& offer : state._cachedBagOffers)
        if (offer)
            if (auto copy = BattleBagItemData::CloneForPickListOffer(offer)) pickList.push_back(std::move(copy));
    ClearBagCache();
    // Without this, TryResumeBagPickAfterWin would still open a bag pick after the offers had gone
    // into the merged list.
    state._resumeBagPickAfterWin = false;
}

void RealtimeMapInterruptCache::TryResumeBagPickAfterWin() {
    Fields& state = State();
    if (!state._resumeBagPickAfterWin) return;
    state._resumeBagPickAfterWin = false;
    // Offers and owner are taken out first, because ClearBagCache empties both.
    std::vector<BattleBagItemRef> offers = std::move(state._cachedBagOffers);
    PlayerInstance* owner = state._bagPickOwner.Get();
    if (!owner) owner = RunMainPlayer();
    ClearBagCache();
    // Empty or not, the interrupted arrangement can be finished.
    if (BattleBagManager* bag = BattleBagManager::ExistingInstance(); bag && owner) bag->ShowPickPopup(offers, owner);
}

} // namespace marlow
