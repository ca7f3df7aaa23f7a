// Floating battle texts on the fixed tick, run-reward texts on game time, the shine and the real-time shader values.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/render/shader_globals.h"
#include "engine/scene/scene.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/core/object_manager.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/core/spawn.h"
#include "ui/effects/small_effects.h"
#include "ui/effects/text_popup.h"
#include "ui/effects/ui_popup_text.h"

namespace {

using namespace marlow;
// Checks short-lived texts and effects that run on different clocks. Battle texts move only when a
// test ticks the object manager by hand, in steps of this length, while the run-reward text and
// the shine advance with world frames. Each text is spawned by its template path, given its
// content through Setup, followed through its rise and fade, and then expected to be marked for
// removal or back in its pool. The fixture therefore registers the templates and puts a pool
// manager in the scene before anything is spawned.
constexpr float Tick = 1.0f / 30;

class FloatingText : public testing::Test {
protected:
    FloatingText() {
        RegisterTextPopupTemplates();
        RegisterPopupTextTemplate();
        engine::World::RegisterScene("FloatingTextTest", [](engine::Scene&) {});
        world.LoadScene("FloatingTextTest");
        world.ActiveScene().CreateNode("PoolManager").Add<PoolManager>();
        world.Frame(1.0 / 60, false);
        // A fixed seed makes the random fly directions the same on every run.
        engine::Random::Seed(11);
    }

    TextDamage& SpawnDamage(glm::vec3 at = {0, 0, 0}) {
        engine::Node* node = Spawn(std::string(PrefabManager::Folder) + "TextDamage", at);
        EXPECT_NE(node, nullptr);
        return *node->Get<TextDamage>();
    }
    // Calls the object manager directly and runs no world frame, so game time stands still while
    // battle texts age.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i)
            ObjectManager::Instance().OnTick(Tick);
    }

    engine::World world;
};

TEST_F(FloatingText, ADamageNumberPopsRisesKeepsItsColourForHalfItsLifeThenFadesAndIsRemovedOnItsLastTick) {
    TextDamage& text = SpawnDamage({2, 3, 0});
    const float templateSize = text.textMesh->Size();
    text.Setup("-48", {1, 0.5f, 0, 1}, 0, 0);
    EXPECT_EQ(text.textMesh->Text(), "-48");
    EXPECT_FLOAT_EQ(text.textMesh->Size(), templateSize) << "font size 0 keeps the template's";
    // The pop grows from nothing, so the text has no size until its first tick.
    EXPECT_EQ(text.GetNode().LocalScale(), glm::vec3(0));
    EXPECT_GT(text.targetPosition.y, text.initialPosition.y + text.HeightFly - 1e-4f);

    // Tick counts add up through this test: 3, 14, 22, 29 and 30 ticks, the last being the full
    // second of life.
    Ticks(3); // 0.1 s: popping
    EXPECT_GT(text.GetNode().LocalScale().x, 1.0f);
    Ticks(11); // 0.467 s
    EXPECT_FLOAT_EQ(text.textMesh->Color().a, 1);
    EXPECT_FLOAT_EQ(text.textMesh->Color().g, 0.5f);
    Ticks(8); // 0.733 s
    // 22 ticks are 0.733 s. The fade begins at 0.5 s and takes the other half second, so alpha is
    // 1 - 0.233 * 2, about 0.533.
    EXPECT_NEAR(text.textMesh->Color().a, 1 - (22 * Tick - 0.5f) * 2, 1e-4f);
    // The rise is fast at first and slows down: a steady climb of HeightFly would have covered
    // only 73 percent by now.
    EXPECT_GT(text.GetNode().WorldPosition().y, 3 + 0.9f * text.HeightFly);
    Ticks(7); // 0.967 s
    EXPECT_FALSE(text.IsRemove());
    Ticks(1); // 1.0 s
    // The tick that ends the life only marks the text and leaves it at its target; the next tick
    // takes it out and switches its node off.
    EXPECT_TRUE(text.IsRemove());
    EXPECT_NEAR(text.GetNode().WorldPosition().x, text.targetPosition.x, 1e-4f);
    Ticks(1);
    EXPECT_FALSE(text.GetNode().ActiveSelf()) << "back in its pool";
}

TEST_F(FloatingText, TransparentBlackShowsWhiteAndTheFlySignPicksTheSide) {
    TextDamage& text = SpawnDamage();
    text.Setup("Miss", {0, 0, 0, 0}, 0.9f, 1);
    EXPECT_EQ(text.textMesh->Color(), glm::vec4(1));
    EXPECT_FLOAT_EQ(text.textMesh->Size(), 0.9f);
    // The vectors are random, so one draw could land on the right side by luck; fifty make a wrong
    // sign show up.
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 right = text.BuildMoveVector(1);
        const glm::vec3 left = text.BuildMoveVector(-1);
        const glm::vec3 any = text.BuildMoveVector(0);
        EXPECT_GT(right.x, 0);
        EXPECT_LT(left.x, 0);
        EXPECT_GT(right.y, text.HeightFly);
        EXPECT_GT(left.y, text.HeightFly);
        // A text with no side may rise by exactly HeightFly, while one sent left or right must
        // rise higher, hence the looser comparison here.
        EXPECT_GE(any.y, text.HeightFly);
        EXPECT_LE(std::abs(any.x), text.RandomRange + 1e-4f);
    }
}

