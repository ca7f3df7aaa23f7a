// The autoplayer's judgement on made-up screens: which handler acts, and what it taps or drags.
#include <gtest/gtest.h>

#include "playtest/autoplay.h"
#include "playtest/autoplay_fights.h"

#include "autoplay_screens.h"

using namespace playtest;
using namespace autoplaytest;
using Kind = AutoplayAction::Kind;

TEST_F(Autoplay, PopupsComeBeforeTheMapAndTheCardWorthMostIsTaken) {
    AutoplayMemory memory;
    auto screen =
        With(RunHud(),
             {Glow(4, 5, Box(300, 500)), Shown("PopupManagerHUD/PopupRoguelike/Panel/Content/Title", "Level Up!"),
              Live("PopupRoguelike/GridLayout/CardRoguelike", "Golden Cell", Box(40, 560)),
              Live("PopupRoguelike/GridLayout/CardRoguelike", "Iron Will", Box(380, 560)),
              Live("PopupRoguelike/GridLayout/CardRoguelike", "[Knife] The knife attacks 12% faster.", Box(720, 560))});
    AutoplayAction action = DecideAutoplay(screen, memory);
    EXPECT_EQ(action.Type, Kind::Tap);
    EXPECT_EQ(action.At, glm::vec2(430, 610));
    EXPECT_EQ(action.What, "level-up: tap \"Iron Will\"");

    // The resume prompt's "Continue" beats everything; a shown but dead one does not.
    screen.push_back(Live("PopupManagerHUD/PopupResume/Buttons/Resume", "Continue", Box(500, 900)));
    EXPECT_EQ(DecideAutoplay(screen, memory).At, glm::vec2(550, 950));
    screen.back().Tappable = false;
    EXPECT_EQ(DecideAutoplay(screen, memory).What, "level-up: tap \"Iron Will\"");
}

TEST_F(Autoplay, TheMerchantsFirstLiveCardIsTakenAndItsFlightWaitedOut) {
    AutoplayMemory memory;
    const std::string row = "PopupManagerHUD/PopupMerchantItemBoost/Content/PanelItem/GridLayout/";
    auto screen = With(RunHud(), {Glow(4, 5, Box(300, 500)), Shown(row + "CardMerchantItemBoost/Name", "Cash"),
                                  Live(row + "CardMerchantItemBoost", "", Box(40, 560)),
                                  Live(row + "CardMerchantItemBoost", "", Box(380, 560))});
    AutoplayAction action = DecideAutoplay(screen, memory);
    EXPECT_EQ(action.Type, Kind::Tap);
    EXPECT_EQ(action.At, glm::vec2(90, 610));
    // Mid-flight no card is live: the map under the popup is not tapped.
    screen.erase(screen.end() - 2, screen.end());
    action = DecideAutoplay(screen, memory);
    EXPECT_EQ(action.Type, Kind::Wait);
    EXPECT_EQ(action.What, "merchant: wait");
}

TEST_F(Autoplay, TheEventRoomsDealsAreAnsweredOnceTheirButtonsAreLive) {
    const std::string gift = "PopupManagerHUD/PopupSelectGiftItem/Content/PanelItem/GridLayout/CardMerchantItemBoost";
    const std::string trade = "PopupManagerHUD/PopupTradeOffDeal/Dialog/Answers/";
    const std::string store = "PopupManagerHUD/PopupCustomWeapon/Dialog/Answers/";
    struct Case {
        std::string Hp;
        std::vector<ScreenItem> Popup;
        std::string Expected;
    };
    const Case cases[] = {
        {"120/120",
         {Live(gift, "Shotgun", Box(40, 560)), Live(gift, "Gloves", Box(380, 560))},
         "gift: tap \"Shotgun\""},
        {"120/120", {Shown(gift + "/Name", "Shotgun")}, "gift: wait"},
        {"120/120",
         {Live(trade + "Decline", "No, thanks", Box(170, 330)), Live(trade + "Accept", "Deal!", Box(560, 330))},
         "trade-off: tap \"Deal!\""},
        // Hurt, the squad keeps its health.
        {"40/120",
         {Live(trade + "Decline", "No, thanks", Box(170, 330)), Live(trade + "Accept", "Deal!", Box(560, 330))},
         "trade-off: tap \"No, thanks\""},
        {"120/120", {Shown(trade + "Accept", "Deal!", Box(560, 330))}, "trade-off: wait"},
        {"40/120",
         {Live(store + "Decline", "Leave them", Box(170, 510)), Live(store + "Accept", "Retune", Box(560, 510))},
         "weapon store: tap \"Retune\""},
    };
    for (const Case& c : cases) {
        AutoplayMemory memory;
        std::vector<ScreenItem> screen = With(RunHud("Rooms 2/8", c.Hp), {Glow(4, 5, Box(300, 500))});
        screen.insert(screen.end(), c.Popup.begin(), c.Popup.end());
        EXPECT_EQ(DecideAutoplay(screen, memory).What, c.Expected) << c.Expected;
    }
}

TEST_F(Autoplay, AHurtSquadTakesTheHealingCardAHealthyOneTheDamage) {
    struct Case {
        std::string Hp, Expected;
    };
    for (const Case& c : {Case{"120/120", "Power Punch"}, Case{"24/120", "Regrowth"}}) {
        AutoplayMemory memory;
        const auto screen = With(RunHud("Rooms 2/8", c.Hp),
                                 {Live("PopupRoguelike/GridLayout/CardRoguelike", "Regrowth", Box(40, 560)),
                                  Live("PopupRoguelike/GridLayout/CardRoguelike", "Power Punch", Box(380, 560)),
                                  Live("PopupRoguelike/GridLayout/CardRoguelike", "Lucky Pocket", Box(720, 560))});
        EXPECT_EQ(DecideAutoplay(screen, memory).What, "level-up: tap \"" + c.Expected + "\"") << c.Hp;
    }
}

TEST_F(Autoplay, ADangerousTimeIsWaitedOutUntilItsPromptThenTapped) {
    AutoplayMemory memory;
    const std::string notice = "ScreenManagerHUD/HUDBattle/NotiDangerousTimeMilestone/";
    auto screen = With(RunHud(), {Shown(notice + "TextDes", "Dangerous time!"), Glow(3, -1, Box(200, 900))});
    AutoplayAction action = DecideAutoplay(screen, memory);
    EXPECT_EQ(action.Type, Kind::Wait) << "taps before the prompt do nothing: the map waits too";
    EXPECT_EQ(action.What, "danger: wait for the prompt");
    screen.push_back(Shown(notice + "TextTap", "Tap to continue", Box(120, 380, 800)));
    action = DecideAutoplay(screen, memory);
    EXPECT_EQ(action.Type, Kind::Tap);
    EXPECT_EQ(action.What, "danger: tap \"Tap to continue\"");
}

