/*
 * Keeps the list of running battles and takes each one from set-up to its end step. StartBattle
 * fills a shared BattleInstance, runs the start hooks and starts the loop routine; the battle
 * stays in _activeBattles until NotifyBattleEnded or StopBattle removes it and calls the
 * instance's own end step. Update raises the main clock's time scale during a shown fight of the
 * main squad, with its counters kept on the battle, and EndSpeedUp puts the scale back. Before the
 * one fight that follows the attack lesson, a short damage estimate rewrites the rival leader's
 * health and damage.
 */
#include "combat/battle/battle_turn_base_manager.h"

#include "combat/stats/approximately.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battlebag/battle_bag_battle_hooks.h"
#include "combat/battle/battle_turn_debug_log.h"
#include "combat/battle/group_unit.h"
#include "combat/battle/main_player_squad.h"
#include "combat/effects/battle_stun_mechanics.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/units/agent.h"
#include "combat/weapons/weapon.h"
#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "foundation/config/config_manager.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "map/ai/ai_controller.h"
#include "map/ai/boss_controller.h"
#include "rooms/roguelike/player_roguelike_buff.h"
#include "run/game_play_manager.h"
#include "run/squad_move_boost.h"
#include "run/view/hud_battle.h"
#include "tutorial/tut_manager.h"

