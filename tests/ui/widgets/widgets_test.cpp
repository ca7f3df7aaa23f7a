/*
 * Drives UI widgets inside a bare engine World and compares their visible state with what each
 * widget promises: colours, sizes, active flags, rotations and bound item data. Tests that need a
 * frame clock, pictures or the root node share a fixture, which steps the world by hand at 60
 * frames a second, so a tween's progress is a known number of frames. Where no frames are run
 * between an action and its expectation, the widget has to react within the call itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/atlas.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "items/item_data.h"
#include "items/view/ui_card_item.h"
#include "platform/resource_store.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/ui_affordable_cost_label.h"
#include "ui/widgets/ui_arrow_dropdown.h"
#include "ui/widgets/ui_auto_hide_empty_container.h"
#include "ui/widgets/ui_tab_button.h"

namespace {

using namespace marlow;

// The remembered colour and the captured flag belong to the caller and are passed into each call,
// so the helper can be static and one label's state cannot leak into another's.
TEST(AffordableCostLabel, APriceTurnsRedWhenShortAndBackToItsOwnColour) {
    engine::World world;
    auto& label = world.ActiveScene().CreateNode("Price").Add<engine::ui::Label>();
    const glm::vec4 own{0.2f, 0.8f, 0.3f, 1};
    label.Style.Color = own;
    // Starts as a colour unlike the label's own, so an Apply that ignored the captured flag would
    // show up in the first expectation.
    glm::vec4 remembered{0};
    bool captured = false;
    UiAffordableCostLabel::Apply(&label, false, remembered, captured); // before capturing: nothing
    EXPECT_EQ(label.Style.Color, own);
    UiAffordableCostLabel::RememberDefaultColor(&label, remembered, captured);
    UiAffordableCostLabel::Apply(&label, false, remembered, captured);
    EXPECT_EQ(label.Style.Color, UiAffordableCostLabel::InsufficientColor);
    // The label wears the insufficient colour at this point. A second capture that overwrote the
    // first would store that colour, and the affordable Apply below would no longer bring the
    // label's own one back.
    UiAffordableCostLabel::RememberDefaultColor(&label, remembered, captured); // taken once only
    UiAffordableCostLabel::Apply(&label, true, remembered, captured);
    EXPECT_EQ(label.Style.Color, own);
}

class WidgetTest : public testing::Test {
protected:
    // The picture store is shared through Main(), so the reader outlives this fixture; it captures
    // nothing and stays valid after the test ends.
    WidgetTest() {
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a product just under a whole number
        // does not lose a frame: 0.3 seconds gives 18 frames.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            world.Frame(1.0 / 60, false);
    }
    engine::Node& Root() { return world.ActiveScene().Root(); }

    // gtest builds a new fixture for each test, so nodes do not carry over from one to the next,
    // while static state such as the badges' sync origin does.
    engine::World world;
};

// A badge with its pulse on a child, shown or not.
NotiIconView& Badge(engine::World& world, bool active) {
    // The active flag is set inside the builder, so a badge asked for hidden is already hidden
    // when Instantiate returns. The returned reference points into the world and is good for as
    // long as the node lives there.
    engine::Node& node = world.Instantiate(
        [active](engine::Node& root) {
            root.Add<NotiIconView>();
            root.AddChild("Pulse").Add<UIPulseTween>();
            root.SetActive(active);
        },
        nullptr, "Badge");
    return *node.Get<NotiIconView>();
}

TEST_F(WidgetTest, ABadgeShownLaterJoinsTheCycleOfTheFirstInPhase) {
    // The origin of the shared cycle is static. Without the reset, a badge shown by an earlier
    // test could have fixed it already, and the 0.3 expected below would be off.
    NotiIconView::ResetSyncOrigin();
    NotiIconView& first = Badge(world, true);
    ASSERT_TRUE(first.tweenAnimation) << "the pulse is found on a child";
    Run(0.3);
    NotiIconView& second = Badge(world, false);
    // No frame runs after the second badge is shown, so whatever time its tween reports comes from
    // joining the shared cycle, not from playing by itself.
    NotiIconView::SetVisible(&second.GetNode(), true);
    ASSERT_TRUE(second.tweenAnimation->IsActive());
    // Elapsed time may span several cycles; the remainder is the place within one, which is what
    // has to agree between the two badges.
    const float firstAt = std::fmod(first.tweenAnimation->Tween().Elapsed(), NotiIconView::CycleDuration);
    const float secondAt = std::fmod(second.tweenAnimation->Tween().Elapsed(), NotiIconView::CycleDuration);
    // The slack is one and a half frames, 0.025 seconds. Expecting 0.3 itself also needs a cycle
    // longer than the 18 frames that were run.
    EXPECT_NEAR(secondAt, 0.3f, 1.5f / 60);
    EXPECT_NEAR(secondAt, firstAt, 1.5f / 60);

    engine::Node& plain = Root().AddChild("PlainDot");
    NotiIconView::SetVisible(&plain, false); // no badge: the object is simply switched
    EXPECT_FALSE(plain.ActiveSelf());
    // Nothing is expected afterwards: the call passes by returning without a crash.
    NotiIconView::SetVisible(nullptr, true);
}

TEST_F(WidgetTest, ATabHidesItsBadgeWhileLockedAndGrowsWhenSelected) {
    UITabButton* tab = nullptr;
    world.Instantiate(
        [&](engine::Node& root) {
            // The builder receives the root by reference, so the tab's address is carried out
            // through the captured pointer for use after Instantiate.
            tab = &root.Add<UITabButton>();
            root.Add<engine::ui::Image>();
            root.Add<engine::ui::Button>();
            tab->tabType = TabButtonEnum::Equipment;
            tab->background = engine::Ref<engine::ui::Image>(*root.Get<engine::ui::Image>());
            tab->icon = engine::Ref<engine::ui::Image>(root.AddChild("Icon").Add<engine::ui::Image>());
            tab->label = engine::Ref<engine::ui::Label>(root.AddChild("Label").Add<engine::ui::Label>());
            tab->notiIcon = engine::Ref<engine::Node>(root.AddChild("Badge"));
        },
        nullptr, "Tab");
    engine::Node& badge = *tab->notiIcon;
    EXPECT_EQ(tab->LabelKey(), "main_tab_equipment");
    EXPECT_EQ(tab->Button(), tab->GetNode().Get<engine::ui::Button>());

    // The argument is whether the tab is unlocked; false must hide the badge before anyone asks
    // for it.
    tab->Init(false);
    EXPECT_FALSE(badge.ActiveSelf());
    tab->SetNotiIcon(true);
    EXPECT_FALSE(badge.ActiveSelf()) << "no badge on a locked tab";
    tab->Init(true);
    // The request is made again after unlocking, so the test does not depend on the one made while
    // locked being remembered.
    tab->SetNotiIcon(true);
    EXPECT_TRUE(badge.ActiveSelf());

    auto& rect = engine::ui::RectTransform::Of(tab->GetNode());
    auto& iconRect = engine::ui::RectTransform::Of(tab->icon->GetNode());
    tab->OnSelected();
    Run(0.3);
    // The comparison is exact, so within 18 frames the growth has to be finished and to have
    // landed on the target rather than close to it.
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(tab->selectedWidth, tab->selectedHeight));
    EXPECT_EQ(iconRect.SizeDelta(), glm::vec2(tab->selectedIconSize));
    EXPECT_FLOAT_EQ(iconRect.AnchoredPosition().y, tab->selectedIconYOffset);
    EXPECT_TRUE(tab->label->GetNode().ActiveSelf());
    tab->OnDeselected();
    Run(0.3);
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(tab->normalWidth, tab->normalHeight));
    EXPECT_FLOAT_EQ(iconRect.AnchoredPosition().y, 0);
    EXPECT_FALSE(tab->label->GetNode().ActiveSelf());
}

TEST_F(WidgetTest, AContainerHidesItsBackgroundWhileNoWatchedItemIsShownAndShowsItAtOnceAgain) {
    UI_AutoHideEmptyContainer* container = nullptr;
    world.Instantiate(
        [&](engine::Node& root) {
            root.Add<engine::ui::Image>();
            container = &root.Add<UI_AutoHideEmptyContainer>();
            for (const char* name : {"First", "Second"}) {
                engine::Node& item = root.AddChild(name);
                // Both items are hidden before they are watched, so the container starts out empty
                // and its background is expected off with no frame run.
                item.SetActive(false);
                container->items.emplace_back(item);
            }
            container->extraObjects.emplace_back(root.AddChild("Header"));
        },
        nullptr, "Strip");
    auto* background = container->GetNode().Get<engine::ui::Image>();
    engine::Node& header = *container->extraObjects[0];
    EXPECT_FALSE(background->Enabled());
    EXPECT_FALSE(header.ActiveSelf());
    // One shown item out of two is enough. No frame passes before the checks, so the container
    // must hear of the change during SetActive instead of polling for it.
    container->items[1]->SetActive(true);
    EXPECT_TRUE(background->Enabled());
    EXPECT_TRUE(header.ActiveSelf());
    container->items[1]->SetActive(false);
    EXPECT_FALSE(background->Enabled());
}

TEST_F(WidgetTest, TheDropdownArrowTurnsWhileTheListIsOpen) {
    UIArrowDropdown* dropdown = nullptr;
    world.Instantiate(
        [&](engine::Node& root) {
            root.Add<engine::ui::Canvas>();
            engine::Node& node = root.AddChild("Dropdown");
            dropdown = &node.Add<UIArrowDropdown>();
            dropdown->arrow =
                engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(node.AddChild("Arrow")));
            dropdown->SetOptions({"One", "Two"});
        },
        nullptr, "Canvas");
    engine::Node& arrow = dropdown->arrow->GetNode();
    // Angles compare as turns: -90 and 270 are one rotation.
    auto turnedTo = [&](float degrees) {
        // std::remainder folds the difference into -180 to 180. An angle of 359.9995 against 0
        // gives -0.0005 and passes, where a plain modulo would leave nearly a full turn.
        return std::abs(std::remainder(arrow.LocalEuler().z - degrees, 360.0f)) < 1e-3f;
    };
    EXPECT_TRUE(turnedTo(dropdown->collapsedArrowZ));
    dropdown->Show();
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_TRUE(turnedTo(dropdown->expandedArrowZ));
    dropdown->Hide();
    EXPECT_TRUE(turnedTo(dropdown->collapsedArrowZ));
}

TEST_F(WidgetTest, ALibraryRewardBindsToTheGearCardUnderItsViewInTheKeysRarity) {
    engine::Node& view = Root().AddChild("RewardSlot");
    RewardData source;
    source.RewardType = RewardType::Resource;
    source.CodeReward = "Coin";
    source.Rarity = Rarity::Common;
    // Asked before the card is built, since the same arguments succeed in finding one once it
    // hangs under the view.
    EXPECT_FALSE(MWModuleBridge::BindRewardCard(&view, &source, 5, "purple", "")) << "no card under the view";
    UI_InventoryGearCard& card = BuildInventoryGearCard(view, 160);
    // The card exists from here on, so these two refusals can come from the null reward and the
    // null view alone.
    EXPECT_FALSE(MWModuleBridge::BindRewardCard(&view, nullptr, 5, "purple", ""));
    EXPECT_FALSE(MWModuleBridge::BindRewardCard(nullptr, &source, 5, "purple", ""));

    // The amount and the rarity key differ from the source on purpose: 1250 must arrive as the
    // quantity, and the key must win over the source's Common.
    ASSERT_TRUE(MWModuleBridge::BindRewardCard(&view, &source, 1250, "Purple", ""));
    ASSERT_TRUE(card.ItemDataShown());
    EXPECT_EQ(card.ItemDataShown()->codeItem, "Coin");
    EXPECT_EQ(card.ItemDataShown()->quantity, 1250);
    EXPECT_EQ(card.ItemDataShown()->rarity, Rarity::Epic);
    EXPECT_FALSE(card.ClickEnabled());
    std::vector<engine::ui::Graphic*> graphics;
    // A bound card is for display. A graphic that still took raycasts would catch pointer hits
    // even with the card's own click turned off.
    card.GetNode().GetAllInChildren<engine::ui::Graphic>(graphics, true);
    for (auto* graphic : graphics)
        EXPECT_FALSE(graphic->RaycastTarget);

    // Binds the same card a second time, so the values of the first binding, Epic among them, must
    // be replaced and not kept.
    ASSERT_TRUE(MWModuleBridge::BindRewardCard(&view, &source, 3, "not a tier", "Gem"));
    EXPECT_EQ(card.ItemDataShown()->codeItem, "Gem") << "the icon id names what is shown";
    EXPECT_EQ(card.ItemDataShown()->rarity, Rarity::Common) << "an unknown key keeps the source's rarity";
}

} // namespace
