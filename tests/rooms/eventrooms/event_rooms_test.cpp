// The event rooms of a run: a visit walks the leader up to the NPC and opens the kind's popup; a choice makes the
// room used for the run and the checkpoint keeps it; closing without a choice leaves it open and the visit starts
// again. The merchant raises one item kind's coin value; the free skill applies a power-up without spending a pick,
// and giving time back on closing waits for any other pausing popup.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battlebag/bag_rounding.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "campaign/home/view/home_views.h"
#include "combat/units/unit_base.h"
#include "engine/core/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "event_room_fixture.h"
#include "foundation/config/config_manager.h"
#include "foundation/localization/localization_manager.h"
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
#include "ui/popups/shared_popups.h"

namespace marlow {
namespace {

using testing::Boost;
using testing::EventRooms;

// A kind that only counts its visits and keeps the completion for the test to call.
class FakeKind : public IEventRoomKindHandler {
public:
    TypeEventRoom Type() const override { return TypeEventRoom::GiftRoom; }
    // When the setup finds no prefab for the kind, it logs a warning and still gives the room a
    // state, with the room's centre as the leader's stand point.
    std::string GetNpcPrefab(const MapInfo*) const override { return npc; }
    float GetNpcOffsetFromCenter(const MapInfo*) const override { return 0.55f; }
    bool ShowRoomIcons(const MapInfo*) const override { return true; }
    bool CanStartFlow(PlayerInstance*, RoomMap*, const MapInfo*, const EventRoomInstanceState*) const override {
        return true;
    }
    void RunInteraction(PlayerInstance*, RoomMap*, const MapInfo*, EventRoomInstanceState*,
                        std::function<void()> done) override {
        ++visits;
        // Keeping the completion instead of calling it leaves the visit unfinished, so a test can
        // look at the room between the interaction and its end. A second visit would replace the
        // kept one.
        complete = std::move(done);
    }
    // The controller asks this before it starts a visit, and a true answer holds the visit back.
    bool IsBlockingUiOpen(const GamePlayManager*) const override { return open; }
    void OnRunTearDown() override { ++tornDown; }

    std::string npc;
    int visits = 0;
    int tornDown = 0;
    bool open = false;
    std::function<void()> complete;
};

// Follows one purchase from the bag's contents to the new price, then visits again to show that
// the room is spent.
TEST_F(EventRooms, TheMerchantRaisesOneKindsCoinValueOnceAndTheRoomStaysUsed) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(eventRoom, nullptr);
    // Two items of the same id at different levels must give one offer, not two. The card takes
    // the higher level, 4, while the boost is kept by item id and so covers both.
    PutInBag("Cash", 2);
    PutInBag("Cash", 4);
    MakeEventRoom(TypeEventRoom::MerchantRoom);
    EventRoomInstanceState* state = EventRoomRunState::Get(eventRoom);
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->GetNpcUnit(), nullptr) << "the merchant stands in the room";
    EXPECT_EQ(state->GetNpcUnit()->UnitId(), "NPC_Merchant");