TEST_F(Autoplay, ALessonsHoleIsTappedThroughItsMaskAndItsBubbleGoesOn) {
    AutoplayMemory memory;
    ScreenItem hole{.Path = "TutContainer/TUT_HighlightRoom/Room/MaskArea/target_high_light",
                    .Box = Box(300, 500),
                    .Control = true,
                    .Blocker = "it is covered by TutContainer/TUT_HighlightRoom/Room/Click"};
    const auto lesson = With(RunHud(), {Glow(4, 5, Box(300, 500)), Glow(5, 1, Box(700, 500)), hole});
    AutoplayAction action = DecideAutoplay(lesson, memory);
    EXPECT_EQ(action.Type, Kind::Tap);
    EXPECT_EQ(action.At, glm::vec2(350, 550));
    EXPECT_EQ(action.What.substr(0, 6), "lesson");
    // The squad walks to the lit room: no other room is tapped meanwhile.
    memory.Now += 1;
    EXPECT_EQ(DecideAutoplay(RunHud(), memory).What, "map: wait for the squad to set off");

    const auto bubble = With(RunHud(), {Live("TutContainer/TUT_LootBagAI/Loot/Dialogue", "", Box(0, 0, 1000)),
                                        Shown("TutContainer/TUT_LootBagAI/Loot/Dialogue/Bubble/Body", "Yours now.")});
    EXPECT_EQ(DecideAutoplay(bubble, memory).What, "lesson: tap TutContainer/TUT_LootBagAI/Loot/Dialogue");
    // A drag lesson leaves the screen to the handler that knows it.
    const auto drag = With(BagPick({}), {Shown("TutContainer/TUT_DragItem/Drag/Dialogue/Bubble/Body", "Drag it.")});
    EXPECT_NE(DecideAutoplay(drag, memory).What.substr(0, 6), "lesson");
}

// A drag lesson's hand is followed from where it starts to where it ends, three times at most; then the bag pick's
// own handler takes over, and a new pick popup gets its tries afresh.
TEST_F(Autoplay, ALessonsDragHandIsFollowedAFewTimes) {
    AutoplayMemory memory;
    const std::string hand = "TutContainer/TUT_FullBag/Recycle/DragHand";
    const auto lesson = BagPick({Offer("Knife 1", Box(0, 300)), Shown(hand + "/From", "", Box(0, 300)),
                                 Shown(hand + "/To", "", Box(800, 100))});
    for (int i = 0; i < AutoplayHandDragTries; ++i) {
        const AutoplayAction action = DecideAutoplay(lesson, memory);
        EXPECT_EQ(action.Type, Kind::Drag);
        EXPECT_EQ(action.At, glm::vec2(50, 350));
        EXPECT_EQ(action.To, glm::vec2(850, 150));
    }
    EXPECT_EQ(DecideAutoplay(lesson, memory).What.substr(0, 8), "bag pick");
    DecideAutoplay(RunHud(), memory);
    EXPECT_EQ(DecideAutoplay(lesson, memory).What.substr(0, 6), "lesson");
}

TEST_F(Autoplay, TheExitQuestionIsAnsweredLeaveOnlyWhenTheAutoplayerChoseToLeave) {
    AutoplayMemory memory;
    memory.Now = 100;
    memory.ExitTriedAt = 99.5;
    // "Leave the building?": its No button reads "Continue" and would keep the run going.
    auto screen = With(RunHud(), {Shown("PopupManagerHUD/PopupYesNo/Dialog/Title/Text", "Leave the building?"),
                                  Live("PopupManagerHUD/PopupYesNo/Dialog/Row/No", "Continue", Box(200, 800)),
                                  Live("PopupManagerHUD/PopupYesNo/Dialog/Row/Yes", "Leave", Box(600, 800))});
    EXPECT_EQ(DecideAutoplay(screen, memory).What, "question: tap \"Leave\"");
    // Asked long after the last choice to leave: a tap meant for a room reached the Exit button.
    AutoplayMemory stray;
    stray.Now = 100;
    EXPECT_EQ(DecideAutoplay(screen, stray).What, "question: tap \"Continue\"");
    // While the dialog fades in, nothing else is tapped.
    screen[4].Tappable = screen[5].Tappable = false;
    EXPECT_EQ(DecideAutoplay(screen, memory).Type, Kind::Wait);
}

// The result popup: its subtitle, the exits and the doubled-reward claim.
std::vector<ScreenItem> ResultPopup(std::string_view subtitle, bool claimLive, bool exitsLive = true,
                                    std::string hp = "120/120") {
    const std::string root = "PopupManagerHUD/PopupGameResult/NewResult/";
    ScreenItem claim = Live(root + "BtnClaimX2", "Claim x2", Box(400, 150));
    claim.Tappable = claimLive;
    ScreenItem home = Live(root + "Panel/Row/BtnHome", "Home", Box(600, 60));
    home.Tappable = exitsLive;
    return With(RunHud("Rooms 2/8", std::move(hp)),
                {Shown(root + "TextTitle", "TITLE"), Shown(root + std::string(subtitle), "Subtitle text"),
                 Live(root + "Panel/Row/BtnReplay", "Replay", Box(200, 60)), home, claim});
}

