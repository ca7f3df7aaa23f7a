#include <gtest/gtest.h>

#include <memory>

#include "combat/combat_fixture.h"
#include "combat/units/unit_loader_so.h"
#include "engine/scene/scene.h"
#include "layoutgen/enemies/pool_gen_enemy_config.h"
#include "map/map_manager.h"

namespace {

class EnemyPoolWarming : public combattest::CombatScene {
protected:
    EnemyPoolWarming() {
        auto registry = std::make_shared<marlow::UnitLoaderSO>();
        registry->dicAgent["Grunt"] = combattest::Grunt;
        registry->dicAgent["Hero"] = combattest::Hero;
        marlow::UnitLoaderSO::SetInstance(registry);
    }
    ~EnemyPoolWarming() override { marlow::UnitLoaderSO::SetInstance(nullptr); }

    static int CopiesOf(const engine::Node& node, std::string_view path) {
        int count = node.TemplatePath() == path ? 1 : 0;
        for (size_t i = 0; i < node.ChildCount(); ++i)
            count += CopiesOf(node.Child(i), path);
        return count;
    }
    int Copies(std::string_view path) {
        return CopiesOf(world.ActiveScene().Root(), path) + CopiesOf(world.PersistentScene().Root(), path);
    }

    marlow::MapManager& map = world.ActiveScene().CreateNode("Map").Add<marlow::MapManager>();
};

TEST_F(EnemyPoolWarming, EachUnitKeepsWhatItsLargestGroupNeedsUpToSix) {
    auto config = std::make_shared<marlow::PoolGenEnemyConfig>();
    marlow::GenEnemyInfo crowd, pair;
    crowd.listEnemy.assign(8, marlow::EnemyInfo{"Grunt", 1});
    // Empty formation slots count for nothing; an entry of several units counts once.
    pair.listEnemy = {{"Hero", 5}, {"", 1}, {"Hero", 1}, {"Grunt", 1}};
    config->listGenEnemy = {crowd, pair};

    // Spread over frames, one slice for each copy: six grunts, then two heroes.
    engine::RoutineHandle warming = map.StartRoutine(map.CoPrewarmEnemyPools(config, true));
    int frames = 0;
    while (!warming.Done() && frames < 50) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 8);
    // The registry's own dormant copy of each unit is counted on both sides alike.
    EXPECT_EQ(Copies(combattest::Grunt) - Copies(combattest::Hero), 6 - 2);
}

} // namespace
