// The autoplayer between runs, on made-up home screens: the chests, the talents and the gear it visits, and what a
// bare player leaves alone.
#include <gtest/gtest.h>

#include "playtest/autoplay.h"

#include "autoplay_screens.h"

using namespace playtest;
using namespace autoplaytest;
using Kind = AutoplayAction::Kind;

namespace {

// The home screen with Play, the chest row's slots as given and the tab bar's Talent and Equipment tabs.
std::vector<ScreenItem> HomeWith(std::initializer_list<ScreenItem> more, bool talentTab = false, bool gearTab = false) {
    // Play is live on every home screen built here, so a test that expects another action also
    // shows that this action comes before Play.
    std::vector<ScreenItem> items{Live("ScreenManagerHUD/HUDMainGame/StartBattleButton", "PLAY", Box(260, 386))};
    if (talentTab) items.push_back(Live("ScreenManagerHUD/MainTabsBottom/Row/Tab_Talent", "", Box(713, 0)));
    if (gearTab) items.push_back(Live("ScreenManagerHUD/MainTabsBottom/Row/Tab_Equipment", "", Box(189, 0)));
    items.insert(items.end(), more);
    return items;
}
// Slots stand 250 apart and are 100 wide, so they never overlap: slot 0 starts at x 51, slot 1 at
// x 301.
ScreenItem ChestSlot(int index) {
    return Live("ScreenManagerHUD/HUDMainGame/BattleChestSlots/ChestSlot_" + std::to_string(index), "",
                Box(51 + 250 * float(index), 220));
}
// The text hangs under its slot's path, which is what ties the two together. It is not tappable
// itself, so the expected taps name the slot and not its label.
ScreenItem ChestText(int index, std::string child, std::string text) {
    return Shown("ScreenManagerHUD/HUDMainGame/BattleChestSlots/ChestSlot_" + std::to_string(index) + "/" + child,
                 std::move(text));
}

} // namespace

// Each case puts one chest state on the home screen and checks both the kind of action and its
// wording. The last part keeps one memory over two looks, to show that a tap just made changes the
// next decision.
TEST_F(Autoplay, BetweenRunsAReadyChestIsOpenedAStoredOneUnlockedAndAShortUnlockWaitedOut) {
    struct Case {
        std::vector<ScreenItem> Slots;
        Kind Expected;
        std::string What;
    };
    // In the first case slot 0 is still counting down, yet slot 1 is tapped: an open chest wins
    // over an earlier slot. The label 4:59 reads as 299 seconds and the expected wait is 300, one
    // second past the end of the unlock.
    const Case cases[] = {
        {{ChestSlot(0), ChestText(0, "Label", "12:00"), ChestSlot(1), ChestText(1, "Label", "Open")},
         Kind::Tap,
         "chests: open: tap ScreenManagerHUD/HUDMainGame/BattleChestSlots/ChestSlot_1"},
        {{ChestSlot(0), ChestText(0, "TapToUnlock", "Tap to unlock")},
         Kind::Tap,
         "chests: unlock: tap ScreenManagerHUD/HUDMainGame/BattleChestSlots/ChestSlot_0"},
        {{ChestSlot(0), ChestText(0, "Label", "4:59")}, Kind::PassTime, "chests: wait 300 s for the unlock"},
        // A long unlock runs during the next run: Play.
        {{ChestSlot(0), ChestText(0, "Label", "14:59")}, Kind::Tap, "home: tap \"PLAY\""},
    };
    for (const Case& c : cases) {
        // A fresh memory for each case, since a chest tap remembered from one case would hold back
        // the tap expected in the next.
        AutoplayMemory memory;
        std::vector<ScreenItem> home = HomeWith({});
        home.insert(home.end(), c.Slots.begin(), c.Slots.end());
        const AutoplayAction action = DecideAutoplay(home, memory);
        EXPECT_EQ(action.Type, c.Expected) << c.What;
        EXPECT_EQ(action.What, c.What);
    }
    // A tapped chest gets a moment before the next tap.
    AutoplayMemory memory;
    const auto stored = HomeWith({ChestSlot(0), ChestText(0, "TapToUnlock", "Tap to unlock")});
    // The clock in memory is not moved between these two looks, so the second falls within the
    // moment the chest is given and the decision passes on to Play.
    EXPECT_EQ(DecideAutoplay(stored, memory).Type, Kind::Tap);
    EXPECT_EQ(DecideAutoplay(stored, memory).What, "home: tap \"PLAY\"");

    // Here -1 stands for a text that gives no time. 1:02:03 is 3600 + 120 + 3 = 3723 seconds, and
    // an unfinished "4:" must be refused rather than read as a number.
    for (const auto& [text, seconds] : std::vector<std::pair<std::string, int>>{
             {"4:59", 299}, {"59s", 59}, {"1:02:03", 3723}, {"Open", -1}, {"...", -1}, {"4:", -1}}) {
        const std::optional<int> read = ReadShortTime(text);
        EXPECT_EQ(read.value_or(-1), seconds) << text;
    }
}

