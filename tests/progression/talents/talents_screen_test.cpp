// The talents screen over a small tree of the test's own: the rows, selecting a slot and the detail panel beside
// it, the buy states, a purchase as the list plays it (deferred slot, line fills, the marker, the scroll on), the
// ready marks' shared pulse and the panel wired from an authored object by names.
#include <gtest/gtest.h>

#include <cmath>

#include "../../ui/hud/hud_fixture.h"
#include "../current_profile.h"
#include "engine/json/json.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/list_view.h"
#include "foundation/config/config_manager.h"
#include "progression/talents/talent_unlock_evaluator.h"
#include "progression/talents/talents_stat.h"
#include "progression/talents/view/hud_talents.h"
#include "progression/talents/view/talent_detail_panel.h"
#include "progression/talents/view/talent_dual_row_item.h"
#include "progression/talents/view/talent_selection_controller.h"
#include "progression/talents/view/talent_slot_icon_view.h"
#include "progression/talents/view/talents_scroller.h"
#include "progression/talents/view/talents_views.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/panel_item_layout.h"

using namespace marlow;

namespace {

// Sixteen primary levels in groups of four at 10 coins, taller than the view: level 3 has an icon id with a bought
// background of its own, level 4 a weapon buff, level 5 no buff. Secondary at 5 hammers: one entry in group 1 (in
// level 3's row), two in group 2 (in the rows of levels 6 and 7).
std::string Tree() {
    std::string primary = R"({ "LevelConfig": 0, "statIncreases": { "Health": 100, "Damage": 10 } })";
    for (int level = 1; level <= 16; ++level) {
        std::string buff = R"("statIncreases": { "Health": 5 })";
        if (level == 2) buff = R"("statIncreases": { "Damage": 1 })";
        if (level == 3) buff = R"("IconId": "Golden", "statIncreases": { "Armor": 2 })";
        if (level == 4) buff = R"("weaponStatIncreases": { "CritChance": 0.02 })";
        if (level == 5) buff = R"("IconId": "")";
        primary += R"(, { "LevelConfig": )" + std::to_string(level) + R"(, "MilestoneGroup": )" +
                   std::to_string((level + 3) / 4) + R"(, "ValueRequiredConfig": { "Coin": 10 }, )" + buff + "}";
    }
    return R"({ "Default": { "PrimaryStatIncreasePerLevelConfig": [ )" + primary + R"( ],
  "SecondaryStatIncreasePerLevelConfig": [
    { "LevelConfig": 1, "MilestoneGroup": 1, "ValueRequiredConfig": { "Hammer": 5 }, "statIncreases": { "EnergyMaxCap": 1 } },
    { "LevelConfig": 2, "MilestoneGroup": 2, "ValueRequiredConfig": { "Hammer": 5 }, "statIncreases": { "Armor": 2 } },
    { "LevelConfig": 3, "MilestoneGroup": 2, "ValueRequiredConfig": { "Hammer": 5 }, "statIncreases": { "Armor": 2 } }
  ] } })";
}

bool SameRegion(const engine::render::Region& a, const engine::render::Region& b) {
    return a.Texture == b.Texture && a.UvMin == b.UvMin && a.UvMax == b.UvMax;
}

class TalentsScreen : public hudtest::HudFixture {
protected:
    TalentsScreen() {
        auto configs = std::make_shared<TalentsStatConfigs>();
        EXPECT_TRUE(engine::json::Populate(*configs, Tree(), "StatTalentsConfigs.json").Ok());
        ConfigManager::SetStatTalentsConfigs(configs);
        // The shipped sprite store, with a bought background for the icon id "Golden".
        auto store = std::make_shared<SpriteStoreConfig>(*SpriteStoreConfig::Load());
        store->TalentBackgrounds.emplace();
        (*store->TalentBackgrounds)["Golden"].Sprite = "ui/talents/slot_secondary.svg";
        SpriteStoreConfig::Set(store);
        RegisterTalentViews();
    }
    ~TalentsScreen() override { ConfigManager::SetStatTalentsConfigs(previous); }

