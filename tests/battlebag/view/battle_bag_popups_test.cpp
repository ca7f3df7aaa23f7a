// The read-only bag popup, the peek view behind the hold button, the floating value text and the blueprint-fragment
// totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../bag_fixture.h"
#include "battlebag/battle_bag_manager.h"
#include "battlebag/view/battle_bag_views.h"
#include "battlebag/view/popup_battle_bag.h"
#include "battlebag/view/popup_battle_bag_view.h"
#include "battlebag/view/ui_battle_bag_buff_value_text.h"
#include "battlebag/view/ui_battle_bag_grid_view.h"
#include "battlebag/view/ui_battle_bag_view_hold_button.h"
#include "battlebag/view/ui_farm_bp_bag_hud.h"
#include "engine/ui/label.h"
#include "run/player_instance.h"
#include "support/offscreen_shots.h"

namespace {

using namespace marlow;

// Drives the bag views in an offscreen world: a test places items or feeds a widget, steps a
// counted number of frames, then reads labels, alpha, scale or node activity. SetUp links the bag
// manager to the fixture and makes two players, so that a change to one bag can be told apart from
// a change to the other. Items reach a bag through Put, while the fragment tests hand their lists
// straight to the HUD. Twelve frames make 0.2 s, and the frame counts in the animation checks rest
// on that rate.
class BagPopupsTest : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override { RegisterBattleBagViews(); }

    void SetUp() override {
        OffscreenShots::SetUp();
        BattleBagItemSO::ReloadFromResources();
        manager = BattleBagManager::Instance();
        // Run players make their bags when they wake.
        BattleBagManager::SetRunLink(
            {[] { return std::optional(BattleBagRunLink::MapBagSize{6, 4}); }, [this] { return hero; }});
        // The link's second callback reads the hero member when it is called, so it returns null
        // until this assignment is done, even while the hero's own components are being added.
        hero = &world.ActiveScene().CreateNode("Hero").Add<PlayerInstance>();
        rival = &world.ActiveScene().CreateNode("Rival").Add<PlayerInstance>();
    }
    void TearDown() override {
        // The link's callback captures this fixture, so it is cleared before the fixture goes;
        // left in place, it would point at a destroyed test object.
        BattleBagManager::SetRunLink({});
        OffscreenShots::TearDown();
    }

    // Places through the grid's own TryPlace, so an overlapping or out-of-bounds cell shows up as
    // a failure naming the item. The check is not fatal: the test goes on without that item.
    void Put(PlayerInstance* owner, const char* id, int level, BagCell at) {
        EXPECT_TRUE(manager->GetOrCreateGrid(owner)->TryPlace(bagtest::Item(id, level, at))) << id;
    }

    BattleBagManager* manager = nullptr;
    PlayerInstance* hero = nullptr;
    PlayerInstance* rival = nullptr;
};

TEST_F(BagPopupsTest, TheBagPopupShowsItsOwnersBagAndFollowsOnlyItsChanges) {
    Put(hero, "Rifle", 1, {0, 3});
    Put(hero, "Watch", 2, {5, 0});
    auto* popup = dynamic_cast<PopupBattleBag*>(
        PopupManagerHUD::Instance()->ShowHUD(PopupBattleBag::HudName, false, true, {}, {hero}));
    ASSERT_NE(popup, nullptr);
    Frames(20);
    ASSERT_NE(popup->GridView(), nullptr);
    EXPECT_EQ(popup->GridView()->Grid(), manager->GetOrCreateGrid(hero).get());
    const std::string before = popup->textCoinValue->Text();
    EXPECT_EQ(before, std::to_string(manager->GetTotalCoinValue(hero)));
    Shot("popup_battle_bag");

    Put(rival, "Rifle", 3, {0, 0}); // another bag: nothing changes here
    Frames(1);
    EXPECT_EQ(popup->textCoinValue->Text(), before);
    // The cells from {3, 0} must be free beside the rifle and the watch, and the knife must be
    // worth coins, or the last comparison with the old text would fail.
    Put(hero, "Knife", 2, {3, 0});
    Frames(1);
    EXPECT_EQ(popup->textCoinValue->Text(), std::to_string(manager->GetTotalCoinValue(hero)));
    // Without this check a label and a manager total that both stood still would pass the line
    // above.
    EXPECT_NE(popup->textCoinValue->Text(), before);

    // An upper text with an empty lower one must leave just the upper label active.
    popup->SetTooltip("Kept items", "");
    EXPECT_TRUE(popup->textDescriptionUp->GetNode().ActiveSelf());
    EXPECT_FALSE(popup->textDescriptionDown->GetNode().ActiveSelf());
}

