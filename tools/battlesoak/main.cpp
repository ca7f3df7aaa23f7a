// Fights 10,000 seeded battles without presentation between squads of random fighters (speed, crits, misses,
// double hits, armour) carrying random weapons (single shots, splashes, bleeding bursts, stuns) under random weapon
// perks, and fails when one of them does not end inside its start or leaves a health that is not a
// finite number. Prints the figures.
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "combat/battle/battle_turn_base_manager.h"
#include "combat/battle/group_unit.h"
#include "combat/perks/weapon_perk_codes.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "combat/units/agent.h"
#include "combat/units/agent_config.h"
#include "combat/weapons/weapon.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "foundation/core/pool_manager.h"
#include "foundation/core/spawn.h"

namespace {

// Seeds run from 0 to 9999, one for each battle, so every run of the tool goes through the same
// seeds.
constexpr int BattleCount = 10000;
constexpr const char* Fighter = "Soak/Fighter";
constexpr const char* WeaponTemplate = "Soak/Weapon";
// Each name serves as the skill's id, as the key of its combat profile and as the key in the JSON
// below, so a new skill has to be added in both places.
constexpr const char* Skills[] = {"Shot", "Splash", "Burst", "Bleed", "Stun"};
// The perks of the current battle's players.
std::map<std::string, float, std::less<>> Perks;

void LoadWeaponSkills() {
    auto skills =
        std::make_shared<marlow::WeaponSkillConfigs>(marlow::WeaponSkillConfigDeserializer::DeserializeDictionary(R"({
        "Shot": {}, "Splash": {"SkillType": "SplashAdjacent"},
        "Burst": {"SkillType": "BurstRandom", "BurstShotCount": 3, "OnHitEffect": "Blood"},
        "Bleed": {"OnHitEffect": "Blood", "BloodDurationTurns": 3}, "Stun": {"OnCritEffect": "Stun"}})"));
    auto profiles = std::make_shared<marlow::WeaponCombatProfiles>();
    // Every skill gets a profile under its own name, which lets GiveWeapons pass a skill name
    // straight to ApplyCombatProfile.
    for (const char* skill : Skills) {
        auto profile = std::make_shared<marlow::WeaponCombatProfile>();
        profile->SkillId = skill;
        (*profiles)[skill] = profile;
    }
    marlow::WeaponSkillConfigRegistry::Load(profiles, skills);
    // The lookup reads Perks at the time of the call, so installing it once serves all battles. It
    // ignores the unit it is given, so both squads fight under the same perks, and a perk that was
    // not drawn counts as 0. The map's transparent comparator lets a string_view be looked up
    // without building a string.
    marlow::WeaponPerkResolver::SetPlayerPerkLookup([](marlow::GroupUnit&, std::string_view code) {
        auto found = Perks.find(code);
        return found != Perks.end() ? found->second : 0.0f;
    });
}

// The count may come out as zero, so fighters without a weapon are part of the mix.
void GiveWeapons(marlow::Agent& agent) {
    const int count = engine::Random::Range(0, 3);
    for (int i = 0; i < count; ++i) {
        auto* weapon = marlow::Spawn(WeaponTemplate, glm::vec3(0))->Get<marlow::Weapon>();
        weapon->Init(engine::Random::Range(0.0f, 30.0f), engine::Random::Range(0.0f, 3.0f), 1, &agent, 0, 1);
        // The 5 is the length of Skills and has to change with it.
        weapon->ApplyCombatProfile(Skills[engine::Random::Range(0, 5)]);
        weapon->SetBaseStat(marlow::StatType::CritChance, engine::Random::Range(0.0f, 1.0f));
        agent.AddWeapon(*weapon);
    }
}

void Randomise(marlow::UnitBase& unit) {
    using marlow::StatType;
    unit.SetBaseStat(StatType::Health, engine::Random::Range(1.0f, 300.0f));
    // Runs after the health is drawn, so that the maximum follows the new value rather than the
    // one the fighter had before.
    unit.Stats->ResetMaxHealth();
    unit.SetBaseStat(StatType::Damage, engine::Random::Range(0.0f, 40.0f));
    unit.SetBaseStat(StatType::SpeedAttack, engine::Random::Range(0.0f, 3.0f));
    unit.SetBaseStat(StatType::CritChance, engine::Random::Range(0.0f, 1.0f));
    unit.SetBaseStat(StatType::CritDamage, engine::Random::Range(0.0f, 3.0f));
    // Misses may come close to certain and damage close to 0, so some fighters can hardly hurt
    // anyone. Such pairings put the most strain on a battle's ability to end.
    unit.SetBaseStat(StatType::MissChance, engine::Random::Range(0.0f, 1.0f));
    unit.SetBaseStat(StatType::ChanceDoubleHit, engine::Random::Range(0.0f, 1.0f));
    unit.SetBaseStat(StatType::Armor, engine::Random::Range(0.0f, 20.0f));
    unit.SetBaseStat(StatType::DamageResistance, engine::Random::Range(0.0f, 0.9f));
}

// The order of the random draws here is part of what a seed means: member count, then each
// fighter's stats and weapons in turn. An extra draw anywhere shifts all later values and turns
// the same seed into a different battle.
marlow::GroupUnit& Squad(engine::World& world, const char* name, float x) {
    auto& squad = world.ActiveScene().CreateNode(name).Add<marlow::GroupUnit>();
    squad.GetNode().SetWorldPosition({x, 0, 0});
    const int members = engine::Random::Range(1, 5);
    for (int i = 0; i < members; ++i) {
        auto* agent = marlow::Spawn(Fighter, glm::vec3(0))->Get<marlow::Agent>();
        // Init comes before Randomise, so the random stats are written over whatever Init sets up.
        agent->Init(1);
        Randomise(*agent);
        squad.AddNewTeamMember(nullptr, agent);
        // The squad becomes the fighter's owner before the weapons are handed out, so a weapon
        // joins an agent that already has its group.
        agent->SetPlayerInstanceOwner(&squad);
        GiveWeapons(*agent);
    }
    return squad;
}

} // namespace