    HUDTalents& Open() {
        auto* hud = Screens().ShowHUD<HUDTalents>();
        EXPECT_NE(hud, nullptr);
        Run(0.5);
        return *hud;
    }
    TalentsScroller& List(HUDTalents& hud) { return *hud.TalentsScroller(); }
    TalentSlotIconView* Slot(HUDTalents& hud, TalentColumn column, int level, int group = 0) {
        return List(hud).TryGetSlotView(column, level, group);
    }
    int RowOf(HUDTalents& hud, TalentColumn column, int level, int group = 0) {
        return TalentScrollerRowBuilder::FindRowIndexForLevel(&List(hud).Rows(), column, level, group);
    }
    TalentDualRow_Item* Row(HUDTalents& hud, TalentColumn column, int level, int group = 0) {
        return List(hud).GetRowView(RowOf(hud, column, level, group));
    }
    void TapSlot(HUDTalents& hud, TalentColumn column, int level, int group = 0) {
        TalentSlotIconView* slot = Slot(hud, column, level, group);
        ASSERT_NE(slot, nullptr) << "level " << level << " is not on screen";
        Tap(CentreOf(slot->AttachRect().GetNode()));
    }
    void TapBuy(HUDTalents& hud) { Tap(CentreOf(hud.DetailPanel()->buttonBuy->GetNode())); }
    void Give(GameResourceType type, float amount) { profile.Model().ChangeResource(type, amount); }
    TalentsStat& Talents() { return profile.Model().StatTalents; }
    // The top of a row in the view, as a fraction of the view's height from its top.
    float ViewFraction(HUDTalents& hud, int rowIndex) {
        engine::ui::ListView& list = *List(hud).scroller;
        const float scrolled = list.Scroll().Content->AnchoredPosition().y;
        const float top = list.PaddingTop + float(rowIndex) * list.RowHeight;
        return (top - scrolled) / list.Scroll().ViewBounds().Size.y;
    }

    std::shared_ptr<TalentsStatConfigs> previous = ConfigManager::StatTalentsConfigs();
    marlow::testing::CurrentProfile profile;
};

TEST_F(TalentsScreen, RowsPairLevelsWithTheirSecondaryTalentsAndShowTheGroups) {
    HUDTalents& hud = Open();
    TalentsScroller& list = List(hud);
    ASSERT_EQ(list.GetNumberOfCells(), 16);
    // Highest level on top, level 1 at the bottom; with nothing bought the list opens at its end.
    EXPECT_EQ(list.Rows().front().PrimaryLevel, 16);
    EXPECT_EQ(list.Rows().back().PrimaryLevel, 1);
    EXPECT_EQ(list.scroller->LastVisible(), 15);
    EXPECT_EQ(Row(hud, TalentColumn::Primary, 16), nullptr) << "only the rows in view have views";
    TalentDualRow_Item* bottom = Row(hud, TalentColumn::Primary, 1);
    ASSERT_NE(bottom, nullptr) << "level 1 is in view";
    EXPECT_FALSE(bottom->lineLeft->ActiveSelf()) << "nothing below level 1";
    // Group 2 starts at level 5 with its separator, unreached until levels 1-4 are bought.
    TalentDualRow_Item* five = Row(hud, TalentColumn::Primary, 5);
    ASSERT_NE(five, nullptr);
    ASSERT_TRUE(five->milestoneSeparator);
    EXPECT_TRUE(five->milestoneSeparator->GetNode().ActiveSelf());
    EXPECT_FALSE(five->milestoneSeparator->IsReached());
    EXPECT_EQ(five->milestoneSeparator->labelText->Text(), "2");
    TalentDualRow_Item* four = Row(hud, TalentColumn::Primary, 4);
    ASSERT_NE(four, nullptr);
    EXPECT_FALSE(four->rightSlot->GetNode().ActiveSelf()) << "the block's top row has no secondary";
    EXPECT_TRUE(Slot(hud, TalentColumn::Secondary, 1, 1)) << "group 1's secondary sits a row lower";
    EXPECT_EQ(Slot(hud, TalentColumn::Secondary, 1, 1)->GetNode().GetInParent<TalentDualRow_Item>()->PrimaryLevel(), 3);
    // Buyable now: primary 1 and the first group's secondary; neither is bought, so both icons are grey.
    TalentSlotIconView* one = Slot(hud, TalentColumn::Primary, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->IconIsGrey());
    EXPECT_FALSE(one->readyIndicatorImage->ActiveSelf()) << "no coins yet";
}

