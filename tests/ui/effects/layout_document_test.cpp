// Layout documents round-trip without their unset members, and nodes are placed in their parents by their
// constraints so that measuring them back gives the rectangle they were placed from.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "ui/effects/layout_document.h"

namespace {

using namespace marlow::AgenticUI;
using engine::ui::RectTransform;

// Checks layout documents as text and as placed rectangles. The first tests write and read JSON
// and turn constraint names into one fixed set for each axis. The placement tests then hand a
// pixel rectangle, measured from the parent's bottom-left corner, to the layout code, which sets
// the child's anchors, and measure the child back in the same coordinates. Since each pin gives
// the same rectangle at first, the parent is resized afterwards to show which edges or margins the
// pin really holds.
TEST(LayoutDocument, UnsetMembersAreLeftOutAndReadBackUnset) {
    AgenticUILayoutDocument doc;
    doc.RootNodeId = "root";
    AgenticUILayoutNode node;
    node.Id = "root";
    node.Layout = std::make_shared<AgenticLayoutRect>(AgenticLayoutRect{0, 0, 1080, 1920});
    doc.Nodes.push_back(node);
    const std::string text = AgenticUILayoutJson::Serialize(doc);
    // The names are searched for in the whole text, so an unset member written as null would fail
    // as well.
    for (const char* absent : {"fontSize", "imageSliced", "rotation", "parentId", "constraints", "spriteLookupRoot"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    EXPECT_NE(text.find("\n"), std::string::npos) << "indented";
    // The test never sets the coordinate space, so this is the document's default being written
    // out.
    EXPECT_NE(text.find("\"coordinateSpace\": \"pixels_parent_bottom_left\""), std::string::npos) << text;

    auto back = AgenticUILayoutJson::Deserialize(text);
    // Stops the test here, since the lines below read through the result.
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Nodes.size(), 1u);
    EXPECT_FALSE(back->Nodes[0].FontSize);
    EXPECT_FALSE(back->Nodes[0].ImageSliced);
    EXPECT_FALSE(back->Nodes[0].Rotation);
    EXPECT_EQ(back->Nodes[0].Layout->Height, 1920);

    // A node with little given: a missing active flag reads as true, and a colour object with no
    // channels reads as opaque white.
    auto read = AgenticUILayoutJson::Deserialize(
        R"({"schemaVersion": 1, "nodes": [{"id": "a", "color": {}, "fontSize": 32, "nodeKind": "text"}]})");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->Nodes[0].Active);
    EXPECT_EQ(read->Nodes[0].Color->ToEngineColor(), glm::vec4(1));
    EXPECT_EQ(read->Nodes[0].FontSize, 32.0f);
    EXPECT_EQ(read->Nodes[0].NodeKind, AgenticUIKinds::Text);
}

TEST(LayoutDocument, DesignToolConstraintNamesNormalise) {
    using U = AgenticUILayoutTransformUtil;
    // One raw name with the result expected on each axis; nullopt means the name has no meaning on
    // that axis.
    struct Case {
        const char* Raw;
        std::optional<std::string> Horizontal;
        std::optional<std::string> Vertical;
    };
    // Case and outer spaces do not matter. Min, max, stretch, scale and center work on both axes,
    // while LEFT or TOP_BOTTOM fit only their own. The whole word must match, so "left-ish" gives
    // nothing.
    const std::vector<Case> cases{
        {"LEFT", "LEFT", std::nullopt},
        {"  min ", "LEFT", "TOP"},
        {"Max", "RIGHT", "BOTTOM"},
        {"stretch", "LEFT_RIGHT", "TOP_BOTTOM"},
        {"scale", "SCALE", "SCALE"},
        {"center", "CENTER", "CENTER"},
        {"TOP_BOTTOM", std::nullopt, "TOP_BOTTOM"},
        {"  ", std::nullopt, std::nullopt},
        {"left-ish", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U::NormalizeHorizontalFromFigma(std::string(c.Raw)), c.Horizontal) << c.Raw;
        EXPECT_EQ(U::NormalizeVerticalFromFigma(std::string(c.Raw)), c.Vertical) << c.Raw;
    }
    EXPECT_EQ(U::NormalizeHorizontalFromFigma(std::nullopt), std::nullopt);
}

// Holds a parent of 400 by 300 and one child. Place and Placed use the same bottom-left
// coordinates, so what goes in can be compared with what comes out.
class LayoutPlacement : public testing::Test {
protected:
    LayoutPlacement() {
        engine::World::RegisterScene("LayoutPlacement", [](engine::Scene&) {});
        world.LoadScene("LayoutPlacement");
        engine::Node& parentNode = world.ActiveScene().CreateNode("Parent");
        parent = &RectTransform::Of(parentNode);
        parent->Place({0.5f, 0.5f}, {0, 0}, {400, 300});
        child = &RectTransform::Of(parentNode.AddChild("Child"));
    }
    // Where the child's corners are, from the parent's bottom-left corner.
    engine::ui::Rect Placed() const {
        std::optional<AgenticLayoutRect> measured;
        EXPECT_TRUE(AgenticUILayoutTransformUtil::TryGetLayoutRelativeToParent(child, parent, measured));
        return {{measured->X, measured->Y}, {measured->Width, measured->Height}};
    }
    // This helper passes a constraints object even when both names are unset, so the case of no
    // constraints at all has to call the layout code itself.
    void Place(AgenticLayoutRect layout, std::optional<std::string> h, std::optional<std::string> v,
               std::optional<float> rotation = std::nullopt) {
        AgenticUILayoutConstraints constraints{h, v};
        AgenticUILayoutTransformUtil::ApplyParentRelativePixels(child, parent, &layout, &constraints, rotation);
    }
    // Changes the parent alone. The child is not placed again, so whatever moves does so through
    // its anchors.
    void Resize(glm::vec2 size) { parent->SetSizeDelta(size); }

