// The loot pick's lessons on the real popup with the shipped lesson templates: the first drag into the bag, the
// lit close button, the merge, and the crowded bag's recycle and expansion; what each does when the popup cannot
// give it what it needs.
#include <gtest/gtest.h>

#include "../battlebag/bag_fixture.h"
#include "../progression/current_profile.h"
#include "../ui/hud/hud_fixture.h"
#include "battlebag/battle_bag_craft.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/battle_bag_upgrade_config.h"
#include "battlebag/view/battle_bag_pick_views.h"
#include "battlebag/view/battle_bag_views.h"
#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/config/config_manager.h"
#include "run/player_instance.h"
#include "tutorial/controllers/tut_controller_close_bag.h"
#include "tutorial/controllers/tut_controller_drag_item.h"
#include "tutorial/controllers/tut_controller_full_bag.h"
#include "tutorial/controllers/tut_controller_merge_item.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_flags_config.h"
#include "tutorial/view/tutorial_templates.h"
#include "tutorial/view/ui_tut_click.h"
#include "tutorial/view/ui_tut_hand.h"

namespace marlow::testing {
namespace {

using Pick = PopupBattleBagPick;

class BagLessonsTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        bagtest::UseBasicCatalogue();
        RegisterBattleBagPickViews();
        RegisterBattleBagViews();
        BuildingRecycleRunState::Clear();
        bags = BattleBagManager::Instance();
        BattleBagManager::SetRunLink({[] { return std::optional(BattleBagRunLink::MapBagSize{4, 3}); },
                                      [this]() -> BagOwner* { return owner; }});
        owner = &world.ActiveScene().CreateNode("Squad").Add<PlayerInstance>();
        auto flags = std::make_shared<TutorialFlagsConfig>();
        for (int id = 1; id <= 15; ++id)
            (*flags->Enabled)[std::string(engine::EnumName(TutorialId(id)))] = true;
        ConfigManager::SetTutorialFlagsConfig(flags);
        AddTutorialObjects(world.ActiveScene());
        Frame();
    }
    void TearDown() override {
        BattleBagManager::SetRunLink({});
        ConfigManager::SetTutorialFlagsConfig(nullptr);
        BuildingRecycleRunState::Clear();
    }

    TutManager& Tut() { return *TutManager::Instance(); }
    void Done(std::initializer_list<TutorialId> ids) {
        for (TutorialId id : ids)
            profile.Data().TutData[id] = true;
    }
    Pick& Open(std::vector<BattleBagItemRef> offers) {
        EXPECT_TRUE(bags->ShowPickPopup(offers, owner));
        Pick* popup = Popups().GetHUD<Pick>();
        EXPECT_NE(popup, nullptr);
        Run(0.5);
        return *popup;
    }
    void Close(Pick& popup) {
        popup.Hide(true);
        Frame();
    }
    static UI_BattleBagItemView* Offer(Pick& popup, int row) { return Pick::RowItemView(popup.PickRowAt(row)); }
    static bool CloseShown(const Pick& popup) { return popup.buttonClose->GetNode().ActiveSelf(); }
    static bool HandShown(TutBagHandLesson* lesson) { return lesson && lesson->Hand() && lesson->Hand()->LoopActive(); }
    // The anchor's node: an item view's drag picture is its own node or lies under it.
    engine::Node* Anchor(const char* id) { return Tut().TryGetTutorialAnchor(id); }
    static bool IsOn(const engine::Node* anchor, UI_BattleBagItemView* view) {
        return anchor && view &&
               (anchor == &view->GetNode() || anchor->GetInParent<UI_BattleBagItemView>(true) == view);
    }
    BattleBagGridRef Bag() { return bags->GetOrCreateGrid(owner); }

    CurrentProfile profile;
    BattleBagManager* bags = nullptr;
    PlayerInstance* owner = nullptr;
};

// ---- the first loot