TEST_F(TalentsScreen, APanelOpensBesideItsSlotAndAPressElsewhereClosesIt) {
    HUDTalents& hud = Open();
    TalentDetailPanel& panel = *hud.DetailPanel();
    TapSlot(hud, TalentColumn::Primary, 2);
    ASSERT_TRUE(panel.IsVisibleForTutorial());
    TalentSlotIconView* two = Slot(hud, TalentColumn::Primary, 2);
    engine::ui::RectTransform& rect = *panel.statInfoRect;
    EXPECT_TRUE(rect.GetNode().IsChildOf(Row(hud, TalentColumn::Primary, 2)->GetNode()));
    EXPECT_EQ(rect.Pivot(), glm::vec2(0, 0.5f));
    EXPECT_EQ(rect.AnchoredPosition(), two->AttachRect().AnchoredPosition() + glm::vec2(175, 0));
    EXPECT_EQ(panel.titleText->Text(), "Damage");
    EXPECT_TRUE(two->selectionFrameImage->ActiveSelf());

    // A secondary slot opens it to the left.
    TapSlot(hud, TalentColumn::Secondary, 1, 1);
    EXPECT_EQ(rect.Pivot(), glm::vec2(1, 0.5f));
    EXPECT_EQ(rect.AnchoredPosition(),
              Slot(hud, TalentColumn::Secondary, 1, 1)->AttachRect().AnchoredPosition() - glm::vec2(175, 0));
    EXPECT_FALSE(Slot(hud, TalentColumn::Primary, 2)->selectionFrameImage->ActiveSelf());

    // A press on the panel itself keeps it; one on the screen's background closes it.
    Tap(CentreOf(*panel.titleText->GetNode().Parent()) + glm::vec2(0, 40));
    EXPECT_TRUE(panel.IsVisibleForTutorial());
    Tap({10, 1500});
    EXPECT_FALSE(panel.IsVisibleForTutorial());
    EXPECT_FALSE(hud.selectionController->HasSelection());
}

TEST_F(TalentsScreen, TheBuyStateSaysWhatCanBeDone) {
    HUDTalents& hud = Open();
    TalentDetailPanel& panel = *hud.DetailPanel();
    // Next but short: the button is live, the price red, and a press says what is missing and spends nothing.
    TapSlot(hud, TalentColumn::Primary, 1);
    EXPECT_TRUE(panel.buttonBuy->IsInteractable());
    EXPECT_NE(panel.textPrice->Text().find("<color"), std::string::npos) << panel.textPrice->Text();
    EXPECT_FALSE(panel.lockVisual->ActiveSelf());
    TapBuy(hud);
    auto* toast = Popups().GetHUD<PopupMessage>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->messageText->Text(), "Not enough Coins: 0/10");
    EXPECT_EQ(Talents().CurrentLevelPrimary, 0);
    EXPECT_FALSE(List(hud).IsUpgradeAnimationActive());
    EXPECT_FALSE(List(hud).IsUpgradedZoneMoving()) << "a failed purchase leaves no marker move behind";

    // Later in order: locked, no button, the price uncoloured.
    TapSlot(hud, TalentColumn::Primary, 3);
    EXPECT_TRUE(panel.lockVisual->ActiveSelf());
    EXPECT_FALSE(panel.buttonBuy->IsInteractable());
    EXPECT_EQ(panel.textPrice->Text().find("<color"), std::string::npos);
    // A weapon buff reads as the weapon's.
    TapSlot(hud, TalentColumn::Primary, 4);
    auto rows = panel.panelItemLayout->GetDirectContentItems<ModifierBar_Stat>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->nameStat->Text(), "Crit Chance:");
    EXPECT_EQ(rows[0]->Value->Text(), "<color=#76C531>Weapon (Inventory): +2%</color>");
    // An entry without stats is titled by its column and level.
    TapSlot(hud, TalentColumn::Primary, 5);
    EXPECT_EQ(panel.titleText->Text(), "Primary Lv5");

    // Bought: no price, the done mark, no button.
    Give(GameResourceType::Coin, 10);
    TapSlot(hud, TalentColumn::Primary, 1);
    TapBuy(hud);
    Run(2);
    TapSlot(hud, TalentColumn::Primary, 1);
    EXPECT_EQ(panel.textPrice->Text(), "");
    EXPECT_TRUE(panel.panelDone->ActiveSelf());
    EXPECT_FALSE(panel.panelBuy->ActiveSelf());
    EXPECT_FALSE(panel.buttonBuy->IsInteractable());
}