    Visit();
    auto* popup = Popup<PopupMerchantItemBoost>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShowing());
    // The popup stops the main clock, yet Run still moves the popup's own animation on, or the
    // flight below could not finish.
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 0) << "the game pauses at the merchant";
    EXPECT_EQ(popup->descriptionText->Text().find("{#}"), std::string::npos);
    EXPECT_NE(popup->descriptionText->Text().find("20%"), std::string::npos);
    EXPECT_TRUE(run->IsBattleBagHudOpen());
    EXPECT_FALSE(run->CanPlayerExtract()) << "no leaving the run with the merchant open";
    // Cash fills one of the three cards, and the other two come from the level's loot.
    const auto cards = popup->Cards();
    ASSERT_EQ(cards.size(), 3u) << "the bag's one kind, then the level's loot";
    EXPECT_EQ(cards[0]->Offer(), (MerchantItemBoostOffer{"Cash", 4})) << "shown at the highest level held";

    // The same item object is read before and after the choice, which shows that the boost reaches
    // items already lying in the bag.
    const BattleBagItemRef cash = BattleBagManager::Instance()->GetGridForPlayer(main)->Data().items.front();
    const int before = cash->GetPriceItem();
    // The second tap comes before a frame has run. The first must lock the selection at once, or
    // two kinds would be raised for one visit.
    cards[0]->button->OnClick.Invoke();
    cards[1]->button->OnClick.Invoke();
    EXPECT_TRUE(popup->IsSelectionLocked());
    // The choice is locked in but its flight is still under way, so even a direct call to Hide has
    // to be refused until that ends.
    popup->Hide(true);
    EXPECT_TRUE(popup->IsShowing()) << "the flight is not cut short";
    Run(3.0);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FLOAT_EQ(main->GetMerchantItemBoostFraction("Cash"), 0.2f) << "one pick, twenty percent";
    EXPECT_FLOAT_EQ(main->GetMerchantItemBoostFraction(cards[1]->ItemId()), 0);
    // The boosted price is the coin value times 1.2, rounded to a whole number: 3 gives 3.6 and so
    // 4, while 2 gives 2.4 and stays 2. For an item priced at its coin value, the strict rise
    // checked next therefore needs a value of at least 3.
    EXPECT_EQ(cash->GetPriceItem(), RoundHalfEvenToInt(1.2f * float(cash->Config()->CoinValue())));
    EXPECT_GT(cash->GetPriceItem(), before);
    // The price without the boost has to stay readable after the choice, so the boost is worked in
    // when the price is asked for and does not overwrite the base.
    EXPECT_EQ(cash->GetPriceItemExcludingMerchantBoost(), before);
    EXPECT_TRUE(EventRoomController::IsUsedByMain(eventRoom));
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 1);

    Visit();
    EXPECT_FALSE(popup->IsShowing()) << "a used merchant opens nothing";
}

TEST_F(EventRooms, TheFreeSkillTakesOneCardAfterTheDropInWithoutSpendingAPick) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(eventRoom, nullptr);
    MakeEventRoom(TypeEventRoom::FreeSkillRoom);
    // Visit is not used here because its two seconds could run past the drop-in, which this test
    // wants to catch.
    EventRoomController::TryStartMainFlow(main, eventRoom);
    // The leader walks first; the cards then drop in, not yet clickable.
    Run(1.2);
    auto* popup = Popup<PopupEventFreeSkill>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 0);
    ASSERT_EQ(popup->Cards().size(), 3u);
    for (const RewardPowerUp& offer : popup->CurrentOptions())
        EXPECT_EQ(RoguelikeSystem::GetOfferRarity(offer), Rarity::Common);
    RoguelikeSystem& roguelike = *main->Roguelike();
    // The count is noted before the choice, so the later check holds whatever number of picks the
    // run has already gathered.
    const int pending = roguelike.PendingCardPicks();
    // Where the drop-in stands after 1.2 seconds depends on the length of the walk, so the early
    // pick is tried just when the cards are still moving.
    if (popup->IsRevealing()) {
        popup->SelectCard(popup->Cards()[0].Get());
        EXPECT_EQ(roguelike.GetPickedPowerUpCount(), 0) << "no pick during the drop-in";
    }
    Run(1.0);
    // The id is copied before the tap, so the comparison does not depend on what the card holds
    // afterwards.
    const std::string picked = popup->Cards()[2]->Reward().powerUpID;
    popup->Cards()[2]->OnClick();
    // A second tap in the same frame must do nothing: the count below stays at one, and the id is
    // that of the third card.
    popup->Cards()[0]->OnClick();
    EXPECT_EQ(roguelike.GetPickedPowerUpCount(), 1);
    std::vector<std::string> ids;
    roguelike.CollectPickedPowerUpIds(ids);
    EXPECT_EQ(ids, std::vector<std::string>{picked});
    EXPECT_EQ(roguelike.PendingCardPicks(), pending) << "the skill is free: no level-up pick is spent";
    // The power-up counts from the tap, but the room is marked when the popup has finished hiding,
    // so there is a short time in which the skill is held and the room still reads as unused.
    EXPECT_FALSE(EventRoomController::IsUsedByMain(eventRoom)) << "used once the popup has hidden";
    Run(1.5);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_TRUE(EventRoomController::IsUsedByMain(eventRoom));
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 1);
}

