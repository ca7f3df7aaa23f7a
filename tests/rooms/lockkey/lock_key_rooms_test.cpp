// The key and the locked room in a run: the key lies in its room until a player settles that room's loot, the main
// player's key flies to the battle screen and opens the locked room on entry, a rival carries its key in its bag and
// drops it when beaten, a boss takes nothing, and the checkpoint brings the key back to its carrier or its room.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../run/view/run_screen_fixture.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "combat/battle/battle_instance.h"
#include "combat/battle/group_unit.h"
#include "engine/core/clock.h"
#include "engine/ui/graphic.h"
#include "map/ai/boss_controller.h"
#include "map/ai/realtime_map_ai_manager.h"
#include "rooms/lockkey/lock_key_room_controller.h"
#include "rooms/lockkey/lock_key_room_visual_config.h"
#include "rooms/lockkey/lock_key_run_state.h"
#include "run/save/in_progress_run_save_data.h"
#include "run/view/hud_battle.h"
#include "support/expect_log.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"

namespace marlow {
namespace {

class LockKeyRooms : public testing::RunScreenFixture {
protected:
    LockKeyRooms() {
        run->aiPrefab = std::string(RunSquadTemplates::Rival);
        mapInfo = std::make_shared<MapInfo>();
        mapInfo->KeyLockRoom.Enabled = true;
        mapInfo->IsOtherPlayerMechanicEnabled = true;
        mapInfo->MinTurnSpawnOtherPlayer = -1;
        mapInfo->MaxTurnSpawnOtherPlayer = 0;
        mapInfo->GenerateRewardID = "GenRewards_Apartment";
        mapInfo->SizeBagWidth = 6;
        mapInfo->SizeBagHeight = 4;
        data->Energy = 100;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        main = run->MainPlayer();
        rival = dynamic_cast<AIController*>(run->AIInstance());
        RoomMap* spawn = SpawnRoom();
        // The key beside the spawn room, the lock one further on.
        if (spawn)
            for (const auto& ref : spawn->NeightBors())
                if (ref && !keyRoom) keyRoom = ref.Get();
        if (keyRoom)
            for (const auto& ref : keyRoom->NeightBors())
                if (ref && ref.Get() != spawn && !lockRoom) lockRoom = ref.Get();
        if (keyRoom && lockRoom) LockKeyRoomController::SetupAfterMapBuilt(keyRoom, lockRoom, mapInfo.get());
    }
    ~LockKeyRooms() override {
        LockKeyRoomController::TearDown();
        engine::Clock::Main().SetTimeScale(1);
        if (run->IsPlaying()) run->ReturnToMainMenu();
    }
    bool HudKeyShown() const {
        HUDBattle* hud = HUDBattle::Instance();
        return hud && hud->roomKeyHudItem && hud->roomKeyHudItem->GetNode().ActiveSelf();
    }
    bool HasKeyItem(PlayerInstance* player) const { return BattleBagManager::Instance()->HasRoomKeyInBag(player); }

    std::shared_ptr<MapInfo> mapInfo;
    PlayerInstance* main = nullptr;
    AIController* rival = nullptr;
    RoomMap* keyRoom = nullptr;
    RoomMap* lockRoom = nullptr;
};

TEST_F(LockKeyRooms, TheLootedKeyFliesToTheScreenAndOpensTheLockedRoomOnEntry) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(lockRoom, nullptr);
    ASSERT_TRUE(LockKeyRunState::IsActive());
    EXPECT_TRUE(keyRoom->HasKeyLootPending);
    EXPECT_TRUE(LockKeyRunState::ShouldShowKeyMarkerOnRoom(keyRoom));
    EXPECT_TRUE(LockKeyRunState::ShouldShowLockMarkerOnRoom(lockRoom));
    EXPECT_TRUE(LockKeyRoomController::IsLockRoomBlockedForPlayer(main, lockRoom));
    EXPECT_FALSE(map->CanMoveToNode(main, lockRoom)) << "no walking into the locked room without the key";
    EXPECT_FALSE(LockKeyRoomController::TryUnlockWithKey(main, lockRoom));
    EXPECT_FALSE(HudKeyShown());