TEST_F(BagLessonsTest, TheFirstLootLeadsAnOfferIntoTheBagThenLightsTheCloseButton) {
    Pick& popup = Open({bagtest::Item("Dot"), bagtest::Item("Bar")});
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_DragItem));
    auto* drag = Tut().GetDragItemTutController();
    ASSERT_NE(drag, nullptr);
    EXPECT_FALSE(CloseShown(popup));
    EXPECT_TRUE(IsOn(Anchor(TutController_DragItem::AnchorPickItem), Offer(popup, 0)) ||
                IsOn(Anchor(TutController_DragItem::AnchorPickItem), Offer(popup, 1)));
    EXPECT_EQ(Anchor(TutController_DragItem::AnchorBag), &popup.GridView()->itemsRoot->GetNode());
    EXPECT_TRUE(HandShown(drag));
    EXPECT_TRUE(Pick::IsBagPickTutorialBlockingRecycle());
    // The back action still reaches the close while the lesson hides its button: with offers left it asks first.
    popup.OnButtonBack();
    Run(0.5);
    EXPECT_TRUE(popup.IsShowing());
    EXPECT_TRUE(popup.textConfirmClose->GetNode().ActiveSelf());
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_DragItem));

    // Whichever offer lands in the bag ends the lesson; the close button waits for the list to empty.
    popup.NotifyPickOfferPlacedInBag(Offer(popup, 1));
    EXPECT_TRUE(Tut().IsCompleted(TutorialId::TUT_DragItem));
    EXPECT_FALSE(Pick::IsBagPickTutorialBlockingRecycle());
    EXPECT_FALSE(CloseShown(popup));
    EXPECT_FALSE(Tut().IsInTut());

    popup.NotifyPickOfferPlacedInBag(Offer(popup, 0));
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_CloseBag));
    EXPECT_TRUE(CloseShown(popup));
    Frame();
    ASSERT_NE(Tut().GetCloseBagTutController(), nullptr);
    EXPECT_EQ(Tut().GetCloseBagTutController()->FocusTarget(), &popup.buttonClose->GetNode());
    popup.OnButtonBack();
    EXPECT_TRUE(Tut().IsCompleted(TutorialId::TUT_CloseBag));
    EXPECT_FALSE(Tut().IsInTut());
    Run(1);
    EXPECT_FALSE(popup.IsShowing());
}

TEST_F(BagLessonsTest, TheHandHidesWhileTheOfferIsDraggedAndReturnsFiveFramesAfterAMiss) {
    Pick& popup = Open({bagtest::Item("Dot")});
    auto* drag = Tut().GetDragItemTutController();
    ASSERT_TRUE(HandShown(drag));
    UI_BattleBagItemView* offer = Offer(popup, 0);
    popup.NotifyTutorialsDragBegan(offer);
    EXPECT_FALSE(HandShown(drag));
    popup.NotifyTutorialsDragEnded(offer, false);
    for (int frame = 1; frame < TutBagHandLesson::HandResumeFrameDelay; ++frame) {
        Frame();
        EXPECT_FALSE(HandShown(drag)) << "frame " << frame;
    }
    Frame();
    EXPECT_TRUE(HandShown(drag));

    // A new drag within the five frames keeps it hidden.
    popup.NotifyTutorialsDragBegan(offer);
    popup.NotifyTutorialsDragEnded(offer, false);
    Frame();
    Frame();
    popup.NotifyTutorialsDragBegan(offer);
    Run(0.2);
    EXPECT_FALSE(HandShown(drag));
    EXPECT_FALSE(drag->HandResumeScheduled());
}

// Craft recycles what is offered: the drag lesson refuses it, and shows it so, until the offer is in the bag.
TEST_F(BagLessonsTest, TheDragLessonRefusesCraftAndShowsItDisabled) {
    BuildingRecycleRunState::SetTotalResource(100);
    Pick& popup = Open({bagtest::Item("Dot"), bagtest::Item("Bar")});
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_DragItem));
    ASSERT_TRUE(popup.buttonCraft && popup.buttonCraft->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(popup.buttonCraft->IsInteractable());
    const BattleBagItemRef first = Offer(popup, 0)->Data();
    // A tap and the confirming tap.
    popup.OnCraftButtonClicked();
    popup.OnCraftButtonClicked();
    Run(1.5);
    ASSERT_EQ(popup.PickRowCount(), 2);
    EXPECT_EQ(Offer(popup, 0)->Data(), first);
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), 100);
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_DragItem));

    popup.NotifyPickOfferPlacedInBag(Offer(popup, 1));
    ASSERT_TRUE(Tut().IsCompleted(TutorialId::TUT_DragItem));
    EXPECT_TRUE(popup.buttonCraft->IsInteractable());
}

