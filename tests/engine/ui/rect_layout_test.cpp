#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

glm::vec2 ScreenMin(const RectTransform& rect) { return glm::vec2(rect.WorldCorners()[0]); }
glm::vec2 ScreenMax(const RectTransform& rect) { return glm::vec2(rect.WorldCorners()[2]); }

// Half the design size: every unit is half a pixel.
class HalfScreen : public UiFixture {
protected:
    HalfScreen() : UiFixture({540, 960}) {}
};

TEST_F(HalfScreen, AnchorsAndPivotsPlaceRectanglesInScaledPixels) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(RectTransform::Of(*canvasNode).Size(), glm::vec2(1080, 1920));

    // Stretched over the canvas with margins left 100, bottom 200, right 300, top 400 units.
    Node& panel = canvasNode->AddChild("Panel");
    RectTransform& stretched = RectTransform::Of(panel);
    stretched.Stretch({100, 200, 300, 400});
    ExpectNear(stretched.Size(), {680, 1320});
    ExpectNear(ScreenMin(stretched), {50, 100});
    ExpectNear(ScreenMax(stretched), {390, 760});
    ExpectNear(stretched.OffsetMin(), {100, 200});
    ExpectNear(stretched.OffsetMax(), {-300, -400});

    // A 200x100 child pinned to the panel's top-right corner by its own top-right corner, 10 units in.
    Node& badge = panel.AddChild("Badge");
    RectTransform& pinned = RectTransform::Of(badge);
    pinned.Place({1, 1}, {-10, -10}, {200, 100}, {1, 1});
    ExpectNear(ScreenMax(pinned), {390 - 5, 760 - 5});
    ExpectNear(ScreenMin(pinned), {385 - 100, 755 - 50});

    // The parent shrinks: the child follows its anchor.
    stretched.SetOffsetMax({-100, -400});
    ExpectNear(ScreenMax(pinned), {490 - 5, 755});

    // Moving the node directly moves its anchored position with it.
    badge.SetLocalPosition(badge.LocalPosition() + glm::vec3(-40, 0, 0));
    canvas->Refresh();
    ExpectNear(pinned.AnchoredPosition(), {-50, -10});

    // Offsets and size delta are two views of one rectangle.
    pinned.SetOffsetMin({-300, -200});
    ExpectNear(pinned.SizeDelta(), {250, 190});
    ExpectNear(pinned.OffsetMax(), {-50, -10});
}

// Frames write only what changed: a rectangle moved under another parent takes its place there in the next
// frame, and one moved directly keeps its anchored position in step without any refresh.
TEST_F(UiFixture, FramesPlaceMovedRectanglesAndFollowDirectMoves) {
    Node& left = Box(*canvasNode, "Left", {0.5f, 0.5f}, {-200, 0}, {100, 100});
    Node& right = Box(*canvasNode, "Right", {0.5f, 0.5f}, {200, 0}, {300, 300});
    Node& badge = Box(left, "Badge", {1, 1}, {0, 0}, {10, 10});
    RectTransform& pinned = RectTransform::Of(badge);
    Frame();
    ExpectNear(glm::vec2(badge.WorldPosition()), glm::vec2(540 - 200 + 50, 960 + 50));

    badge.SetParent(&right, false);
    Frame();
    ExpectNear(glm::vec2(badge.WorldPosition()), glm::vec2(540 + 200 + 150, 960 + 150));

    // Pooled copies come back under a parent they were built beside: each is placed again.
    Node& pooled = world.ActiveScene().CreateNode("Pooled");
    Node& card = Box(pooled, "Card", {0, 0}, {20, 30}, {10, 10});
    card.SetParent(&right, false);
    Frame();
    ExpectNear(glm::vec2(card.WorldPosition()), glm::vec2(540 + 200 - 150 + 20, 960 - 150 + 30));

    badge.SetLocalPosition(badge.LocalPosition() + glm::vec3(-40, 5, 0));
    Frames(2);
    ExpectNear(pinned.AnchoredPosition(), {-40, 5});
    // The parent grows by 100 units each way: the badge follows its corner and keeps the move.
    RectTransform::Of(right).SetSizeDelta({500, 500});
    ExpectNear(glm::vec2(badge.WorldPosition()), glm::vec2(540 + 200 + 250 - 40, 960 + 250 + 5));
}

