// Fights 10,000 seeded battles without presentation between squads of random fighters (speed, crits, misses,
// double hits, armour) and fails when one of them does not end inside its start or leaves a health that is not a
// finite number. Prints the figures.
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/group_unit.h"
#include "combat/units/agent.h"
#include "combat/units/agent_config.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/spawn.h"

namespace {

constexpr int BattleCount = 10000;
constexpr const char* Fighter = "Soak/Fighter";

void Randomise(marlow::UnitBase& unit) {
    using marlow::StatType;
    unit.SetBaseStat(StatType::Health, engine::Random::Range(1.0f, 300.0f));
    unit.Stats->ResetMaxHealth();
    unit.SetBaseStat(StatType::Damage, engine::Random::Range(0.0f, 40.0f));
    unit.SetBaseStat(StatType::SpeedAttack, engine::Random::Range(0.0f, 3.0f));
    unit.SetBaseStat(StatType::CritChance, engine::Random::Range(0.0f, 1.0f));
    unit.SetBaseStat(StatType::CritDamage, engine::Random::Range(0.0f, 3.0f));
    unit.SetBaseStat(StatType::MissChance, engine::Random::Range(0.0f, 1.0f));
    unit.SetBaseStat(StatType::ChanceDoubleHit, engine::Random::Range(0.0f, 1.0f));
    unit.SetBaseStat(StatType::Armor, engine::Random::Range(0.0f, 20.0f));
    unit.SetBaseStat(StatType::DamageResistance, engine::Random::Range(0.0f, 0.9f));
}

marlow::GroupUnit& Squad(engine::World& world, const char* name, float x) {
    auto& squad = world.ActiveScene().CreateNode(name).Add<marlow::GroupUnit>();
    squad.GetNode().SetWorldPosition({x, 0, 0});
    const int members = engine::Random::Range(1, 5);
    for (int i = 0; i < members; ++i) {
        auto* agent = marlow::Spawn(Fighter, glm::vec3(0))->Get<marlow::Agent>();
        agent->Init(1);
        Randomise(*agent);
        squad.AddNewTeamMember(nullptr, agent);
    }
    return squad;
}

} // namespace

int main() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::World::RegisterTemplate(Fighter, [](engine::Node& root) { root.Add<marlow::Agent>().Radius = 0.15f; });
    engine::World world;
    world.ActiveScene().CreateNode("Pools").Add<marlow::PoolManager>();
    auto& manager = world.ActiveScene().CreateNode("Battles").Add<marlow::BattleTurnBaseManager>();
    manager.enableTurnDebugLog = false;
    world.Frame(1.0 / 60, false);

    int unfinished = 0, nonFinite = 0;
    long long rounds = 0;
    for (int seed = 0; seed < BattleCount; ++seed) {
        engine::Random::Seed(static_cast<uint64_t>(seed));
        marlow::GroupUnit& a = Squad(world, "A", -0.5f);
        marlow::GroupUnit& b = Squad(world, "B", 0.5f);
        bool ended = false;
        auto battle = manager.StartBattle(&a, &b, [&](marlow::BattleInstance&) { ended = true; }, true, true);
        rounds += battle->TurnCount;
        unfinished += ended ? 0 : 1;
        for (marlow::GroupUnit* squad : {&a, &b})
            for (const auto& member : squad->ListUnits())
                if (member && !std::isfinite(member->GetCurStat(marlow::StatType::Health))) ++nonFinite;
        a.RemoveGroupUnit();
        b.RemoveGroupUnit();
        world.Frame(1.0 / 60, false);
    }
    fmt::print("battles {}  unfinished {}  non-finite health {}  rounds {}\n", BattleCount, unfinished, nonFinite,
               rounds);
    return unfinished == 0 && nonFinite == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