// With nothing to drag the lesson cannot be done: it waits for another pick, and the popup can be closed.
TEST_F(BagLessonsTest, ARoomKeyAloneLeavesTheDragLessonForLaterAndTheCloseButtonShown) {
    Pick& popup = Open({bagtest::Item("RoomKey")});
    EXPECT_FALSE(Tut().IsInTut());
    EXPECT_FALSE(Tut().IsCompleted(TutorialId::TUT_DragItem));
    EXPECT_TRUE(CloseShown(popup));
    Close(popup);
    Open({bagtest::Item("Dot")});
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_DragItem));
}

// A skill cell's reveal shows the bag with nothing to pick: the drag lesson, still to come, waits for a pick with
// offers, and the close button takes the reveal's end (a lesson opened here could never end and would hide it).
TEST_F(BagLessonsTest, ASkillCellRevealOpensNoLessonAndItsCloseButtonWorksOnceTheRevealEnds) {
    ASSERT_TRUE(bags->ShowSkillCellRevealPopup(owner, {0, 0}, SkillCellBuffType::Attack, true));
    Pick* popup = Popups().GetHUD<Pick>();
    ASSERT_NE(popup, nullptr);
    Frame();
    ASSERT_TRUE(popup->IsSkillCellRevealMode());
    EXPECT_FALSE(Tut().IsInTut());
    for (int frame = 0; frame < 5 * 60 && !popup->IsSkillCellRevealComplete(); ++frame)
        Frame();
    ASSERT_TRUE(popup->IsSkillCellRevealComplete());
    EXPECT_FALSE(Tut().IsInTut());
    EXPECT_FALSE(Tut().IsCompleted(TutorialId::TUT_DragItem));
    EXPECT_TRUE(CloseShown(*popup));
    EXPECT_TRUE(popup->buttonClose->IsInteractable());
    popup->OnButtonBack();
    Run(1);
    EXPECT_FALSE(popup->IsShowing());
    Open({bagtest::Item("Dot")});
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_DragItem));
}

// A rival's interruption hides the popup without touching its lesson, which takes up the offers reopened after it.
TEST_F(BagLessonsTest, ALessonOutlastsARivalsInterruptionAndBindsTheReopenedOffers) {
    Pick& popup = Open({bagtest::Item("Dot")});
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_DragItem));
    popup.HideForCombatInterrupt();
    Frame();
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_DragItem));
    EXPECT_FALSE(Tut().IsCompleted(TutorialId::TUT_DragItem));
    Open({bagtest::Item("Bar")});
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_DragItem));
    EXPECT_FALSE(CloseShown(popup));
    EXPECT_TRUE(IsOn(Anchor(TutController_DragItem::AnchorPickItem), Offer(popup, 0)));
    EXPECT_TRUE(HandShown(Tut().GetDragItemTutController()));
}

// Switching the popup's object off clears its pick list: a lesson left open would point at offers that are gone,
// so it closes uncompleted and comes back with the next opening.
TEST_F(BagLessonsTest, ALessonWhosePopupIsSwitchedOffClosesUncompletedAndComesBack) {
    Pick& popup = Open({bagtest::Item("Dot")});
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_DragItem));
    popup.GetNode().SetActive(false);
    Frame();
    EXPECT_FALSE(Tut().IsInTut());
    EXPECT_FALSE(Tut().IsCompleted(TutorialId::TUT_DragItem));
    popup.GetNode().SetActive(true);
    Open({bagtest::Item("Bar")});
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_DragItem));
    EXPECT_TRUE(IsOn(Anchor(TutController_DragItem::AnchorPickItem), Offer(popup, 0)));
}