TEST_F(EventRooms, ClosingWithoutAChoiceLeavesTheRoomOpenAndTheVisitStartsAgainWithNewOffers) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(eventRoom, nullptr);
    MakeEventRoom(TypeEventRoom::FreeSkillRoom);
    Visit();
    auto* popup = Popup<PopupEventFreeSkill>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShowing());
    // The popup is hidden through the manager, past its cards, so the flow sees it close with no
    // choice made.
    PopupManagerHUD::Instance()->HideHUD(PopupEventFreeSkill::HudName, false, {});
    // These two seconds take in the hiding, the resumed visit and the reopening. The squad has not
    // left the room, so no new arrival is needed.
    Run(2.0);
    EXPECT_FALSE(EventRoomController::IsUsedByMain(eventRoom));
    EXPECT_TRUE(popup->IsShowing()) << "the visit resumed as soon as the popup had hidden";
    EXPECT_EQ(popup->Cards().size(), 3u);
}

TEST_F(EventRooms, AClosingPopupLeavesTimeStoppedWhileAnotherPausingPopupShows) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(eventRoom, nullptr);
    MakeEventRoom(TypeEventRoom::FreeSkillRoom);
    Visit();
    auto* popup = Popup<PopupEventFreeSkill>();
    ASSERT_NE(popup, nullptr);
    // The extra second lets the drop-in end, since a tap on a moving card would be ignored.
    Run(1.0);
    // The card pick opens over it, as the bag's cell reveal does when a cell skill is taken.
    main->Roguelike()->RegisterPendingCardPick();
    // ShowHUD returns the manager's general popup type, hence the cast, which gives null if
    // something else was shown.
    auto* cards = dynamic_cast<PopupRoguelike*>(
        PopupManagerHUD::Instance()->ShowHUD(PopupRoguelike::HudName, false, true, {}, {}));
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(cards->IsShowing());
    // The choice is made in the lower popup while the upper one is open. When the lower one hides
    // it must look for other pausing popups before it sets the time scale to 1.
    popup->Cards()[0]->OnClick();
    Run(1.5);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_TRUE(cards->IsShowing());
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 0) << "the rivals stay still under the card pick";
}

