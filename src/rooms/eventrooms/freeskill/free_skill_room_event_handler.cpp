/*
 * Runs the free-skill room: it draws the offers from the player's roguelike system and passes them
 * to the popup together with the completion callback. From then on the popup owns the callback and
 * runs it after a successful pick. Each early return drops the callback uncalled, which is how a
 * visit that gives up stays unfinished.
 */
#include "rooms/eventrooms/freeskill/free_skill_room_event_handler.h"

#include "campaign/model/map_info.h"
#include "engine/core/log.h"
#include "rooms/eventrooms/event_room_run_state.h"
#include "rooms/eventrooms/event_room_visual_config.h"
#include "rooms/eventrooms/freeskill/view/popup_event_free_skill.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow {

std::string FreeSkillRoomEventHandler::GetNpcPrefab(const MapInfo* /*mapInfo*/) const {
    return EventRoomVisualConfig::NpcPrefabOf(Type());
}

float FreeSkillRoomEventHandler::GetNpcOffsetFromCenter(const MapInfo* /*mapInfo*/) const {
    return EventRoomVisualConfig::NpcOffsetOf(Type());
}

bool FreeSkillRoomEventHandler::ShowRoomIcons(const MapInfo* mapInfo) const {
    return mapInfo && mapInfo->FreeSkillRoom.ShowRoomIcons;
}

// The player needs a roguelike system because the offers are drawn from it and the pick is applied
// to it. UsedByMain limits the room to one completed visit.
bool FreeSkillRoomEventHandler::CanStartFlow(PlayerInstance* player, RoomMap* /*room*/, const MapInfo* mapInfo,
                                             const EventRoomInstanceState* state) const {
    return mapInfo && mapInfo->IsFreeSkillRoomMechanicEnabled() && state && !state->UsedByMain && player &&
           player->Roguelike();
}

void FreeSkillRoomEventHandler::RunInteraction(PlayerInstance* main, RoomMap* /*room*/, const MapInfo* mapInfo,
                                               EventRoomInstanceState* /*state*/, std::function<void()> onComplete) {
    RoguelikeSystem* roguelike = main ? main->Roguelike() : nullptr;
    if (!mapInfo || !roguelike) return;
    std::vector<RewardPowerUp> offers = roguelike->RandomPowerUpCommonOrRare(OfferCount);
    // Only an empty draw ends the visit; one or two offers are still shown.
    if (offers.empty()) {
        engine::Log::Warning("[EventRoom:FreeSkillRoom] No eligible skill offers for free-skill popup.");
        return;
    }
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return;
    auto* popup = popups->GetHUD<PopupEventFreeSkill>();
    // A popup that does not exist yet is shown first and filled afterwards, since SetData needs
    // the instance; SetData then deals the cards.
    if (!popup) {
        popup = popups->ShowHUD<PopupEventFreeSkill>();
        if (!popup) {
            engine::Log::Warning("[EventRoom:FreeSkillRoom] PopupEventFreeSkill prefab missing under Resources/HUD.");
            return;
        }
        popup->SetData(main, offers, std::move(onComplete));
        return;
    }
    // An existing popup gets its data before it is shown, because its Show deals the stored offers
    // again. If it is already showing, the new data replaces the old offers and callback.
    popup->SetData(main, offers, std::move(onComplete));
    if (!popup->IsShowing()) popups->ShowHUD<PopupEventFreeSkill>();
}

bool FreeSkillRoomEventHandler::IsBlockingUiOpen(const GamePlayManager* gpm) const {
    return gpm && gpm->IsPopupEventFreeSkillOpen();
}

} // namespace marlow