// Recycling the last offer empties the list as well as placing it does.
TEST_F(BagLessonsTest, RecyclingTheLastOfferLightsTheCloseButtonForItsLesson) {
    Done({TutorialId::TUT_DragItem});
    Pick& popup = Open({bagtest::Item("Dot")});
    EXPECT_FALSE(CloseShown(popup)) << "hidden until the close lesson";
    EXPECT_FALSE(Tut().IsInTut());
    ASSERT_TRUE(popup.RecyclePickOffer(Offer(popup, 0), "drag"));
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_CloseBag));
    EXPECT_TRUE(CloseShown(popup));
}

// A popup that opens with nothing to pick has no rows to settle, yet its list is empty from the start.
TEST_F(BagLessonsTest, AnEmptyPickLightsTheCloseButtonForItsLesson) {
    Done({TutorialId::TUT_DragItem});
    Pick& popup = Open({});
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_CloseBag));
    EXPECT_TRUE(CloseShown(popup));
}

// The lesson is completed by the close itself, also when the popup's slide is tuned away and the hide ends at once.
TEST_F(BagLessonsTest, ClosingThePopupCompletesTheCloseLessonWhenTheHideEndsAtOnce) {
    Done({TutorialId::TUT_DragItem});
    Pick& popup = Open({});
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_CloseBag));
    popup.panelSlideDuration = 0;
    popup.OnButtonBack();
    EXPECT_TRUE(Tut().IsCompleted(TutorialId::TUT_CloseBag));
    EXPECT_FALSE(Tut().IsInTut());
}

// ---- merging

TEST_F(BagLessonsTest, TwoTwinsInTheBagAloneOpenTheMergeLessonWhichPreviewsTheMergedItem) {
    struct Case {
        const char* name;
        std::string mergedIcon;
        bool previewShown;
    };
    for (const Case& c : {Case{"with an icon", "icons/ad.svg", true}, Case{"without an icon", "", false}}) {
        SCOPED_TRACE(c.name);
        auto catalogue = bagtest::BasicCatalogue();
        catalogue[1]->icon = c.mergedIcon; // Dot_2
        BattleBagItemSO::UseDefinitions(catalogue);
        profile.Data().TutData.clear();
        Done({TutorialId::TUT_DragItem, TutorialId::TUT_CloseBag});
        Bag()->Data().items.clear();
        auto first = bagtest::Item("Dot", 1, {0, 0});
        auto second = bagtest::Item("Dot", 1, {2, 1});
        ASSERT_TRUE(Bag()->TryPlace(first) && Bag()->TryPlace(second));

        Pick& popup = Open({bagtest::Item("Bar")});
        ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_MergeItem));
        EXPECT_FALSE(CloseShown(popup));
        auto* merge = Tut().GetMergeItemTutController();
        ASSERT_NE(merge, nullptr);
        UI_BattleBagItemView* firstView = nullptr;
        UI_BattleBagItemView* secondView = nullptr;
        ASSERT_TRUE(popup.GridView()->TryGetItemView(first->uid, firstView));
        ASSERT_TRUE(popup.GridView()->TryGetItemView(second->uid, secondView));
        EXPECT_TRUE(IsOn(Anchor(TutController_MergeItem::AnchorMergeSource), firstView));
        EXPECT_TRUE(IsOn(Anchor(TutController_MergeItem::AnchorMergeTarget), secondView));
        EXPECT_TRUE(HandShown(merge));
        ASSERT_TRUE(merge->itemPreviewImage);
        EXPECT_EQ(merge->itemPreviewImage->Enabled(), c.previewShown);
        // A drag of anything hides the hand.
        popup.NotifyTutorialsDragBegan(firstView);
        EXPECT_FALSE(HandShown(merge));

        popup.NotifyPlayerPickPopupMergeCompleted();
        EXPECT_TRUE(Tut().IsCompleted(TutorialId::TUT_MergeItem));
        EXPECT_TRUE(CloseShown(popup));
        Close(popup);
    }
}