TEST_F(UiFixture, ScalerMatchesWidthOrHeight) {
    CanvasScaler scaler;
    scaler.MatchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1080, 2400}), 1);
    scaler.MatchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1080, 2400}), 2400.0f / 1920.0f);
    scaler.MatchWidthOrHeight = 0.5f;
    EXPECT_NEAR(scaler.ScaleFor({2160, 1920}), std::sqrt(2.0f), 1e-5f);
}

// Kept whole, the 1080x1920 layout fits any screen: the canvas grows along the longer side instead.
TEST_F(UiFixture, ScalerKeptWholeNeverCutsTheReference) {
    CanvasScaler scaler;
    scaler.MatchWidthOrHeight = 0.5f;
    scaler.KeepReferenceWhole = true;
    struct Case {
        glm::ivec2 Screen;
        float Scale;
    };
    for (const Case& c :
         {Case{{540, 960}, 0.5f}, Case{{540, 1170}, 0.5f}, Case{{1280, 720}, 0.375f}, Case{{1080, 1920}, 1}}) {
        const float scale = scaler.ScaleFor(c.Screen);
        EXPECT_NEAR(scale, c.Scale, 1e-5f) << c.Screen.x << "x" << c.Screen.y;
        EXPECT_GE(float(c.Screen.x) / scale, 1080 - 1e-2f);
        EXPECT_GE(float(c.Screen.y) / scale, 1920 - 1e-2f);
    }
}

// Kept to the reference's shape, a wide window's canvas is the portrait column in its middle: what hangs from the
// canvas's corners stays beside the column, and a fill across the screen still reaches the window's sides and takes
// the taps there. A tall phone's canvas is as wide as the screen.
TEST_F(UiFixture, ACanvasKeptToTheReferenceShapeIsTheMiddleColumnOfAWideWindow) {
    auto* scaler = canvasNode->Get<CanvasScaler>();
    scaler->MatchWidthOrHeight = 0.5f;
    scaler->KeepReferenceWhole = true;
    scaler->KeepReferenceShape = true;
    Node& corner = Box(*canvasNode, "Corner", {0, 1}, {50, -50}, {100, 100});
    Node& parent = canvasNode->AddChild("Popup");
    RectTransform::Of(parent).Stretch();
    Node& dim = parent.AddChild("Dim");
    RectTransform::Of(dim).Stretch({0, 20, 0, 20});
    dim.Add<Image>();
    dim.Add<ScreenWidthFill>();
    struct Case {
        glm::ivec2 Screen;
        float ColumnLeft; // pixels
    };
    // 1280 x 720: the scale is 0.375, the column 405 pixels wide.
    for (const Case& c : {Case{{1280, 720}, (1280 - 405) / 2.0f}, Case{{540, 1170}, 0}, Case{{540, 960}, 0}}) {
        Screen::SetSize(c.Screen);
        Frames(2);
        const float scale = canvas->ScaleFactor();
        ExpectNear(ScreenMin(RectTransform::Of(corner)), {c.ColumnLeft, c.Screen.y - 100 * scale}, 0.05f);
        ExpectNear(ScreenMin(RectTransform::Of(dim)), {0, 20 * scale}, 0.05f);
        ExpectNear(ScreenMax(RectTransform::Of(dim)), {float(c.Screen.x), c.Screen.y - 20 * scale}, 0.05f);
    }
    Screen::SetSize({1280, 720});
    Frames(2);
    int taps = 0;
    auto& button = dim.Add<Button>();
    button.OnClick.Bind([&] { ++taps; });
    Tap({20, 360});
    EXPECT_EQ(taps, 1) << "the dim takes a tap at the window's side";
}

TEST_F(UiFixture, SafeAreaFitsTheNodeInsideTheNotch) {
    Screen::SetSize({1080, 2400});
    Screen::SetSafeArea(Rect{{0, 100}, {1080, 2200}});
    Node& node = canvasNode->AddChild("Safe");
    auto& rect = RectTransform::Of(node);
    rect.Stretch();
    node.Add<SafeArea>();
    Frame();
    ExpectNear(ScreenMin(rect), {0, 100}, 0.01f);
    ExpectNear(ScreenMax(rect), {1080, 2300}, 0.01f);
}

struct LinearCase {
    const char* Name;
    bool Vertical;
    bool ControlSize;
    bool ForceExpand;
    Alignment Align;
    // The three children's rectangles (x, y from the group's top-left, width, height) that must result.
    std::array<glm::vec4, 3> Expected;
};

