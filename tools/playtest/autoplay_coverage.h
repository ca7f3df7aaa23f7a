// What the autoplayer met over its runs: the bag's items, the power-ups its squad took, the enemies it saw, the
// kinds of room its buildings held and the features the profile has unlocked. Read off the running game, printed
// as a few "seen" lines at the end for the balance report to weigh against the shipped content.
#pragma once

#include <set>
#include <string>

namespace engine {
class World;
}

namespace playtest {

class AutoplayCoverage {
public:
    // One look at the game as it stands; cheap enough for every few frames.
    void Look(engine::World& world);
    // The lines "seen <what>: a b c", one a kind of content, and "features unlocked/locked: ...".
    std::string Report() const;

private:
    std::set<std::string> items_;
    std::set<std::string> powerUps_;
    std::set<std::string> enemies_;
    std::set<std::string> rooms_;
};

} // namespace playtest
