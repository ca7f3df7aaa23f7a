// The kit keeps screens tappable and readable, draws each style in its own colours and routes texts and taps
// through its hooks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/atlas.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "items/rarity.h"
#include "platform/resource_store.h"
#include "support/expect_log.h"
#include "ui/kit/kit.h"

namespace kit = marlow::kit;
using engine::Node;

namespace {

// Builds widgets under one root of the kit's design size, in an otherwise empty scene, so that
// sizes and positions can be read in design units. Text lookup and tap sound are hooks of the
// whole kit and not of the world, so the destructor clears them to keep one test's lambdas out of
// the next.
class Kit : public testing::Test {
protected:
    Kit() {
        // Pictures are read through the resource store, the same source that the tests on art
        // files check directly.
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        engine::World::RegisterScene("KitTest", [](engine::Scene&) {});
        world.LoadScene("KitTest");
        root = &world.ActiveScene().CreateNode("Screen");
        engine::ui::RectTransform::Of(*root).Place({0.5f, 0.5f}, {0, 0}, kit::DesignSize);
    }
    ~Kit() override {
        kit::SetTextLookup(nullptr);
        kit::SetTapSound(nullptr);
    }

    // A screen that uses every builder, asked for sizes below the kit's limits where it takes a size.
    void BuildEverything() {
        Node& panel = kit::Dialog(*root, {.title = "title", .size = {700, 900}});
        kit::Panel(panel, {.size = {300, 200}});
        kit::Well(panel, {.size = {300, 200}});
        kit::Title(panel, "heading", {.size = 12});
        kit::Body(panel, {.key = "body", .size = 20});
        kit::Label(panel, "tiny", {.size = 8});
        Node& row = kit::Row(panel, {.gap = 10});
        kit::Button(row, "ok", kit::Green, {.size = {40, 30}, .caption = "5", .textSize = 10});
        // No words at all: the icon alone has to give a button of full tap size.
        kit::Button(row, "", kit::Blue, {.size = {20, 20}, .icon = "coin"});
        kit::IconButton(row, "close", kit::Red, 48);
        kit::Pill(panel, {.width = 80, .text = "12", .plus = true});
        kit::Bar(panel, {.size = {200, 20}, .value = 0.5f, .text = "1/2"});
        kit::AddBadge(panel, 7);
        // Three keys but one icon, so the later tabs have to be built without a picture.
        kit::Tabs(panel, {.keys = {"a", "b", "c"}, .icons = {"star"}, .tabSize = {60, 60}});
        kit::ItemFrame(panel, {.size = 40, .style = kit::Purple, .icon = "gem", .quantity = "x3"});
        kit::Icon(panel, "star", 40);
    }

    engine::World world;
    Node* root = nullptr;
};

// A missing file and an empty one both come back as an empty string, so callers need a single
// check.
std::string ReadFile(const std::string& path) {
    const auto text = platform::ResourceStore::Main().ReadText(path);
    return text ? *text : std::string();
}

} // namespace

TEST_F(Kit, EverythingTappableIsAtLeastTheSmallestTapSizeAndNoTextIsSmallerThanTheSmallestTextSize) {
    BuildEverything();
    std::vector<engine::ui::Button*> buttons;
    root->GetAllInChildren(buttons, true);
    // The minimum count keeps the loop below from passing on an empty or shortened list.
    ASSERT_GE(buttons.size(), 8u); // close, ok, icon-only, icon button, plus, three tabs
    for (auto* button : buttons) {
        // This is the size after building, not the one asked for. The button requested at 20 x 20
        // must come out at MinTapSize or more on both axes.
        const glm::vec2 size = engine::ui::RectTransform::Of(button->GetNode()).Size();
        EXPECT_GE(size.x, kit::MinTapSize) << button->GetNode().Path();
        EXPECT_GE(size.y, kit::MinTapSize) << button->GetNode().Path();
    }
    std::vector<engine::ui::Label*> labels;
    root->GetAllInChildren(labels, true);
    ASSERT_GE(labels.size(), 10u);
    for (auto* label : labels) {
        // The label requested at size 8 and the button text requested at 10 must both have been
        // raised to the floor.
        EXPECT_GE(label->Style.Size, kit::MinTextSize) << label->GetNode().Path();
        // Auto-size never shrinks text below the floor either.
        if (label->Style.AutoSize) EXPECT_GE(label->Style.MinSize, kit::MinTextSize) << label->GetNode().Path();
    }
}