    main->SetCurrRoom(keyRoom);
    LockKeyRoomController::TryOfferKeyLoot(main, keyRoom);
    PopupBattleBagPick* pick = PopupBattleBagPick::Loaded();
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(pick->IsShowing());
    ASSERT_EQ(pick->PendingOffers().size(), 1u);
    EXPECT_TRUE(pick->PendingOffers()[0]->Config()->IsRoomKey());
    // Three seconds of flight after a short wait, on real time; the slot shows the key from the frame it lands.
    bool flew = false, landed = false;
    for (int frame = 0; frame < 4 * 60 && !landed; ++frame) {
        Run(1.0 / 60);
        const bool flying =
            world.ActiveScene().Root().FindDeep("RoomKeyFly") || world.PersistentScene().Root().FindDeep("RoomKeyFly");
        if (flying) EXPECT_FALSE(HudKeyShown()) << "the slot waits for the key in the air";
        landed = flew && !flying;
        flew = flew || flying;
    }
    ASSERT_TRUE(landed);
    EXPECT_TRUE(HudKeyShown()) << "in its slot as it lands";
    Run(0.5);
    EXPECT_TRUE(pick->PendingOffers().empty()) << "the key takes itself";
    EXPECT_EQ(LockKeyRunState::KeyCarrier(), main);
    EXPECT_FALSE(HasKeyItem(main)) << "the main player's key is carried, not bagged";
    EXPECT_FALSE(keyRoom->HasKeyLootPending);
    EXPECT_FALSE(LockKeyRunState::ShouldShowKeyMarkerOnRoom(keyRoom));
    EXPECT_TRUE(HudKeyShown());
    // The slot shows the key room's picture of the lock and key rooms' look.
    const auto look = LockKeyRoomVisualConfig::Load();
    ASSERT_TRUE(look);
    const engine::render::Region keyPicture = kit::Picture(look->keyRoomIconSprite, {96, 96});
    const engine::render::Region& shown = HUDBattle::Instance()->roomKeyHudItem->Sprite;
    EXPECT_TRUE(keyPicture && shown.Texture == keyPicture.Texture && shown.UvMin == keyPicture.UvMin);
    EXPECT_FALSE(LockKeyRoomController::IsLockRoomBlockedForPlayer(main, lockRoom));

