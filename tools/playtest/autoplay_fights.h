// The squad's fights over a run, as the balance weighs them: for each, what the room's difficulty table meant it to
// cost, what the battle model expected once the enemies stood there (the clock's milestones included), and what the
// squad lost. Read off the running game between the autoplayer's looks; it changes nothing.
#pragma once

#include <set>
#include <string>

namespace playtest {

// Whether the battles under way still wear someone down. A battle ends only when one side has no living unit, and
// every blow that gets past a shield costs health, so a slow fight (a weaponless squad against tough enemies) goes
// on for minutes yet keeps making progress; a fight whose health never reaches a new low has stalled.
class AutoplayFightWear {
public:
    // The battles under way (by id) and the health and shields left to all their units. True when the set of
    // battles changed or the health fell below the lowest it stood at since.
    bool Wore(const std::set<int>& battles, float health);
    // The same, read off the running game.
    bool Wore();

private:
    std::set<int> battles_;
    float lowest_ = 0;
};

class AutoplayFights {
public:
    // One look at the game as it stands: notes a fight of the main squad that began or ended since the last look.
    // A line a fight that ended goes to the output.
    void Look();
    // The run's totals for its line, in percent of the squad's health: the fights in rooms with a difficulty table
    // (" fights=N planned=P expected=E lost=L"), the other fights (" others=N othersLost=L") and the boss fight
    // (" boss=B"); starts the next run afresh.
    std::string TakeRunSummary();

private:
    struct Fight {
        int BattleId = -1;
        bool Boss = false;
        bool Rival = false;
        int Enemies = 0;
        float EnemyHp = 0;
        float EnemyRate = 0;
        float SquadRate = 0;
        float Turns = 0;
        std::string Leader;
        // Percent of the squad's health; planned is negative for a room without a table.
        float Planned = -1;
        float Expected = -1;
        float StartHp = 0;
        float MaxHp = 0;
        std::string Room;
        std::string Clock;
        float Milestone = 1;
    };
    void Finish();

    Fight current_;
    int fights_ = 0;
    float planned_ = 0;
    float expected_ = 0;
    float lost_ = 0;
    int others_ = 0;
    float othersLost_ = 0;
    float bossLost_ = -1;
};

} // namespace playtest
