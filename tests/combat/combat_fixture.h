// A scene with a pool, a battle manager and simple pooled fighters, for the combat tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/group_unit.h"
#include "combat/battle/main_player_squad.h"
#include "combat/units/agent.h"
#include "combat/units/agent_config.h"
#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/prefab_manager.h"
#include "foundation/core/spawn.h"
#include "platform/resource_store.h"
#include "run/view/hp_bar.h"
#include "ui/effects/text_popup.h"

namespace combattest {

inline constexpr const char* Grunt = "Test/Units/Grunt";
inline constexpr const char* Hero = "Test/Units/Hero";

// Definitions: a grunt and a hero, both plain fighters.
inline marlow::ConfigDict<marlow::AgentConfig> Definitions(float gruntHealth = 50, float gruntDamage = 10) {
    using marlow::StatType;
    marlow::ConfigDict<marlow::AgentConfig> configs;
    auto grunt = std::make_shared<marlow::AgentConfig>();
    grunt->Exp = 7;
    grunt->Stats = {{StatType::Health, gruntHealth}, {StatType::Damage, gruntDamage}, {StatType::SpeedAttack, 1}};
    configs["Grunt"] = grunt;
    auto hero = std::make_shared<marlow::AgentConfig>();
    hero->Stats = {{StatType::Health, 200}, {StatType::Damage, 15}, {StatType::SpeedAttack, 1.5f}};
    configs["Hero"] = hero;
    return configs;
}

// The pooled fighters, their definitions and bars, a camera and the battle manager, in any world.
inline marlow::BattleTurnBaseManager& SetUpCombat(engine::World& world) {
    engine::World::RegisterTemplate(Grunt, [](engine::Node& root) {
        auto& agent = root.Add<marlow::Agent>();
        agent.UnitID = "Grunt";
        agent.Radius = 0.15f;
    });
    engine::World::RegisterTemplate(Hero, [](engine::Node& root) {
        auto& agent = root.Add<marlow::Agent>();
        agent.UnitID = "Hero";
        agent.UnitType = marlow::UnitType::MainPlayer;
        agent.Radius = 0.15f;
    });
    marlow::ConfigManager::SetAgnetConfigs(Definitions());
    // The floating battle numbers of shown battles, and the HP bar every fighter wears.
    marlow::RegisterTextPopupTemplates();
    marlow::RegisterHpBarTemplate();
    // The bars draw the game's own pictures, also in tests that replace the documents with their own.
    engine::render::PictureStore::Main().SetReader(
        [shipped = platform::ResourceStore::Main()](const std::string& path) { return shipped.ReadText(path); });
    marlow::PrefabManager::Instance().Init();
    // The HP bars are UI: they sit on a canvas at the screen point where the main camera sees the fighter.
    engine::Node& eye = world.ActiveScene().CreateNode("Main Camera");
    eye.SetTag("MainCamera");
    eye.SetWorldPosition({0, 0, -15});
    eye.Add<engine::Camera>().SetPixelSize({540, 960});
    auto& canvas = world.ActiveScene().CreateNode("Canvas").Add<engine::ui::Canvas>();
    canvas.Refresh();
    world.Instantiate([&](engine::Node& root) {
        root.SetName("Pools");
        root.Add<marlow::PoolManager>().canvasUIContainer = engine::Ref<engine::ui::Canvas>(canvas);
    });
    auto& manager = world.ActiveScene().CreateNode("Battles").Add<marlow::BattleTurnBaseManager>();
    manager.enableTurnDebugLog = false;
    return manager;
}

// What SetUpCombat changed outside its world.
inline void TearDownCombat() {
    engine::render::PictureStore::Main().SetReader(
        [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    marlow::MainPlayerSquad::Set(nullptr);
    marlow::ConfigManager::SetAgnetConfigs({});
    engine::Clock::Main().SetTimeScale(1);
}

class CombatScene : public testing::Test {
protected:
    CombatScene() {
        manager = &SetUpCombat(world);
        Frame();
    }
    ~CombatScene() override { TearDownCombat(); }

    void Frame(double seconds = 1.0 / 60) { world.Frame(seconds, false); }

    marlow::Agent& SpawnUnit(const char* path, float multiplier = 1) {
        engine::Node* node = marlow::Spawn(path, glm::vec3(0));
        auto* agent = node->Get<marlow::Agent>();
        agent->Init(multiplier);
        return *agent;
    }
    marlow::GroupUnit& Squad(const char* name, glm::vec3 at, std::initializer_list<const char*> members) {
        auto& squad = world.ActiveScene().CreateNode(name).Add<marlow::GroupUnit>();
        squad.GetNode().SetWorldPosition(at);
        for (const char* path : members)
            squad.AddNewTeamMember(nullptr, &SpawnUnit(path));
        return squad;
    }

    engine::World world;
    marlow::BattleTurnBaseManager* manager = nullptr;
};

} // namespace combattest