    main->SetCurrRoom(lockRoom);
    EXPECT_TRUE(LockKeyRoomController::TryUnlockWithKey(main, lockRoom));
    EXPECT_TRUE(LockKeyRunState::IsLockRoomUnlocked());
    EXPECT_TRUE(LockKeyRunState::MainPlayerHasEnteredLockRoom());
    EXPECT_EQ(LockKeyRunState::KeyCarrier(), nullptr);
    EXPECT_FALSE(HudKeyShown()) << "the key is spent";
    EXPECT_FALSE(LockKeyRunState::ShouldShowLockMarkerOnRoom(lockRoom));
    EXPECT_FALSE(LockKeyRoomController::TryUnlockWithKey(main, lockRoom)) << "open for good";
    EXPECT_FALSE(testsupport::Logged(engine::LogLevel::Info, "[LockKeyRoom]")) << "the console line is the only word";
}

TEST_F(LockKeyRooms, ARivalBagsTheKeyOpensTheRoomAndDropsTheKeyWhenBeatenWhichShowsNoIcon) {
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(lockRoom, nullptr);
    LockKeyRoomController::TryOfferKeyLoot(rival, keyRoom);
    EXPECT_EQ(LockKeyRunState::KeyCarrier(), rival);
    EXPECT_TRUE(HasKeyItem(rival));
    EXPECT_FALSE(LockKeyRoomController::IsLockRoomBlockedForPlayer(rival, lockRoom));

    // The main player comes by afterwards and finds the room empty, once.
    main->SetCurrRoom(keyRoom);
    std::shared_ptr<BattleBagItemData> offer;
    bool empty = false;
    EXPECT_FALSE(LockKeyRoomController::TryBuildKeyOffer(main, keyRoom, offer, empty));
    EXPECT_TRUE(empty);
    EXPECT_TRUE(LockKeyRunState::KeyRoomDiscoveredEmpty());
    EXPECT_FALSE(LockKeyRoomController::TryBuildKeyOffer(main, keyRoom, offer, empty));
    EXPECT_FALSE(empty);

    EXPECT_TRUE(LockKeyRoomController::TryUnlockWithKey(rival, lockRoom)) << "any key holder opens it";
    EXPECT_TRUE(HasKeyItem(rival)) << "a rival's key stays in its bag";
    EXPECT_FALSE(LockKeyRoomController::IsLockRoomBlockedForPlayer(main, lockRoom)) << "open for everybody";

    run->TransferDefeatedPlayerLootToRoom(lockRoom, rival);
    EXPECT_EQ(LockKeyRunState::KeyHolderRoom(), lockRoom);
    EXPECT_TRUE(lockRoom->HasKeyLootPending);
    EXPECT_FALSE(LockKeyRunState::KeyRoomDiscoveredEmpty());
    EXPECT_FALSE(LockKeyRunState::ShouldShowKeyMarkerOnRoom(lockRoom)) << "only the key room shows the key";
    // The main player picks the dropped key up after the room has opened: it opens nothing more.
    LockKeyRoomController::OnMainPlayerKeyCollectedFromLoot(main);
    EXPECT_EQ(LockKeyRunState::KeyCarrier(), main);
    EXPECT_FALSE(HudKeyShown());
}

TEST_F(LockKeyRooms, AWonRevisitFightOffersNoKeyAndTheWinSettlesTheRivalsStaleWalk) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(keyRoom, nullptr);
    ASSERT_NE(rival, nullptr);
    ASSERT_NE(RealtimeMapAIManager::Instance()->GetAgent(rival), nullptr) << "the rival moves on its own";
    // Marked as walking with no walk under way.
    rival->SetGroupUnitState(StateGroupUnit::Moving);
    // Enemies came back into the key room at a milestone, its key still lying there.
    main->SetCurrRoom(keyRoom);
    keyRoom->SetMilestoneTimeRespawnEncounterActive(true);
    ASSERT_TRUE(keyRoom->HasKeyLootPending);
    auto& enemies = world.ActiveScene().CreateNode("Enemies").Add<GroupUnit>();
    BattleInstance battle;
    battle.GroupUnitA = engine::Ref<GroupUnit>(*main);
    battle.GroupUnitB = engine::Ref<GroupUnit>(enemies);
    battle.Participants.emplace_back(*main->Leader());
    run->OnBattleEnd(battle);
    EXPECT_EQ(rival->CurrentStateCharacter, StateGroupUnit::Idle);

    Run(3.0);
    PopupBattleBagPick* pick = PopupBattleBagPick::Loaded();
    EXPECT_TRUE(!pick || !pick->IsShowing()) << "a revisit fight offers nothing of the room";
    EXPECT_TRUE(keyRoom->HasKeyLootPending);
    EXPECT_NE(LockKeyRunState::KeyCarrier(), main);
    EXPECT_TRUE(run->IsMainPlayerRoomCompleted(keyRoom));
}