TEST_F(Kit, EachStyleHasTheLooksColoursAndItsPicturesAreDrawnInThem) {
    struct Case {
        kit::Style Style;
        // Each colour is written twice, as a number for the kit's table and as text to look for in
        // the picture files. A change of palette has to be made in both, and in the pictures.
        uint32_t Face, Lip;
        const char* Hex[2];
    };
    const Case cases[] = {
        {kit::Yellow, 0xffc533, 0xd98a12, {"#ffc533", "#d98a12"}},
        {kit::Green, 0x5fd35f, 0x2f9647, {"#5fd35f", "#2f9647"}},
        {kit::Blue, 0x45a8ff, 0x2a68c9, {"#45a8ff", "#2a68c9"}},
        {kit::Red, 0xff5a5f, 0xbf3048, {"#ff5a5f", "#bf3048"}},
        {kit::Purple, 0xb56cff, 0x7a3fd0, {"#b56cff", "#7a3fd0"}},
        {kit::Grey, 0xaab2c8, 0x747c99, {"#aab2c8", "#747c99"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::ColorsOf(c.Style).Face, kit::Rgb(c.Face)) << kit::NameOf(c.Style);
        EXPECT_EQ(kit::ColorsOf(c.Style).Lip, kit::Rgb(c.Lip)) << kit::NameOf(c.Style);
        for (const std::string& path :
             {kit::art::Button(c.Style), kit::art::BarFill(c.Style), kit::art::Frame(c.Style)}) {
            // The picture is searched as plain text, so the colours must be written in it as
            // lower-case hex; the same colour in capitals would not be found.
            const std::string svg = ReadFile(path);
            ASSERT_FALSE(svg.empty()) << path;
            EXPECT_NE(svg.find(c.Hex[0]), std::string::npos) << path << " lacks the face colour";
            EXPECT_NE(svg.find(c.Hex[1]), std::string::npos) << path << " lacks the lip colour";
            // Bar fills sit inside the track's outline; buttons and frames carry their own.
            if (path.find("bar_fill") == std::string::npos)
                EXPECT_NE(svg.find("#1b1733"), std::string::npos) << path << " lacks the ink outline";
        }
    }
    EXPECT_EQ(kit::Ink, kit::Rgb(0x1b1733));
    EXPECT_EQ(kit::PanelColor, kit::Rgb(0x4a4685));
}

TEST_F(Kit, RarityRunsGreyGreenBluePurpleYellowRed) {
    // Indexed up to RarityCount, so a new rarity needs an entry here as well or the loop reads
    // past the end.
    const kit::Style order[] = {kit::Grey, kit::Green, kit::Blue, kit::Purple, kit::Yellow, kit::Red};
    for (int rarity = 0; rarity < kit::RarityCount; ++rarity)
        EXPECT_EQ(kit::RarityStyle(rarity), order[rarity]) << rarity;
    // Numbers outside the range take the nearest end: -3 gives the first style and 40 the last.
    EXPECT_EQ(kit::RarityStyle(-3), kit::Grey);
    EXPECT_EQ(kit::RarityStyle(40), kit::Red);
    using marlow::Rarity;
    // The enum overload folds the plus ranks into a style, so its values can't be used as indexes
    // into the table above: EpicPlus2 is purple and LegendaryPlus3 is yellow.
    EXPECT_EQ(kit::RarityStyle(Rarity::None), kit::Grey);
    EXPECT_EQ(kit::RarityStyle(Rarity::Rare), kit::Blue);
    EXPECT_EQ(kit::RarityStyle(Rarity::EpicPlus2), kit::Purple);
    EXPECT_EQ(kit::RarityStyle(Rarity::LegendaryPlus3), kit::Yellow);
    EXPECT_EQ(kit::RarityStyle(Rarity::Mythical), kit::Red);
}

TEST_F(Kit, EveryPictureTheKitNamesExists) {
    const std::string_view named[] = {kit::art::Panel,  kit::art::Well,  kit::art::Dialog,   kit::art::Dim,
                                      kit::art::Ribbon, kit::art::Pill,  kit::art::BarTrack, kit::art::Badge,
                                      kit::art::TabOn,  kit::art::TabOff};
    // Checks the paths without drawing anything. The lists are kept by hand, so a new picture or
    // icon is covered once its name is added here.
    for (std::string_view path : named)
        EXPECT_TRUE(platform::ResourceStore::Main().Exists(path)) << path;
    for (std::string_view icon : {"coin", "gem", "energy", "key", "close", "back", "settings", "lock", "star", "plus",
                                  "check", "info", "arrow_up", "arrow_down", "arrow_left", "arrow_right"})
        EXPECT_TRUE(platform::ResourceStore::Main().Exists(kit::art::Icon(icon))) << icon;
}

TEST_F(Kit, TextsGoThroughTheLookupAndShowTheirKeyWithoutOne) {
    // The fixture sets no lookup, so the key itself is shown.
    auto& title = kit::Title(*root, "common_confirm");
    EXPECT_EQ(title.Text(), "common_confirm");

    kit::SetTextLookup([](std::string_view key) { return "<" + std::string(key) + ">"; });
    auto button = kit::Button(*root, "common_yes", kit::Green);
    EXPECT_EQ(button.Text()->Text(), "<common_yes>");
    // Words given as they stand are not looked up.
    EXPECT_EQ(kit::Label(*root, "12.4K").Text(), "12.4K");

    kit::SetTextLookup([](std::string_view key) { return "!" + std::string(key); });
    // Changing the lookup doesn't touch widgets already built; this call runs their keys through
    // it again. It must start from the stored key and not from the words on show, or the button
    // would read "!<common_yes>" instead of "!common_yes".
    kit::RefreshTexts(*root);
    EXPECT_EQ(title.Text(), "!common_confirm");
    EXPECT_EQ(button.Text()->Text(), "!common_yes");

    // A key with no words of its own leaves the label's words as they stand, and a title's authored words show.
    kit::SetTextLookup([](std::string_view key) { return std::string(key); });
    kit::RefreshTexts(*root);
    EXPECT_EQ(title.Text(), "!common_confirm");
    EXPECT_EQ(kit::Title(*root, "loader_title", {.authored = "Marlow"}).Text(), "Marlow");
    // This lookup answers any key with the same word. The title changing once more proves that it
    // kept its key through the refresh that found no words.
    kit::SetTextLookup([](std::string_view) { return std::string("Marlowe"); });
    kit::RefreshTexts(*root);
    EXPECT_EQ(title.Text(), "Marlowe");
}

TEST_F(Kit, ATapPlaysTheTapSoundBeforeTheHandlerAndASoundThatFailsKeepsTheTap) {
    std::vector<std::string> heard;
    kit::SetTapSound([&] { heard.push_back("tap"); });
    auto button = kit::Button(*root, "go", kit::Yellow).OnClick([&] { heard.push_back("go"); });
    EXPECT_LT(button.Get().PressedScale, 1.0f); // it shrinks while pressed
    // Press runs the whole tap path directly, without pointer events, so the list shows the order
    // of sound and handler.
    button.Get().Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"tap", "go"}));

    // The exception has to be caught and logged inside the tap. The failing sound adds nothing to
    // the list, so it grows only by the handler's entry: tap, go, go.
    kit::SetTapSound([] { throw std::runtime_error("no device"); });
    button.Get().Press();
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "tap sound failed: no device"));
    EXPECT_EQ(heard.back(), "go");
    EXPECT_EQ(heard.size(), 3u);

    // A disabled button takes no taps and shows the grey face.
    button.SetEnabled(false);
    button.Get().Press();
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Kit, TabsBadgesAndBarsKeepTheirState) {
    // The listener is added after the tabs are built with the second one selected, so the list
    // holds only changes made from here on.
    auto& tabs = kit::Tabs(*root, {.keys = {"one", "two", "three"}, .selected = 1});
    std::vector<int> changes;
    tabs.OnChanged.Add([&](int index) { changes.push_back(index); });
    EXPECT_EQ(tabs.Selected(), 1);
    tabs.TabAt(2)->Press();
    tabs.Select(2); // already on: no second change
    tabs.Select(7); // out of range: ignored
    EXPECT_EQ(tabs.Selected(), 2);
    // Three requests give one entry: the press on tab 2 counts, while selecting it again and
    // asking for tab 7 report nothing.
    EXPECT_EQ(changes, (std::vector<int>{2}));

    Node& holder = kit::Panel(*root);
    auto& badge = kit::AddBadge(holder, 0);
    EXPECT_FALSE(badge.GetNode().ActiveSelf()); // nothing to count: hidden
    badge.SetCount(150);
    EXPECT_TRUE(badge.GetNode().ActiveSelf());
    // 150 is more than the badge writes out, so it is shown as "99+".
    EXPECT_EQ(badge.GetNode().Find("Count")->Get<engine::ui::Label>()->Text(), "99+");
    badge.SetCount(0);
    // A mark keeps the badge visible even though its count is 0, and shows "!" in place of a
    // number.
    badge.SetMark(true);
    EXPECT_TRUE(badge.GetNode().ActiveSelf());
    EXPECT_EQ(badge.GetNode().Find("Count")->Get<engine::ui::Label>()->Text(), "!");

    auto& bar = kit::Bar(*root, {.size = {400, 40}, .value = 1.7f});
    // The value is clamped on the way in, so 1.7 is stored as 1 and the fill measured below is the
    // full width.
    EXPECT_EQ(bar.Value(), 1.0f);
    Node& fill = *bar.GetNode().Find("Fill");
    const float full = engine::ui::RectTransform::Of(fill).Size().x;
    // One hundredth of a 400-wide bar would be about 4 units, less than the fill is high, so the
    // minimum width takes over.
    bar.SetValue(0.01f);
    // Never narrower than its rounded ends; at 0 there is no fill at all.
    EXPECT_GE(engine::ui::RectTransform::Of(fill).Size().x, engine::ui::RectTransform::Of(fill).Size().y);
    EXPECT_LT(engine::ui::RectTransform::Of(fill).Size().x, full);
    bar.SetValue(0);
    EXPECT_FALSE(fill.ActiveSelf());
}

