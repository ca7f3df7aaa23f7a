#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/label.h"
#include "ui/widgets/ui_affordable_cost_label.h"

namespace {

using namespace marlow;

TEST(AffordableCostLabel, APriceTurnsRedWhenShortAndBackToItsOwnColour) {
    engine::World world;
    auto& label = world.ActiveScene().CreateNode("Price").Add<engine::ui::Label>();
    const glm::vec4 own{0.2f, 0.8f, 0.3f, 1};
    label.Style.Color = own;
    glm::vec4 remembered{0};
    bool captured = false;
    UiAffordableCostLabel::Apply(&label, false, remembered, captured); // before capturing: nothing
    EXPECT_EQ(label.Style.Color, own);
    UiAffordableCostLabel::RememberDefaultColor(&label, remembered, captured);
    UiAffordableCostLabel::Apply(&label, false, remembered, captured);
    EXPECT_EQ(label.Style.Color, UiAffordableCostLabel::InsufficientColor);
    UiAffordableCostLabel::RememberDefaultColor(&label, remembered, captured); // taken once only
    UiAffordableCostLabel::Apply(&label, true, remembered, captured);
    EXPECT_EQ(label.Style.Color, own);
}

} // namespace
