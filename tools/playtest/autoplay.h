// The autoplayer's judgement: from what is on screen it chooses the next tap, drag or pause, as a sensible player
// would. One small handler a screen or popup, tried in a fixed order; the first that knows the screen acts. It
// never touches the game: the session carries the action out through the game's input.
#pragma once

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "playtest/screen.h"

namespace playtest {

struct AutoplayAction {
    enum class Kind {
        Wait,     // Seconds of game time
        Tap,      // At
        Drag,     // from At to To
        PassTime, // the calendar moves on by Seconds (energy refills with time)
    };
    Kind Type = Kind::Wait;
    glm::vec2 At{0};
    glm::vec2 To{0};
    double Seconds = 0;
    // The handler and what it did, for messages.
    std::string What;
};

// What the player keeps in mind between looks at the screen.
struct AutoplayMemory {
    // Game seconds since the autoplay began; the session sets it before each look.
    double Now = 0;
    // Where the squad's hero was last seen on screen, and when it last moved.
    glm::vec2 SquadAt{0};
    bool SquadSeen = false;
    double SquadMovedAt = -1e9;
    // The room last tapped and when; cleared once the squad sets off.
    std::string TappedRoom;
    double TappedAt = -1e9;
    // Taps that left the squad standing, per room, while the room count stands at RoomsText.
    std::map<std::string, int> Refused;
    // Drags of the map since the room count last changed.
    int MapPans = 0;
    std::string RoomsText;
    // The run's boss room has shown its marker, which room that is, and when the marker was last seen.
    bool BossMarked = false;
    std::string BossRoom;
    double BossSeenAt = -1e9;
    // The last tap on "Go Battle".
    double GoTappedAt = -1e9;
    // The last time the run's Exit was tried, and whether a try left the squad in the run (the first run has no
    // way out); both forgotten at home.
    double ExitTriedAt = -1e9;
    bool ExitRefused = false;
    // Why Exit was last tried, for the run's line.
    std::string ExitWhy;
    // Since when only a locked room has glowed on the map; forgotten once another glows.
    double LockedOnlySince = -1e9;
    // Since when no room has glowed on the map while no fight shows; forgotten once one glows.
    double NothingGlowsSince = -1e9;
    // The pick popup: drags tried per offer (its kind and its place among its twins), and offers whose merge
    // onto a twin in the bag was tried.
    std::map<std::string, int> PlaceTries;
    std::map<std::string, bool> MergeTried;
    // Drags done as a lesson's hand shows, per hand; forgotten with the pick popup.
    std::map<std::string, int> HandDrags;
    // The pick popup's mystery box was tapped (once a popup), and when.
    double MysteryBoxTappedAt = -1e9;
    // Between runs: short of energy, the energy popup was opened once this visit home, and how many of its
    // purchases (for gems, for an ad or a skip-ads ticket) were tried there.
    bool EnergyBuyTried = false;
    int EnergyBuyTaps = 0;
    // Between runs: the tabs looked at since the last Play, what was tried there, and the last tap on a chest.
    bool TalentsVisited = false;
    bool TalentsJumped = false;
    int TalentBuys = 0;
    std::set<int> TalentLevelsTried;
    bool GearVisited = false;
    int GearTaps = 0;
    std::set<std::string> GearCardsTried;
    // What the worn piece of each slot gives, by the slot's name as its tooltip reads it: the main stat's name and
    // value. A piece of the bag is worn only when it gives more of the same stat.
    std::map<std::string, std::pair<std::string, float>> WornGear;
    double ChestTappedAt = -1e9;
    // What the last boss fights cost, in percent of the squad's health (read off the health bar on the way into the
    // boss room and under the run's result); negative until a boss was met. The health on the way in, while a boss
    // fight is pending.
    float BossCost = -1;
    float HealthAtBoss = -1;
    // The run's result was weighed already (its popup shows for several looks); forgotten at home.
    bool ResultWeighed = false;
    // The run under way is the first one, whose lessons lead the squad to its boss.
    bool TutorialRun = false;
    // A player who never buys talents nor wears or upgrades gear (what the lessons make him do, he still does).
    bool Bare = false;
};

// With nothing changing for this many game seconds the game has stalled.
constexpr double AutoplayStallSeconds = 120;
// How often Exit is tried, how many cells an offer is tried on.
constexpr double AutoplayExitRetrySeconds = 30;
// The question that Exit raises is answered yes only this soon after the autoplayer chose to leave.
constexpr double AutoplayExitAnswerSeconds = 5;
// A boss marker gone this long without a win went with its boss elsewhere: the map is taken up again.
constexpr double AutoplayBossWinWaitSeconds = 20;
// With rooms still covered, nothing glowing this long while no fight shows means the rooms to enter lie past the
// screen's edge (the camera followed the squad away from them): the map is dragged to look for them.
constexpr double AutoplayOutOfSightSeconds = 5;
// A map where only a locked room glows this long has nothing on the screen left to enter without the key.
constexpr double AutoplayLockedOnlySeconds = 20;
constexpr int AutoplayPlaceTries = 8;
// How often the autoplayer does what one lesson hand shows.
constexpr int AutoplayHandDragTries = 3;
// The squad walks while its hero moves more than this many design units between looks, and for this long after.
constexpr float AutoplaySquadStillDistance = 2;
constexpr double AutoplaySettleSeconds = 0.6;
// A tapped room gets this long to set the squad off; a room refused this often is left until the squad moves on.
constexpr double AutoplayTapAnswerSeconds = 1.5;
constexpr int AutoplayRefusalsPerRoom = 3;
// Where in a room's box each try taps, as fractions of the box: the centre, then left and right of it.
constexpr glm::vec2 AutoplayRoomTapSpots[] = {{0.5f, 0.5f}, {0.25f, 0.6f}, {0.75f, 0.6f}};
// A room the squad can enter may lie under the battle screen's top row or bottom panel, or past the screen's edge, as
// the camera left it: before a run is given up the map is dragged, as a finger would, to bring that room (or, with
// none in sight, the rest of the building) to the middle of the view. At most this many drags while the room count
// stands.
constexpr int AutoplayMapPans = 4;
// The middle of the map's view, and where a drag of the map may start: clear of the top row, the bottom panel and
// the buttons at the side (design units, y up as the pointer's).
constexpr glm::vec2 AutoplayMapMiddle{540, 1000};
constexpr glm::vec2 AutoplayMapPressMin{140, 500};
constexpr glm::vec2 AutoplayMapPressMax{880, 1500};
constexpr glm::vec2 AutoplayScreenMax{1080, 1920};
// With no room in sight the map is dragged down (the upper floors come into view), up, then to either side.
constexpr glm::vec2 AutoplayLookAroundPans[] = {{0, -700}, {0, 1400}, {-500, -700}, {1000, 0}};
// A rest stop is taken while the squad's health is below this percentage; otherwise it is left for later.
constexpr float AutoplayRestBelowHealthPercent = 90;
// A button that has been tapped is tapped again only after this long.
constexpr double AutoplayRetapSeconds = 3;
// A fight is taken only when its expected HP loss in percent leaves at least this margin of health.
constexpr float AutoplayDangerMargin = 10;
// A covered room's fight is unknown: it is counted as this loss, or the smaller one for a squad whose damage per
// second reads at least AutoplayArmedDps; below the cautious health, either grows by the factor.
constexpr float AutoplayUnknownRoomCost = 25;
constexpr float AutoplayUnknownRoomCostArmed = 12;
constexpr int AutoplayArmedDps = 40;
constexpr float AutoplayCautiousHealth = 60;
constexpr float AutoplayCautiousFactor = 1.4f;
// The boss room shows no loss of its own: before any boss was met, its fight is counted as this loss. A defeat
// teaches that the boss cost at least the health the squad went in with, and this much more.
constexpr float AutoplayUnknownBossCost = 50;
constexpr float AutoplayBossDefeatExtra = 10;
// A run left without meeting the boss lets a cost learnt above the unknown one fade by this much: the next boss may
// be met fresher, and a defeat (or a rival met on the way to the boss) would otherwise keep every later boss away.
constexpr float AutoplayBossCostFade = 15;
// With no other room worth its loss, the boss is still taken while the health falls short of what the last bosses
// cost by at most this much: fights vary, and leaving never wins. A boss room that reads a higher loss of its own is
// taken only while that loss is below the health.
constexpr float AutoplayBossHope = 30;
// A boss beyond even a last try is left for later while the squad grows through rooms that leave it this much health.
constexpr float AutoplayGrowthReserve = 40;
// How much nearer the boss room weighs against expected loss: percent per 1000 design units.
constexpr float AutoplayBossPull = 10;
// A room with a survivor to free counts as this many points of health cheaper.
constexpr float AutoplaySurvivorPull = 8;
// Seconds a mystery box takes to open and fly its items into the list.
constexpr double AutoplayMysteryBoxSeconds = 2.5;
// How much the calendar moves while the squad waits for energy.
constexpr double AutoplayEnergyWaitSeconds = 30 * 60;
// Between runs: a chest unlock this short is waited out (the calendar moves on), a longer one runs while the squad
// plays; talents bought and talent slots looked at, gear taps, each at most this many a visit.
constexpr double AutoplayChestWaitSeconds = 5 * 60;
constexpr int AutoplayTalentBuys = 3;
constexpr int AutoplayTalentSlotTries = 6;
constexpr int AutoplayGearTaps = 16;

// A view of the scanned screen for the handlers.
class AutoplayScreen {
public:
    explicit AutoplayScreen(std::span<const ScreenItem> items) : items_(items) {}
    std::span<const ScreenItem> Items() const { return items_; }
    // The first item whose path holds the part.
    const ScreenItem* PathHolding(std::string_view part) const;
    // A live control whose path ends with the segments, or that shows the words of a text key.
    const ScreenItem* LiveControl(std::string_view pathEnd) const;
    const ScreenItem* LiveControlSaying(std::string_view textKey) const;
    // The first item that shows the words of a text key whole.
    const ScreenItem* Saying(std::string_view textKey) const;
    // The words of a text key in the player's language, as the game shows them: the autoplayer finds its controls
    // by these or by node names, never by words of one language, so that it plays the same in every language.
    static std::string Words(std::string_view textKey);
    // The text of the first item whose path ends with the segments; empty when none.
    std::string TextAt(std::string_view pathEnd) const;

private:
    std::span<const ScreenItem> items_;
};

struct AutoplayHandler {
    std::string_view Name;
    // None when the handler does not know the screen.
    std::optional<AutoplayAction> (*Act)(const AutoplayScreen& screen, AutoplayMemory& memory);
};

// The handlers in the order they are asked.
std::span<const AutoplayHandler> AutoplayHandlers();

// ---- between runs (autoplay_between_runs.cpp): chests, talents and gear before the next Play
std::optional<AutoplayAction> AutoplayChests(const AutoplayScreen& screen, AutoplayMemory& memory);
std::optional<AutoplayAction> AutoplayOpenChest(const AutoplayScreen& screen, AutoplayMemory& memory);
std::optional<AutoplayAction> AutoplayTalents(const AutoplayScreen& screen, AutoplayMemory& memory);
std::optional<AutoplayAction> AutoplayGear(const AutoplayScreen& screen, AutoplayMemory& memory);
// Seconds in a short time text ("4:59", "1:02:03", "59s"); none for any other text.
std::optional<int> ReadShortTime(std::string_view text);

// ---- what the handlers' files share
bool EndsWithSegments(std::string_view path, std::string_view wanted);
// The first number in the text, skipping what comes before it ("x5" is 5).
std::optional<int> FirstNumber(std::string_view text);
AutoplayAction AutoplayWait(std::string what, double seconds = 0.5);
AutoplayAction AutoplayTapOn(const ScreenItem& item, std::string_view what);

// The first handler's action, or a short wait when none knows the screen.
AutoplayAction DecideAutoplay(std::span<const ScreenItem> items, AutoplayMemory& memory);

// What the result popup says of the run: "win", "extract" or "defeat"; empty while none shows.
std::string ReadRunResult(std::span<const ScreenItem> items);

// "a/b" read as two numbers ("Rooms 3/8", "96/120"); false when the text holds no such pair.
bool ReadFraction(std::string_view text, int& numerator, int& denominator);

} // namespace playtest