TEST_F(EventRooms, TheCheckpointKeepsUsedRoomsAndAnOlderOneItsMerchant) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(eventRoom, nullptr);
    MakeEventRoom(TypeEventRoom::MerchantRoom);
    // The boost is given and the room marked directly, without a visit, so the test covers saving
    // and restoring alone.
    main->ApplyMerchantItemBoost("Cash", 20);
    EventRoomRunState::MarkUsedByMain(eventRoom);
    std::shared_ptr<InProgressRunSaveData> save = run->CaptureInProgressRun();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->EventRooms.has_value());
    // One room was set up as an event room, so there is one entry, and it is tied to the room by
    // its layout id.
    ASSERT_EQ(save->EventRooms->size(), 1u);
    EXPECT_EQ(save->EventRooms->front().LayoutRoomId, eventRoom->LayoutRoomId);
    EXPECT_EQ(save->EventRooms->front().Type, TypeEventRoom::MerchantRoom);
    EXPECT_TRUE(save->EventRooms->front().UsedByMain);
    // The separate merchant field stays empty in a new checkpoint, because the list of event rooms
    // already holds the merchant's room.
    EXPECT_FALSE(save->Merchant.has_value());
    ASSERT_TRUE(save->MainPlayer.has_value());
    // The checkpoint stores percents, 20, where the player's getter gives a fraction, 0.2.
    EXPECT_FLOAT_EQ(save->MainPlayer->MerchantBoostPercents["Cash"], 20);

    // The map rebuilt from the checkpoint has every room unused until the checkpoint's flags come back.
    EventRoomController::SetupAfterMapBuilt({{eventRoom, TypeEventRoom::MerchantRoom}}, mapInfo.get());
    // This must hold before the restore, or the next check would pass on a flag left over from
    // before.
    ASSERT_FALSE(EventRoomController::IsUsedByMain(eventRoom));
    run->RestoreEventRoomsFromSave(*save);
    EXPECT_TRUE(EventRoomController::IsUsedByMain(eventRoom));

    InProgressRunSaveData older;
    older.EventRooms.reset();
    // With no list of event rooms, the restore falls back on the merchant entry and finds the room
    // by its layout id.
    older.Merchant = MerchantRunSaveData{true, eventRoom->LayoutRoomId, true};
    // Set up once more, since the first restore left the room marked as used.
    EventRoomController::SetupAfterMapBuilt({{eventRoom, TypeEventRoom::MerchantRoom}}, mapInfo.get());
    run->RestoreEventRoomsFromSave(older);
    EXPECT_TRUE(EventRoomController::IsUsedByMain(eventRoom));
}

TEST_F(EventRooms, AVisitWaitsForBlockingPopupsAndOnlyTheCompletionUsesTheRoom) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(eventRoom, nullptr);
    // The fixture's handlers go, so that the fake is the one handler left and TradeOffRoom has
    // none.
    EventRoomRegistry::Clear();
    auto fake = std::make_shared<FakeKind>();
    // The registry shares the handler with the test, which goes on reading its counters and
    // setting its flag.
    EventRoomRegistry::Register(fake);
    eventRoom->SetEventRoom(TypeEventRoom::GiftRoom);
    // Both rooms go through one setup. The one whose kind has no handler gets a warning and no
    // state, and it does not stop the other from being set up.
    EventRoomController::SetupAfterMapBuilt(
        {{eventRoom, TypeEventRoom::GiftRoom}, {doorRoom, TypeEventRoom::TradeOffRoom}}, mapInfo.get());
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "[EventRoom] NPC prefab missing for GiftRoom."));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "[EventRoom] No handler registered for TradeOffRoom"));
    EventRoomInstanceState* state = EventRoomRunState::Get(eventRoom);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(EventRoomRunState::Get(doorRoom), nullptr);
    EXPECT_EQ(state->MainStandPosition, eventRoom->GetCenterFloorStandPoint()) << "without an NPC, the centre";
    main->SetCurrRoom(eventRoom);

    fake->open = true;
    Visit();
    EXPECT_EQ(fake->visits, 0) << "refused while the kind's popup shows";
    fake->open = false;
    // The resume names neither player nor room: it takes up the visit that was refused while the
    // popup was open.
    EventRoomController::TryResumeDeferredMainFlow();
    Run(2.0);
    EXPECT_EQ(fake->visits, 1);
    // The interaction has begun but its completion has not been called. Marking the room at the
    // start would spend it on a visit that came to nothing.
    EXPECT_FALSE(EventRoomController::IsUsedByMain(eventRoom)) << "a visit given up leaves the room open";
    ASSERT_TRUE(fake->complete);
    // Calling the kept completion is what marks the room, and it does so at once, with no frame
    // run in between.
    fake->complete();
    EXPECT_TRUE(EventRoomController::IsUsedByMain(eventRoom));
    Visit();
    EXPECT_EQ(fake->visits, 1) << "a used room starts nothing";

    EventRoomController::TearDown();
    // The handler hears of the end once per TearDown. The fixture's destructor calls TearDown
    // again after this check, so a call with no states left must be harmless.
    EXPECT_EQ(fake->tornDown, 1);
    EXPECT_FALSE(EventRoomRunState::HasAny());
}

