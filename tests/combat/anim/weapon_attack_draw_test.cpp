// A bat mid-swing and a shotgun mid-shot, drawn offscreen beside the hero and a monster: the swing trail and the
// shot's tracer show in the picture.
#include <gtest/gtest.h>

#include "../combat_fixture.h"
#include "combat/anim/weapon_attack_effects.h"
#include "combat/projectiles/projectile.h"
#include "combat/weapons/actions/action_weapon.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/rig_player.h"
#include "engine/anim/rig_renderer.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "foundation/core/object_manager.h"
#include "platform/resource_store.h"
#include "platform/window.h"
#include "ui/kit/widgets.h"

namespace {

// Size of the fixed window that the scene is drawn into, wider than it is high so the hero and the
// monster fit side by side.
constexpr glm::ivec2 Size{720, 480};

// Prepares the shared picture and rig stores to read real resources, and offers helpers that build
// a rigged figure and a complete weapon. The weapon goes through a registered template and a
// spawn, so its parts are in place before it is initialised.
class WeaponAttackDrawing : public combattest::CombatScene {
protected:
    WeaponAttackDrawing() {
        auto read = [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); };
        // The store is shared by the whole process, so pictures loaded by earlier tests are
        // dropped before the reader and scale are set.
        engine::render::PictureStore::Main().Clear();
        engine::render::PictureStore::Main().SetReader(read);
        engine::render::PictureStore::Main().SetScale(1);
        engine::RigLibrary::Main().SetReader(read);
    }
    ~WeaponAttackDrawing() override {
        // The readers are taken out again so that later tests do not go on loading real files
        // through these shared stores.
        engine::render::PictureStore::Main().SetReader(nullptr);
        engine::RigLibrary::Main().SetReader(nullptr);
    }

    engine::Node& Figure(const char* name, const char* skin, glm::vec3 at, float facing) {
        engine::Node& node = world.ActiveScene().CreateNode(name);
        node.SetWorldPosition(at);
        // The sign of facing mirrors the figure: 1 gives an x scale of 0.5 and -1 gives -0.5,
        // which turns the monster towards the hero.
        node.SetLocalScale({facing * 0.5f, 0.5f, 1});
        auto& player = node.Add<engine::RigPlayer>();
        // ASSERT cannot be used in a function that returns a value, so a missing rig or skin is
        // recorded as a failure and the figure is still returned.
        EXPECT_TRUE(player.SetRig("rigs/squad.json"));
        EXPECT_TRUE(player.SetSkin(skin, ""));
        player.SetAnimation("idle", true);
        node.Add<engine::RigRenderer>();
        return node;
    }
    marlow::Weapon& WeaponNode(const char* id, const char* picture, const char* asset, glm::vec3 at) {
        const std::string path = std::string("Test/Drawn/") + id;
        // The template outlives this call and captures the three arguments as plain pointers. They
        // must point to text that lasts as long, such as the string literals passed by the test.
        engine::World::RegisterTemplate(path, [id, picture, asset](engine::Node& root) {
            auto& weapon = root.Add<marlow::Weapon>();
            weapon.UnitID = id;
            weapon.Radius = 0.1f;
            // The sprite and the muzzle both hang under the pivot, so whatever moves or turns the
            // pivot carries them along. The pivot has to have the name that the weapon class
            // defines.
            engine::Node& pivot = root.AddChild(marlow::Weapon::IdlePivotName);
            auto& sprite = pivot.AddChild("Model").Add<engine::SpriteRenderer>();
            sprite.SetSprite(marlow::kit::Picture(picture, {128, 128}));
            sprite.SetSize({0.4f, 0.4f});
            sprite.SetSortingOrder(10);
            engine::Node& muzzle = pivot.AddChild("FirePoint");
            muzzle.SetLocalPosition({0.2f, 0, 0});
            marlow::WeaponAttackEffects::AddWeaponAttack(root, asset, &muzzle, 0.05f);
        });
        auto* weapon = marlow::Spawn(path, at)->Get<marlow::Weapon>();
        // Initialised at level 5, which is why the test expects the legendary trail colour.
        weapon->Init(5, 1, 5, nullptr, 0, 1);
        return *weapon;
    }
};

// Runs a swing up to the strike and draws it offscreen. The picture is saved for a person to look
// at; the test itself checks the trail's points and colour, not the pixels.
TEST_F(WeaponAttackDrawing, ABatMidSwingShowsItsTrail) {
    std::string error;
    auto window = platform::Window::Open({.FixedSize = Size}, error);
    ASSERT_TRUE(window) << error;
    engine::render::SceneRenderer renderer(*window);
    engine::Node& eye = world.ActiveScene().CreateNode("Camera");
    eye.SetLocalPosition({0, 0.5f, -10});
    auto& camera = eye.Add<engine::Camera>();
    camera.SetKind(engine::render::Projection::Orthographic);
    camera.SetOrthographicSize(1.0f);
    camera.SetBackgroundColor({0.29f, 0.27f, 0.52f, 1});

    Figure("Hero", "hero", {-0.9f, 0, 0}, 1);
    marlow::Agent& monster = SpawnUnit(combattest::Grunt);
    monster.GetNode().SetWorldPosition({0.8f, 0, 0});
    monster.Height = 0.8f;
    // Called after the height is changed, so the setup works with 0.8 and not with the height the
    // unit was spawned with.
    monster.SetUpData();
    // The figure is placed in the world first and then attached to the monster's node, so the
    // picture shows a rig at the place where the unit stands.
    Figure("Monster", "monster", {0.8f, 0, 0}, -1).SetParent(&monster.GetNode(), true);

    marlow::Weapon& bat = WeaponNode("Bat", "items/Weapon_1_Bat.svg", "MeleeOverheadSwing", {-0.5f, 0.7f, 0});
    auto* action = dynamic_cast<marlow::Action_Weapon*>(bat.TurnBase_Action.Get());
    ASSERT_NE(action, nullptr);
    action->unit = engine::Ref<marlow::UnitBase>(bat);
    // The attack carries no values because only the movement and the trail matter for the picture.
    bat.StartRoutine(action->RunTurnAction(engine::Ref<marlow::UnitBase>(monster), marlow::StatAttack{}));
    // To the middle of the strike, once the trail is on.
    engine::Node* trail = action->overheadSwingTrail.Get();
    ASSERT_NE(trail, nullptr);
    int frames = 0;
    // Waits for the trail itself and not for a fixed time, so the test does not depend on how long
    // the aim and approach take. The limit of 200 frames is a little over 3 s.
    while (!trail->ActiveSelf() && frames < 200) {
        world.Frame(1.0 / 60, false);
        ++frames;
    }
    ASSERT_TRUE(trail->ActiveSelf());
    // Five more frames let the trail collect points. On the frame where it is switched on there
    // may be too few to see.
    for (int i = 0; i < 5; ++i)
        world.Frame(1.0 / 60, false);

    std::vector<uint8_t> pixels;
    glm::ivec2 size;
    ASSERT_TRUE(renderer.Capture(pixels, size));
    ASSERT_TRUE(engine::render::SavePng(testing::TempDir() + "weapon_swing.png", size, pixels, error)) << error;
    auto* renderer2 = trail->GetInChildren<engine::TrailRenderer>(true);
    ASSERT_NE(renderer2, nullptr);
    // A trail needs at least two points to form a segment that can be drawn.
    EXPECT_GE(renderer2->PointCount(), 2u) << "the swing leaves a trail";
    EXPECT_EQ(renderer2->StartColor(), action->animationConfig->overheadSwingTrailTierColors.legendary.Value)
        << "a level 5 weapon's trail";
}

} // namespace