TEST_F(BagPopupsTest, HoldingTheBagButtonFadesThePeekViewInAndLettingGoFadesItOut) {
    Put(hero, "Bat", 2, {0, 0});
    Put(hero, "Handgun", 1, {2, 2});
    engine::Node& screen = world.ActiveScene().CreateNode("Hud");
    screen.Add<engine::ui::Canvas>();
    screen.Add<engine::ui::CanvasScaler>().MatchWidthOrHeight = 0.5f;
    auto hold = kit::IconButton(screen, "backpack", kit::Yellow, 160, kit::BottomRight(40, 40));
    auto& button = hold.GetNode().Add<UI_BattleBagViewHoldButton>();
    button.viewOwner = engine::Ref<PlayerInstance>(hero);
    Frames(2);
    auto* canvas = engine::ui::Canvas::Of(hold.GetNode());
    // Pointer events take screen positions, so the button's world position is converted through
    // the canvas that holds it.
    const glm::vec2 at = canvas->WorldToScreen(hold.GetNode().WorldPosition());
    auto& in = events.GetInput();
    in.PointerDown(engine::input::MousePointerId, at);
    Frames(20); // 5 opacity a second: full after 0.2 s of real time
    auto* peek = PopupManagerHUD::Instance()->GetHUD<PopupBattleBagView>();
    ASSERT_NE(peek, nullptr);
    EXPECT_TRUE(button.IsHolding());
    EXPECT_FLOAT_EQ(peek->CanvasGroup()->Alpha(), 1.0f);
    EXPECT_EQ(peek->GridView()->Grid(), manager->GetOrCreateGrid(hero).get());
    Shot("popup_battle_bag_view");
    in.PointerUp(engine::input::MousePointerId, at);
    // Six frames are 0.1 s, which at 5 opacity a second takes alpha from 1 to about 0.5. The
    // twelve frames that follow bring the total to 0.3 s, past the 0.2 s a full fade needs.
    Frames(6);
    EXPECT_FALSE(button.IsHolding());
    EXPECT_GT(peek->CanvasGroup()->Alpha(), 0.0f); // still fading
    Frames(12);
    EXPECT_FLOAT_EQ(peek->CanvasGroup()->Alpha(), 0.0f);
    // Fading out ends at alpha 0 with the node still active, so the peek view is hidden by its
    // opacity alone.
    EXPECT_TRUE(peek->GetNode().ActiveSelf());

    struct Case {
        float target, stored;
    };
    // The target is clamped to 0..1 when stored: 2 becomes 1, -1 becomes 0, and 0.5 is kept as it
    // is.
    for (const Case c : {Case{2, 1}, Case{-1, 0}, Case{0.5f, 0.5f}}) {
        peek->SetHoldFadeTarget(c.target);
        EXPECT_FLOAT_EQ(peek->HoldFadeTarget(), c.stored);
    }
}