namespace marlow {

namespace {

// A null group or an empty slot adds nothing, so a team can stay empty. The visual flag is set
// before OnBeginBattle, so it already holds for this battle when the unit is told its side.
void BeginSide(BattleInstance& battle, GroupUnit* group, TeamID side, bool skipAnimation) {
    if (!group) return;
    auto& team = side == TeamID::TeamA ? battle.TeamA : battle.TeamB;
    for (const auto& member : group->ListUnits()) {
        UnitBase* unit = member.Get();
        if (!unit) continue;
        team.emplace_back(*unit);
        unit->SkipVisualBattle = skipAnimation;
        unit->OnBeginBattle(side);
    }
}
} // namespace

std::shared_ptr<BattleInstance> BattleTurnBaseManager::StartBattle(GroupUnit* groupUnitA, GroupUnit* groupUnitB,
                                                                   std::function<void(BattleInstance&)> onBattleEnd,
                                                                   bool skipAnimation, bool applyInitialLayout,
                                                                   std::optional<glm::vec3> layoutDirAToBOnXZ) {
    // Has to come first: the rival's new health and damage must be in place before the units join
    // and before CaptureStartHp. The result also switches off crits and double hits, which the
    // estimate does not count.
    const bool suppress = TryBalanceTutorialBotPlayerBattle(groupUnitA, groupUnitB);
    auto battle = std::make_shared<BattleInstance>();
    battle->BattleID = _nextBattleID++;
    battle->GroupUnitA = engine::Ref<GroupUnit>(groupUnitA);
    battle->GroupUnitB = engine::Ref<GroupUnit>(groupUnitB);
    battle->OnBattleEnd = std::move(onBattleEnd);
    battle->SkipAnimation = skipAnimation;
    battle->LayoutDirAToBOnXZ = layoutDirAToBOnXZ;
    battle->SuppressCritAndDoubleHit = suppress;
    battle->battleFormationSpacing = battleFormationSpacing;
    if (!skipAnimation) {
        // A shown fight brings both squads into view, hidden ones too.
        if (GamePlayManager* run = GamePlayManager::Instance())
            run->RevealBattleParticipantsForVisibleCombat(groupUnitA, groupUnitB);
        // The walk boost is stopped before the base scale is set, as both concern the same clock.
        // A scale of 0 is left alone, so a paused game stays paused.
        if (MainPlayerSquad::Is(groupUnitA) || MainPlayerSquad::Is(groupUnitB)) {
            StopMainSquadMoveSpeedBoost();
            engine::Clock& clock = engine::Clock::Main();
            if (clock.TimeScale() > 0) clock.SetTimeScale(BaseTimeScale);
        }
    }
    BeginSide(*battle, groupUnitA, TeamID::TeamA, skipAnimation);
    BeginSide(*battle, groupUnitB, TeamID::TeamB, skipAnimation);
    battle->LoadAllParticipants();
    battle->InitMainPlayerFocusTargeting();
    for (const auto& participant : battle->Participants)
        if (Stat* gauge = participant ? participant->GetStat(StatType::ActionGauge) : nullptr)
            gauge->SetCurrentValue(0);
    if (applyInitialLayout) battle->ApplyBattleTeamPositionsAndFacing();
    battle->ChangeState(BattleState::StartBattle);
    // Listed before the loop starts, because EndBattle acts only on battles that Find returns. A
    // battle that finished inside StartRoutine without being listed would get no end step and no
    // callback.
    _activeBattles.push_back(battle);
    // Only this battle's own participants: a rival's fight elsewhere must not lift the stun state of the boss the
    // player is fighting.
    BattleStunMechanics::Reset(battle->Participants);
    WeaponPerkPipeline::OnBattleStarted(*battle);
    PlayerRoguelikeBuffPipeline::OnBattleStarted(battle.get());
    BattleBagBattleHooks::OnBattleStarted(battle.get());
    GearSkillBuffPipeline::OnBattleStarted(battle.get());
    // Taken after the start hooks, so health they change counts as part of the starting value.
    battle->CaptureStartHp();
    // Set before the loop starts, since the first round is logged as soon as it runs.
    BattleTurnDebugLog::Enabled = enableTurnDebugLog;
    // A battle without presentation never waits, so its whole loop runs inside this call.
    engine::RoutineHandle loop = StartRoutine(BattleLoopCoroutine(battle));
    // A loop that has already finished leaves the battle not running, so its spent handle is not
    // stored for StopBattle to find.
    if (battle->IsRunning()) battle->LoopCoroutine = loop;
    if (!skipAnimation) {
        if (auto* hud = HUDBattle::Instance()) hud->OnMainPlayerBattleStarted(*battle);
    }
    return battle;
}

// Turns a reference into the shared pointer that owns it, matched by address. Null means the
// battle is no longer active, so callers use it both as a membership test and to keep the battle
// alive.
std::shared_ptr<BattleInstance> BattleTurnBaseManager::Find(const BattleInstance& battle) const {
    for (const auto& active : _activeBattles)
        if (active.get() == &battle) return active;
    return nullptr;
}

// The list may hold the last shared pointer. Both callers take one from Find beforehand, so their
// reference stays valid after the erase.
void BattleTurnBaseManager::RemoveActive(const BattleInstance& battle) {
    std::erase_if(_activeBattles, [&](const auto& active) { return active.get() == &battle; });
}

// The first end takes the battle off the list, so a second call finds nothing and does nothing.
void BattleTurnBaseManager::EndBattle(const std::shared_ptr<BattleInstance>& battle) {
    if (Find(*battle)) NotifyBattleEnded(*battle);
}

void BattleTurnBaseManager::NotifyBattleEnded(BattleInstance& battle) {
    // Held while the end step runs: the callback may start the next battle.
    std::shared_ptr<BattleInstance> keep = Find(battle);
    BattleStunMechanics::Reset(battle.Participants);
    BattleStunMechanics::Reset(battle.TeamA);
    BattleStunMechanics::Reset(battle.TeamB);
    BattleBagBattleHooks::OnBattleEnded(&battle);
    WeaponPerkPipeline::OnBattleEnded(battle);
    // Off the list and back at the base time scale before the instance's own end step, so a
    // callback that looks up or starts battles does not meet this one.
    RemoveActive(battle);
    EndSpeedUp(&battle);
    battle.NotifyBattleEnded();
}

// Ends a battle from outside its loop. One that is no longer listed is ignored, so stopping twice
// runs the end step once.
void BattleTurnBaseManager::StopBattle(BattleInstance& battle) {
    std::shared_ptr<BattleInstance> keep = Find(battle);
    if (!keep) return;
    // The battle lets go of its handle before the routine is stopped, and the routine is stopped
    // before the end step, so the loop cannot resume on a battle that is over.
    engine::RoutineHandle loop = battle.LoopCoroutine;
    battle.LoopCoroutine = engine::RoutineHandle();
    loop.Stop();
    RemoveActive(battle);
    EndSpeedUp(&battle);
    battle.NotifyBattleEnded();
}

void BattleTurnBaseManager::StopBattle(int battleID) {
    if (BattleInstance* battle = FindBattle(battleID)) StopBattle(*battle);
}

void BattleTurnBaseManager::StopAllBattles() {
    // Looks at the list afresh on each pass, because StopBattle erases an entry and the end
    // callback may add one; an iterator would not survive that. A battle started by such a
    // callback is stopped too.
    while (!_activeBattles.empty()) {
        std::shared_ptr<BattleInstance> last = _activeBattles.back();
        StopBattle(*last);
    }
}

BattleInstance* BattleTurnBaseManager::FindBattle(int battleID) const {
    for (const auto& battle : _activeBattles)
        if (battle->BattleID == battleID) return battle.get();
    return nullptr;
}

BattleInstance* BattleTurnBaseManager::FindBattleOfUnit(const UnitBase* unit) const {
    if (!unit) return nullptr;
    for (const auto& battle : _activeBattles)
        for (const auto& participant : battle->Participants)
            if (participant.Get() == unit) return battle.get();
    return nullptr;
}

// ---- speed-up

BattleInstance* BattleTurnBaseManager::FindSpeedUpCandidateBattle(GroupUnit*& opponent) const {
    // Cleared first, so a null result comes with a null opponent. The opponent can also be null
    // beside a found battle, when the other side has no group.
    opponent = nullptr;
    for (const auto& battle : _activeBattles) {
        if (battle->SkipAnimation || !battle->IsRunning()) continue;
        GroupUnit* a = battle->GroupUnitA.Get();
        GroupUnit* b = battle->GroupUnitB.Get();
        if (MainPlayerSquad::Is(a)) {
            opponent = b;
            return battle.get();
        }
        if (MainPlayerSquad::Is(b)) {
            opponent = a;
            return battle.get();
        }
    }
    return nullptr;
}

// Works in two phases: it waits out the delay while SpeedUpTimeScale is 0, then adds a step per
// interval. With the default settings the scale goes to 1.1 after 10 seconds and gains 0.1 every 2
// seconds, reaching 2 after about 28 seconds.
void BattleTurnBaseManager::Update() {
    GroupUnit* opponent = nullptr;
    BattleInstance* battle = FindSpeedUpCandidateBattle(opponent);
    engine::Clock& clock = engine::Clock::Main();
    if (!battle || clock.TimeScale() <= 0) return;
    // Unscaled time, or the raised scale would shorten its own intervals. The cap keeps one long
    // frame from using up much of the delay.
    const float dt = std::min(clock.UnscaledDeltaTime(), clock.MaxDeltaTime());
    if (battle->SpeedUpTimeScale <= 0) {
        battle->SpeedUpElapsed += dt;
        const float delay = dynamic_cast<const BossController*>(opponent) ? speedUpStartDelayBoss : speedUpStartDelay;
        if (battle->SpeedUpElapsed < delay) return;
        battle->SpeedUpStepTimer = 0;
        battle->SpeedUpTimeScale = std::min(speedUpMaxTimeScale, 1 + speedUpStepBonus);
    } else {
        battle->SpeedUpStepTimer += dt;
        if (battle->SpeedUpStepTimer >= std::max(speedUpStepInterval, 0.01f)) {
            battle->SpeedUpStepTimer = 0;
            battle->SpeedUpTimeScale = std::min(speedUpMaxTimeScale, battle->SpeedUpTimeScale + speedUpStepBonus);
        }
    }
    // The base scale is the floor: a maximum set to 0.5 still gives 1 here, so the speed-up cannot
    // slow the game.
    const float target = std::max(battle->SpeedUpTimeScale, BaseTimeScale);
    if (!combat::Approximately(clock.TimeScale(), target)) clock.SetTimeScale(target);
}

// Only a battle that was sped up touches the clock, so the end of a fight between AI squads leaves
// the player's raised scale alone. Zeroing SpeedUpTimeScale makes a second call do nothing.
void BattleTurnBaseManager::EndSpeedUp(BattleInstance* battle) {
    if (!battle || battle->SpeedUpTimeScale <= 0) return;
    battle->SpeedUpTimeScale = 0;
    battle->SpeedUpStepTimer = 0;
    engine::Clock& clock = engine::Clock::Main();
    if (clock.TimeScale() > 0) clock.SetTimeScale(BaseTimeScale);
}

void BattleTurnBaseManager::OnDestroy() {
    // The scene is going away (a quit or a scene change mid-fight): the fights are dropped undecided, so nobody
    // hands out a win's loot or a defeat's result over a world that is being torn down.
    for (const auto& battle : _activeBattles)
        battle->OnBattleEnd = nullptr;
    // StopBattle still runs each instance's end step, so the callbacks have to be gone by now.
    StopAllBattles();
    Singleton::OnDestroy();
}

// ---- main player attack turns

bool BattleTurnBaseManager::IsActorOnGroupUnitTeam(const BattleInstance* battle, const GroupUnit* group,
                                                   const UnitBase* actor) {
    // Nulls are refused up front: a null group would match a side without a group, and a null
    // actor would match an empty slot in the team.
    if (!battle || !group || !actor) return false;
    const std::vector<engine::Ref<UnitBase>>* team = nullptr;
    if (group == battle->GroupUnitA.Get())
        team = &battle->TeamA;
    else if (group == battle->GroupUnitB.Get())
        team = &battle->TeamB;
    if (!team) return false;
    return std::any_of(team->begin(), team->end(), [&](const auto& member) { return member.Get() == actor; });
}

// Counts action phases rather than gauge turns: a strike, its double hit and two chain shots add
// 4. An actor other than the leader raises only the first counter.
void BattleTurnBaseManager::TryRecordMainPlayerAttackTurn(BattleInstance* battle, UnitBase* actor) {
    GroupUnit* main = MainPlayerSquad::Get();
    if (!battle || !actor || !main) return;
    if (!IsActorOnGroupUnitTeam(battle, main, actor)) return;
    battle->MainPlayerAttackTurnCount += 1;
    if (actor == main->Leader()) battle->MainHeroAttackTurnCount += 1;
}

// ---- the tutorial balance

bool BattleTurnBaseManager::TryBalanceTutorialBotPlayerBattle(GroupUnit* a, GroupUnit* b) {
    // Only the main player's fight against the rival bot is balanced, so that no other battle spends it.
    if (!MainPlayerSquad::Is(a) && !MainPlayerSquad::Is(b)) return false;
    if (!IsTutorialBotPlayer(MainPlayerSquad::Is(a) ? b : a)) return false;
    // Only the one fight right after the attack lesson.
    TutManager* tutorial = TutManager::Instance();
    if (!tutorial || !tutorial->JustFinishedAttackPlayerOtherTutorial()) return false;
    ApplySimulationResult(a, b, SimulateTutorialBattle(a, b));
    tutorial->ConsumeJustFinishedAttackPlayerOtherTutorial();
    return true;
}

// Sizes the rival so that the player wins in hitToWin hits and survives as many. Example without
// armor: 3 hits, player hit 20, bot hit 30, player health 65. The bot gets 3 * 20 = 60 health, the
// player can bear (65 - 5) / 3 = 20 per hit, and the bot's damage factor is 20 / 30, about 0.67.
BattleTurnBaseManager::BattleSimResult BattleTurnBaseManager::SimulateTutorialBattle(GroupUnit* a, GroupUnit* b) {
    GroupUnit* player = MainPlayerSquad::Is(a) ? a : b;
    GroupUnit* bot = player == a ? b : a;
    // Stays 1 without a config, and a configured value below 1 is raised to 1, so the bot's health
    // is worth at least one player hit.
    int hitToWin = 1;
    if (const auto& config = ConfigManager::GameConfig())
        hitToWin = std::max(config->HitToWinBattleWithBotPlayerOnTut, 1);
    const float playerHit = CalculateSimDamage(player, bot, true);
    const float botHit = CalculateSimDamage(bot, player, false);
    const float survive = GetPlayerMaxSurvivalDamage(player, bot, hitToWin);
    BattleSimResult result;
    result.BotHP = playerHit * static_cast<float>(hitToWin);
    // The upper bound means the bot is weakened or left as it is, not strengthened. The 0.01
    // guards the division when the bot has no leader and its hit is 0; a negative survival value
    // ends as factor 0.
    result.BotDamageMultiplier = std::clamp(survive / std::max(botHit, 0.01f), 0.0f, 1.0f);
    return result;
}

// Estimates one round of blows: the leader's hit plus one per weapon, each less the defender's
// armor and at least 1. The low-health bonus is counted in full. With damage 20, bonus 50, armor
// 10 and one weapon of damage 4, that is 30 - 10 = 20 plus the minimum of 1, so 21.
float BattleTurnBaseManager::CalculateSimDamage(GroupUnit* attacker, GroupUnit* defender, bool /*isPlayer*/) {
    UnitBase* leader = attacker ? attacker->Leader() : nullptr;
    if (!leader) return 0;
    UnitBase* defenderLeader = defender ? defender->Leader() : nullptr;
    const float armor = defenderLeader ? defenderLeader->GetMaxStat(StatType::Armor) : 0.0f;
    const float k = 1 + leader->GetMaxStat(StatType::DamagePercentBelow30HPPercent) / 100.0f;
    float sum = std::max(1.0f, k * leader->GetMaxStat(StatType::Damage) - armor);
    if (auto* agent = dynamic_cast<Agent*>(leader))
        for (const auto& weapon : agent->GetListWeapons())
            if (weapon) sum += std::max(1.0f, k * weapon->GetMaxStat(StatType::Damage) - armor);
    return sum;
}

// Starts from current health, not the maximum, since the player enters the fight with what is
// left. Five points are held back so that the player outlasts the planned hits; below 5 health the
// result is negative, which the caller's clamp absorbs.
float BattleTurnBaseManager::GetPlayerMaxSurvivalDamage(GroupUnit* player, GroupUnit* /*bot*/, int hitToWin) {
    UnitBase* leader = player ? player->Leader() : nullptr;
    const float health = leader ? leader->GetCurStat(StatType::Health) : 0.0f;
    return (health - 5) / static_cast<float>(std::max(hitToWin, 1));
}

void BattleTurnBaseManager::ApplySimulationResult(GroupUnit* a, GroupUnit* b, const BattleSimResult& result) {
    GroupUnit* bot = IsTutorialBotPlayer(a) ? a : b;
    UnitBase* leader = bot ? bot->Leader() : nullptr;
    if (!leader) return;
    SetBattleStatValue(leader, StatType::Health, result.BotHP);
    auto* agent = dynamic_cast<Agent*>(leader);
    if (!agent) return;
    // The leader and its weapons get the same factor, because the estimated bot hit is the sum of
    // both.
    SetBattleStatValue(agent, StatType::Damage, agent->GetMaxStat(StatType::Damage) * result.BotDamageMultiplier);
    for (const auto& weapon : agent->GetListWeapons())
        if (weapon)
            SetBattleStatValue(weapon.Get(), StatType::Damage,
                               weapon->GetMaxStat(StatType::Damage) * result.BotDamageMultiplier);
}

bool BattleTurnBaseManager::IsTutorialBotPlayer(GroupUnit* group) const {
    if (!group) return false;
    // The run's rival when it has one; without one, any rival squad that is not the boss.
    if (const GamePlayManager* gpm = GamePlayManager::Instance(); gpm && gpm->AIInstance())
        return static_cast<const GroupUnit*>(gpm->AIInstance()) == group;
    return dynamic_cast<const AIController*>(group) != nullptr && dynamic_cast<const BossController*>(group) == nullptr;
}

// Writes base and current value together, so the unit enters the fight with the new figure and no
// remainder of the old one. A unit without the stat is left unchanged.
void BattleTurnBaseManager::SetBattleStatValue(UnitBase* unit, StatType type, float value) {
    Stat* stat = unit ? unit->GetStat(type) : nullptr;
    if (!stat) return;
    stat->SetBaseValue(value);
    stat->SetCurrentValue(value);
}

// A null result lets the loop skip both the crit flag and the crit chain for actors without a
// weapon.
Weapon* BattleTurnBaseManager::ActingWeaponOf(UnitBase* actor) {
    if (auto* weapon = dynamic_cast<Weapon*>(actor)) return weapon;
    if (auto* agent = dynamic_cast<Agent*>(actor)) return agent->EquipmentWeaponProxy();
    return nullptr;
}

} // namespace marlow