TEST_F(Autoplay, TheResultIsReadClaimedWhenFreeAndCollectedHome) {
    struct Case {
        std::string_view Subtitle;
        std::string Result;
    };
    for (const Case& c : {Case{"DefeatedSubtitleText", "win"}, Case{"RetreatSubtitleText", "extract"},
                          Case{"RunFailedSubtitleText", "defeat"}})
        EXPECT_EQ(ReadRunResult(ResultPopup(c.Subtitle, false)), c.Result) << c.Subtitle;
    // A subtitle outside the result popup, or none at all, says nothing.
    EXPECT_EQ(ReadRunResult(RunHud()), "");
    EXPECT_EQ(ReadRunResult(std::vector{Shown("HUDMainGame/RetreatSubtitleText", "x")}), "");

    AutoplayMemory memory;
    // The claim is live only when a ticket or an ad pays for it: take it; else Home, never Replay.
    EXPECT_EQ(DecideAutoplay(ResultPopup("RetreatSubtitleText", true), memory).What, "result: tap \"Claim x2\"");
    EXPECT_EQ(DecideAutoplay(ResultPopup("RetreatSubtitleText", false), memory).What, "result: tap \"Home\"");
    EXPECT_EQ(DecideAutoplay(ResultPopup("RetreatSubtitleText", false, false), memory).Type, Kind::Wait);

    // The ad that pays for the claim is watched to its end, then closed.
    std::vector<ScreenItem> ad{Shown("StandInAd/Panel/Countdown", "3"), Live("StandInAd/Skip", "Skip", Box(400, 120))};
    EXPECT_EQ(DecideAutoplay(ad, memory).Type, Kind::Wait);
    ad = {Shown("StandInAd/Panel/Earned", "Reward earned!"), Live("StandInAd/Close", "Close", Box(400, 120))};
    EXPECT_EQ(DecideAutoplay(ad, memory).What, "ad: tap \"Close\"");
}

TEST_F(Autoplay, TheMapTakesTheCheapestFightThenWaitsWhileTheSquadWalks) {
    AutoplayMemory memory;
    auto screen = With(RunHud(), {Glow(4, 60, Box(100, 500)), Glow(5, 12, Box(400, 500)), Glow(7, -1, Box(700, 500)),
                                  Squad(2, {500, 300})});
    // A covered room's fight is unknown and counted as a fair loss: the small known one is cheaper.
    AutoplayAction action = DecideAutoplay(screen, memory);
    EXPECT_EQ(action.Type, Kind::Tap);
    EXPECT_EQ(action.At, glm::vec2(450, 550));
    EXPECT_EQ(action.What, "map: walk into Map/Room5 (expected loss 12%)");
    // The squad gets a moment to set off, then walks: no second tap, which would stop it at the next room.
    memory.Now += 0.5;
    EXPECT_EQ(DecideAutoplay(screen, memory).What, "map: wait for the squad to set off");
    screen.back() = Squad(2, {560, 300});
    memory.Now += 0.5;
    EXPECT_EQ(DecideAutoplay(screen, memory).What, "map: walking");
    // Arrived and standing still: the next room.
    auto arrived =
        With(RunHud("Rooms 3/8"), {Glow(4, 60, Box(100, 500)), Glow(7, -1, Box(700, 500)), Squad(5, {560, 300})});
    memory.Now += 1;
    EXPECT_EQ(DecideAutoplay(arrived, memory).What, "map: walk into Map/Room7 (no fight shown)");
}

TEST_F(Autoplay, ARoomWhoseTapsLeaveTheSquadStandingIsLeftUntilItMovesOn) {
    AutoplayMemory memory;
    auto screen = With(RunHud(), {Glow(4, 60, Box(100, 500)), Glow(5, 12, Box(400, 500)), Squad(2, {500, 300})});
    // Each try aims at another part of the room: something in front of it may have taken the last tap.
    std::set<std::pair<float, float>> spots;
    for (int tap = 0; tap < AutoplayRefusalsPerRoom; ++tap) {
        const AutoplayAction action = DecideAutoplay(screen, memory);
        EXPECT_EQ(action.What, "map: walk into Map/Room5 (expected loss 12%)") << tap;
        EXPECT_TRUE(Box(400, 500).Contains(action.At)) << tap;
        spots.insert({action.At.x, action.At.y});
        memory.Now += AutoplayTapAnswerSeconds + 0.1;
    }
    EXPECT_EQ(spots.size(), size_t(AutoplayRefusalsPerRoom));
    for (int tap = 0; tap < AutoplayRefusalsPerRoom; ++tap) {
        EXPECT_EQ(DecideAutoplay(screen, memory).What, "map: walk into Map/Room4 (expected loss 60%)") << tap;
        memory.Now += AutoplayTapAnswerSeconds + 0.1;
    }
    // The room may lie under a panel as the camera left it: the map is dragged to bring it to the middle of the view,
    // and the rooms are tried again.
    const AutoplayAction drag = DecideAutoplay(screen, memory);
    EXPECT_EQ(drag.Type, Kind::Drag);
    EXPECT_EQ(drag.To - drag.At, AutoplayMapMiddle - Box(400, 500).Center());
    EXPECT_EQ(DecideAutoplay(screen, memory).What, "map: walk into Map/Room5 (expected loss 12%)");
    // Once the drags are spent too, the run is left.
    memory.MapPans = AutoplayMapPans;
    memory.Refused = {{"Map/Room4", AutoplayRefusalsPerRoom}, {"Map/Room5", AutoplayRefusalsPerRoom}};
    memory.TappedRoom.clear();
    EXPECT_EQ(DecideAutoplay(screen, memory).What, "map: tap \"Exit\" (no glowing room can be reached)");
    // From the next room, every room is worth a try again.
    screen[0].Text = "Rooms 3/8";
    memory.Now += AutoplayTapAnswerSeconds + 0.1;
    EXPECT_EQ(DecideAutoplay(screen, memory).What, "map: walk into Map/Room5 (expected loss 12%)");
}

TEST_F(Autoplay, ARoomUnderAButtonIsTappedBesideItOrDraggedClear) {
    // The Exit button covers the middle of the room: the tap goes beside it, never onto the button.
    AutoplayMemory memory;
    const Rect underExit{{800, 1750}, {1000, 1950}};
    AutoplayAction action = DecideAutoplay(With(RunHud(), {Glow(5, 12, underExit), Squad(2, {500, 300})}), memory);
    EXPECT_EQ(action.What, "map: walk into Map/Room5 (expected loss 12%)");
    EXPECT_TRUE(underExit.Contains(action.At));
    EXPECT_FALSE(Box(900, 1800).Contains(action.At));
    // A room wholly under the button is dragged to the middle of the view.
    AutoplayMemory hidden;
    action = DecideAutoplay(With(RunHud(), {Glow(5, 12, Box(900, 1800)), Squad(2, {500, 300})}), hidden);
    EXPECT_EQ(action.Type, Kind::Drag);
    EXPECT_EQ(action.To - action.At, AutoplayMapMiddle - Box(900, 1800).Center());
    // The drags used up while the room count stands (the camera kept it there): the room is given up after a few
    // looks and the run left, rather than waited on for ever.
    const auto underButton = With(RunHud(), {Glow(5, 12, Box(900, 1800)), Squad(2, {500, 300})});
    for (int pan = 1; pan < AutoplayMapPans; ++pan)
        ASSERT_EQ(DecideAutoplay(underButton, hidden).Type, Kind::Drag) << pan;
    for (int look = 0; look < AutoplayRefusalsPerRoom; ++look)
        EXPECT_EQ(DecideAutoplay(underButton, hidden).What, "map: a room under a button") << look;
    EXPECT_EQ(DecideAutoplay(underButton, hidden).What, "map: tap \"Exit\" (no glowing room can be reached)");
}