TEST_F(LockKeyRooms, ABossTakesNoKey) {
    ASSERT_TRUE(LockKeyRunState::IsActive());
    auto& boss = world.ActiveScene().CreateNode("Boss").Add<BossController>();
    std::shared_ptr<BattleBagItemData> offer;
    bool empty = false;
    EXPECT_FALSE(LockKeyRoomController::TryBuildKeyOffer(&boss, keyRoom, offer, empty));
    LockKeyRoomController::TryOfferKeyLoot(&boss, keyRoom);
    EXPECT_EQ(LockKeyRunState::KeyHolderRoom(), keyRoom);
    EXPECT_TRUE(keyRoom->HasKeyLootPending);

    // Returning the key to a room makes that room the holder and leaves every other room's flag as it was.
    LockKeyRunState::ReturnKeyToRoom(lockRoom);
    EXPECT_EQ(LockKeyRunState::KeyHolderRoom(), lockRoom);
    EXPECT_TRUE(lockRoom->HasKeyLootPending);
    EXPECT_TRUE(keyRoom->HasKeyLootPending);
}

TEST_F(LockKeyRooms, TheCheckpointBringsTheKeyBackToItsCarrierOrLeavesTheOpenRoomOpen) {
    ASSERT_NE(lockRoom, nullptr);
    LockKeyRoomController::OnKeyCollectedBy(main);
    InProgressRunSaveData saved;
    LockKeyRoomController::CaptureForSave(saved);
    ASSERT_TRUE(saved.LockKey.has_value());
    EXPECT_TRUE(saved.LockKey->IsActive);
    EXPECT_EQ(saved.LockKey->KeyRoomId, keyRoom->LayoutRoomId);
    EXPECT_EQ(saved.LockKey->LockRoomId, lockRoom->LayoutRoomId);
    EXPECT_EQ(saved.LockKey->KeyHolderRoomId, -1);
    EXPECT_EQ(saved.LockKey->KeyCarrierKind, "Main");

    // The resume builds the same pair again, then the record moves the key.
    LockKeyRoomController::SetupAfterMapBuilt(keyRoom, lockRoom, mapInfo.get());
    LockKeyRoomController::RestoreFromSave(&*saved.LockKey);
    EXPECT_EQ(LockKeyRunState::KeyCarrier(), main);
    EXPECT_FALSE(keyRoom->HasKeyLootPending);

    LockKeyRunSaveData opened = *saved.LockKey;
    opened.IsLockRoomUnlocked = true;
    opened.MainPlayerHasEnteredLockRoom = true;
    LockKeyRoomController::SetupAfterMapBuilt(keyRoom, lockRoom, mapInfo.get());
    // The room entries bring each room's own key flag back first: the key room's was cleared when the key left it.
    keyRoom->SetHasKeyLootPending(false);
    LockKeyRoomController::RestoreFromSave(&opened);
    EXPECT_TRUE(LockKeyRunState::IsLockRoomUnlocked());
    EXPECT_EQ(LockKeyRunState::KeyCarrier(), nullptr);
    EXPECT_EQ(LockKeyRunState::KeyHolderRoom(), nullptr);
    EXPECT_FALSE(keyRoom->HasKeyLootPending) << "no key anywhere";

    LockKeyRoomController::TearDown();
    LockKeyRoomController::CaptureForSave(saved);
    EXPECT_FALSE(saved.LockKey.has_value()) << "nothing to keep while the feature is off";
}

TEST_F(LockKeyRooms, AKeyCodeWithoutAnItemFallsBackToTheRoomKey) {
    mapInfo->KeyLockRoom.KeyItemCode = "NoSuchKey_2";
    LockKeyRoomController::SetupAfterMapBuilt(keyRoom, lockRoom, mapInfo.get());
    EXPECT_EQ(LockKeyRunState::KeyItemCode(), "NoSuchKey_2");
    std::shared_ptr<BattleBagItemData> key = LockKeyRunState::CreateKeyOffer();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->itemId, "RoomKey");
    EXPECT_EQ(key->level, 1);
    mapInfo->KeyLockRoom.KeyItemCode = "";
    LockKeyRoomController::SetupAfterMapBuilt(keyRoom, lockRoom, mapInfo.get());
    EXPECT_EQ(LockKeyRunState::KeyItemCode(), "RoomKey");
}

} // namespace
} // namespace marlow