TEST_F(BagPopupsTest, TheValueTextZoomsRisesFadesAndGoesBack) {
    engine::Node& screen = world.ActiveScene().CreateNode("Fx");
    screen.Add<engine::ui::Canvas>();
    engine::Node* made = world.Instantiate(UI_BattleBagBuffValueText::TemplatePath, &screen);
    ASSERT_NE(made, nullptr);
    auto* text = made->Get<UI_BattleBagBuffValueText>();
    const glm::vec2 start = engine::ui::RectTransform::Of(*made).AnchoredPosition();
    text->Play("+20%", {1, 0.8f, 0.2f});
    // Play sets the scale to zero at once; no frame has run yet, so the text cannot flash at full
    // size first.
    EXPECT_EQ(made->LocalScale().x, 0.0f);
    Frames(12); // 0.2 s: zoomed in
    EXPECT_NEAR(made->LocalScale().x, 1.0f, 0.01f);
    text->Play("+30%", {1, 1, 1}); // a second play starts over
    EXPECT_EQ(made->LocalScale().x, 0.0f);
    // The text may destroy its node when it finishes. The raw pointer would then dangle, whereas
    // this reference tests false, so it is checked before each later use of the node.
    engine::Ref<engine::Node> node(made);
    Frames(30); // 0.5 s: rising
    ASSERT_TRUE(node);
    EXPECT_GT(engine::ui::RectTransform::Of(*made).AnchoredPosition().y, start.y + 20);
    Frames(30); // gone once the rise and fade are over
    // Either ending is accepted, a destroyed node or an inactive one. The order matters: the
    // reference is tested before it is followed.
    EXPECT_TRUE(!node || !node->ActiveSelf());
}

TEST_F(BagPopupsTest, FragmentTotalsFloatTheirNetChangeOncePerFrame) {
    engine::Node& screen = world.ActiveScene().CreateNode("Pick");
    screen.Add<engine::ui::Canvas>();
    auto& hud = BuildFarmBpBagHud(screen);
    engine::Node& hidden = screen.AddChild("Gold");
    hud.hideWhenActive.emplace_back(&hidden);
    Frames(1);
    // Definitions are named by item id, underscore and level. Type 0 at level 2 gives
    // "Fragment_0_2", which is what the item made below with id "Fragment_0" and level 2 looks up.
    auto fragment = [](BlueprintFragmentType type, int level) {
        auto definition = bagtest::Def("Fragment_" + std::to_string(int(type)) + "_" + std::to_string(level));
        definition->blueprintFragment = true;
        definition->blueprintFragmentType = type;
        return definition;
    };
    BattleBagItemSO::UseDefinitions(
        {fragment(BlueprintFragmentType::Weapon, 2), fragment(BlueprintFragmentType::Armor, 3)});
    auto weapon = bagtest::Item("Fragment_0", 2);
    auto armor = bagtest::Item("Fragment_1", 3);
    // Counts the HUD's direct children whose names start with "FloatText_" and returns the text of
    // the last one in child order, so the text check covers one float, not both.
    auto floats = [&] {
        int count = 0;
        std::string text;
        for (size_t i = 0; i < screen.FindDeep("FarmBPBagHud")->ChildCount(); ++i) {
            engine::Node& child = screen.FindDeep("FarmBPBagHud")->Child(i);
            if (child.Name().starts_with("FloatText_")) {
                ++count;
                text = child.Get<engine::ui::Label>()->Text();
            }
        }
        return std::pair{count, text};
    };

    hud.SetModeActive(true);
    EXPECT_FALSE(hidden.ActiveSelf());
    // Tiers 2 and 3 are worth 3 and 7 blueprints by the blueprint farm's tier table.
    hud.Refresh({weapon, armor}, nullptr, false); // 3 + 7: settles without a float
    EXPECT_EQ(hud.textTotal->Text(), "10");
    hud.Refresh({weapon, armor, weapon}, weapon, true); // the lifted fragment counts once
    EXPECT_EQ(hud.textTotal->Text(), "10");
    // The weapon has left the list but is still lifted, so it keeps its 3 and the total stays 7 +
    // 3 = 10. Dropping it in the next call leaves 7, and the frame's net change is -3.
    hud.Refresh({armor}, weapon, true);
    hud.Refresh({armor}, nullptr, true); // 10 -> 7 within the frame
    Frames(1);
    auto [count, text] = floats();
    EXPECT_EQ(count, 2); // the total and the weapon counter
    EXPECT_EQ(text, "-3");
    // Counter 0 is the weapon counter; with no weapon fragment left it shows "0" and dims to 0.3
    // alpha instead of disappearing.
    EXPECT_EQ(hud.typeCounters[0].text->Text(), "0");
    EXPECT_NEAR(hud.typeCounters[0].text->Style.Color.a, 0.3f, 0.001f);

    hud.SetModeActive(false);
    EXPECT_TRUE(hidden.ActiveSelf());
}