TEST_F(Autoplay, TheBossRoomIsTakenOnceTheSquadWouldComeOutOfIt) {
    const ScreenItem marker{.Path = "Map/Room9/Boss", .Box = Box(400, 900)};
    struct Case {
        const char* Name;
        std::vector<ScreenItem> Screen;
        std::string Expected;
    };
    const Case cases[] = {
        // A building cleared to its last room wins a chest: a fight that still leaves the boss a fair one comes first.
        {"affordable, a cheap room first",
         With(RunHud(), {Glow(4, 5, Box(100, 500)), Glow(9, 70, Box(400, 900)), marker}),
         "map: walk into Map/Room4 (a room on the way to clearing the building)"},
        {"affordable, no room fits before it",
         With(RunHud(), {Glow(4, 25, Box(100, 500)), Glow(9, 70, Box(400, 900)), marker}),
         "map: walk into Map/Room9 (the boss room)"},
        // Growing on the way would leave too little health for the boss.
        {"too strong yet, no room to grow in",
         With(RunHud(), {Glow(4, 30, Box(100, 500)), Glow(9, 95, Box(400, 900)), marker}),
         "map: walk into Map/Room9 (the boss room, a last try)"},
        {"hopeless with the health left: leave",
         With(RunHud("Rooms 2/8", "48/120"), {Glow(4, 35, Box(100, 500)), Glow(9, 75, Box(400, 900)), marker}),
         "map: tap \"Exit\" (every way on costs more than the 40% health left)"},
        // Beyond even a last try: the squad grows through a room that leaves it a reserve, or leaves.
        {"beyond reach, a room to grow in",
         With(RunHud(), {Glow(4, 20, Box(100, 500)), Glow(9, 150, Box(400, 900)), marker}),
         "map: walk into Map/Room4 (expected loss 20%)"},
        {"beyond reach, no room leaves the reserve",
         With(RunHud(), {Glow(4, 55, Box(100, 500)), Glow(9, 150, Box(400, 900)), marker}),
         "map: tap \"Exit\" (every way on costs more than the 100% health left)"},
        {"nothing else left", With(RunHud(), {Glow(9, 95, Box(400, 900)), marker}),
         "map: walk into Map/Room9 (the boss room, a last try)"},
        {"an unarmed squad reads no loss and gets none",
         With(RunHud(),
              {Shown("HUDBattle/Panel/BottomContent/StatPlayer/DpsText", "0"), Glow(9, 0, Box(400, 900)), marker}),
         "map: tap \"Exit\" (every way on costs more than the 100% health left)"},
        {"the nearer of two unknown rooms",
         With(RunHud(), {Glow(3, -1, Box(100, 300)), Glow(6, -1, Box(400, 600)), marker}),
         "map: walk into Map/Room6 (no fight shown)"},
    };
    for (const Case& c : cases) {
        AutoplayMemory memory;
        EXPECT_EQ(DecideAutoplay(c.Screen, memory).What, c.Expected) << c.Name;
    }
    // The first run's lessons lead straight to the boss: no detour there.
    AutoplayMemory firstRun;
    firstRun.TutorialRun = true;
    EXPECT_EQ(DecideAutoplay(cases[0].Screen, firstRun).What, "map: walk into Map/Room9 (the boss room)");
    // A run whose Exit leads nowhere (the first run) goes for the boss once a second try at leaving left it there.
    AutoplayMemory trapped;
    const Case& unarmed = cases[7];
    EXPECT_EQ(DecideAutoplay(unarmed.Screen, trapped).What, unarmed.Expected);
    trapped.Now += AutoplayExitRetrySeconds + 1;
    EXPECT_EQ(DecideAutoplay(unarmed.Screen, trapped).What, unarmed.Expected);
    trapped.Now += 1;
    EXPECT_EQ(DecideAutoplay(unarmed.Screen, trapped).What, "map: walk into Map/Room9 (the boss room, a last try)");

    // The marker hides while the squad stands in the boss room and goes with the boss: the win is waited for, no room
    // is tapped.
    AutoplayMemory memory;
    DecideAutoplay(cases[0].Screen, memory);
    memory.Now += AutoplayTapAnswerSeconds + 0.1;
    const auto inBossRoom = With(RunHud(), {Glow(4, 5, Box(100, 500)), Squad(9, {450, 950})});
    EXPECT_EQ(DecideAutoplay(inBossRoom, memory).What, "map: the boss room is cleared, wait for the win");
    // No win came: the marker went with a boss that walked on, and the map is taken up again.
    memory.Now += AutoplayBossWinWaitSeconds;
    EXPECT_EQ(DecideAutoplay(inBossRoom, memory).What, "map: walk into Map/Room4 (expected loss 5%)");

    // With the squad in another room, a marker missing only lies past the screen's edge, where the camera followed
    // the squad: nothing is won, and the map goes on.
    AutoplayMemory elsewhere;
    DecideAutoplay(cases[0].Screen, elsewhere);
    elsewhere.Now += AutoplayTapAnswerSeconds + 0.1;
    EXPECT_EQ(DecideAutoplay(With(RunHud(), {Glow(4, 5, Box(100, 500)), Squad(5, {150, 150})}), elsewhere).What,
              "map: walk into Map/Room4 (expected loss 5%)");
}