TEST_F(TalentsScreen, BuyingALevelFillsTheLineBeforeTheSlotTurnsBoughtThenTheListScrollsOn) {
    Give(GameResourceType::Coin, 100);
    HUDTalents& hud = Open();
    TalentsScroller& list = List(hud);
    engine::ui::RectTransform& marker = *list.upgradedZoneRect;

    // The first level: no line below it; the marker slides up from below the screen onto its row.
    TapSlot(hud, TalentColumn::Primary, 1);
    TapBuy(hud);
    EXPECT_EQ(profile.Data().Coin.Value, 90);
    EXPECT_TRUE(list.IsUpgradedZoneMoving());
    EXPECT_TRUE(marker.GetNode().IsChildOf(Row(hud, TalentColumn::Primary, 1)->GetNode()));
    EXPECT_LT(marker.AnchoredPosition().y, -200) << "starts below the screen";
    Run(0.6);
    EXPECT_FALSE(list.IsUpgradedZoneMoving());
    EXPECT_NEAR(marker.AnchoredPosition().y, 0, 0.01f);
    EXPECT_TRUE(Slot(hud, TalentColumn::Primary, 1)->ShowsPurchased());
    Run(0.8);

    // The next level: the slot stays unbought and the bar collapsed while its line fills over a second.
    TapSlot(hud, TalentColumn::Primary, 2);
    TapBuy(hud);
    TalentDualRow_Item* two = Row(hud, TalentColumn::Primary, 2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(Talents().CurrentLevelPrimary, 2);
    Run(0.5);
    EXPECT_FALSE(Slot(hud, TalentColumn::Primary, 2)->ShowsPurchased());
    EXPECT_TRUE(Slot(hud, TalentColumn::Primary, 2)->IconIsGrey());
    EXPECT_EQ(two->progressBar->LocalScale().y, 0);
    const float fill = two->lineLeftProgress->FillAmount;
    EXPECT_GT(fill, 0.3f);
    EXPECT_LT(fill, 0.7f);
    EXPECT_TRUE(marker.GetNode().IsChildOf(two->GetNode())) << "the marker moved onto the new row";
    // The line arrives, and the marker settles on the row in half a second; the slot turns bought once it is there.
    Run(0.6);
    EXPECT_FALSE(list.IsUpgradeAnimationActive());
    EXPECT_TRUE(list.IsUpgradedZoneMoving());
    EXPECT_FALSE(Slot(hud, TalentColumn::Primary, 2)->ShowsPurchased()) << "still settling";
    Run(0.5);
    EXPECT_FALSE(list.IsUpgradedZoneMoving());
    EXPECT_TRUE(Slot(hud, TalentColumn::Primary, 2)->ShowsPurchased());
    EXPECT_FALSE(Slot(hud, TalentColumn::Primary, 2)->IconIsGrey());
    EXPECT_EQ(two->progressBar->LocalScale().y, 1);
    EXPECT_EQ(two->lineLeftProgress->FillAmount, 1);
    Run(0.8);
    EXPECT_NEAR(ViewFraction(hud, RowOf(hud, TalentColumn::Primary, 3)), 0.6f, 0.02f);
    EXPECT_TRUE(marker.GetNode().IsChildOf(Row(hud, TalentColumn::Primary, 2)->GetNode()))
        << "the marker rides on the last bought row: " << marker.GetNode().Path();

    // A purchase that fails leaves the marker where it stands on screen, under the row it was meant for, until the
    // list moves: then it rides on the last bought row again.
    Give(GameResourceType::Coin, -profile.Data().Coin.Value);
    TapSlot(hud, TalentColumn::Primary, 3);
    const glm::vec3 before = marker.GetNode().WorldPosition();
    TapBuy(hud);
    EXPECT_EQ(Talents().CurrentLevelPrimary, 2);
    EXPECT_FALSE(list.IsUpgradedZoneMoving());
    EXPECT_TRUE(marker.GetNode().IsChildOf(Row(hud, TalentColumn::Primary, 3)->GetNode()));
    EXPECT_NEAR(glm::distance(marker.GetNode().WorldPosition(), before), 0, 0.01f);
    Run(1);
    EXPECT_NEAR(glm::distance(marker.GetNode().WorldPosition(), before), 0, 0.01f) << "nothing moves by itself";
    const glm::vec2 from = CentreOf(list.scroller->GetNode());
    events.GetInput().PointerDown(engine::input::MousePointerId, from);
    Frame();
    for (int step = 1; step <= 3; ++step) {
        events.GetInput().PointerMove(engine::input::MousePointerId, from + glm::vec2(0, 15.0f * float(step)));
        Frame();
    }
    events.GetInput().PointerUp(engine::input::MousePointerId, from + glm::vec2(0, 45));
    Run(1);
    EXPECT_TRUE(marker.GetNode().IsChildOf(Row(hud, TalentColumn::Primary, 2)->GetNode()));
    EXPECT_NEAR(marker.AnchoredPosition().y, 0, 0.01f);
}

TEST_F(TalentsScreen, ASecondaryPurchaseFillsItsLineUpFromTheBoughtOneBelow) {
    Give(GameResourceType::Coin, 100);
    Give(GameResourceType::Hammer, 100);
    for (int level = 1; level <= 4; ++level)
        ASSERT_TRUE(Talents().Upgrade());
    HUDTalents& hud = Open();
    TalentsScroller& list = List(hud);
    // The lowest secondary has no line below it: nothing fills and it turns bought at once.
    TapSlot(hud, TalentColumn::Secondary, 1, 1);
    TapBuy(hud);
    EXPECT_FALSE(list.IsUpgradeAnimationActive());
    EXPECT_TRUE(Slot(hud, TalentColumn::Secondary, 1, 1)->ShowsPurchased());
    EXPECT_FALSE(Row(hud, TalentColumn::Primary, 3)->lineRightProgress->GetNode().ActiveSelf())
        << "below the first secondary there is no line";
    Run(1);
    // Group 2's first sits in level 6's row: its line climbs from level 4's row, just above the bought one, in
    // three segments of a third of a second, lowest first.
    TapSlot(hud, TalentColumn::Secondary, 2, 2);
    TapBuy(hud);
    ASSERT_TRUE(list.IsUpgradeAnimationActive());
    TalentDualRow_Item* four = Row(hud, TalentColumn::Primary, 4);
    TalentDualRow_Item* six = Row(hud, TalentColumn::Primary, 6);
    ASSERT_TRUE(four && six);
    Run(0.2);
    EXPECT_GT(four->lineRightProgress->FillAmount, 0.3f);
    EXPECT_EQ(six->lineRightProgress->FillAmount, 0) << "the top segment waits for the ones below";
    EXPECT_FALSE(Slot(hud, TalentColumn::Secondary, 2, 2)->ShowsPurchased());
    Run(1);
    EXPECT_FALSE(list.IsUpgradeAnimationActive());
    EXPECT_EQ(six->lineRightProgress->FillAmount, 1);
    EXPECT_TRUE(Slot(hud, TalentColumn::Secondary, 2, 2)->ShowsPurchased());
    EXPECT_EQ(Talents().CurrentLevelSecondary, 2);
}

TEST_F(TalentsScreen, BoughtFramesAndIconsFollowTheEntryAndItsColumn) {
    Give(GameResourceType::Coin, 100);
    Give(GameResourceType::Hammer, 100);
    for (int level = 1; level <= 3; ++level)
        ASSERT_TRUE(Talents().Upgrade());
    ASSERT_TRUE(Talents().TryUpgrade(TalentColumn::Secondary, 1, 1));
    HUDTalents& hud = Open();
    TalentSlotIconView* two = Slot(hud, TalentColumn::Primary, 2);
    TalentSlotIconView* three = Slot(hud, TalentColumn::Primary, 3);
    TalentSlotIconView* secondary = Slot(hud, TalentColumn::Secondary, 1, 1);
    ASSERT_TRUE(two && three && secondary);
    const glm::vec2 frame = engine::ui::RectTransform::Of(two->frameImage->GetNode()).Size();
    EXPECT_TRUE(SameRegion(two->frameImage->Sprite, two->framePrimaryPurchasedSprite));
    EXPECT_TRUE(SameRegion(three->frameImage->Sprite, kit::Picture("ui/talents/slot_secondary.svg", frame)))
        << "its icon id names a bought background";
    EXPECT_TRUE(SameRegion(secondary->frameImage->Sprite, secondary->frameSecondaryPurchasedSprite));
    // An icon without an icon id is its first stat's; level 3's id has no icon of its own, so Armor's serves.
    const glm::vec2 icon = engine::ui::RectTransform::Of(three->iconImage->GetNode()).Size();
    EXPECT_TRUE(SameRegion(three->iconImage->Sprite, kit::Picture("ui/talents/icons/Armor.svg", icon)));
    EXPECT_EQ(three->iconImage->Material.Kind, engine::render::Effect::Normal);
    TalentSlotIconView* five = Slot(hud, TalentColumn::Primary, 5);
    ASSERT_NE(five, nullptr);
    EXPECT_FALSE(five->iconImage->Enabled()) << "no stats and no icon id: no icon";
    EXPECT_EQ(Slot(hud, TalentColumn::Primary, 4)->iconImage->Material.Kind, engine::render::Effect::Grayscale);
}

TEST_F(TalentsScreen, ReadyMarksPulseInOnePhaseAndTheMarkerFollowsItsRow) {
    Give(GameResourceType::Coin, 100);
    Give(GameResourceType::Hammer, 100);
    HUDTalents& hud = Open();
    TalentSlotIconView* secondary = Slot(hud, TalentColumn::Secondary, 1, 1);
    ASSERT_NE(secondary, nullptr);
    ASSERT_TRUE(secondary->readyIndicatorImage->ActiveSelf());
    Run(0.3);
    TapSlot(hud, TalentColumn::Primary, 1);
    TapBuy(hud);
    Run(2);
    // Level 2 became buyable later than the secondary, yet pulses with it.
    TalentSlotIconView* two = Slot(hud, TalentColumn::Primary, 2);
    ASSERT_TRUE(two && two->readyIndicatorImage->ActiveSelf());
    Slot(hud, TalentColumn::Secondary, 1, 1)->Refresh();
    EXPECT_NEAR(two->readyIndicatorImage->LocalScale().x,
                Slot(hud, TalentColumn::Secondary, 1, 1)->readyIndicatorImage->LocalScale().x, 0.01f);

    // Scrolled away, the marker rests at home; scrolled back, it rides on level 1's row again.
    TalentsScroller& list = List(hud);
    engine::Node& marker = list.upgradedZoneRect->GetNode();
    ASSERT_TRUE(marker.IsChildOf(Row(hud, TalentColumn::Primary, 1)->GetNode()));
    list.scroller->Scroll().Content->SetAnchoredPosition({0, 0});
    Run(0.1);
    EXPECT_EQ(marker.Parent(), &list.upgradedZoneHome->GetNode());
    list.JumpToCurrentLevel(0);
    Run(0.1);
    EXPECT_TRUE(marker.IsChildOf(Row(hud, TalentColumn::Primary, 1)->GetNode()));
}

TEST_F(TalentsScreen, DraggingTheListClearsTheSelectionAndHidingTheScreenToo) {
    HUDTalents& hud = Open();
    TapSlot(hud, TalentColumn::Primary, 1);
    ASSERT_TRUE(hud.selectionController->HasSelection());
    const glm::vec2 from = CentreOf(hud.TalentsScroller()->scroller->GetNode());
    events.GetInput().PointerDown(engine::input::MousePointerId, from);
    Frame();
    for (int step = 1; step <= 6; ++step) {
        events.GetInput().PointerMove(engine::input::MousePointerId, from + glm::vec2(0, 20.0f * float(step)));
        Frame();
    }
    events.GetInput().PointerUp(engine::input::MousePointerId, from + glm::vec2(0, 120));
    Frame();
    EXPECT_FALSE(hud.selectionController->HasSelection());
    EXPECT_FALSE(hud.DetailPanel()->root->ActiveSelf());

    // Once the list has settled (a touch on a moving list only stops it), a tap selects again.
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    TapSlot(hud, TalentColumn::Primary, 1);
    ASSERT_TRUE(hud.selectionController->HasSelection());
    Screens().HideHUD<HUDTalents>();
    EXPECT_FALSE(hud.selectionController->HasSelection());
}

TEST_F(TalentsScreen, APanelWithoutAReadyMadeOneIsWiredFromItsAuthoredObject) {
    engine::Node& root = world.ActiveScene().CreateNode("Screen");
    engine::Node& statInfo = root.AddChild("StatInfo");
    statInfo.Add<engine::ui::Button>();
    auto& layout = statInfo.Add<PanelItem_Layout>();
    engine::Node& price = statInfo.AddChild("Price");
    price.AddChild("textPrice").Add<engine::ui::Label>();
    statInfo.AddChild("IconDone");
    statInfo.AddChild("LockVisual");
    engine::Node& container = statInfo.AddChild("StatsModifierContainer");
    world.Instantiate("HUD/Talents/ModifierBar_Stat", &container);
    Frame();

    auto& panel = statInfo.Add<TalentDetailPanel>();
    TalentDetailPanelWire::WireFromStatInfo(&panel, &statInfo);
    EXPECT_EQ(panel.root.Get(), &statInfo);
    EXPECT_EQ(panel.buttonBuy.Get(), statInfo.Get<engine::ui::Button>()) << "the whole panel is the buy button";
    EXPECT_EQ(panel.panelBuy.Get(), &price);
    ASSERT_TRUE(panel.textPrice);
    EXPECT_EQ(&panel.textPrice->GetNode(), price.Find("textPrice"));
    EXPECT_EQ(layout.contentContainer.Get(), &container);
    EXPECT_EQ(panel.modifierBarTemplate, "HUD/Talents/ModifierBar_Stat");
    EXPECT_EQ(&panel.tutorialBuyAnchor->GetNode(), &statInfo) << "without TUT_Archors the root is the anchor";

    // Its rows come from that template; clearing them keeps the template.
    panel.Initialize(&Talents());
    panel.ShowSelection(TalentColumn::Primary, 1, 0);
    Frame();
    EXPECT_EQ(layout.GetDirectContentItems<ModifierBar_Stat>().size(), 1u);
    panel.ShowSelection(TalentColumn::Primary, 2, 0);
    Frame();
    ASSERT_EQ(layout.GetDirectContentItems<ModifierBar_Stat>().size(), 1u);
    EXPECT_EQ(layout.GetDirectContentItems<ModifierBar_Stat>()[0]->nameStat->Text(), "Damage:");
}

} // namespace