TEST_F(BagPopupsTest, EveryFragmentTypeHasACounterSoTheCountersAddUpToTheTotal) {
    engine::Node& screen = world.ActiveScene().CreateNode("Pick");
    screen.Add<engine::ui::Canvas>();
    auto& hud = BuildFarmBpBagHud(screen);
    Frames(1);
    std::vector<BlueprintFragmentType> types;
    for (const auto& counter : hud.typeCounters)
        types.push_back(counter.type);
    // Sorting makes the check independent of the order in which the HUD lays out its counters,
    // while a missing or doubled type still fails.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<BlueprintFragmentType>{BlueprintFragmentType::Weapon, BlueprintFragmentType::Armor,
                                                         BlueprintFragmentType::Artifact, BlueprintFragmentType::Helmet,
                                                         BlueprintFragmentType::Gloves, BlueprintFragmentType::Boots,
                                                         BlueprintFragmentType::Random}));

    auto fragment = [](const char* id, BlueprintFragmentType type) {
        auto definition = bagtest::Def(std::string(id) + "_2");
        definition->blueprintFragment = true;
        definition->blueprintFragmentType = type;
        return definition;
    };
    BattleBagItemSO::UseDefinitions(
        {fragment("Boots", BlueprintFragmentType::Boots), fragment("Mystery", BlueprintFragmentType::Random)});
    hud.SetModeActive(true);
    // Tier 2 is worth 3 blueprints by the blueprint farm's tier table.
    hud.Refresh({bagtest::Item("Boots", 2), bagtest::Item("Mystery", 2)}, nullptr, false);
    Frames(1);
    EXPECT_EQ(hud.textTotal->Text(), "6");
    int sum = 0;
    for (const auto& counter : hud.typeCounters) {
        // Each counter must hold a number even when it is empty, since stoi throws on blank text.
        // Here two counters show 3 and the other five add 0.
        sum += std::stoi(counter.text->Text());
        if (counter.type == BlueprintFragmentType::Random) EXPECT_EQ(counter.text->Text(), "3");
    }
    EXPECT_EQ(sum, 6);
}

TEST_F(BagPopupsTest, AtTheRunsEndWorthlessItemsShowBrokenButFragmentsDoNot) {
    // The last argument is the coin value. Junk and fragment are both worth 0, so the fragment
    // flag alone tells them apart, and the coin at 12 is the case with value.
    auto junk = bagtest::Def("Junk_1", {{0, 0}}, 0);
    auto fragment = bagtest::Def("Fragment_1", {{0, 0}}, 0);
    fragment->blueprintFragment = true;
    auto coin = bagtest::Def("Coin_1", {{0, 0}}, 12);
    BattleBagItemSO::UseDefinitions({junk, fragment, coin});
    Put(hero, "Junk", 1, {0, 0});
    Put(hero, "Fragment", 1, {2, 0});
    Put(hero, "Coin", 1, {4, 0});
    auto* popup = dynamic_cast<PopupBattleBag*>(
        PopupManagerHUD::Instance()->ShowHUD(PopupBattleBag::HudName, false, true, {}, {hero}));
    ASSERT_NE(popup, nullptr);
    Frames(10);
    UI_BattleBagGridView* view = popup->GridView();
    BattleBagGrid* grid = view->Grid();
    // Goes from a cell to its occupant's uid, then to the item data, and asks the view how it
    // draws that footprint.
    auto broken = [&](BagCell at) {
        return view->UsesBrokenOccupiedFootprint(grid->GetItemData(grid->GetOccupantUid(at)).get());
    };
    EXPECT_FALSE(broken({0, 0})); // in the normal bag popup the coin value greys nothing
    popup->SetRunEndBagPresentation(true);
    Frames(1);
    EXPECT_TRUE(broken({0, 0}));
    EXPECT_FALSE(broken({2, 0}));
    EXPECT_FALSE(broken({4, 0}));
    Shot("popup_battle_bag_run_end");
}

} // namespace