TEST_F(Autoplay, WhatTheLastBossCostIsKeptForTheNextBossRoom) {
    const ScreenItem marker{.Path = "Map/Room9/Boss", .Box = Box(400, 900)};
    // The boss room reads no loss of its own.
    const auto nearBoss = With(RunHud(), {Glow(4, 20, Box(100, 500)), Glow(9, 0, Box(400, 900)), marker});
    const auto atBoss = With(RunHud(), {Glow(9, 0, Box(400, 900)), marker});
    AutoplayMemory memory;
    // Before any boss was met it counts as a fair fight, which leaves room for a detour.
    EXPECT_EQ(DecideAutoplay(nearBoss, memory).What,
              "map: walk into Map/Room4 (a room on the way to clearing the building)");
    struct Case {
        const char* Name;
        std::vector<ScreenItem> Result;
        float Cost;
        std::string Next;
    };
    const Case cases[] = {
        // Won with 30 of 120 left: the boss took three quarters, too much for the detour.
        {"a costly win", ResultPopup("DefeatedSubtitleText", false, true, "30/120"), 75,
         "map: walk into Map/Room9 (the boss room)"},
        // A defeat: the boss takes more than the squad brought; it grows on the way while that leaves the health
        // for a last try.
        {"a defeat", ResultPopup("RunFailedSubtitleText", false, true, "0/120"), 100,
         "map: walk into Map/Room4 (expected loss 20%)"},
        // Leaving says nothing of the boss.
        {"an extract", ResultPopup("RetreatSubtitleText", false, true, "60/120"), 50,
         "map: walk into Map/Room4 (a room on the way to clearing the building)"},
    };
    for (const Case& c : cases) {
        AutoplayMemory run;
        EXPECT_EQ(DecideAutoplay(atBoss, run).What, "map: walk into Map/Room9 (the boss room)") << c.Name;
        DecideAutoplay(c.Result, run);
        EXPECT_FLOAT_EQ(run.BossCost < 0 ? AutoplayUnknownBossCost : run.BossCost, c.Cost) << c.Name;
        run.Now += AutoplayTapAnswerSeconds + 0.1;
        run.HealthAtBoss = -1;
        EXPECT_EQ(DecideAutoplay(nearBoss, run).What, c.Next) << c.Name;
    }
    // Each fight weighs half against the last: an easy win after the costly one.
    memory.Now += AutoplayTapAnswerSeconds + 0.1;
    memory.BossCost = 75;
    DecideAutoplay(atBoss, memory);
    DecideAutoplay(ResultPopup("DefeatedSubtitleText", false, true, "90/120"), memory);
    EXPECT_FLOAT_EQ(memory.BossCost, 50);
    // Each run left by Exit fades a cost above the unknown one, once however long its result shows, so that one
    // defeat never keeps every later boss away.
    AutoplayMemory beaten;
    beaten.BossCost = 100;
    const auto left = ResultPopup("RetreatSubtitleText", false, true, "60/120");
    const auto home =
        std::vector<ScreenItem>{Live("ScreenManagerHUD/HUDMainGame/StartBattleButton", "PLAY", Box(260, 386))};
    for (const float expected : {85.0f, 70.0f, 55.0f, 50.0f}) {
        DecideAutoplay(left, beaten);
        DecideAutoplay(left, beaten);
        EXPECT_FLOAT_EQ(beaten.BossCost, expected);
        DecideAutoplay(home, beaten);
    }
    // The first run's boss is balanced by its lessons and teaches nothing.
    AutoplayMemory firstRun;
    firstRun.TutorialRun = true;
    DecideAutoplay(atBoss, firstRun);
    DecideAutoplay(ResultPopup("DefeatedSubtitleText", false, true, "6/120"), firstRun);
    EXPECT_LT(firstRun.BossCost, 0);
}

TEST_F(Autoplay, DeadlyWaysOnAreLeftByExitAndAnEmptyBuildingToo) {
    AutoplayMemory hurt;
    const auto deadly = With(RunHud("Rooms 5/8", "30/120"), {Glow(4, 40, Box(100, 500)), Glow(5, 80, Box(400, 500))});
    AutoplayAction action = DecideAutoplay(deadly, hurt);
    EXPECT_EQ(action.At, glm::vec2(950, 1850));
    EXPECT_EQ(action.What, "map: tap \"Exit\" (every way on costs more than the 25% health left)");
    // The run's line says why it was left.
    EXPECT_EQ(hurt.ExitWhy, "every way on costs more than the 25% health left");
    // Only once in a while: the question may have been answered Continue meanwhile.
    hurt.Now += 1;
    EXPECT_EQ(DecideAutoplay(deadly, hurt).Type, Kind::Wait);

    // Nothing glows and nothing is left unseen: the map is dragged each way to look for a room past the screen's
    // edge, then the run is left; while covers remain (a fight runs), wait.
    AutoplayMemory done;
    std::set<std::pair<float, float>> looks;
    for (int look = 0; look < AutoplayMapPans; ++look) {
        const AutoplayAction drag = DecideAutoplay(RunHud("Rooms 8/8"), done);
        ASSERT_EQ(drag.Type, Kind::Drag) << look;
        looks.insert({drag.To.x - drag.At.x, drag.To.y - drag.At.y});
    }
    EXPECT_EQ(looks.size(), size_t(AutoplayMapPans));
    EXPECT_EQ(DecideAutoplay(RunHud("Rooms 8/8"), done).What, "map: tap \"Exit\" (no room left to enter)");
    // Covers remain but nothing glows: while a fight shows, wait; with none, a walk or a presentation gets a few
    // seconds, then the rooms to enter lie past the screen's edge, where the camera followed the squad, and the map is
    // dragged to look for them before the run is left.
    const auto covered = With(RunHud("Rooms 8/12"), {ScreenItem{.Path = "Map/Room3/Cover"}});
    const ScreenItem hpBar{.Path = "ScreenManagerHUD/HUDBattle/HpBarLayer/UI_HPBar0/Visual", .Control = true};
    AutoplayMemory fighting;
    for (int look = 0; look < 3; ++look, fighting.Now += AutoplayOutOfSightSeconds) {
        EXPECT_EQ(DecideAutoplay(With(covered, {hpBar}), fighting).What, "map: wait") << look;
        EXPECT_EQ(DecideAutoplay(With(RunHud("Rooms 8/8"), {hpBar}), fighting).What, "map: wait") << look;
    }
    AutoplayMemory lost;
    EXPECT_EQ(DecideAutoplay(covered, lost).What, "map: wait");
    lost.Now += AutoplayOutOfSightSeconds - 1;
    EXPECT_EQ(DecideAutoplay(covered, lost).What, "map: wait");
    lost.Now += 1;
    for (int look = 0; look < AutoplayMapPans; ++look)
        EXPECT_EQ(DecideAutoplay(covered, lost).Type, Kind::Drag) << look;
    EXPECT_EQ(DecideAutoplay(covered, lost).What, "map: tap \"Exit\" (no room to enter in sight)");

    // Only the locked room glows, with rooms still covered: a while, then leave. A room that glows meanwhile starts
    // the while again.
    const ScreenItem lockedGlow = Glow(4, 5, Box(100, 500));
    const auto locked = With(RunHud("Rooms 6/14"), {lockedGlow, ScreenItem{.Path = "Map/Room4/Locked"},
                                                    ScreenItem{.Path = "Map/Room4/Cover"}});
    AutoplayMemory stuck;
    EXPECT_EQ(DecideAutoplay(locked, stuck).Type, Kind::Wait);
    stuck.Now += AutoplayLockedOnlySeconds - 1;
    EXPECT_EQ(DecideAutoplay(locked, stuck).Type, Kind::Wait);
    const auto another = With(locked, {Glow(5, 5, Box(400, 500))});
    EXPECT_EQ(DecideAutoplay(another, stuck).Type, Kind::Tap);
    stuck.TappedRoom.clear();
    stuck.Now += 2;
    EXPECT_EQ(DecideAutoplay(locked, stuck).Type, Kind::Wait);
    stuck.Now += AutoplayLockedOnlySeconds;
    EXPECT_EQ(DecideAutoplay(locked, stuck).What, "map: tap \"Exit\" (only a locked room is left)");
}