TEST_F(EventRooms, TheNpcStandsOnTheFarSideFacingTheLeaderOnTheEntranceSide) {
    // A neighbour is found just through the spawn room, so a non-null eventRoom also means a
    // non-null doorRoom. No event room is made, as the layout needs the rooms' geometry alone.
    ASSERT_NE(eventRoom, nullptr);
    ConversationLayout layout;
    ASSERT_TRUE(EventRoomConversationLayout::TryComputeConversationLayout(eventRoom, 0.55f, layout, doorRoom));
    const glm::vec3 centre = eventRoom->GetCenterFloorStandPoint();
    const glm::vec3 door = doorRoom->GetCenterFloorStandPoint();
    // Rooms at different heights have no entrance to the left or right, so the side checks are
    // left out for them; the opposite facings below hold either way.
    const bool sideBySide = std::abs(door.y - centre.y) < 0.01f;
    if (sideBySide) {
        // Multiplying by this sign lets one check serve both directions. With the door at 0 and
        // the centre at 4 it is 1: the NPC stands beyond 4, the leader short of 4, and the NPC
        // faces -1. With the door at 8 it is -1 and the sides swap.
        const float away = centre.x > door.x ? 1.0f : -1.0f;
        EXPECT_GT((layout.NpcPosition.x - centre.x) * away, 0) << "the NPC stands away from the entrance";
        EXPECT_LT((layout.MainStandPosition.x - centre.x) * away, 0);
        EXPECT_EQ(layout.NpcFacing, away > 0 ? -1 : 1) << "it faces the centre";
    }
    EXPECT_EQ(layout.MainFacing, -layout.NpcFacing);
    EXPECT_FALSE(EventRoomConversationLayout::TryComputeConversationLayout(nullptr, 0.55f, layout));
    marlow::MerchantConversationLayout merchant;
    ASSERT_TRUE(marlow::MerchantRoomLayout::TryComputeConversationLayout(eventRoom, 0.55f, merchant, doorRoom));
    // Computed afresh, because the refused call with a null room was handed the same layout to
    // write to.
    ASSERT_TRUE(EventRoomConversationLayout::TryComputeConversationLayout(eventRoom, 0.55f, layout, doorRoom));
    EXPECT_EQ(merchant.NpcPosition, layout.NpcPosition) << "the merchant's name for the same geometry";
    EXPECT_EQ(merchant.MainStandPosition, layout.MainStandPosition);
    EXPECT_EQ(merchant.NpcFacing, layout.NpcFacing);
    EXPECT_EQ(merchant.MainFacing, layout.MainFacing);
    EXPECT_EQ(merchant.TowardMerchantDirection, layout.TowardNpcDirection);

    // How far from the centre it stands: at least 0.3, at most the room's inner half less the inset.
    struct Case {
        // The offset asked for, the room's outer size, and the distance expected from the two.
        float Offset, Outer, Expected;
    };
    // In the first case the room is so small that the upper limit is no more than 0.3, and the
    // minimum wins. In the second 0.1 is raised to 0.3, in the third 0.55 fits and is kept, and in
    // the last 3 is cut to 1.78, the limit for an outer size of 4.
    for (const Case& c : {Case{0.55f, 0.5f, 0.3f}, Case{0.1f, 4, 0.3f}, Case{0.55f, 4, 0.55f}, Case{3, 4, 1.78f}})
        EXPECT_NEAR(EventRoomConversationLayout::ResolveOffset(c.Offset, c.Outer), c.Expected, 1e-5f)
            << c.Offset << " in " << c.Outer;
}

