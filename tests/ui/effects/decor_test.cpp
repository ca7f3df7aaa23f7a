// Decor that moves by itself on game time: spins, drifts, bobs and flickers in step with its shared config.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "ui/effects/decor.h"

namespace {

using namespace marlow;

// Checks self-moving decor in two ways. The flicker is asked directly for its intensity at chosen
// times, which needs no frames, and then one frame is run to see what reaches the renderer. The
// spinning, drifting and bobbing nodes are run for 30 frames of 1/30 s and their transforms are
// compared with values worked out by hand. The fixture loads a scene with an empty builder, so the
// nodes in it are those a test makes.
class Decor : public testing::Test {
protected:
    Decor() {
        engine::World::RegisterScene("Decor", [](engine::Scene&) {});
        world.LoadScene("Decor");
    }
    engine::Node& Make(const char* name) { return world.ActiveScene().CreateNode(name); }
    engine::World world;
};

TEST_F(Decor, FlickerSwitchesBetweenItsTwoIntensitiesOnTheCycle) {
    auto config = std::make_shared<FlickerConfig>();
    config->cycleDuration = 1;
    config->onRatio = 0.25f;
    config->minIntensity = 0.5f;
    config->maxIntensity = 2;
    engine::Node& lamp = Make("Lamp");
    lamp.Add<engine::SpriteRenderer>();
    auto& flicker = lamp.Add<EmissionFlicker>();
    flicker.config = config;
    // With a 1 s cycle and an on ratio of 0.25, the first quarter second gives the maximum and the
    // rest the minimum, so 0.1 is on and 0.3 is off. 1.1 and -0.9 both wrap to 0.1.
    EXPECT_FLOAT_EQ(flicker.IntensityAt(0.1), 2);
    EXPECT_FLOAT_EQ(flicker.IntensityAt(0.3), 0.5f);
    EXPECT_FLOAT_EQ(flicker.IntensityAt(1.1), 2);
    EXPECT_FLOAT_EQ(flicker.IntensityAt(-0.9), 2) << "times before the start wrap the same way";

    // A copy, because the first flicker holds the original by pointer and must keep its own phase.
    auto shifted = std::make_shared<FlickerConfig>(*config);
    shifted->phaseOffset = 0.5f;
    auto& other = Make("Other").Add<EmissionFlicker>();
    other.config = shifted;
    // Half a cycle of offset puts 0.1 at 0.6 of the cycle, which is off, and 0.6 at 0.1, which is
    // on.
    EXPECT_FLOAT_EQ(other.IntensityAt(0.1), 0.5f);
    EXPECT_FLOAT_EQ(other.IntensityAt(0.6), 2);

    auto zero = std::make_shared<FlickerConfig>(*config);
    zero->cycleDuration = 0;
    other.config = zero;
    // 0.001 s is a tenth of the 0.01 s cycle, inside the on quarter; 0.004 s is four tenths and
    // outside it.
    EXPECT_FLOAT_EQ(other.IntensityAt(0.001), 2) << "a 0 s cycle runs as 0.01 s";
    EXPECT_FLOAT_EQ(other.IntensityAt(0.004), 0.5f);
    // The flicker reads the config through the shared pointer on each call, so these edits count
    // without assigning it again. Ratio 1 is still on at 0.9 of the cycle, and ratio 0 is off even
    // at its very start.
    zero->onRatio = 1;
    EXPECT_FLOAT_EQ(other.IntensityAt(0.009), 2);
    zero->onRatio = 0;
    EXPECT_FLOAT_EQ(other.IntensityAt(0.0), 0.5f);
    // A disabled flicker rests at its maximum, although the ratio of 0 still set here would give
    // the minimum.
    other.flickerEnabled = false;
    EXPECT_FLOAT_EQ(other.IntensityAt(0.0), 2);

    config->emissionColor = {0.25f, 0.25f, 0, 1};
    world.Frame(0.1, false);
    EXPECT_EQ(flicker.EmissionColor(), config->emissionColor * flicker.IntensityAt(engine::Clock::Main().Time()));
    // The emission goes to the renderer's own emission colour; the object's colour is left alone.
    auto& lampRenderer = *lamp.Get<engine::SpriteRenderer>();
    EXPECT_EQ(lampRenderer.GetMaterial().Kind, engine::render::Effect::Emission);
    EXPECT_EQ(lampRenderer.GetMaterial().Param, flicker.EmissionColor());
    EXPECT_EQ(lampRenderer.Color(), glm::vec4(1));
    EXPECT_EQ(config->minIntensity, 0.5f) << "the shared config is never changed";
}

TEST_F(Decor, SpinDriftAndBobFollowGameTime) {
    engine::Node& fan = Make("Fan");
    auto& spin = fan.Add<Generic_SimpleRotate>();
    spin.rotY = true;
    spin.rotYSpeed = 90;
    engine::Node& cloud = Make("Cloud");
    auto& drift = cloud.Add<Generic_SimpleTranslate>();
    drift.moveX = true;
    // Under a parent scaled 3 times and turned a quarter round: the drift keeps its own axes and its world speed.
    engine::Node& sky = Make("Sky");
    sky.SetLocalScale(glm::vec3(3));
    sky.SetLocalRotation(engine::Node::EulerToQuat({0, 90, 0}));
    engine::Node& far = sky.AddChild("FarCloud");
    auto& farDrift = far.Add<Generic_SimpleTranslate>();
    farDrift.moveX = true;
    engine::Node& boat = Make("Boat");
    boat.SetLocalPosition({0, 1, 0});
    auto& bob = boat.Add<Generic_WaterBob>();
    // Without this the bob would start at a random point of its wave and the height below could
    // not be worked out.
    bob.randomOffset = false;
    for (int i = 0; i < 30; ++i)
        world.Frame(1.0 / 30, false);
    EXPECT_NEAR(fan.LocalEuler().y, 90, 0.1f);
    EXPECT_NEAR(cloud.LocalPosition().x, -2, 1e-3f);
    const glm::vec3 farAxis = far.WorldRotation() * glm::vec3(-1, 0, 0);
    // The parent's scale of 3 must not multiply the drift: if it did, the node would be 6 units
    // away instead of 2.
    EXPECT_NEAR(glm::distance(far.WorldPosition(), farAxis * 2.0f), 0, 1e-3f) << "2 world units along its own axis";
    const float t = float(29.0 / 30); // Start ran in the first frame
    // The angle is 0.9667 * 1.5 = 1.45, whose sine is about 0.993, so the boat should be near
    // 1.079.
    EXPECT_NEAR(boat.WorldPosition().y, 1 + 0.08f * std::sin(t * 1.5f), 2e-3f);

    // The time scale belongs to the main clock and not to this scene, so it is set back to 1 at
    // the end.
    engine::Clock::Main().SetTimeScale(0);
    const glm::vec3 at = cloud.LocalPosition();
    world.Frame(0.5, false);
    EXPECT_EQ(cloud.LocalPosition(), at) << "decor stops with the game";
    engine::Clock::Main().SetTimeScale(1);
}

} // namespace