TEST_F(Autoplay, OtherPopupsAreTakenAndClosed) {
    AutoplayMemory memory;
    // A new level's popup over the home screen: its OK, not Play under the dim.
    const std::vector<ScreenItem> level{Live("ScreenManagerHUD/HUDMainGame/StartBattleButton", "PLAY", Box(260, 386)),
                                        Shown("PopupManagerHUD/PopupUnlockFunc/Dialog/Title/Text", "New level!"),
                                        Live("PopupManagerHUD/PopupUnlockFunc/Dialog/Close", "OK", Box(340, 449))};
    EXPECT_EQ(DecideAutoplay(level, memory).What, "popup: tap \"OK\"");
    // One that closes on any tap.
    const auto weapon = With(RunHud(), {Live("PopupManagerHUD/PopupNewWeapon/Dialog", "New weapon!", Box(90, 400)),
                                        Shown("PopupManagerHUD/PopupNewWeapon/Dialog/Label", "Tap to close")});
    EXPECT_EQ(DecideAutoplay(weapon, memory).What, "popup: tap \"New weapon!\"");
    // A toast without buttons leaves the map to its handler.
    const auto toast = With(
        RunHud(), {Shown("PopupManagerHUD/PopupMessage/Panel/Text", "Ads are not ready"), Glow(4, 5, Box(100, 500))});
    EXPECT_EQ(DecideAutoplay(toast, memory).What, "map: walk into Map/Room4 (expected loss 5%)");
}

TEST_F(Autoplay, TheBagPickMergesTwinsPlacesOnFreeCellsAndClosesWhenNothingFits) {
    AutoplayMemory memory;
    const auto screen =
        BagPick({Offer("Knife 1", Box(100, 400)), InBag("Knife 1", Box(500, 1100)), Cell(Box(300, 900), true),
                 Cell(Box(300, 1000), false), Cell(Box(200, 1000), true), Cell(Box(100, 1000), true)});
    // Onto its twin first.
    AutoplayAction action = DecideAutoplay(screen, memory);
    EXPECT_EQ(action.Type, Kind::Drag);
    EXPECT_EQ(action.At, glm::vec2(150, 450));
    EXPECT_EQ(action.To, glm::vec2(550, 1150));
    // Still offered (the twin was at its top tier): free cells, top row first, each row from the left.
    EXPECT_EQ(DecideAutoplay(screen, memory).To, glm::vec2(150, 1050));
    EXPECT_EQ(DecideAutoplay(screen, memory).To, glm::vec2(250, 1050));
    EXPECT_EQ(DecideAutoplay(screen, memory).To, glm::vec2(350, 950));
    // Every free cell tried: close (the game asks before recycling the rest, and the answer is yes).
    EXPECT_EQ(DecideAutoplay(screen, memory).What, "bag pick: tap \"Close\"");
    auto asking = screen;
    asking.push_back(
        Live("PopupBattleBagPick/BottomGroup/Button_Close/ConfirmClose", "Recycle the rest?", Box(400, 200)));
    EXPECT_EQ(DecideAutoplay(asking, memory).What, "bag pick: tap \"Recycle the rest?\"");

    // The next pick starts afresh.
    DecideAutoplay(RunHud(), memory);
    EXPECT_TRUE(memory.PlaceTries.empty());
    EXPECT_EQ(DecideAutoplay(screen, memory).To, glm::vec2(550, 1150));
}

// The same screens in each of the game's languages: the pick's Close and its question, a popup's Claim, the resume
// prompt and the search's Go Battle are found by what they say in the player's language, and an English word on a
// Portuguese or Russian screen is no control of the autoplayer's.
TEST_F(Autoplay, EveryLanguagesScreensArePlayedAlike) {
    struct Words {
        std::string Language, Close, Recycle, Claim, Continue, GoBattle;
    };
    for (const Words& words : {Words{"en", "Close", "Recycle the rest?", "Claim", "Continue", "Go Battle"},
                               Words{"br", "Fechar", "Reciclar o resto?", "Pegar", "Continuar", "Para a batalha"},
                               Words{"ru", "Закрыть", "Сдать остальное?", "Забрать", "Продолжить", "В бой"}}) {
        SCOPED_TRACE(words.Language);
        Speak(words.Language);
        AutoplayMemory memory;
        const std::vector<ScreenItem> pick{
            Shown("PopupManagerHUD/PopupBattleBagPick/BagGridHost/Ribbon/Title", "Backpack"),
            Live("PopupManagerHUD/PopupBattleBagPick/BottomGroup/Button_Close", words.Close, Box(400, 30))};
        EXPECT_EQ(DecideAutoplay(pick, memory).What, "bag pick: tap \"" + words.Close + "\"");
        auto asking = pick;
        asking.push_back(
            Live("PopupBattleBagPick/BottomGroup/Button_Close/ConfirmClose", words.Recycle, Box(400, 200)));
        EXPECT_EQ(DecideAutoplay(asking, memory).What, "bag pick: tap \"" + words.Recycle + "\"");

        const std::vector<ScreenItem> rewards{
            Shown("PopupManagerHUD/PopupRewardOverView/Title", "Rewards"),
            Live("PopupManagerHUD/PopupRewardOverView/BtnClaim", words.Claim, Box(400, 300))};
        EXPECT_EQ(DecideAutoplay(rewards, memory).What, "popup: tap \"" + words.Claim + "\"");

        const std::vector<ScreenItem> resume{
            Live("PopupManagerHUD/PopupResume/Buttons/Resume", words.Continue, Box(500, 900))};
        EXPECT_EQ(DecideAutoplay(resume, memory).At, glm::vec2(550, 950));

        const std::vector<ScreenItem> search{
            Shown("PopupManagerHUD/PopupMatchingPlayer/GoBattle", words.GoBattle, Box(320, 721))};
        EXPECT_EQ(DecideAutoplay(search, memory).What, "search: tap \"" + words.GoBattle + "\"");
    }
    // A level-up's cards are weighed by what they are (the game's own words for them), not by what they read.
    Speak("ru");
    AutoplayMemory memory;
    const auto card = [](std::string text, std::string kind, Rect box) {
        ScreenItem item = Live("PopupRoguelike/GridLayout/CardRoguelike", std::move(text), box);
        item.Kind = std::move(kind);
        return item;
    };
    const auto cards = With(RunHud("Комнаты 2/8"), {card("Золотая клетка", "Golden Cell", Box(40, 560)),
                                                    card("Железная воля", "Iron Will", Box(380, 560))});
    EXPECT_EQ(DecideAutoplay(cards, memory).At, glm::vec2(430, 610));

    // An English Close on a Russian pick is not the pick's Close.
    const std::vector<ScreenItem> english{
        Shown("PopupManagerHUD/PopupBattleBagPick/BagGridHost/Ribbon/Title", "Backpack"),
        Live("PopupManagerHUD/PopupBattleBagPick/BottomGroup/Button_Close", "Close", Box(400, 30))};
    EXPECT_EQ(DecideAutoplay(english, memory).What, "bag pick: wait");
}