    engine::World world;
    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
};

TEST_F(LayoutPlacement, EveryPinPlacesTheRectangleItWasGivenAndKeepsItsMarginsWhenTheParentResizes) {
    const AgenticLayoutRect layout{10, 20, 100, 50};
    const engine::ui::Rect expected{{10, 20}, {100, 50}};
    for (const char* h : {"LEFT", "RIGHT", "CENTER", "LEFT_RIGHT", "SCALE"})
        for (const char* v : {"TOP", "BOTTOM", "CENTER", "TOP_BOTTOM", "SCALE"}) {
            // Each of the 25 pairs starts from the same parent size, because the anchors and
            // offsets are worked out from it.
            Resize({400, 300});
            Place(layout, std::string(h), std::string(v));
            const engine::ui::Rect placed = Placed();
            EXPECT_NEAR(placed.Min.x, expected.Min.x, 1e-3f) << h << " " << v;
            EXPECT_NEAR(placed.Min.y, expected.Min.y, 1e-3f) << h << " " << v;
            EXPECT_NEAR(placed.Size.x, expected.Size.x, 1e-3f) << h << " " << v;
            EXPECT_NEAR(placed.Size.y, expected.Size.y, 1e-3f) << h << " " << v;
        }

    Place({10, 20, 100, 50}, std::string("LEFT"), std::string("TOP_BOTTOM"));
    Resize({800, 600});
    EXPECT_NEAR(Placed().Min.x, 10, 1e-3f) << "the left edge stays 10 from the left";
    EXPECT_NEAR(Placed().Size.x, 100, 1e-3f);
    // The margin below is 20 and the one above is 300 - 20 - 50 = 230, which leaves a height of
    // 350 in the taller parent.
    EXPECT_NEAR(Placed().Size.y, 600 - 20 - (300 - 20 - 50), 1e-3f) << "top and bottom margins kept";

    Resize({400, 300});
    Place({10, 20, 100, 50}, std::string("SCALE"), std::string("TOP"));
    Resize({800, 300});
    // SCALE keeps pixel margins and not proportions. The right margin is 400 - 10 - 100 = 290, so
    // the width becomes 500; scaling in proportion would give 200.
    EXPECT_NEAR(Placed().Size.x, 800 - 10 - 290, 1e-3f) << "stretches across";
    Resize({800, 600});
    // The top margin stays 230, so the bottom edge is at 600 - 230 - 50 = 320.
    EXPECT_NEAR(Placed().Min.y, 20 + 300, 1e-3f) << "pinned to the top";

    Resize({400, 300});
    Place({10, 20, 100, 50}, std::string(" "), std::string("BOTTOM"));
    Resize({800, 600});
    EXPECT_NEAR(Placed().Min.x, 10, 1e-3f) << "blank horizontal: left";
    EXPECT_NEAR(Placed().Min.y, 20, 1e-3f) << "pinned to the bottom";
}

TEST_F(LayoutPlacement, NegativeSizesRotationsAndMissingConstraints) {
    Place({10, 20, -100, -50}, std::string("LEFT"), std::string("BOTTOM"));
    // A negative size is taken by its magnitude.
    EXPECT_EQ(Placed().Size, glm::vec2(100, 50));

    // A real rotation overrides the named pins: the child is anchored at the parent's bottom-left
    // corner and turns about its own centre, which is at 10 + 50 and 20 + 25.
    Place({10, 20, 100, 50}, std::string("RIGHT"), std::string("TOP"), 0.5f);
    EXPECT_EQ(child->AnchorMin(), glm::vec2(0));
    EXPECT_EQ(child->AnchorMax(), glm::vec2(0));
    EXPECT_EQ(child->Pivot(), glm::vec2(0.5f));
    EXPECT_EQ(child->AnchoredPosition(), glm::vec2(60, 45));
    Place({10, 20, 100, 50}, std::string("RIGHT"), std::string("TOP"), 0.0005f);
    EXPECT_EQ(child->AnchorMin(), glm::vec2(1, 1)) << "a tiny rotation is ignored";

    const AgenticLayoutRect layout{10, 20, 100, 50};
    // With neither constraints nor rotation the anchors span the whole parent, so the margins of
    // 10 and 290 are kept and the width grows to 500.
    AgenticUILayoutTransformUtil::ApplyParentRelativePixels(child, parent, &layout);
    EXPECT_EQ(child->AnchorMin(), glm::vec2(0));
    EXPECT_EQ(child->AnchorMax(), glm::vec2(1));
    Resize({800, 600});
    EXPECT_NEAR(Placed().Size.x, 800 - 300, 1e-3f) << "no constraints: stretched with its margins";
    // A null child must simply be ignored; there is nothing to measure, so the check is that the
    // call returns.
    AgenticUILayoutTransformUtil::ApplyParentRelativePixels(nullptr, parent, &layout);
    std::optional<AgenticLayoutRect> none;
    EXPECT_FALSE(AgenticUILayoutTransformUtil::TryGetLayoutRelativeToParent(nullptr, parent, none));
    EXPECT_FALSE(none);
}

} // namespace