// A recycle that takes one of the pair leaves nothing to merge: the lesson waits for a later pick, and the popup
// can be closed. A recycle of anything else leaves it pointing at the pair.
TEST_F(BagLessonsTest, TheMergeLessonEndsUncompletedWhenARecycleTakesItsPair) {
    struct Case {
        const char* recycled;
        bool lessonStays;
    };
    for (const Case& c : {Case{"Bar", true}, Case{"Dot", false}}) {
        SCOPED_TRACE(c.recycled);
        profile.Data().TutData.clear();
        Done({TutorialId::TUT_DragItem, TutorialId::TUT_CloseBag});
        Bag()->Data().items.clear();
        auto inBag = bagtest::Item("Dot", 1, {0, 0});
        ASSERT_TRUE(Bag()->TryPlace(inBag));
        Pick& popup = Open({bagtest::Item("Dot"), bagtest::Item("Bar")});
        ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_MergeItem));
        UI_BattleBagItemView* recycled = nullptr;
        for (int row = 0; row < popup.PickRowCount(); ++row)
            if (Offer(popup, row)->Data()->itemId == c.recycled) recycled = Offer(popup, row);
        ASSERT_NE(recycled, nullptr);
        ASSERT_TRUE(popup.RecyclePickOffer(recycled, "drag"));
        Frame();
        EXPECT_EQ(Tut().IsShowingTut(TutorialId::TUT_MergeItem), c.lessonStays);
        EXPECT_FALSE(Tut().IsCompleted(TutorialId::TUT_MergeItem));
        EXPECT_EQ(CloseShown(popup), !c.lessonStays);
        if (c.lessonStays) {
            UI_BattleBagItemView* target = nullptr;
            ASSERT_TRUE(popup.GridView()->TryGetItemView(inBag->uid, target));
            EXPECT_TRUE(IsOn(Anchor(TutController_MergeItem::AnchorMergeTarget), target));
        }
        Close(popup);
        Open({bagtest::Item("Dot")});
        EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_MergeItem)) << "a later pick with a pair brings it back";
        Close(*Popups().GetHUD<Pick>());
    }
}

// The close lesson's turn comes when the list is empty, but not over the merge lesson, which would leave the close
// button hidden with nothing left to do.
TEST_F(BagLessonsTest, TheCloseLessonWaitsForTheMergeLessonToEnd) {
    Done({TutorialId::TUT_DragItem});
    ASSERT_TRUE(Bag()->TryPlace(bagtest::Item("Dot", 1, {0, 0})));
    Pick& popup = Open({bagtest::Item("Dot")});
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_MergeItem));
    // The offer goes into the bag beside its twin rather than onto it: the list is empty, the pair still there.
    ASSERT_TRUE(Bag()->TryPlace(bagtest::Item("Dot", 1, {2, 1})));
    popup.NotifyPickOfferPlacedInBag(Offer(popup, 0));
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_MergeItem));
    EXPECT_FALSE(CloseShown(popup));

    popup.NotifyPlayerPickPopupMergeCompleted();
    EXPECT_TRUE(Tut().IsCompleted(TutorialId::TUT_MergeItem));
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_CloseBag));
    EXPECT_TRUE(CloseShown(popup));
}

// ---- the crowded bag

class FullBagLessonTest : public BagLessonsTest {
protected:
    void SetUp() override {
        BagLessonsTest::SetUp();
        Done({TutorialId::TUT_DragItem, TutorialId::TUT_CloseBag, TutorialId::TUT_MergeItem});
        ASSERT_TRUE(Bag()->TryPlace(bagtest::Item("Bar", 1, {0, 0})));
        // Earlier recycles left scrap for the expansion.
        BuildingRecycleRunState::SetTotalResource(100);
    }
    // Opens the popup until its third showing.
    Pick& OpenThird() {
        for (int i = 0; i < 2; ++i) {
            Close(Open({bagtest::Item("Dot")}));
            EXPECT_FALSE(Tut().IsInTut()) << "showing " << i + 1;
        }
        return Open({bagtest::Item("Dot")});
    }
    TutController_FullBag* Lesson() { return Tut().GetFullBagTutController(); }
    int NextTierCost(Pick& popup) {
        std::optional<BattleBagUpgradeTier> tier;
        EXPECT_TRUE(popup.TryGetNextUpgradeTier(owner, bags, tier));
        return tier ? tier->RecycleCost : 0;
    }
    void NextStep() {
        Lesson()->NextStep();
        Frame();
    }
};