void PrintTo(const LinearCase& c, std::ostream* out) { *out << c.Name; }

class LinearLayouts : public UiFixture, public testing::WithParamInterface<LinearCase> {};

// A 1000x400 group with padding left 10, right 20, top 30, bottom 40 and spacing 5 lays out children that want
// 100, 200 and 300 units (the middle one flexible).
TEST_P(LinearLayouts, PlaceChildren) {
    const LinearCase& c = GetParam();
    Node& groupNode = Box(*canvasNode, "Group", {0.5f, 0.5f}, {0, 0},
                          c.Vertical ? glm::vec2(400, 1000) : glm::vec2(1000, 400), false);
    LinearLayoutGroup* group = nullptr;
    if (c.Vertical)
        group = &groupNode.Add<VerticalLayoutGroup>();
    else
        group = &groupNode.Add<HorizontalLayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    group->SetChildControl(c.ControlSize, c.ControlSize);
    group->SetChildForceExpand(c.ForceExpand, c.ForceExpand);
    group->SetChildAlignment(c.Align);
    std::vector<RectTransform*> children;
    for (int i = 0; i < 3; ++i) {
        Node& child = Box(groupNode, "Child" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, glm::vec2(float(i + 1) * 100));
        auto& element = child.Add<LayoutElement>();
        element.PreferredWidth = element.PreferredHeight = float(i + 1) * 100;
        if (i == 1) element.FlexibleWidth = element.FlexibleHeight = 1;
        children.push_back(&RectTransform::Of(child));
    }
    LayoutRebuilder::ForceRebuild(groupNode);
    const Rect groupRect = RectTransform::Of(groupNode).LocalRect();
    for (size_t i = 0; i < 3; ++i) {
        const Rect r = children[i]->RectInParent();
        const glm::vec2 fromTopLeft(r.Min.x - groupRect.Min.x, groupRect.Max().y - r.Max().y);
        SCOPED_TRACE(testing::Message() << c.Name << " child " << i);
        ExpectNear(fromTopLeft, {c.Expected[i].x, c.Expected[i].y});
        ExpectNear(r.Size, {c.Expected[i].z, c.Expected[i].w});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, LinearLayouts,
    testing::Values(
        // Children keep their sizes, sit in a row from the left, top-aligned in the padding.
        LinearCase{"row",
                   false,
                   false,
                   false,
                   Alignment::UpperLeft,
                   {glm::vec4(10, 30, 100, 100), glm::vec4(115, 30, 200, 200), glm::vec4(320, 30, 300, 300)}},
        // Centred: the row's 610 units sit in the middle of the 970 inside the padding; heights centred in 330.
        LinearCase{"centred row",
                   false,
                   false,
                   false,
                   Alignment::MiddleCenter,
                   {glm::vec4(190, 145, 100, 100), glm::vec4(295, 95, 200, 200), glm::vec4(500, 45, 300, 300)}},
        // Controlled sizes: the flexible middle child takes the 360 spare units, and only it fills the height.
        LinearCase{"controlled row",
                   false,
                   true,
                   false,
                   Alignment::UpperLeft,
                   {glm::vec4(10, 30, 100, 100), glm::vec4(115, 30, 560, 330), glm::vec4(680, 30, 300, 300)}},
        // Force expand shares the spare units among all three.
        LinearCase{"expanded row",
                   false,
                   true,
                   true,
                   Alignment::UpperLeft,
                   {glm::vec4(10, 30, 220, 330), glm::vec4(235, 30, 320, 330), glm::vec4(560, 30, 420, 330)}},
        LinearCase{"column",
                   true,
                   false,
                   false,
                   Alignment::UpperLeft,
                   {glm::vec4(10, 30, 100, 100), glm::vec4(10, 135, 200, 200), glm::vec4(10, 340, 300, 300)}},
        LinearCase{"bottom-right column",
                   true,
                   false,
                   false,
                   Alignment::LowerRight,
                   {glm::vec4(280, 350, 100, 100), glm::vec4(180, 455, 200, 200), glm::vec4(80, 660, 300, 300)}}),
    [](const auto& info) {
        std::string name = info.param.Name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::erase(name, '-');
        return name;
    });

// Any size source on a child can take it out of its group's layout (a dragged copy of an item does), as a layout
// element that is told to ignore layout does.
struct LeftOutWhileAsked : Component, LayoutSource {
    bool LeftOut = false;
    float PreferredSize(int) const override { return 100; }
    bool IgnoresLayout() const override { return LeftOut; }
};

TEST_F(UiFixture, AChildWhoseSizeSourceAsksToBeLeftOutTakesNoPlaceInItsRow) {
    Node& groupNode = Box(*canvasNode, "Row", {0.5f, 0.5f}, {0, 0}, {1000, 200}, false);
    auto& group = groupNode.Add<HorizontalLayoutGroup>();
    group.SetChildAlignment(Alignment::UpperLeft);
    group.SetChildControl(false, false);
    group.SetChildForceExpand(false, false);
    Node& first = Box(groupNode, "First", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& source = first.Add<LeftOutWhileAsked>();
    Node& second = Box(groupNode, "Second", {0.5f, 0.5f}, {0, 0}, {100, 100});
    second.Add<LayoutElement>().PreferredWidth = 100;
    const float left = RectTransform::Of(groupNode).LocalRect().Min.x;
    LayoutRebuilder::ForceRebuild(groupNode);
    EXPECT_NEAR(RectTransform::Of(second).RectInParent().Min.x - left, 100, 1e-3f);
    source.LeftOut = true;
    LayoutRebuilder::ForceRebuild(groupNode);
    EXPECT_NEAR(RectTransform::Of(second).RectInParent().Min.x - left, 0, 1e-3f);
}

TEST_F(UiFixture, GridFillsRowsAndFitterSizesContent) {
    Node& gridNode = Box(*canvasNode, "Grid", {0.5f, 1}, {0, 0}, {500, 10}, false);
    RectTransform::Of(gridNode).SetPivot({0.5f, 1});
    auto& grid = gridNode.Add<GridLayoutGroup>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 20});
    grid.SetPadding({5, 5, 5, 5});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    gridNode.Add<ContentSizeFitter>().SetFit(ContentSizeFitter::Fit::PreferredSize,
                                             ContentSizeFitter::Fit::PreferredSize);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(&RectTransform::Of(Box(gridNode, "Cell", {0.5f, 0.5f}, {0, 0}, {1, 1})));
    LayoutRebuilder::ForceRebuild(gridNode);
    // Three columns: 5 + 3 x 100 + 2 x 10 + 5 wide; three rows: 5 + 3 x 50 + 2 x 20 + 5 tall.
    ExpectNear(RectTransform::Of(gridNode).Size(), {330, 200});
    const Rect first = cells[0]->RectInParent();
    const Rect fifth = cells[4]->RectInParent();
    const Rect seventh = cells[6]->RectInParent();
    ExpectNear(first.Size, {100, 50});
    ExpectNear(fifth.Min - first.Min, {110, -70});
    ExpectNear(seventh.Min - first.Min, {0, -140});
}