TEST_F(Kit, PlacementHelpersPutWidgetsAgainstTheParentsEdges) {
    Node& parent = kit::Panel(*root, {.size = {800, 600}});
    struct Case {
        kit::At At;
        glm::vec2 Centre; // in the parent's space (pivot in the middle)
    };
    // The parent is 800 x 600 about its middle, so its edges lie at ±400 and ±300, and each child
    // is 100 x 100. Top(20) puts the centre at 300 - 20 - 50 = 230; TopLeft(10, 20) gives x = -400
    // + 10 + 50 = -340 and y = 230. Offsets from an edge point inwards, while those of Centre are
    // plain coordinates.
    const Case cases[] = {
        {kit::Top(20), {0, 300 - 20 - 50}},
        {kit::Bottom(20), {0, -300 + 20 + 50}},
        {kit::Left(10), {-400 + 10 + 50, 0}},
        {kit::Right(10, 5), {400 - 10 - 50, 5}},
        {kit::TopLeft(10, 20), {-400 + 60, 300 - 70}},
        {kit::BottomRight(10, 20), {400 - 60, -300 + 70}},
        {kit::Centre(30, -40), {30, -40}},
    };
    for (const Case& c : cases) {
        Node& child = parent.AddChild("Child");
        auto& rect = engine::ui::RectTransform::Of(child);
        c.At.Apply(rect, {100, 100});
        const auto placed = rect.RectInParent();
        EXPECT_NEAR(placed.Centre().x, c.Centre.x, 0.01f);
        EXPECT_NEAR(placed.Centre().y, c.Centre.y, 0.01f);
    }
    Node& stretched = parent.AddChild("Filled");
    // The first and third insets are horizontal and the other two vertical: 10 + 30 = 40 comes off
    // the width and 20 + 40 = 60 off the height. The size passed to Apply has no effect on a
    // stretched rectangle, hence the zeros.
    kit::Fill({10, 20, 30, 40}).Apply(engine::ui::RectTransform::Of(stretched), {0, 0});
    const auto filled = engine::ui::RectTransform::Of(stretched).RectInParent();
    EXPECT_EQ(filled.Size, glm::vec2(800 - 40, 600 - 60));
}

