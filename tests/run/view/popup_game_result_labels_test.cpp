// The result popup's floating labels rise, fade and go, and go at once with their host.
#include <gtest/gtest.h>

#include "../../ui/hud/hud_fixture.h"
#include "combat/units/unit_base.h"
#include "engine/core/routine.h"
#include "engine/render/camera_component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "run/player_instance.h"
#include "run/view/popup_game_result.h"

namespace {

using namespace marlow;

// Carries no behaviour of its own: it gives the routines a component to run on, and a label an
// owner that a test can destroy.
class Host : public engine::Component {};

class FloatLabels : public hudtest::HudFixture {
protected:
    // The host and the layer that takes the labels are one node here, stretched over the popup
    // manager's node.
    FloatLabels() {
        engine::Node& node = Popups().GetNode().AddChild("LabelHost");
        engine::ui::RectTransform::Of(node).Stretch();
        host = &node.Add<Host>();
        parent = engine::Ref<engine::Node>(&node);
    }
    // Gold, gem and blueprint labels all go by this one node name, so the lookup serves each test.
    // It gives null once a label has been released, which is how the tests see its end.
    engine::Node* Label() const { return parent->Find("WinGoldFloatLabel(pooled)"); }

    Host* host = nullptr;
    engine::Ref<engine::Node> parent;
};

TEST_F(FloatLabels, AGoldLabelRisesFadesAndIsReleased) {
    host->StartRoutine(
        PopupGameResult::CoFloatGoldLabel(parent, {540, 900, 0}, 1500, engine::Ref<engine::Object>(host), 1));
    Frame();
    ASSERT_NE(Label(), nullptr);
    EXPECT_EQ(Label()->GetInChildren<engine::ui::Label>()->Text(), "+1500");
    // After 0.3 s of the 0.4 s motion the label must still be there, above its start at y 900 and
    // partly faded; the next 0.3 s carry it past the end.
    Run(0.3);
    ASSERT_NE(Label(), nullptr);
    EXPECT_GT(Label()->WorldPosition().y, 900);
    EXPECT_LT(Label()->Get<engine::ui::CanvasGroup>()->Alpha(), 1);
    Run(0.3);
    EXPECT_EQ(Label(), nullptr) << "0.4 s of motion, then it is gone";
}

TEST_F(FloatLabels, AShortScaleIsRaisedAndALabelGoesWithItsHost) {
    // 0.1 is raised to 0.28: about 0.11 s of motion, not 0.04.
    host->StartRoutine(PopupGameResult::CoFloatTextLabel(
        parent, {540, 900, 0}, "+3", PopupGameResult::GemFloatLabelColor, engine::Ref<engine::Object>(host), 0.1f));
    // At 0.06 s a label with the raw scale, 0.4 s x 0.1 = 0.04 s, would be gone already. With 0.28
    // it lasts 0.112 s, so it is still up here and gone at 0.18 s.
    Run(0.06);
    EXPECT_NE(Label(), nullptr);
    Run(0.12);
    EXPECT_EQ(Label(), nullptr);

    // The routine runs on the fixture's host, which lives on, and only the owner handed to the
    // label is destroyed. So the label's end must come from its watching that owner, not from the
    // routine being stopped along with its component.
    engine::Node& other = parent->AddChild("OtherHost");
    Host& shortLived = other.Add<Host>();
    host->StartRoutine(
        PopupGameResult::CoFloatGemLabel(parent, {540, 900, 0}, "+7", engine::Ref<engine::Object>(&shortLived)));
    Frame();
    ASSERT_NE(Label(), nullptr);
    other.Destroy();
    Frame();
    Frame();
    EXPECT_EQ(Label(), nullptr);
}

// A label goes back to its pool when it ends and the next one takes it up again, in that label's own colour.
TEST_F(FloatLabels, ALabelReturnsToItsPoolAndComesBackInTheNextLabelsColour) {
    host->StartRoutine(PopupGameResult::CoFloatBlueprintGrantLabel(parent, {540, 900, 0}, EquipmentType::Weapon, 2,
                                                                   engine::Ref<engine::Object>(host), 1));
    Frame();
    engine::Node* first = Label();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetInChildren<engine::ui::Label>()->Color, PopupGameResult::BlueprintFloatLabelColor);
    // Longer than the 0.4 s motion, so the label is back in the pool before the next one is asked
    // for.
    Run(0.6);
    ASSERT_EQ(Label(), nullptr);
    host->StartRoutine(
        PopupGameResult::CoFloatGoldLabel(parent, {540, 900, 0}, 40, engine::Ref<engine::Object>(host), 1));
    Frame();
    ASSERT_EQ(Label(), first) << "the same label, out of the pool";
    EXPECT_EQ(first->GetInChildren<engine::ui::Label>()->Color, PopupGameResult::GoldFloatLabelColor);
    // The first flight left the label faded, so taking it up again has to reset the alpha. One
    // frame of the new motion has already run, hence a bound of 0.9 and not exactly 1.
    EXPECT_GT(first->Get<engine::ui::CanvasGroup>()->Alpha(), 0.9f) << "it starts opaque again";
}

// The exit label of a won blueprint run stands over the squad's leader, on a scaled and moved layer as on any.
TEST_F(FloatLabels, TheExitLabelStandsOverTheLeaderOnTheCanvasPlane) {
    engine::Node& eye = world.ActiveScene().CreateNode("Main Camera");
    eye.SetTag("MainCamera");
    eye.SetWorldPosition({0, 0, -15});
    engine::Camera& camera = eye.Add<engine::Camera>();
    camera.SetPixelSize({1080, 1920});
    auto& squad = world.ActiveScene().CreateNode("Squad").Add<PlayerInstance>();
    auto& leader = squad.GetNode().AddChild("Leader").Add<UnitBase>();
    leader.GetNode().SetWorldPosition({1.5f, 2, 0});
    squad.SetLeader(&squad, &leader);
    // With half the scale and a shift, the layer's own coordinates no longer match the canvas's,
    // so a result given in layer coordinates would miss the leader's screen point.
    parent->SetLocalScale(glm::vec3(0.5f));
    parent->SetLocalPosition({120, -80, 0});
    const glm::vec3 screen = camera.WorldToScreenPoint(leader.PosCenter());
    ASSERT_GT(screen.z, 0);
    const glm::vec3 at =
        PopupGameResult::ResolveUiWorldPositionOverUnit(&engine::ui::RectTransform::Of(*parent), &squad);
    EXPECT_NEAR(at.x, screen.x, 0.01f);
    EXPECT_NEAR(at.y, screen.y, 0.01f);
    // Without a leader it stands where the layer does.
    PlayerInstance& alone = world.ActiveScene().CreateNode("Alone").Add<PlayerInstance>();
    const glm::vec3 home =
        PopupGameResult::ResolveUiWorldPositionOverUnit(&engine::ui::RectTransform::Of(*parent), &alone);
    EXPECT_EQ(home, parent->WorldPosition());
}

} // namespace
