/*
 * Checks that a node built from a registered template carries the template's path by the time its
 * components wake.
 */
#include <gtest/gtest.h>

#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace {
// Copies the path during Awake, since reading it after Instantiate could not tell whether it was
// set in time.
struct SeesItsTemplate : engine::Component {
    std::string Seen;
    void Awake() override { Seen = GetNode().TemplatePath(); }
};
} // namespace

TEST(TemplatePathTest, ATemplateRootKnowsItsPathBeforeItWakes) {
    engine::World world;
    engine::World::RegisterTemplate("Test/Templates/Knows", [](engine::Node& root) {
        root.Add<SeesItsTemplate>();
        root.AddChild("Part");
    });
    engine::Node* root = world.Instantiate("Test/Templates/Knows");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Get<SeesItsTemplate>()->Seen, "Test/Templates/Knows");
    EXPECT_EQ(root->Find("Part")->TemplatePath(), "") << "only the root is the template";
    EXPECT_EQ(world.Instantiate([](engine::Node&) {}).TemplatePath(), "");
}