// One memory runs through the whole visit, so the order of the looks matters: each expected action
// depends on what the earlier ones left noted.
TEST_F(Autoplay, BetweenRunsTheTalentsAreVisitedOnceAndTheCheapestIsBoughtWhileAffordable) {
    AutoplayMemory memory;
    EXPECT_EQ(DecideAutoplay(HomeWith({}, true), memory).What,
              "talents: tap ScreenManagerHUD/MainTabsBottom/Row/Tab_Talent");
    const std::string list = "ScreenManagerHUD/HUDTalents/TalentList/Viewport/Content/";
    // Level 2 is listed before level 1, so the look at level 1 expected below cannot come from
    // taking the first button in the list.
    std::vector<ScreenItem> talents{
        Shown("ScreenManagerHUD/HUDTalents/TopBar/ResourceBar/Pill/Amount", "150"),
        Live("ScreenManagerHUD/HUDTalents/JumpToCurrentLevel", "", Box(900, 1500)),
        Live(list + "Level2/TalentDualRow/LeftSlot/Button", "", Box(200, 700)),
        Live(list + "Level1/TalentDualRow/LeftSlot/Button", "", Box(200, 400)),
        Live("ScreenManagerHUD/MainTabsBottom/Row/Tab_Main", "", Box(371, 0)),
    };
    EXPECT_EQ(DecideAutoplay(talents, memory).What,
              "talents: to the next level: tap ScreenManagerHUD/HUDTalents/JumpToCurrentLevel");
    // The screen is the same as in the look before and the jump button is still live; only the
    // memory of having tapped it lets the decision move on.
    EXPECT_EQ(DecideAutoplay(talents, memory).What,
              "talents: look at level 1: tap " + list + "Level1/TalentDualRow/LeftSlot/Button");
    // The price has a leading space that must not spoil its reading: 100 is covered by the 150
    // held. The buy button is added last, because the price is changed through back() further
    // down.
    talents.push_back(Live(list + "Level1/TalentDualRow/StatInfo/Price/BuyButton", " 100", Box(500, 400)));
    EXPECT_EQ(DecideAutoplay(talents, memory).What, "talents: buy: tap \" 100\"");
    // Too poor for the next one: the tabs handler takes the player back to Battle.
    talents.back().Text = " 280";
    // The made-up amount stays at 150 after the purchase, so 280 is out of reach.
    EXPECT_EQ(DecideAutoplay(talents, memory).What, "tabs: tap ScreenManagerHUD/MainTabsBottom/Row/Tab_Main");
    // Home again: the talents were looked at this visit.
    EXPECT_EQ(DecideAutoplay(HomeWith({}, true), memory).What, "home: tap \"PLAY\"");
    // Play resets the visit.
    EXPECT_EQ(DecideAutoplay(HomeWith({}, true), memory).What.substr(0, 7), "talents");
}

