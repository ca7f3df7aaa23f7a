/*
 * Drives buttons, sliders, dropdowns, text fields and toggle groups with simulated taps, drags and
 * keys, and checks both their state and what their listeners hear. Each test builds its control
 * under the fixture's canvas node, feeds input through Tap or In(), and runs frames so the control
 * handles it before the checks. Positions are screen points with y growing upwards: a box anchored
 * at {0.5, 0.5} is centred on (540, 960) plus its offset. Listeners record into locals of the
 * test, so the order and number of notifications can be compared as well as the final value.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

// A component of its own, so that a click can be bound to a member function; its count is kept
// apart from that of the listener added at run time.
struct Screenful : Component {
    int Confirmed = 0;
    void Confirm() { ++Confirmed; }
};

TEST_F(UiFixture, TemplateBoundClickHandlersSurviveRemoveAllListeners) {
    Node& node = Box(*canvasNode, "Ok", {0.5f, 0.5f}, {0, 0}, {300, 120});
    auto& screen = canvasNode->Add<Screenful>();
    auto& button = node.Add<Button>();
    button.OnClick.Bind(screen, &Screenful::Confirm);
    int runtime = 0;
    button.OnClick.Add([&] { ++runtime; });

    Tap({540, 960});
    EXPECT_EQ(screen.Confirmed, 1);
    EXPECT_EQ(runtime, 1);
    button.OnClick.RemoveAllListeners();
    Tap({540, 960});
    EXPECT_EQ(screen.Confirmed, 2);
    EXPECT_EQ(runtime, 1);
    // Counts only listeners added with Add: it is zero although the bound Confirm has just run
    // again.
    EXPECT_EQ(button.OnClick.RuntimeCount(), 0u);

    // Not while uninteractable, also through a group.
    auto& group = canvasNode->Add<CanvasGroup>();
    // The group sits on the button's parent, so the button has to take its disabled state from
    // above; its own setting is never touched.
    group.SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(screen.Confirmed, 2);
    Frame();
    EXPECT_EQ(button.State(), SelectionState::Disabled);
}

TEST_F(UiFixture, APressedButtonShrinksAndSpringsBack) {
    Node& node = Box(*canvasNode, "Play", {0.5f, 0.5f}, {0, 0}, {300, 120});
    // Starting from a scale other than 1 shows that the press multiplies the node's own scale
    // instead of replacing it, and that release returns to 2, not to 1.
    node.SetLocalScale({2, 2, 1});
    auto& button = node.Add<Button>();
    In().PointerDown(input::MousePointerId, {540, 960});
    // Enough frames for the shrink to finish while the pointer is still down.
    Frames(20);
    EXPECT_NEAR(node.LocalScale().x, 2 * button.PressedScale, 1e-4f);
    EXPECT_EQ(button.State(), SelectionState::Pressed);
    In().PointerUp(input::MousePointerId, {540, 960});
    Frames(20);
    EXPECT_FLOAT_EQ(node.LocalScale().x, 2);
    EXPECT_FLOAT_EQ(node.LocalScale().z, 1);
}

TEST_F(UiFixture, ASliderFollowsTheFingerAndCanBeSetQuietly) {
    Node& node = Box(*canvasNode, "Volume", {0.5f, 0.5f}, {0, 0}, {1000, 80});
    auto& slider = node.Add<Slider>();
    Node& fill = node.AddChild("Fill");
    RectTransform::Of(fill).Stretch();
    Node& handle = Box(node, "Handle", {0, 0.5f}, {0, 0}, {60, 60});
    slider.FillRect = Ref<RectTransform>(RectTransform::Of(fill));
    slider.HandleRect = Ref<RectTransform>(RectTransform::Of(handle));
    // The track is 1000 wide and centred on 540, so it starts at x = 40: a pointer at 40 + 300 is
    // 30% along.
    slider.Track = Ref<RectTransform>(RectTransform::Of(node));
    slider.SetRange(0, 10);
    slider.SetWholeNumbers(true);
    std::vector<float> heard;
    slider.OnValueChanged.Add([&](float value) { heard.push_back(value); });

    // Pressed at 30% along, then dragged to 71%: the value follows from the first move, in whole numbers.
    In().PointerDown(input::MousePointerId, {40 + 300, 960});
    Frame();
    In().PointerMove(input::MousePointerId, {40 + 710, 960});
    Frame();
    In().PointerUp(input::MousePointerId, {40 + 710, 960});
    Frame();
    // 71% of 0 to 10 is 7.1, which becomes 7. Releasing at the same point adds no third entry.
    EXPECT_EQ(heard, (std::vector<float>{3, 7}));
    // The fill and handle follow the rounded value, 7 / 10, and not the finger's 0.71.
    EXPECT_FLOAT_EQ(RectTransform::Of(fill).AnchorMax().x, 0.7f);
    EXPECT_FLOAT_EQ(RectTransform::Of(handle).AnchorMin().x, 0.7f);

    slider.SetValueWithoutNotify(2);
    EXPECT_FLOAT_EQ(slider.Value(), 2);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.2f);
    // Beyond the range, the value is clamped to 10, and listeners hear the clamped number. The
    // list also shows that the quiet change to 2 was not reported.
    slider.SetValue(25);
    EXPECT_FLOAT_EQ(slider.Value(), 10);
    EXPECT_EQ(heard, (std::vector<float>{3, 7, 10}));
}

TEST_F(UiFixture, ADropdownOpensItsListAndReportsTheChoice) {
    Node& node = Box(*canvasNode, "Language", {0.5f, 0.5f}, {0, 300}, {400, 100});
    auto& dropdown = node.Add<Dropdown>();
    Node& caption = node.AddChild("Caption");
    RectTransform::Of(caption).Stretch();
    dropdown.CaptionLabel = Ref<Label>(caption.Add<Label>());
    dropdown.SetOptions({"English", "Português", "Русский"});
    std::vector<int> heard;
    dropdown.OnValueChanged.Add([&](int value) { heard.push_back(value); });
    EXPECT_EQ(dropdown.CaptionLabel->Text(), "English");

    dropdown.SetValueWithoutNotify(2);
    EXPECT_EQ(dropdown.CaptionLabel->Text(), "Русский");
    EXPECT_TRUE(heard.empty());

    // Tapped, it lists the options below itself; tapping one chooses it and closes the list.
    Tap({540, 960 + 300});
    ASSERT_TRUE(dropdown.IsExpanded());
    const RectTransform& second = RectTransform::Of(*dropdown.List()->Find("Content/Item1"));
    // The middle of two opposite corners is the item's centre. It must lie below 1210, the bottom
    // edge of a control 100 high centred on y = 1260.
    const glm::vec3 at = (second.WorldCorners()[0] + second.WorldCorners()[2]) * 0.5f;
    EXPECT_LT(at.y, 960 + 300 - 50);
    Tap(glm::vec2(at));
    EXPECT_FALSE(dropdown.IsExpanded());
    // Item names count from zero, so Item1 is the second option.
    EXPECT_EQ(dropdown.Value(), 1);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(dropdown.CaptionLabel->Text(), "Português");

    // A tap outside the open list closes it and changes nothing.
    Tap({540, 960 + 300});
    ASSERT_TRUE(dropdown.IsExpanded());
    Tap({100, 100});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(heard, (std::vector<int>{1}));
}

TEST_F(UiFixture, ATextFieldTakesTypingWhileFocused) {
    Node& node = Box(*canvasNode, "Name", {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto& field = node.Add<TextInput>();
    Node& textNode = node.AddChild("Text");
    RectTransform::Of(textNode).Stretch({20, 0, 20, 0});
    auto& label = textNode.Add<Label>();
    label.Style.Horizontal = text::HorizontalAlignment::Left;
    field.TextLabel = Ref<Label>(label);
    field.CharacterLimit = 8;
    std::vector<std::string> ended;
    field.OnEndEdit.Add([&](std::string text) { ended.push_back(std::move(text)); });

    // Typing before focus goes nowhere.
    In().TypeText("ignored");
    // The frame handles the text while nothing is focused, before the tap below gives the field
    // focus.
    Frame();
    EXPECT_EQ(field.Text(), "");

    Tap({540, 960});
    ASSERT_TRUE(field.IsFocused());
    EXPECT_TRUE(In().TextInputWanted());
    In().TypeText("Zoë");
    Frame();
    EXPECT_EQ(field.Text(), "Zoë");
    // Backspace takes a whole character (ë is two bytes); the caret moves by characters.
    In().KeyDown(input::keys::Backspace);
    In().KeyUp(input::keys::Backspace);
    Frame();
    EXPECT_EQ(field.Text(), "Zo");
    // The caret goes from after the o to before it, so the next text lands between Z and o.
    In().KeyDown(input::keys::Left);
    Frame();
    In().TypeText("<b>");
    Frame();
    EXPECT_EQ(field.Text(), "Z<b>o");
    EXPECT_EQ(label.Text(), "Z<b>o");
    // Typed tags must appear as plain characters, so the label may not read them as markup.
    EXPECT_FALSE(label.Style.RichText);
    EXPECT_EQ(field.CaretPosition(), 4u);
    ASSERT_TRUE(field.Caret);
    EXPECT_TRUE(field.Caret->GetNode().ActiveSelf());
    // The limit counts characters.
    In().TypeText("ääää\n");
    Frame();
    EXPECT_EQ(field.Text(), "Z<b>äääo");

    // A tap elsewhere ends the edit.
    Tap({100, 100});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(In().TextInputWanted());
    // The whole edit is reported once, with its final text.
    EXPECT_EQ(ended, (std::vector<std::string>{"Z<b>äääo"}));
}

TEST_F(UiFixture, TogglesInAGroupKeepOneOn) {
    auto& group = canvasNode->Add<ToggleGroup>();
    std::vector<Toggle*> tabs;
    for (int i = 0; i < 3; ++i) {
        // The tabs are centred on x = 240, 540 and 840 and are 200 wide, so they do not overlap
        // and a tap at 540 + 300 reaches only the last.
        Node& node = Box(*canvasNode, "Tab" + std::to_string(i), {0.5f, 0.5f}, {float(i - 1) * 300, 0}, {200, 100});
        auto& toggle = node.Add<Toggle>();
        toggle.SetGroup(&group);
        tabs.push_back(&toggle);
    }
    tabs[0]->SetIsOn(true);
    Tap({540 + 300, 960});
    EXPECT_FALSE(tabs[0]->IsOn());
    EXPECT_TRUE(tabs[2]->IsOn());
    // Tapping the one that is on leaves it on.
    Tap({540 + 300, 960});
    // A toggle on its own could switch off here, which would leave the group with none on.
    EXPECT_TRUE(tabs[2]->IsOn());
    EXPECT_EQ(group.ActiveToggle(), tabs[2]);
}

} // namespace