TEST_F(UiFixture, DirtyLayoutsRebuildOncePerFrameUnlessForced) {
    Node& column = Box(*canvasNode, "Column", {0.5f, 0.5f}, {0, 0}, {400, 10}, false);
    auto& group = column.Add<VerticalLayoutGroup>();
    group.SetChildForceExpand(false, false);
    column.Add<ContentSizeFitter>().SetFit(ContentSizeFitter::Fit::Unconstrained,
                                           ContentSizeFitter::Fit::PreferredSize);
    Box(column, "A", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Frame();
    EXPECT_FLOAT_EQ(RectTransform::Of(column).Size().y, 100);

    Node& second = Box(column, "B", {0.5f, 0.5f}, {0, 0}, {100, 60});
    // Not yet: the change waits for the frame (or a forced rebuild).
    EXPECT_FLOAT_EQ(RectTransform::Of(column).Size().y, 100);
    Frame();
    EXPECT_FLOAT_EQ(RectTransform::Of(column).Size().y, 160);

    RectTransform::Of(second).SetSizeDelta({100, 20});
    LayoutRebuilder::ForceRebuild(column);
    EXPECT_FLOAT_EQ(RectTransform::Of(column).Size().y, 120);

    // A hidden child leaves the column.
    second.SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(RectTransform::Of(column).Size().y, 100);
    EXPECT_EQ(LayoutRebuilder::DirtyCount(), 0u);
}

} // namespace
