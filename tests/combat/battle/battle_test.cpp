/*
 * Drives battles in two ways and checks what they leave behind. Most tests go through StartBattle:
 * with true as its fourth argument the fight is over when the call returns, with false it advances
 * as the test feeds frames. Two others fill a BattleInstance by hand and call its gauge or
 * targeting steps directly, without taking turns. Fighter definitions are replaced before the
 * squads are made, because Squad spawns and initialises its members at once. The definitions, the
 * main player's squad and the clock's time scale are shared by the whole process, and the
 * fixture's teardown resets them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/battle/battle_instance.h"
#include "combat/battle/battle_turn_debug_log.h"
#include "combat/combat_fixture.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "run/game_play_manager.h"
#include "support/expect_log.h"

using marlow::Agent;
using marlow::BattleInstance;
using marlow::GroupUnit;
using marlow::StatType;

namespace {

class Battle : public combattest::CombatScene {};

TEST_F(Battle, WithoutPresentationTheFightEndsInsideStartBattleAndTheDeadWaitForTheirSquad) {
    // The fight draws random numbers, so a fixed seed keeps its course the same on each run.
    engine::Random::Seed(7);
    GroupUnit& heroes = Squad("Heroes", {-0.5f, 0, 0}, {combattest::Hero});
    GroupUnit& grunts = Squad("Grunts", {0.5f, 0, 0}, {combattest::Grunt, combattest::Grunt});
    auto* firstGrunt = grunts.ListUnits()[0].Get();

    // A counter rather than a flag, so that a second report of the same battle would show, both
    // here and after StopBattle at the end.
    int ended = 0;
    GroupUnit* winner = nullptr;
    auto battle = manager->StartBattle(
        &heroes, &grunts,
        [&](BattleInstance& b) {
            ++ended;
            winner = b.GetWinningGroupUnit();
        },
        true, true);
    // No frame has run since StartBattle, so the callback can only have come from inside that
    // call.
    ASSERT_EQ(ended, 1) << "a battle without presentation ends inside StartBattle";
    EXPECT_EQ(winner, &heroes);
    EXPECT_EQ(manager->ActiveBattleCount(), 0);
    EXPECT_FALSE(battle->IsRunning());
    EXPECT_GT(battle->TurnCount, 0);
    // Both grunts must have fallen: losing one of two equal grunts would be about 50 percent. A
    // null squad is answered with 0.
    EXPECT_GT(battle->GetHpLossPercent(&grunts), 99.0f);
    EXPECT_EQ(battle->GetHpLossPercent(nullptr), 0);

    // The fallen grunt is hidden but not back in its pool: a room spawning now gets a fresh object.
    EXPECT_TRUE(firstGrunt->Stats->isDead);
    EXPECT_FALSE(firstGrunt->IsMapGameplayVisualVisible());
    EXPECT_TRUE(firstGrunt->AwaitsSquadRelease());
    // Had the fallen grunt already been returned, this spawn could hand out the same object while
    // the squad still lists it.
    auto& fresh = SpawnUnit(combattest::Grunt);
    EXPECT_NE(&fresh, firstGrunt);
    EXPECT_FALSE(fresh.Stats->isDead);

    // Once the squad drops it, it goes back to the pool and the next spawn reuses it, clean.
    grunts.ValidateTeamMembers();
    // ValidateTeamMembers is the step that lets the dead go. With no member left the squad itself
    // becomes Dead, and the grunt's node is switched off.
    EXPECT_EQ(grunts.CurrentStateCharacter, marlow::StateGroupUnit::Dead);
    EXPECT_FALSE(firstGrunt->GetNode().ActiveSelf());
    auto& reused = SpawnUnit(combattest::Grunt);
    // The same address proves the reuse. The checks after it make sure that nothing of the earlier
    // death remains: alive, visible and back at the 50 health of the default definition.
    EXPECT_EQ(&reused, firstGrunt);
    EXPECT_FALSE(reused.Stats->isDead);
    EXPECT_FLOAT_EQ(reused.GetCurStat(StatType::Health), 50);
    EXPECT_TRUE(reused.IsMapGameplayVisualVisible());

    manager->StopBattle(*battle);
    EXPECT_EQ(ended, 1) << "stopping a finished battle raises nothing";
}

// The grunt has 10 health and the hero deals 15, so the first blow kills. With a double hit chance
// of 1 a second turn is still counted, although the opponent is already dead.
TEST_F(Battle, ADoubleHitIsRolledAfterTheBlowThatEndsTheFightAndCountsAsATurn) {
    marlow::ConfigManager::SetAgnetConfigs(combattest::Definitions(10, 1));
    GroupUnit& heroes = Squad("Heroes", {-0.5f, 0, 0}, {combattest::Hero});
    GroupUnit& grunts = Squad("Grunts", {0.5f, 0, 0}, {combattest::Grunt});
    // The main player's counters checked below depend on the battle knowing which squad is the
    // player's, so this is set before the start.
    marlow::MainPlayerSquad::Set(&heroes);
    heroes.ListUnits()[0]->SetBaseStat(StatType::ChanceDoubleHit, 1);
    auto battle = manager->StartBattle(&heroes, &grunts, nullptr, true, true);
    ASSERT_FALSE(battle->IsRunning());
    EXPECT_EQ(battle->GetWinningGroupUnit(), &heroes);
    EXPECT_EQ(battle->MainPlayerAttackTurnCount, 2) << "the killing blow and its double hit";
    EXPECT_EQ(battle->MainHeroAttackTurnCount, 2);
}

TEST_F(Battle, ALongWatchedFightSpeedsUpStepByStepAndTimeReturnsToNormalAfterwards) {
    // Sturdy grunts so that the fight outlasts the speed-up.
    marlow::ConfigManager::SetAgnetConfigs(combattest::Definitions(100000, 1));
    // With 100000 health against 15 damage a blow, and 200 health against 1, neither side falls
    // within the time simulated here.
    GroupUnit& heroes = Squad("Heroes", {-0.5f, 0, 0}, {combattest::Hero});
    GroupUnit& grunts = Squad("Grunts", {0.5f, 0, 0}, {combattest::Grunt});
    marlow::MainPlayerSquad::Set(&heroes);
    engine::Clock& clock = engine::Clock::Main();

    auto battle = manager->StartBattle(&heroes, &grunts, nullptr, false, true);
    ASSERT_TRUE(battle->IsRunning());
    auto runFor = [&](double seconds) {
        // The small tolerance absorbs the rounding error of adding 0.1 repeatedly. Without it, a
        // sum that lands just under the limit would run one frame too many and shift the moments
        // checked below.
        for (double t = 0; t < seconds - 1e-9; t += 0.1)
            Frame(0.1);
    };
    runFor(9.8);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1) << "no speed-up before 10 s";
    // Brings the total to 10.1 s, just past the first step. The next call reaches 12.1 s, where
    // the second step has been taken.
    runFor(0.3);
    EXPECT_NEAR(clock.TimeScale(), 1.1f, 1e-5f);
    runFor(2.0);
    EXPECT_NEAR(clock.TimeScale(), 1.2f, 1e-5f);
    // Ten steps of 0.1 lead from 1 to 2. After 32.1 s in total the scale must have stopped there
    // while the fight goes on.
    runFor(20);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 2) << "capped";
    EXPECT_TRUE(battle->IsRunning());

    manager->StopBattle(*battle);
    // The scale belongs to the shared main clock, so a battle that left it raised would speed up
    // whatever runs next.
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1);
}

// Neither squad is set as the main player's. The 150 frames make 15 s, well past the 10 s at which
// the player's own fight speeds up.
TEST_F(Battle, ABattleOfOtherSquadsIsNeverSpedUp) {
    marlow::ConfigManager::SetAgnetConfigs(combattest::Definitions(100000, 1));
    GroupUnit& a = Squad("A", {-0.5f, 0, 0}, {combattest::Grunt});
    GroupUnit& b = Squad("B", {0.5f, 0, 0}, {combattest::Grunt});
    auto battle = manager->StartBattle(&a, &b, nullptr, false, true);
    for (int i = 0; i < 150; ++i)
        Frame(0.1);
    EXPECT_FLOAT_EQ(engine::Clock::Main().TimeScale(), 1);
    manager->StopAllBattles();
    EXPECT_FALSE(battle->IsRunning());
}

TEST_F(Battle, AFightUnderWayWhenTheManagerGoesIsDroppedWithoutItsOutcome) {
    marlow::ConfigManager::SetAgnetConfigs(combattest::Definitions(100000, 1));
    GroupUnit& heroes = Squad("Heroes", {-0.5f, 0, 0}, {combattest::Hero});
    GroupUnit& grunts = Squad("Grunts", {0.5f, 0, 0}, {combattest::Grunt});
    int ended = 0;
    auto battle = manager->StartBattle(&heroes, &grunts, [&](BattleInstance&) { ++ended; }, false, true);
    Frame(0.5);
    ASSERT_TRUE(battle->IsRunning());
    manager->GetNode().Destroy();
    // Gives the world a frame to carry out the destruction. The battle is still read afterwards,
    // through the handle that StartBattle returned.
    Frame(0.1);
    EXPECT_FALSE(battle->IsRunning());
    EXPECT_EQ(ended, 0) << "a quit mid-fight is neither a win nor a defeat";
}

// Random stats include hopeless fights: damage near 0, armor above the hero's 15 damage, a miss
// chance near 1 or a speed near 0. Each must still report an end, and no health may become
// infinite or NaN.
TEST_F(Battle, ManySeededBattlesEndWithFiniteHealth) {
    int unfinished = 0, nonFinite = 0;
    for (int seed = 0; seed < 1000; ++seed) {
        // The seed fixes the stats as well as the fight, since both draw from the same generator.
        // A failing seed can be replayed alone, as long as the order of the draws below is kept.
        engine::Random::Seed(static_cast<uint64_t>(seed));
        const float health = engine::Random::Range(1.0f, 300.0f);
        const float damage = engine::Random::Range(0.0f, 40.0f);
        marlow::ConfigManager::SetAgnetConfigs(combattest::Definitions(health, damage));
        GroupUnit& a = Squad("A", {-0.5f, 0, 0}, {combattest::Hero, combattest::Grunt});
        GroupUnit& b = Squad("B", {0.5f, 0, 0}, {combattest::Grunt, combattest::Grunt, combattest::Grunt});
        for (GroupUnit* squad : {&a, &b})
            for (const auto& member : squad->ListUnits()) {
                member->SetBaseStat(StatType::SpeedAttack, engine::Random::Range(0.0f, 3.0f));
                member->SetBaseStat(StatType::CritChance, engine::Random::Range(0.0f, 1.0f));
                member->SetBaseStat(StatType::MissChance, engine::Random::Range(0.0f, 1.0f));
                member->SetBaseStat(StatType::ChanceDoubleHit, engine::Random::Range(0.0f, 1.0f));
                member->SetBaseStat(StatType::Armor, engine::Random::Range(0.0f, 20.0f));
            }
        bool ended = false;
        manager->StartBattle(&a, &b, [&](BattleInstance&) { ended = true; }, true, true);
        unfinished += ended ? 0 : 1;
        // A member may be gone after the fight, so the reference is tested before its health is
        // read.
        for (GroupUnit* squad : {&a, &b})
            for (const auto& member : squad->ListUnits())
                if (member && !std::isfinite(member->GetCurStat(StatType::Health))) ++nonFinite;
        // Both squads are cleared and a frame is run before the next seed, so that its fight
        // starts without the fighters of this one.
        a.RemoveGroupUnit();
        b.RemoveGroupUnit();
        Frame();
    }
    EXPECT_EQ(unfinished, 0);
    EXPECT_EQ(nonFinite, 0);
}

TEST_F(Battle, AFightNobodyCanWinEndsAfterItsRoundBoundWithAWarning) {
    // Everyone misses every attack.
    GroupUnit& a = Squad("A", {-0.5f, 0, 0}, {combattest::Grunt});
    GroupUnit& b = Squad("B", {0.5f, 0, 0}, {combattest::Grunt});
    for (GroupUnit* squad : {&a, &b})
        squad->ListUnits()[0]->SetBaseStat(StatType::MissChance, 1);
    bool ended = false;
    auto battle = manager->StartBattle(&a, &b, [&](BattleInstance&) { ended = true; }, true, true);
    EXPECT_TRUE(ended);
    // Missed attacks count as turns too, so the count stands exactly at the bound when the battle
    // is cut off.
    EXPECT_EQ(battle->TurnCount, marlow::BattleTurnBaseManager::MaxRoundsWithoutPresentation);
    EXPECT_EQ(battle->GetWinningGroupUnit(), &a) << "both stand; the first living participant's side";
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "without a winner"));

    // Nobody can even fill the gauge: the empty rounds are bounded too.
    GroupUnit& c = Squad("C", {-0.5f, 0, 0}, {combattest::Grunt});
    GroupUnit& d = Squad("D", {0.5f, 0, 0}, {combattest::Grunt});
    for (GroupUnit* squad : {&c, &d})
        squad->ListUnits()[0]->SetBaseStat(StatType::ActionGauge, 50);
    // Reset, because the flag is still true from the first battle and would hide a second one that
    // never ends.
    ended = false;
    manager->StartBattle(&c, &d, [&](BattleInstance&) { ended = true; }, true, true);
    EXPECT_TRUE(ended);
}

// Works through the gauge with round numbers. BeginRound fills the gauges until somebody reaches
// the threshold, while PickReadyActor only chooses among those already there.
TEST_F(Battle, TheGaugePicksTheFullestAndOnTiesTheEarlierParticipant) {
    GroupUnit& a = Squad("A", {-0.5f, 0, 0}, {combattest::Grunt});
    GroupUnit& b = Squad("B", {0.5f, 0, 0}, {combattest::Grunt});
    BattleInstance battle;
    battle.GroupUnitA = engine::Ref<GroupUnit>(a);
    battle.GroupUnitB = engine::Ref<GroupUnit>(b);
    battle.LoadAllParticipants();
    marlow::UnitBase* fast = a.ListUnits()[0].Get();
    marlow::UnitBase* slow = b.ListUnits()[0].Get();
    fast->SetBaseStat(StatType::SpeedAttack, 2);
    slow->SetBaseStat(StatType::SpeedAttack, 1);
    for (auto* unit : {fast, slow})
        unit->GetStat(StatType::ActionGauge)->SetCurrentValue(0);

    // At speed 2 the fast unit needs 50 time units to reach 100. The slow one gains 50 in that
    // time, and the elapsed turns grow by 50 / 100 = 0.5.
    auto round = battle.BeginRound(100);
    EXPECT_EQ(round.Actor.Get(), fast);
    EXPECT_FLOAT_EQ(round.SimulatedFillTime, 50);
    EXPECT_FLOAT_EQ(slow->GetCurStat(StatType::ActionGauge), 50);
    EXPECT_FLOAT_EQ(battle.ElapsedTurns, 0.5f);
    fast->GetStat(StatType::ActionGauge)->SetCurrentValue(0);

    // The fast unit starts again from 0 and needs 100 / 2 = 50. The slow one has 50 left at speed
    // 1, also 50, so both arrive together and the order of loading decides.
    round = battle.BeginRound(100);
    EXPECT_EQ(round.Actor.Get(), fast) << "both at 100: the earlier participant acts first";
    EXPECT_EQ(battle.PickReadyActor(100), fast);
    fast->GetStat(StatType::ActionGauge)->SetCurrentValue(0);
    EXPECT_EQ(battle.PickReadyActor(100), slow) << "then the other, without a fill";

    // The round's table: the fuller participant ranks first and the actor is marked.
    marlow::BattleTurnDebugLog::Enabled = true;
    battle.TurnCount = 2;
    fast->GetStat(StatType::ActionGauge)->SetCurrentValue(250);
    // The fast unit stands at 250 and the slow one at 100, so somebody is ready and the round
    // begins without a fill.
    round = battle.BeginRound(100);
    marlow::BattleTurnDebugLog::LogRound(&battle, round, 100);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "[BattleTurn] Battle#0 Lượt 2 | threshold=100.0\n"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "250.0/100.0 (250.0%) | atkSpd=2.00 | READY → ACT first"));
    EXPECT_FALSE(testsupport::Logged(engine::LogLevel::Info, "Gauge fill")) << "no fill was needed";
    const auto ranked = marlow::BattleTurnDebugLog::RankParticipants(round.Phase2AfterFill, 100);
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(ranked[0].Row.Unit.Get(), fast);
}

TEST_F(Battle, TheMainPlayersSquadKeepsItsTargetWhileOthersTakeTheNearest) {
    GroupUnit& heroes = Squad("Heroes", {-1, 0, 0}, {combattest::Hero});
    GroupUnit& grunts = Squad("Grunts", {1, 0, 0}, {combattest::Grunt, combattest::Grunt});
    marlow::MainPlayerSquad::Set(&heroes);
    BattleInstance battle;
    battle.GroupUnitA = engine::Ref<GroupUnit>(heroes);
    battle.GroupUnitB = engine::Ref<GroupUnit>(grunts);
    // StartBattle is not used here, so the test gives the members their teams itself, before the
    // participants are loaded.
    for (auto* team : {&heroes, &grunts})
        for (const auto& member : team->ListUnits())
            member->OnBeginBattle(team == &heroes ? marlow::TeamID::TeamA : marlow::TeamID::TeamB);
    battle.LoadAllParticipants();
    battle.InitMainPlayerFocusTargeting();
    marlow::UnitBase* hero = heroes.ListUnits()[0].Get();
    marlow::UnitBase* near = grunts.ListUnits()[0].Get();
    marlow::UnitBase* far = grunts.ListUnits()[1].Get();
    // Measured from the hero squad's point at x = -1, near is 1 away and far is 4.
    near->GetNode().SetWorldPosition({0, 0, 0});
    far->GetNode().SetWorldPosition({3, 0, 0});

    EXPECT_EQ(battle.ResolveAttackTarget(hero), near);
    // Far is now 0.2 from that point and near still 1. Choosing afresh by distance would switch,
    // so the unchanged answer shows that the target is remembered.
    far->GetNode().SetWorldPosition({-1.2f, 0, 0});
    EXPECT_EQ(battle.ResolveAttackTarget(hero), near) << "kept until it falls";
    EXPECT_EQ(battle.ResolveAttackTarget(near), hero);
    near->Stats->Die();
    EXPECT_EQ(battle.ResolveAttackTarget(hero), far);
    // The call also prunes the list, so it has to come before the size check: three participants
    // become two, one living on each side.
    EXPECT_TRUE(battle.CheckBattleEnd() == false);
    EXPECT_EQ(battle.Participants.size(), 2u) << "the end check dropped the dead";
}

TEST_F(Battle, TheTutorialsBotIsTheRunsRivalOrWithoutOneAnyRivalSquadButTheBoss) {
    auto& rival = world.ActiveScene().CreateNode("Rival").Add<marlow::AIController>();
    auto& boss = world.ActiveScene().CreateNode("Boss").Add<marlow::BossController>();
    auto& enemies = world.ActiveScene().CreateNode("Rats").Add<marlow::GroupUnit>();
    // A run without a rival of its own.
    world.ActiveScene().CreateNode("Run").Add<marlow::GamePlayManager>();
    // Both conditions are needed to reach the fallback: a run exists, but it names no rival. With
    // a rival set, the answers below would test another rule.
    ASSERT_NE(marlow::GamePlayManager::Instance(), nullptr);
    ASSERT_EQ(marlow::GamePlayManager::Instance()->AIInstance(), nullptr);
    EXPECT_TRUE(manager->IsTutorialBotPlayer(&rival));
    EXPECT_FALSE(manager->IsTutorialBotPlayer(&boss));
    EXPECT_FALSE(manager->IsTutorialBotPlayer(&enemies));
    EXPECT_FALSE(manager->IsTutorialBotPlayer(nullptr));
}

} // namespace
