/*
 * A visit passes through here in order: CanStartFlow checks the room, RunInteraction builds the
 * offers and opens the popup, and the popup's callback applies the chosen boost. The handler keeps
 * no state of its own. Boosts are held by the player until OnRunTearDown clears them, and the
 * room's used mark is only read here.
 */
#include "rooms/eventrooms/merchant/merchant_room_event_handler.h"

#include <string>

#include "battlebag/battle_bag_effective_coin.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/map_info.h"
#include "engine/core/log.h"
#include "foundation/config/config_manager.h"
#include "rooms/eventrooms/event_room_run_state.h"
#include "rooms/eventrooms/event_room_visual_config.h"
#include "rooms/eventrooms/merchant/merchant_room_offer_builder.h"
#include "rooms/eventrooms/merchant/view/popup_merchant_item_boost.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

std::string MerchantRoomEventHandler::GetNpcPrefab(const MapInfo* /*mapInfo*/) const {
    return EventRoomVisualConfig::NpcPrefabOf(Type());
}

float MerchantRoomEventHandler::GetNpcOffsetFromCenter(const MapInfo* /*mapInfo*/) const {
    return EventRoomVisualConfig::NpcOffsetOf(Type());
}

bool MerchantRoomEventHandler::ShowRoomIcons(const MapInfo* mapInfo) const {
    return mapInfo && mapInfo->MerchantRoom.ShowRoomIcons;
}

bool MerchantRoomEventHandler::CanStartFlow(PlayerInstance* /*player*/, RoomMap* /*room*/, const MapInfo* mapInfo,
                                            const EventRoomInstanceState* state) const {
    return mapInfo && mapInfo->IsMerchantRoomMechanicEnabled() && state && !state->UsedByMain;
}

// The first source that exists wins, whatever its value: a map percent of 0 is returned as 0 and
// does not fall through to the campaign's.
int MerchantRoomEventHandler::ResolveBoostPercent(const MapInfo* mapInfo) {
    // Every map settings record carries its merchant record.
    if (mapInfo) return mapInfo->MerchantRoom.CoinBoostPercent;
    if (const auto campaign = ConfigManager::CampaignConfig())
        return campaign->GlobalDefaults.MerchantRoom.CoinBoostPercent;
    return DefaultCoinBoostPercent;
}

// The early returns leave without calling onComplete, which runs only after a choice has been
// made.
void MerchantRoomEventHandler::RunInteraction(PlayerInstance* main, RoomMap* /*room*/, const MapInfo* mapInfo,
                                              EventRoomInstanceState* /*state*/, std::function<void()> onComplete) {
    if (!mapInfo || !main) return;
    // Offers are built before the popup is touched, so an empty list opens nothing.
    std::vector<MerchantItemBoostOffer> offers = MerchantRoomOfferBuilder::BuildOffers(main, mapInfo);
    if (offers.empty()) {
        engine::Log::Warning("[EventRoom:MerchantRoom] No eligible item offers for merchant popup.");
        return;
    }
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    auto* popup = popups->GetHUD<PopupMerchantItemBoost>();
    // A popup already showing is reused and given new data, not shown a second time.
    if (!popup || !popup->IsShowing()) popup = popups->ShowHUD<PopupMerchantItemBoost>();
    if (!popup) {
        engine::Log::Warning("[EventRoom:MerchantRoom] PopupMerchantItemBoost prefab missing under Resources/HUD.");
        return;
    }
    // Resolved once, so the percent given to the popup is the same one that is applied.
    const int percent = ResolveBoostPercent(mapInfo);
    engine::Ref<PlayerInstance> buyer(*main);
    // The boost comes first, so the open bag views are refreshed when it is already in place. If
    // the buyer is gone the boost is skipped, but the completion still runs.
    popup->SetData(main, offers, percent, [buyer, percent, done = std::move(onComplete)](const std::string& itemId) {
        if (buyer) buyer->ApplyMerchantItemBoost(itemId, static_cast<float>(percent));
        if (done) done();
        BattleBagCoinDisplay::RefreshOpenBattleBagUis();
    });
}

bool MerchantRoomEventHandler::IsBlockingUiOpen(const GamePlayManager* gpm) const {
    return gpm && gpm->IsMerchantItemBoostPopupOpen();
}

void MerchantRoomEventHandler::OnRunTearDown() {
    GamePlayManager* gpm = GamePlayManager::Instance();
    if (PlayerInstance* main = gpm ? gpm->MainPlayer() : nullptr) main->ClearMerchantItemBoosts();
}

} // namespace marlow