// The looks share one memory: the worn vest's +40 is noted first, then the bag's pieces are judged
// against it. Changing the order of the calls changes what later pieces are compared with.
TEST_F(Autoplay, BetweenRunsTheWornGearIsUpgradedAndABagPieceWornOnlyWhenItIsBetter) {
    AutoplayMemory memory;
    EXPECT_EQ(DecideAutoplay(HomeWith({}, false, true), memory).What,
              "gear: tap ScreenManagerHUD/MainTabsBottom/Row/Tab_Equipment");
    const std::string bag = "ScreenManagerHUD/HUDEquipment/Bag/Viewport/Content/Cell 0 to 4/";
    // All three cards read Lv.1, so the wording of a tap does not tell which card it hit. The
    // count does: three looks are expected before the player leaves by the tab.
    std::vector<ScreenItem> gear{
        Shown(bag + "Card0/Card/Level", "Lv.1", Box(76, 759)),
        Shown(bag + "Card1/Card/Level", "Lv.1", Box(270, 759)),
        Shown("ScreenManagerHUD/HUDEquipment/HeroPanel/EquippedSlots/Slot_Armor/Gear/Card/Level", "Lv.1",
              Box(72, 1252)),
        Live("ScreenManagerHUD/MainTabsBottom/Row/Tab_Main", "", Box(371, 0)),
    };
    const std::string tooltip = "PopupManagerHUD/TooltipItem_Equipment/Panel/Dialog/";
    // The tooltip of a piece of this slot with this main stat; its action button reads Equip or Take off.
    auto withTooltip = [&](std::string slot, std::string stat, std::string value, std::string action) {
        // The cards stay on the screen under the tooltip, so an open tooltip has to be dealt with
        // before another card is looked at.
        auto items = gear;
        items.push_back(Live(tooltip + "Close", "", Box(944, 1664)));
        items.push_back(Shown(tooltip + "TopSection/Type", std::move(slot)));
        items.push_back(Shown(tooltip + "MainStat/StatName", std::move(stat)));
        items.push_back(Shown(tooltip + "MainStat/StatValue", std::move(value)));
        items.push_back(Live(tooltip + "Actions/LayoutAction/BtnEquip", action, Box(580, 228)));
        items.push_back(Shown(tooltip + "Actions/LayoutAction/BtnEquip/Text", action));
        return items;
    };
    auto withUpgrade = [&](std::vector<ScreenItem> items, bool live) {
        ScreenItem button = Live(tooltip + "Actions/BtnUpgrade", "Upgrade", Box(180, 228));
        // A dead upgrade stays on the screen as a control that cannot be tapped, so the decision
        // has to go by that flag and not by the button being there.
        button.Tappable = live;
        items.push_back(button);
        return items;
    };

    // The worn vest first: what it gives is noted, and its slot upgraded while the upgrade is live.
    EXPECT_EQ(DecideAutoplay(gear, memory).What, "gear: look at a card: tap \"Lv.1\"");
    const auto wornVest = withTooltip("Armor", "Health", "+40", "Take off");
    EXPECT_EQ(DecideAutoplay(withUpgrade(wornVest, true), memory).What, "gear: upgrade: tap \"Upgrade\"");
    EXPECT_EQ(DecideAutoplay(withUpgrade(wornVest, false), memory).What, "gear: close: tap " + tooltip + "Close");

    struct Case {
        std::string Slot, Stat, Value, Expected;
    };
    const Case cases[] = {
        {"Armor", "Health", "+25", "gear: close: tap " + tooltip + "Close"}, // worse
        {"Armor", "Health", "+40", "gear: close: tap " + tooltip + "Close"}, // no better
        {"Armor", "Armor", "+90", "gear: close: tap " + tooltip + "Close"},  // another stat
        {"Armor", "Health", "", "gear: close: tap " + tooltip + "Close"},    // unreadable
        {"Armor", "Health", "+52.5", "gear: wear: tap \"Equip\""},
        {"Weapon", "Damage", "+3", "gear: wear: tap \"Equip\""}, // nothing worn in that slot
    };
    for (const Case& c : cases) {
        // Each case works on a copy, so it meets only the +40 vest noted above. With a shared
        // memory, the +52.5 piece worn in one case would become the mark for those after it.
        AutoplayMemory seen = memory;
        EXPECT_EQ(DecideAutoplay(withTooltip(c.Slot, c.Stat, c.Value, "Equip"), seen).What, c.Expected)
            << c.Slot << " " << c.Stat << " " << c.Value;
    }

    // A better vest is worn and becomes the one to beat.
    EXPECT_EQ(DecideAutoplay(gear, memory).What, "gear: look at a card: tap \"Lv.1\"") << "the bag's first card";
    EXPECT_EQ(DecideAutoplay(withTooltip("Armor", "Health", "+60", "Equip"), memory).What, "gear: wear: tap \"Equip\"");
    EXPECT_EQ(DecideAutoplay(gear, memory).What, "gear: look at a card: tap \"Lv.1\"") << "the bag's second card";
    // 52.5 beats the first vest's 40 but not the 60 just put on, so closing here proves that the
    // mark moved up with the new vest.
    EXPECT_EQ(DecideAutoplay(withTooltip("Armor", "Health", "+52.5", "Equip"), memory).What,
              "gear: close: tap " + tooltip + "Close");
    // The worn piece and both bag cards have had their look, so nothing is left to tap here,
    // though the cards are still shown.
    EXPECT_EQ(DecideAutoplay(gear, memory).What, "tabs: tap ScreenManagerHUD/MainTabsBottom/Row/Tab_Main");
}

