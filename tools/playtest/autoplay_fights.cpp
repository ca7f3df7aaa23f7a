/*
 * Turns repeated looks at the running game into one printed line a fight and a set of totals a
 * run. Look compares the main squad's battle id with the one on record; when it changes, Finish
 * closes the old fight and Look takes a snapshot of the new one. Finish measures the health lost
 * since that snapshot and files it under planned fights, other fights or the boss. TakeRunSummary
 * closes a fight still open, writes the totals and resets the object. AutoplayFightWear stands
 * apart and shares no state with this.
 */
#include "playtest/autoplay_fights.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "combat/battle/battle_turn_base_manager.h"
#include "combat/power/player_power_calculator.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/unit_base.h"
#include "map/ai/boss_controller.h"
#include "map/room_map.h"
#include "run/building_clock.h"
#include "run/building_time_milestone_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"

namespace playtest {
namespace {

// The main squad's battle under way, and its opponent.
const marlow::BattleInstance* MainBattle(marlow::PlayerInstance* main, marlow::GroupUnit*& opponent) {
    // The squad may be on either side of a battle, so both are tried and the first running match
    // wins. The opponent is written only when a battle is returned, so callers set it to null
    // beforehand.
    const marlow::BattleTurnBaseManager* battles = marlow::BattleTurnBaseManager::Instance();
    if (!battles || !main) return nullptr;
    for (const auto& battle : battles->ActiveBattles()) {
        if (!battle || !battle->IsRunning()) continue;
        if (battle->GroupUnitA.Get() == main)
            opponent = battle->GroupUnitB.Get();
        else if (battle->GroupUnitB.Get() == main)
            opponent = battle->GroupUnitA.Get();
        else
            continue;
        return battle.get();
    }
    return nullptr;
}

} // namespace

bool AutoplayFightWear::Wore(const std::set<int>& battles, float health) {
    // A changed set restarts the low mark, even at a higher health. With battle 4 at a low of 120,
    // a health of 120 gives false, 90 gives true and becomes the low, and 100 after healing gives
    // false; battles 4 and 5 at 300 then give true, with 300 as the new low.
    if (battles != battles_) {
        battles_ = battles;
        lowest_ = health;
        return true;
    }
    // Equal health is no wear, so repeated calls with nothing changed return false.
    if (!(health < lowest_)) return false;
    lowest_ = health;
    return true;
}

bool AutoplayFightWear::Wore() {
    std::set<int> battles;
    // With no manager or no running battle this stays zero and the set empty, which on a fresh
    // object reads as no wear.
    float health = 0;
    if (const marlow::BattleTurnBaseManager* manager = marlow::BattleTurnBaseManager::Instance())
        for (const auto& battle : manager->ActiveBattles()) {
            if (!battle || !battle->IsRunning()) continue;
            battles.insert(battle->BattleID);
            // Health is clamped at zero so that a unit driven below it takes nothing from the
            // others' sum: 50 health with a 20 shield beside a unit at -5 gives 70. Shields are
            // added so that a blow one absorbs whole still lowers the total.
            for (const auto* team : {&battle->TeamA, &battle->TeamB})
                for (const auto& member : *team)
                    if (marlow::UnitBase* unit = member.Get(); unit && unit->Stats)
                        health += std::max(unit->GetCurStat(marlow::StatType::Health), 0.0f) +
                                  unit->Stats->RuntimeCombatData.BattleShield;
        }
    return Wore(battles, health);
}

void AutoplayFights::Look() {
    const marlow::GamePlayManager* game = marlow::GamePlayManager::Instance();
    marlow::PlayerInstance* main = game ? game->MainPlayer() : nullptr;
    marlow::GroupUnit* opponent = nullptr;
    const marlow::BattleInstance* battle = MainBattle(main, opponent);
    const int id = battle ? battle->BattleID : -1;
    if (battle) current_.Turns = battle->ElapsedTurns;
    // The same id as on the last look, or no battle on both, keeps the snapshot as it was, so
    // StartHp remains the health at the look that first saw the fight.
    if (id == current_.BattleId) return;
    // Finish reads current_, so it has to run before the reset below.
    if (current_.BattleId >= 0) Finish();
    current_ = {};
    if (!battle) return;
    // From here main is not null, since MainBattle returns a battle only for a squad it was given.
    current_.BattleId = id;
    // The boss's units fight as the squad of the room the boss stands in.
    marlow::BossController* boss = nullptr;
    current_.Boss = dynamic_cast<marlow::BossController*>(opponent) != nullptr ||
                    (main->CurrRoom() && main->CurrRoom()->TryGetBossControllerInNode(boss) && boss);
    // Another player's squad (the rival) is no room's enemies.
    current_.Rival = !current_.Boss && dynamic_cast<marlow::PlayerInstance*>(opponent) != nullptr;
    current_.Enemies = opponent ? int(opponent->ListUnits().size()) : 0;
    if (opponent)
        for (const auto& member : opponent->ListUnits())
            if (marlow::UnitBase* unit = member.Get()) {
                // A boss is also told by its own units, for when neither the opponent's class nor
                // the room gives it away.
                if (unit->UnitType == marlow::UnitType::Boss || unit->UnitID.starts_with("Enemy_Boss"))
                    current_.Boss = true;
                // Rates add up unit by unit: 10 damage at speed 1.5 and 20 at 0.5 make an
                // EnemyRate of 25.
                current_.EnemyHp += unit->GetMaxStat(marlow::StatType::Health);
                current_.EnemyRate +=
                    unit->GetMaxStat(marlow::StatType::Damage) * unit->GetMaxStat(marlow::StatType::SpeedAttack);
            }
    current_.SquadRate = marlow::PlayerPowerCalculator::CalculateExpectedBattleDamageRate(main);
    if (marlow::UnitBase* leader = main->Leader())
        current_.Leader = fmt::format("{:.0f}x{:.2f}", leader->GetMaxStat(marlow::StatType::Damage),
                                      leader->GetMaxStat(marlow::StatType::SpeedAttack));
    marlow::BattleInstance::SumSquadHp(main, current_.StartHp, current_.MaxHp);
    // What is not filled in here keeps its -1, and Finish sorts by that: a rival fight has neither
    // figure, a room without a difficulty no Planned, and a boss fight no Expected.
    if (const marlow::RoomMap* room = main->CurrRoom(); room && !current_.Rival) {
        current_.Room = fmt::format("{}", room->LayoutRoomId);
        if (room->BattleDifficulty != marlow::RoomBattleDifficulty::None)
            current_.Planned = room->BattleDifficultyTargetHpLossPercent;
        if (!current_.Boss) current_.Expected = room->GetExpectedBattleHpLossPercent();
    }
    current_.Clock = marlow::BuildingTimeRunState::FormatDisplayTime();
    current_.Milestone = marlow::BuildingTimeRunState::IsActive()
                             ? marlow::BuildingTimeMilestoneRunState::CumulativeEnemyStatMultiplier()
                             : 1.0f;
}

void AutoplayFights::Finish() {
    const marlow::GamePlayManager* game = marlow::GamePlayManager::Instance();
    marlow::PlayerInstance* main = game ? game->MainPlayer() : nullptr;
    float hp = 0, maxHp = 0;
    marlow::BattleInstance::SumSquadHp(main, hp, maxHp);
    // Without a maximum there is no percentage to work out, so the fight is neither printed nor
    // counted.
    if (!(current_.MaxHp > 0)) return;
    // The loss is a share of the maximum, not of the starting health: from 80 down to 50 with a
    // maximum of 120 is 25 percent. A squad that ends healthier than it began lost 0.
    const float lost = std::max(current_.StartHp - hp, 0.0f) / current_.MaxHp * 100;
    // The squad's damage rate and the enemies' health and damage rate are what the battle model weighs; the turns
    // it took against the health over the rate say how far the model's pace was off.
    fmt::print("fight room={} boss={} rival={} enemies={} clock={} milestone={:.2f} planned={:.0f} expected={:.0f} "
               "lost={:.0f} squadRate={:.0f} enemyHp={:.0f} enemyRate={:.0f} turns={:.1f} squadHp={:.0f} leader={}\n",
               current_.Room, current_.Boss ? "yes" : "no", current_.Rival ? "yes" : "no", current_.Enemies,
               current_.Clock, current_.Milestone, current_.Planned, current_.Expected, lost, current_.SquadRate,
               current_.EnemyHp, current_.EnemyRate, current_.Turns, current_.MaxHp, current_.Leader);
    // Flushed at once so that the line is out even if the process is killed later in the run.
    std::fflush(stdout);
    // The boss fight stays out of both totals, and a later one in the same run replaces its
    // figure.
    if (current_.Boss) {
        bossLost_ = lost;
        return;
    }
    // Both figures must be known, so that the planned, expected and lost totals cover the same
    // fights and can be compared. They are sums of percentages, so three fights planned at 40 give
    // 120.
    if (current_.Planned >= 0 && current_.Expected >= 0) {
        ++fights_;
        planned_ += current_.Planned;
        expected_ += current_.Expected;
        lost_ += lost;
    } else {
        ++others_;
        othersLost_ += lost;
    }
}

std::string AutoplayFights::TakeRunSummary() {
    // A run can end before another look notices that its last fight is over, so that fight is
    // closed here and still counts.
    if (current_.BattleId >= 0) Finish();
    std::string summary =
        fmt::format(" fights={} planned={:.0f} expected={:.0f} lost={:.0f} others={} othersLost={:.0f}", fights_,
                    planned_, expected_, lost_, others_, othersLost_);
    // The field starts at -1, so a boss beaten without loss still prints as 0.
    if (bossLost_ >= 0) summary += fmt::format(" boss={:.0f}", bossLost_);
    *this = {};
    return summary;
}

} // namespace playtest