TEST_F(FullBagLessonTest, FromTheThirdShowingItWalksDialogueExpandIntroRecycleAndExpand) {
    Pick& popup = OpenThird();
    EXPECT_EQ(profile.Data().TutorialBattleBagPickOpenCount, 3);
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_FullBag));
    EXPECT_TRUE(Tut().IsBlockingGameplayPersistence());
    EXPECT_FALSE(CloseShown(popup));
    EXPECT_EQ(Lesson()->CurrentStepIndex(), TutController_FullBag::StepIndexDialogue);

    // The introduction lights the button with its cost in red and ignores a tap on it.
    NextStep();
    ASSERT_EQ(Lesson()->CurrentStepIndex(), TutController_FullBag::StepIndexExpandIntro);
    EXPECT_EQ(Anchor(TutController_FullBag::AnchorExpand), &popup.buttonUpgradeBag->GetNode());
    EXPECT_EQ(Lesson()->FocusTarget(), &popup.buttonUpgradeBag->GetNode());
    EXPECT_NE(popup.textUpgradeBagButton->Text().find("#FF4444"), std::string::npos);
    const int cells = Bag()->EnabledCellCount();
    popup.OnUpgradeBagClicked();
    Run(1);
    EXPECT_EQ(Bag()->EnabledCellCount(), cells);
    // Bound again, as after an offer placed, the introduction still shows no pointer.
    auto* intro = Lesson()->TryGetUITut<UI_TutClick>();
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->pointer);
    popup.BindFullBagTutorialExpandStep(Lesson());
    EXPECT_FALSE(intro->pointer->ActiveSelf());

    // The hand carries the cheapest item to the box; any recycle moves on.
    NextStep();
    ASSERT_EQ(Lesson()->CurrentStepIndex(), TutController_FullBag::StepIndexRecycle);
    EXPECT_NE(popup.textUpgradeBagButton->Text().find("#FF4444"), std::string::npos) << "red until the recycle";
    EXPECT_TRUE(IsOn(Anchor(TutController_FullBag::AnchorRecycleSource), Offer(popup, 0))) << "the Dot is cheaper";
    EXPECT_EQ(Anchor(TutController_FullBag::AnchorRecycleBin), &popup.recycleBox->GetNode());
    EXPECT_TRUE(HandShown(Lesson()));
    ASSERT_TRUE(popup.RecyclePickOffer(Offer(popup, 0), "drag"));
    Frame();
    ASSERT_EQ(Lesson()->CurrentStepIndex(), TutController_FullBag::StepIndexExpandAction);
    Run(0.5);
    EXPECT_EQ(popup.textUpgradeBagButton->Text().find("#FF4444"), std::string::npos) << "the recycle paid it";
    EXPECT_TRUE(Tut().IsBlockingGameplayPersistence());

    // Only the finished expansion ends it.
    auto* click = Lesson()->TryGetUITut<UI_TutClick>();
    ASSERT_NE(click, nullptr);
    click->OnClick();
    Frame();
    ASSERT_NE(Lesson(), nullptr);
    EXPECT_EQ(Lesson()->CurrentStepIndex(), TutController_FullBag::StepIndexExpandAction) << "taps do not go on";
    popup.OnUpgradeBagClicked();
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_FullBag)) << "the animation is still running";
    Run(1.5);
    EXPECT_GT(Bag()->EnabledCellCount(), cells);
    EXPECT_TRUE(Tut().IsCompleted(TutorialId::TUT_FullBag));
    EXPECT_FALSE(Tut().IsBlockingGameplayPersistence());
    EXPECT_TRUE(CloseShown(popup));
    EXPECT_EQ(Anchor(TutController_FullBag::AnchorExpand), nullptr);
}