int main() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // Both templates must be registered before the first Spawn, which asks for them by name.
    engine::World::RegisterTemplate(Fighter, [](engine::Node& root) {
        auto& agent = root.Add<marlow::Agent>();
        agent.Radius = 0.15f;
        // Carried weapons live under the container, so a reused fighter returns them to their pool.
        agent.WeaponContainer = engine::Ref<engine::Node>(root.AddChild("WeaponContainer"));
    });
    engine::World::RegisterTemplate(WeaponTemplate, [](engine::Node& root) { root.Add<marlow::Weapon>(); });
    LoadWeaponSkills();
    engine::World world;
    world.ActiveScene().CreateNode("Pools").Add<marlow::PoolManager>();
    auto& manager = world.ActiveScene().CreateNode("Battles").Add<marlow::BattleTurnBaseManager>();
    manager.enableTurnDebugLog = false;
    world.Frame(1.0 / 60, false);

    int unfinished = 0, nonFinite = 0;
    long long rounds = 0;
    for (int seed = 0; seed < BattleCount; ++seed) {
        // Seeding anew for each battle keeps its draws independent of how many numbers the
        // previous one used.
        engine::Random::Seed(static_cast<uint64_t>(seed));
        // Perks is shared by all battles, so without the clear the perks of earlier seeds would
        // pile up.
        Perks.clear();
        // Each perk has about a three in ten chance of being in play. Its strength is drawn only
        // when it is, so the number of draws also varies with the seed.
        for (std::string_view code : marlow::WeaponPerkCode::All)
            if (engine::Random::Value() < 0.3f) Perks[std::string(code)] = engine::Random::Range(0.0f, 3.0f);
        marlow::GroupUnit& a = Squad(world, "A", -0.5f);
        marlow::GroupUnit& b = Squad(world, "B", 0.5f);
        bool ended = false;
        // The callback sets a local flag that is read right after the call, with no frame in
        // between. A battle therefore counts as finished only if it runs to its end inside
        // StartBattle.
        auto battle = manager.StartBattle(&a, &b, [&](marlow::BattleInstance&) { ended = true; }, true, true);
        rounds += battle->TurnCount;
        unfinished += ended ? 0 : 1;
        // Health is read before the squads are removed below, while their members can still be
        // listed. Empty places in a list are skipped, and NaN and infinity both count as
        // non-finite.
        for (marlow::GroupUnit* squad : {&a, &b})
            for (const auto& member : squad->ListUnits())
                if (member && !std::isfinite(member->GetCurStat(marlow::StatType::Health))) ++nonFinite;
        // Both squads are taken down and a frame is run before the next seed, so each battle
        // starts with squads of its own.
        a.RemoveGroupUnit();
        b.RemoveGroupUnit();
        world.Frame(1.0 / 60, false);
    }
    fmt::print("battles {}  unfinished {}  non-finite health {}  rounds {}\n", BattleCount, unfinished, nonFinite,
               rounds);
    // The exit code carries the verdict, so a script can rely on it without reading the printed
    // line.
    return unfinished == 0 && nonFinite == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