// The lid and the cards belong to the same popup and are told apart by what it holds: a hint with
// a tap area, then a Claim button.
TEST_F(Autoplay, AChestBeingOpenedGetsItsTapThenItsCardsAreClaimed) {
    AutoplayMemory memory;
    const std::vector<ScreenItem> lid{Shown("PopupManagerHUD/PopupOpenChest/TapHint", "Tap to open!"),
                                      Live("PopupManagerHUD/PopupOpenChest/TapArea", "", Box(0, 0, 1080))};
    EXPECT_EQ(DecideAutoplay(lid, memory).What, "chests: open the lid: tap PopupManagerHUD/PopupOpenChest/TapArea");
    // The lid rises: no second tap until it had its moment.
    memory.Now += 1;
    EXPECT_EQ(DecideAutoplay(lid, memory).Type, Kind::Wait);
    const std::vector<ScreenItem> cards{Live("PopupManagerHUD/PopupOpenChest/Claim", "Claim", Box(400, 200))};
    // The clock still stands one second after the lid's tap, so the pause that held back a second
    // tap on the lid does not delay the claim.
    EXPECT_EQ(DecideAutoplay(cards, memory).What, "popup: tap \"Claim\"");
}

TEST_F(Autoplay, ABarePlayerNeverVisitsTheTalentsOrTheGear) {
    AutoplayMemory memory;
    memory.Bare = true;
    // Both tabs are live, and the same tabs draw a visit from a player that is not bare; here the
    // flag alone sends the decision straight to Play.
    EXPECT_EQ(DecideAutoplay(HomeWith({}, true, true), memory).What, "home: tap \"PLAY\"");
    // A lesson that opens the gear screen is followed, and the screen left again.
    const std::vector<ScreenItem> gear{Shown("ScreenManagerHUD/HUDEquipment/Bag/Item/Card/Level", "Lv.1"),
                                       Live("ScreenManagerHUD/MainTabsBottom/Row/Tab_Main", "", Box(371, 0))};
    EXPECT_EQ(DecideAutoplay(gear, memory).What, "tabs: tap ScreenManagerHUD/MainTabsBottom/Row/Tab_Main");
}