TEST_F(EventRooms, AResumeInAnEventRoomLeavesTheSquadWhereItWasLaidOut) {
    ASSERT_NE(main, nullptr);
    MakeEventRoom(TypeEventRoom::MerchantRoom);
    EventRoomInstanceState* state = EventRoomRunState::Get(eventRoom);
    ASSERT_NE(state, nullptr);
    ASSERT_NE(state->GetNpc(), nullptr);
    EXPECT_EQ(state->GetNpc()->WorldPosition(), state->NpcPosition) << "the figure at the room's middle depth";
    // Units stand at another depth than the NPC. Passing the NPC's position through
    // UnitStandPosition would move the figure off the room's middle depth.
    EXPECT_NE(state->NpcPosition.z, run->UnitStandPosition(state->NpcPosition).z);
    UnitBase* leader = main->Leader();
    ASSERT_NE(leader, nullptr);
    // Only a visit walks the leader to its stand point: after a resume the squad stays where it was laid out.
    const glm::vec3 at = run->UnitStandPosition(eventRoom->GetCenterFloorStandPoint());
    // The leader is put at the centre rather than at its stand point for the conversation, so a
    // walk or a jump to that point would show.
    leader->GetNode().SetWorldPosition(at);
    EventRoomController::ApplyPostMainPlayerSpawn();
    // Compared exactly, with no frame run in between: the call itself must not move the leader.
    EXPECT_EQ(leader->GetNode().WorldPosition(), at);
}

TEST_F(EventRooms, TheMerchantOffersOnlyKindsWorthCoins) {
    ASSERT_NE(main, nullptr);
    // Cash goes in last, behind two items that cannot be offered, so its first place below comes
    // from filtering and not from its order in the bag.
    PutInBag("RoomKey", 1);
    PutInBag("Star", 1);
    PutInBag("Cash", 1);
    const auto offers = MerchantRoomOfferBuilder::BuildOffers(main, mapInfo.get());
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].ItemId, "Cash") << "the bag's kinds come first";
    // The loop also covers the two offers filled from the level's loot, which have to pass the
    // same test of worth as the bag's items.
    for (const MerchantItemBoostOffer& offer : offers) {
        const BattleBagItemSO* cfg = MerchantRoomOfferBuilder::FindDefinition(offer.ItemId, offer.DisplayLevel);
        EXPECT_TRUE(MerchantRoomOfferBuilder::IsValuableConfig(cfg)) << offer.ItemId;
        EXPECT_NE(offer.ItemId, "RoomKey");
        EXPECT_NE(offer.ItemId, "Star") << "a coin-value booster is not itself boosted";
    }
    // Without a player the list is empty; the level's loot does not fill it.
    EXPECT_TRUE(MerchantRoomOfferBuilder::BuildOffers(nullptr, mapInfo.get()).empty());
}

TEST(MerchantBoosts, BoostsOfOneKindAddUpAndTheDescriptionFillsEveryPlaceholder) {
    // The boost state works without a run or a player, so this is a plain test outside the
    // fixture.
    MerchantRoomItemBoostState boosts;
    boosts.ApplyBoost("Cash", 20);
    boosts.ApplyBoost("Cash", 20);
    // A zero percent, an empty id and a negative percent are each ignored. Cash ends at 20 + 20 =
    // 40 percent, a fraction of 0.4.
    boosts.ApplyBoost("Cash", 0);
    boosts.ApplyBoost("", 20);
    boosts.ApplyBoost("Watch", -5);
    EXPECT_FLOAT_EQ(boosts.GetBoostFraction("Cash"), 0.4f);
    EXPECT_FLOAT_EQ(boosts.GetBoostFraction("Watch"), 0);
    // One entry means that the ignored calls stored nothing, not even a zero for Watch, so a
    // checkpoint carries no empty boosts.
    EXPECT_EQ(boosts.CopyPercents().size(), 1u);

    EXPECT_EQ(PopupMerchantItemBoost::FillDescription("+{#}% now, +{#}% later", 20), "+20% now, +20% later");
    EXPECT_EQ(PopupMerchantItemBoost::FillDescription("no placeholder", 20), "no placeholder");
}

} // namespace
} // namespace marlow
