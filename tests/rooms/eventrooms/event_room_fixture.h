// A run in the real building with the event rooms' handlers and popups registered: the squad stands next to a room
// that a test makes an event room of some kind, and visits it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../run/view/run_screen_fixture.h"
#include "../cards/power_up_catalogue.h"
#include "battlebag/bag_rounding.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "engine/core/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/config/config_manager.h"
#include "map/map_walker_npc.h"
#include "rooms/cards/view/cards_views.h"
#include "rooms/cards/view/popup_roguelike.h"
#include "rooms/cards/view/ui_card_roguelike.h"
#include "rooms/eventrooms/event_room_controller.h"
#include "rooms/eventrooms/event_room_kind_handler.h"
#include "rooms/eventrooms/event_room_run_state.h"
#include "rooms/eventrooms/event_room_visual_config.h"
#include "rooms/eventrooms/freeskill/view/popup_event_free_skill.h"
#include "rooms/eventrooms/merchant/merchant_room_item_boost_state.h"
#include "rooms/eventrooms/merchant/merchant_room_offer_builder.h"
#include "rooms/eventrooms/merchant/view/popup_merchant_item_boost.h"
#include "rooms/eventrooms/merchant/view/ui_card_merchant_item_boost.h"
#include "rooms/eventrooms/view/event_room_views.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/save/in_progress_run_save_data.h"
#include "run/view/hud_battle.h"
#include "support/expect_log.h"
#include "ui/hud/base_manager_hud.h"

namespace marlow::testing {

// The constructor starts a run and picks a neighbour of the spawn room; a test then fills the bag
// if it needs to, calls MakeEventRoom and last Visit. Without a player or a neighbour, main or
// eventRoom stays null, and the helpers do not check for that, so a test asserts on both first.
class EventRooms : public RunScreenFixture {
protected:
    EventRooms() {
        RegisterCardViews();
        RegisterEventRoomViews();
        // Setup gives a room a state when a handler for its kind is registered. The destructor
        // empties the registry, so the handlers are registered anew for each test.
        EventRoomBootstrap::RegisterHandlers();

        mapInfo = std::make_shared<MapInfo>();
        mapInfo->MerchantRoom.Enabled = true;
        mapInfo->FreeSkillRoom.Enabled = true;
        mapInfo->GenerateRewardID = "GenRewards_Apartment";
        mapInfo->SizeBagWidth = 6;
        mapInfo->SizeBagHeight = 4;
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        main = run->MainPlayer();
        if (main) main->Roguelike()->Init();
        // The first non-null neighbour is taken, since the check on eventRoom keeps later ones
        // from replacing it. The spawn room stays known as the side the squad comes from.
        doorRoom = SpawnRoom();
        if (doorRoom)
            for (const auto& ref : doorRoom->NeightBors())
                if (ref && !eventRoom) eventRoom = ref.Get();
    }
    ~EventRooms() override {
        // This state is static and would reach into the next test. TearDown comes before Clear so
        // that registered handlers still hear the run end, and the time scale is put back because
        // a test may finish with a pausing popup open.
        EventRoomController::TearDown();
        EventRoomRegistry::Clear();
        EventRoomVisualConfig::ResetCache();
        engine::Clock::Main().SetTimeScale(1);
    }
    // Makes the neighbour an event room of the kind and puts the squad in it.
    void MakeEventRoom(TypeEventRoom kind) {
        // The kind goes both onto the room and into the setup, which builds the run state. A
        // second setup starts again with the room unused.
        eventRoom->SetEventRoom(kind);
        EventRoomController::SetupAfterMapBuilt({{eventRoom, kind}}, mapInfo.get());
        main->SetCurrRoom(eventRoom);
    }
    void Visit() {
        // The flow goes on over several frames: two seconds cover the leader's walk and the
        // opening of the popup.
        EventRoomController::TryStartMainFlow(main, eventRoom);
        Run(2.0);
    }
    void PutInBag(const std::string& itemId, int level) {
        BattleBagGridRef grid = BattleBagManager::Instance()->GetOrCreateGrid(main);
        const BattleBagItemSO* cfg = MerchantRoomOfferBuilder::FindDefinition(itemId, level);
        ASSERT_NE(cfg, nullptr) << itemId;
        BagCell at;
        int rotation = 0;
        // A failed assertion here returns from this helper alone, so the test itself goes on
        // without the item.
        ASSERT_TRUE(grid->TryFindFirstPlacement(cfg, at, rotation));
        ASSERT_TRUE(grid->TryPlace(std::make_shared<BattleBagItemData>(itemId, at, rotation, level)));
    }
    template <class T>
    T* Popup() {
        // The popup may be there but hidden, so a caller checks IsShowing as well as null.
        return PopupManagerHUD::Instance()->GetHUD<T>();
    }

    // As a member it is constructed before the constructor's body, and so before the run starts.
    CommonPowerUps powerUps;
    std::shared_ptr<MapInfo> mapInfo;
    PlayerInstance* main = nullptr;
    RoomMap* eventRoom = nullptr;
};

} // namespace marlow::testing
