// Weapons in a shown battle: set up the way the weapon templates set them up, they take their own turns, land their
// damage from inside the animation, and their effects go back to their pools by themselves.
#include <gtest/gtest.h>

#include "../combat_fixture.h"
#include "combat/anim/weapon_attack_effects.h"
#include "combat/battle/battle_instance.h"
#include "combat/projectiles/projectile.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "combat/weapons/actions/action_weapon.h"
#include "combat/weapons/weapon.h"
#include "engine/render/atlas.h"
#include "foundation/core/object_manager.h"
#include "platform/resource_store.h"

namespace {

using marlow::Action_Weapon;
using marlow::StatType;
using marlow::Weapon;

class WeaponBattle : public combattest::CombatScene {
protected:
    WeaponBattle() {
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        // The shipped attack animation assets.
        engine::World::RegisterTemplate("Test/AnimatedSmg", [](engine::Node& root) {
            auto& weapon = root.Add<Weapon>();
            weapon.UnitID = "SMG";
            weapon.Radius = 0.1f;
            engine::Node& pivot = root.AddChild(Weapon::IdlePivotName);
            engine::Node& muzzle = pivot.AddChild("FirePoint");
            muzzle.SetLocalPosition({0.1f, 0, 0});
            marlow::WeaponAttackEffects::AddWeaponAttack(root, "Shoot", &muzzle, 0.05f);
        });
        auto profiles = std::make_shared<marlow::WeaponCombatProfiles>();
        auto profile = std::make_shared<marlow::WeaponCombatProfile>();
        profile->SkillId = "Burst";
        (*profiles)["SMG"] = profile;
        marlow::WeaponSkillConfigRegistry::Load(
            profiles,
            std::make_shared<marlow::WeaponSkillConfigs>(marlow::WeaponSkillConfigDeserializer::DeserializeDictionary(
                R"({"Burst": {"SkillType": "BurstRandom", "BurstShotCount": 3, "ShotInterval": 0.15}})")));
    }
    ~WeaponBattle() override {
        marlow::WeaponSkillConfigRegistry::Clear();
        engine::render::PictureStore::Main().SetReader(nullptr);
    }

    // One fixed tick per frame of 1/30 s, as the game manager steps them.
    void Tick() {
        Frame(1.0 / 30);
        marlow::ObjectManager::Instance().OnTick(1.0f / 30);
    }
};

TEST_F(WeaponBattle, AnSmgTakesItsOwnTurnAndFiresASpacedBurstOfTracersThatReturnToThePool) {
    marlow::GroupUnit& heroes = Squad("A", {-0.5f, 0, 0}, {combattest::Hero});
    auto* hero = dynamic_cast<marlow::Agent*>(heroes.ListUnits()[0].Get());
    hero->SetBaseStat(StatType::SpeedAttack, 0); // only the weapon acts
    auto* smg = marlow::Spawn("Test/AnimatedSmg", glm::vec3(0))->Get<Weapon>();
    smg->Init(5, 2, 1, hero, 0, 1);
    smg->ApplyCombatProfile("SMG");
    hero->AddWeapon(*smg);
    auto* action = dynamic_cast<Action_Weapon*>(smg->TurnBase_Action.Get());
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->HandlesDamageInternally());
    marlow::GroupUnit& grunts = Squad("B", {0.5f, 0, 0}, {combattest::Grunt});
    marlow::UnitBase* grunt = grunts.ListUnits()[0].Get();
    grunt->SetBaseStat(StatType::SpeedAttack, 0);
    const float health = grunt->GetCurStat(StatType::Health);

    auto battle = manager->StartBattle(&heroes, &grunts, nullptr, false, true);
    // Note each shot (a drop in health) and the live tracers, until the first burst is over.
    std::vector<double> shots;
    float last = health;
    int mostTracers = 0;
    for (double t = 0; t < 4 && shots.size() < 3; t += 1.0 / 30) {
        Tick();
        if (grunt->GetCurStat(StatType::Health) < last) {
            shots.push_back(t);
            last = grunt->GetCurStat(StatType::Health);
        }
        int tracers = 0;
        std::vector<marlow::Projectile*> live;
        world.ActiveScene().Root().GetAllInChildren<marlow::Projectile>(live);
        tracers = int(live.size());
        mostTracers = std::max(mostTracers, tracers);
    }
    ASSERT_EQ(shots.size(), 3u) << "three shots of one burst";
    EXPECT_NEAR(shots[1] - shots[0], 0.15, 0.04) << "spaced by the burst's interval";
    EXPECT_NEAR(shots[2] - shots[1], 0.15, 0.04);
    EXPECT_GE(mostTracers, 1) << "each shot flies a tracer";
    // Stopped before the weapon's next turn, so that only this burst's tracers are left to return.
    manager->StopBattle(*battle);
    for (int i = 0; i < 30; ++i)
        Tick();
    std::vector<marlow::Projectile*> live;
    world.ActiveScene().Root().GetAllInChildren<marlow::Projectile>(live);
    int stillActive = 0;
    for (auto* p : live)
        stillActive += p->GetNode().ActiveInHierarchy() ? 1 : 0;
    EXPECT_EQ(stillActive, 0) << "every tracer went back to its pool";
}

} // namespace