TEST_F(FloatingText, ADriftingTextHoldsThenFadesOutAndLeaves) {
    engine::Node* node = Spawn(std::string(PrefabManager::Folder) + "TextFly", {0, 0, 0});
    ASSERT_NE(node, nullptr);
    auto& text = *node->Get<TextFly>();
    text.Setup("+1", {0, 1, 0, 1});
    // The division is cut down to whole ticks and one is added, so the time passes Timer whatever
    // its value. A Timer of 0.51 s would give 15 + 1 ticks, or 0.533 s.
    Ticks(int(text.Timer / Tick) + 1);
    EXPECT_FALSE(text.IsRemove());
    EXPECT_GT(node->WorldPosition().y, text.HeightFly * 0.9f);
    // Four ticks, 0.133 s, are enough for the whole fade.
    Ticks(4);
    EXPECT_TRUE(text.IsRemove());
}

TEST_F(FloatingText, ARunRewardTextRisesOnGameTimeAtLeastTwentyUnitsASecondAndReturnsToItsPool) {
    engine::Node& canvas = world.ActiveScene().CreateNode("Canvas");
    auto& screen = canvas.Add<engine::ui::Canvas>();
    screen.Refresh();
    PoolManager::Instance().canvasUIContainer = engine::Ref<engine::ui::Canvas>(screen);
    engine::Node* node = SpawnUI(std::string(PrefabManager::Folder) + "UI_PopupText", {0, 0, 0}, false, &canvas);
    ASSERT_NE(node, nullptr);
    auto& text = *node->Get<UI_PopupText>();
    // Set before Setup, which works out the move vector from it. 5 is below the lowest speed, so
    // the vector gets 20.
    text.HeightFly = 5;
    text.Setup("+12", UI_PopupText::GetColorType(PopupTextType::Damage), false);
    EXPECT_EQ(text.moveVector, glm::vec2(0, 20));
    // Damage yellow is 255, 235, 4 in byte values.
    EXPECT_EQ(text.textMesh->Color, glm::vec4(1, 0.92156863f, 0.015686275f, 1));
    const glm::vec3 start = node->LocalPosition();
    world.Frame(0.25, false);
    // A quarter second at 20 units a second is 5 units.
    EXPECT_NEAR(node->LocalPosition().y - start.y, 5, 0.01f);
    EXPECT_GT(node->LocalScale().x, 1.0f);

    engine::Clock::Main().SetTimeScale(0);
    world.Frame(0.25, false);
    EXPECT_NEAR(node->LocalPosition().y - start.y, 5, 0.01f) << "it stops with the game";
    engine::Clock::Main().SetTimeScale(1);
    // The loop ends once the node is switched off. The limit of 12 frames, 3 s of game time, makes
    // a text that stays fail the check below instead of looping for good.
    for (int i = 0; i < 12 && node->ActiveSelf(); ++i)
        world.Frame(0.25, false);
    EXPECT_FALSE(node->ActiveSelf()) << "faded out and back in its pool";
    EXPECT_EQ(UI_PopupText::GetColorType(PopupTextType::Heal), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(UI_PopupText::GetColorType(PopupTextType::None), glm::vec4(1));
}

TEST_F(FloatingText, AShineOfNoDurationShowsForOneFrameAndGivesTheImageItsMaterialBack) {
    engine::Node& node = world.ActiveScene().CreateNode("Icon");
    auto& image = node.Add<engine::ui::Image>();
    auto& host = node.AddChild("Host").Add<ShaderVariableManager>();
    host.StartRoutine(UIImageShinyFlash::PlayOneShot(engine::Ref<engine::ui::Image>(image), {}, 0));
    // The routine runs up to its first wait inside StartRoutine, so the shine is on the image
    // before any frame has passed.
    EXPECT_EQ(image.Material.Kind, engine::render::Effect::Shine);
    world.Frame(1.0 / 60, false);
    EXPECT_EQ(image.Material.Kind, engine::render::Effect::Normal);

    // A long frame gives the unscaled values a clear size; the manager must have published this
    // frame's numbers by the time it ends.
    world.Frame(0.5, false);
    EXPECT_FLOAT_EQ(engine::render::ShaderGlobals::GetFloat(engine::render::UnscaledDeltaTimeName),
                    engine::Clock::Main().UnscaledDeltaTime());
    EXPECT_FLOAT_EQ(engine::render::ShaderGlobals::GetFloat(engine::render::UnscaledTimeName),
                    float(engine::Clock::Main().RealTime()));
    EXPECT_EQ(ShaderVariableManager::Instance(), &host);
}

} // namespace