TEST_F(Autoplay, AMysteryBoxIsOpenedOnceBeforeTheOffersAndItsItemsWaitedFor) {
    AutoplayMemory memory;
    const ScreenItem box =
        Live("PopupManagerHUD/PopupBattleBagPick/BottomGroup/PickListPanel/Viewport/InventoryLoot/MysteryBoxBubble", "",
             Box(300, 400));
    auto screen = BagPick({Offer("Knife 1", Box(100, 400)), box, Cell(Box(300, 900), true)});
    EXPECT_EQ(DecideAutoplay(screen, memory).At, glm::vec2(350, 450));
    memory.Now += 1;
    EXPECT_EQ(DecideAutoplay(screen, memory).What, "bag pick: the mystery box opens");
    // An ad that did not come leaves the box: it is not tapped again in this popup, the offers go on.
    memory.Now += AutoplayMysteryBoxSeconds;
    EXPECT_EQ(DecideAutoplay(screen, memory).Type, Kind::Drag);
}

TEST_F(Autoplay, ASurvivorsRoomIsPreferredAndItsWalkOutWaitedFor) {
    AutoplayMemory memory;
    const ScreenItem survivor{.Path = "Map/Room7/Survivor", .Box = Box(700, 500)};
    auto screen =
        With(RunHud(), {Glow(5, 12, Box(400, 500)), Glow(7, 15, Box(700, 500)), survivor, Squad(2, {500, 300})});
    EXPECT_EQ(DecideAutoplay(screen, memory).What, "map: walk into Map/Room7 (expected loss 15%)");
    auto walkingOut = With(RunHud("Rooms 3/8"), {Glow(5, 12, Box(400, 500)), Squad(7, {500, 300})});
    walkingOut.push_back({.Path = "Map/Rescuing", .Box = Box(700, 300)});
    memory.Now += 5;
    EXPECT_EQ(DecideAutoplay(walkingOut, memory).What, "map: the freed survivor walks out");
}

TEST_F(Autoplay, TwinOffersAreTriedApartAndTriesStopAtTheLimit) {
    AutoplayMemory memory;
    std::vector<ScreenItem> cells;
    for (int i = 0; i < AutoplayPlaceTries + 3; ++i)
        cells.push_back(Cell(Box(100.0f * float(i), 1000), true));
    auto screen = BagPick({Offer("Bat 2", Box(100, 400)), Offer("Bat 2", Box(300, 400))});
    screen.insert(screen.end(), cells.begin(), cells.end());
    for (int i = 0; i < AutoplayPlaceTries; ++i)
        EXPECT_EQ(DecideAutoplay(screen, memory).At, glm::vec2(150, 450)) << i;
    // The first offer has had its tries; its twin gets its own, from the first cell again.
    AutoplayAction action = DecideAutoplay(screen, memory);
    EXPECT_EQ(action.At, glm::vec2(350, 450));
    EXPECT_EQ(action.To, glm::vec2(50, 1050));
}

TEST_F(Autoplay, HomePlaysWhenTheEnergyCoversTheRunAndTheSearchIsWaitedOut) {
    struct Case {
        std::string Energy;
        Kind Expected, Then; // the first look, and the next one at home
    };
    // Short of energy, Play opens the energy popup once a visit; then the clock passes.
    for (const Case& c : {Case{"45/45", Kind::Tap, Kind::Tap}, Case{"5/45", Kind::Tap, Kind::Tap},
                          Case{"4/45", Kind::Tap, Kind::PassTime}}) {
        AutoplayMemory memory;
        const std::vector<ScreenItem> home{
            Shown("ScreenManagerHUD/HUDMainGame/TextLevel", "Level 1-2"),
            Live("ScreenManagerHUD/HUDMainGame/StartBattleButton", "PLAY", Box(260, 386)),
            Shown("ScreenManagerHUD/HUDMainGame/StartBattleButton/TextUseEnergyToRun", "x5"),
            Shown("ScreenManagerHUD/HUDMainGame/TopBar/ResourceBar/Pill/Amount", c.Energy),
            Shown("ScreenManagerHUD/HUDMainGame/TopBar/ResourceBar/Pill/Amount", "500"),
        };
        EXPECT_EQ(DecideAutoplay(home, memory).Type, c.Expected) << c.Energy;
        const AutoplayAction then = DecideAutoplay(home, memory);
        EXPECT_EQ(then.Type, c.Then) << c.Energy;
        if (then.Type == Kind::PassTime) EXPECT_EQ(then.Seconds, AutoplayEnergyWaitSeconds);
    }
    // The energy popup: a purchase for gems while that button is live, then one for an ad, what each bought claimed
    // first; then it is closed.
    for (const bool gemsLive : {true, false}) {
        AutoplayMemory memory;
        std::vector<ScreenItem> popup{
            Live("PopupManagerHUD/PopupBuyEnergy/Dialog/BtnAds", "Free", Box(600, 700)),
            Live("PopupManagerHUD/PopupBuyEnergy/Dialog/BtnClose", "", Box(900, 1400)),
        };
        if (gemsLive) popup.push_back(Live("PopupManagerHUD/PopupBuyEnergy/Dialog/BtnGem", "20", Box(200, 700)));
        if (gemsLive) EXPECT_EQ(DecideAutoplay(popup, memory).At, glm::vec2(250, 750));
        std::vector<ScreenItem> bought = popup;
        bought.push_back(Live("PopupManagerHUD/PopupRewardOverView/BtnClaim", "Claim", Box(400, 300)));
        EXPECT_EQ(DecideAutoplay(bought, memory).At, glm::vec2(450, 350));
        EXPECT_EQ(DecideAutoplay(popup, memory).At, glm::vec2(650, 750));
        EXPECT_EQ(DecideAutoplay(popup, memory).At, glm::vec2(950, 1450));
    }
    AutoplayMemory memory;
    std::vector<ScreenItem> search{Shown("PopupManagerHUD/PopupMatchingPlayer/View/Status", "Searching...")};
    EXPECT_EQ(DecideAutoplay(search, memory).Type, Kind::Wait);
    search.push_back(Shown("PopupManagerHUD/PopupMatchingPlayer/GoBattle", "Go Battle", Box(320, 721)));
    EXPECT_EQ(DecideAutoplay(search, memory).At, glm::vec2(370, 771));
    // Once: the button lingers while the popup closes.
    memory.Now += 0.5;
    EXPECT_EQ(DecideAutoplay(search, memory).Type, Kind::Wait);
}