TEST_F(Kit, ADialogsRibbonWidensForLongWordsUpToTheCloseButtonAndNarrowsAgain) {
    Node& dialog = kit::Dialog(*root, {.title = "title", .size = {860, 560}});
    auto& ribbon = engine::ui::RectTransform::Of(*dialog.Find("Title"));
    // The width with a short title, taken as the floor to which the ribbon must return.
    const float least = ribbon.SizeDelta().x;
    const auto setTitle = [&](std::string words) {
        // The words are captured by value because the kit keeps the lookup after this call has
        // returned.
        kit::SetTextLookup([words](std::string_view) { return words; });
        kit::RefreshTexts(*root);
        // The ribbon is measured after a frame, which gives the layout time to follow the new
        // words.
        world.Frame(1.0 / 60, false);
    };

    setTitle("A title far too long for the least width of a ribbon");
    EXPECT_GT(ribbon.SizeDelta().x, least);
    // The ribbon and the close button are both children of the dialog, so their edges can be
    // compared in its space.
    const float closeLeft = engine::ui::RectTransform::Of(*dialog.Find("Close")).RectInParent().Min.x;
    EXPECT_LE(ribbon.RectInParent().Max().x, closeLeft);

    setTitle("Hi");
    // The ribbon must return to its first width, which shows that the widening is worked out
    // afresh and doesn't build up.
    EXPECT_FLOAT_EQ(ribbon.SizeDelta().x, least);
}

// A layer drawn as tall as it is shown, added to a node already on screen rather than as a screen is built: it shows
// its picture at once.
TEST_F(Kit, ALayerDrawnAtItsShownHeightOnAShownNodeHasItsPictureAtOnce) {
    Node& layer = root->AddChild("Sky");
    engine::ui::RectTransform::Of(layer).Place({0.5f, 0.5f}, {0, 0}, {540, 1170});
    auto& image = layer.Add<engine::ui::Image>();
    // Confirms the premise of the test: the node is already live when the picture is asked for.
    ASSERT_TRUE(layer.ActiveInHierarchy());
    // The drawing is given as 540 x 960 but the layer is 1170 high. The picture must keep the
    // width of 540 and take the height of 1170, with no frame run in between.
    kit::DrawAtShownHeight(image, "ui/home/home_sky.svg", {540, 960});
    EXPECT_EQ(image.Sprite.PixelSize, glm::vec2(540, 1170));
}