// Recycling the last offer empties the list, yet the close lesson still to come waits for the expansion.
TEST_F(FullBagLessonTest, AnEmptiedListLeavesTheCloseLessonForAfterTheExpansion) {
    profile.Data().TutData.erase(TutorialId::TUT_CloseBag);
    Pick& popup = OpenThird();
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_FullBag));
    NextStep();
    NextStep();
    ASSERT_EQ(Lesson()->CurrentStepIndex(), TutController_FullBag::StepIndexRecycle);
    ASSERT_TRUE(popup.RecyclePickOffer(Offer(popup, 0), "drag"));
    Frame();
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_FullBag));
    EXPECT_EQ(Lesson()->CurrentStepIndex(), TutController_FullBag::StepIndexExpandAction);

    popup.OnUpgradeBagClicked();
    Run(1.5);
    EXPECT_TRUE(Tut().IsCompleted(TutorialId::TUT_FullBag));
    EXPECT_TRUE(Tut().IsShowingTut(TutorialId::TUT_CloseBag));
    EXPECT_TRUE(CloseShown(popup));
}

// It can end only with an expansion: never where the bag cannot grow, and it ends by itself when the expansion
// cannot be paid at its last step.
TEST_F(FullBagLessonTest, ItNeverOpensWithoutANextTier) {
    std::vector<BagCell> cells;
    for (int i = 0; i < 20 && Bag()->TryApplyUpgrade(cells); ++i) {}
    Pick& popup = OpenThird();
    EXPECT_FALSE(Tut().IsInTut());
    EXPECT_TRUE(CloseShown(popup));
}

// An expansion bought before the lesson raised the next one's cost: the lesson waits for a pick whose recycle
// leaves enough scrap for it, and Craft cannot spend that scrap while it shows.
TEST_F(FullBagLessonTest, ItOpensOnlyWhereItsRecycleCanPayTheExpansionAndRefusesCraft) {
    BuildingRecycleRunState::SetTotalResource(0);
    Pick& poor = OpenThird();
    EXPECT_FALSE(Tut().IsInTut());
    EXPECT_TRUE(CloseShown(poor));
    const int cost = NextTierCost(poor);
    Close(poor);

    BuildingRecycleRunState::SetTotalResource(cost);
    Pick& popup = Open({bagtest::Item("Dot")});
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_FullBag));
    EXPECT_FALSE(popup.buttonCraft->IsInteractable());
    popup.OnCraftButtonClicked();
    popup.OnCraftButtonClicked();
    Run(1.5);
    EXPECT_EQ(BuildingRecycleRunState::TotalResource(), cost);
    EXPECT_EQ(popup.PickRowCount(), 1);
}

TEST_F(FullBagLessonTest, AnExpansionThatCannotBePaidEndsItAndLightsTheCloseButton) {
    Pick& popup = OpenThird();
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_FullBag));
    NextStep();
    NextStep();
    BuildingRecycleRunState::SetTotalResource(0);
    ASSERT_TRUE(popup.RecyclePickOffer(Offer(popup, 0), "drag"));
    Run(0.1);
    // The recycled resource is still on its way to the box: the step waits for it.
    ASSERT_TRUE(Tut().IsShowingTut(TutorialId::TUT_FullBag));
    EXPECT_EQ(Lesson()->CurrentStepIndex(), TutController_FullBag::StepIndexExpandAction);
    Run(1);
    ASSERT_LT(BuildingRecycleRunState::TotalResource(), NextTierCost(popup)) << "still too poor";
    EXPECT_TRUE(Tut().IsCompleted(TutorialId::TUT_FullBag));
    EXPECT_FALSE(Tut().IsInTut());
    EXPECT_TRUE(CloseShown(popup));
}

} // namespace
} // namespace marlow::testing