TEST_F(Autoplay, TheTalentsScreenGoesBackToTheBattleTab) {
    AutoplayMemory memory;
    const std::vector<ScreenItem> talents{
        Shown("ScreenManagerHUD/HUDTalents/TopBar/Title/Title", "Talents"),
        Live("ScreenManagerHUD/HUDTalents/TalentList/Viewport/Content/Level1/TalentDualRow/LeftSlot/Button", "",
             Box(200, 300)),
        Live("ScreenManagerHUD/MainTabsBottom/Row/Tab_Main", "", Box(371, 0)),
    };
    const AutoplayAction action = DecideAutoplay(talents, memory);
    EXPECT_EQ(action.Type, Kind::Tap);
    EXPECT_EQ(action.At, glm::vec2(421, 50));
}

TEST_F(Autoplay, TheGearScreenGoesBackToTheBattleTabClosingItsMergeTabFirst) {
    AutoplayMemory memory;
    std::vector<ScreenItem> gear{
        Live("ScreenManagerHUD/HUDEquipment/Bag/BtnSetupMerge", "Merge", Box(772, 840)),
        Live("ScreenManagerHUD/HUDEquipment/MergeArea/Tab_Merge/Panel/BtnClose", "", Box(976, 874)),
    };
    EXPECT_EQ(DecideAutoplay(gear, memory).At, glm::vec2(1026, 924)) << "the merge tab's close button";
    gear.pop_back();
    gear.push_back(Live("ScreenManagerHUD/MainTabsBottom/Row/Tab_Main", "", Box(371, 0)));
    EXPECT_EQ(DecideAutoplay(gear, memory).At, glm::vec2(421, 50));
}

TEST_F(Autoplay, ANewLevelsPopupIsTakenByOkBeforePlay) {
    AutoplayMemory memory;
    std::vector<ScreenItem> home{
        Live("ScreenManagerHUD/HUDMainGame/StartBattleButton", "PLAY", Box(300, 400)),
        Shown("PopupManagerHUD/PopupUnlockFunc/Dialog/Title/Text", "New level!"),
        Live("PopupManagerHUD/PopupUnlockFunc/Dialog/Close", "OK", Box(340, 450)),
    };
    EXPECT_EQ(DecideAutoplay(home, memory).What, "popup: tap \"OK\"");
    home.back().Tappable = false;
    EXPECT_EQ(DecideAutoplay(home, memory).Type, Kind::Wait) << "Play waits behind the popup";
}

TEST_F(Autoplay, AStrayPopupOverTheMapIsClosed) {
    AutoplayMemory memory;
    const auto screen =
        With(RunHud(),
             {Glow(4, 5, Box(300, 500)), Shown("PopupManagerHUD/PopupSkillsLearned/Panel/Dialog/Title/Text", "Skills"),
              Live("PopupManagerHUD/PopupSkillsLearned/Panel/Dialog/Close", "", Box(940, 1160))});
    EXPECT_EQ(DecideAutoplay(screen, memory).At, glm::vec2(990, 1210));
}

TEST_F(Autoplay, FractionsAreReadOutOfTheirTexts) {
    struct Case {
        std::string_view Text;
        bool Read;
        int Numerator, Denominator;
    };
    for (const Case& c : {Case{"Rooms 3/8", true, 3, 8}, Case{"96/120", true, 96, 120}, Case{"0/125", true, 0, 125},
                          Case{"Rooms", false, 0, 0}, Case{"3/", false, 0, 0}, Case{"/8", false, 0, 0}}) {
        int numerator = 0, denominator = 0;
        EXPECT_EQ(ReadFraction(c.Text, numerator, denominator), c.Read) << c.Text;
        if (c.Read) EXPECT_EQ(std::pair(numerator, denominator), std::pair(c.Numerator, c.Denominator)) << c.Text;
    }
}

TEST_F(Autoplay, ASlowFightThatWearsSomeoneDownIsProgressAndOneThatHealsBackIsNot) {
    AutoplayFightWear wear;
    struct Look {
        std::set<int> Battles;
        float Health;
        bool Wore;
    };
    const Look looks[] = {
        {{}, 0, false},       // no fight
        {{7}, 900, true},     // a fight begins
        {{7}, 900, false},    // nobody struck yet
        {{7}, 893, true},     // one blow of 7
        {{7}, 893, false},    // the same
        {{7}, 950, false},    // healed back up: no new low
        {{7}, 894, false},    // down again, still above the lowest
        {{7}, 892, true},     // a new low
        {{7, 8}, 1500, true}, // the rival's fight on the map begins
        {{8}, 600, true},     // and the squad's fight ends
        {{}, 0, true},        // no fight any more
    };
    for (size_t i = 0; i < std::size(looks); ++i)
        EXPECT_EQ(wear.Wore(looks[i].Battles, looks[i].Health), looks[i].Wore) << "look " << i;
}
