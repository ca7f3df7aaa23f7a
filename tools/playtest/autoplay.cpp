#include "playtest/autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace playtest {
namespace {

bool EndsWithSegments(std::string_view path, std::string_view wanted) {
    if (path == wanted) return true;
    return path.size() > wanted.size() && path.ends_with(wanted) && path[path.size() - wanted.size() - 1] == '/';
}

// The first number in the text, skipping what comes before it ("x5" is 5).
std::optional<int> FirstNumber(std::string_view text) {
    const auto digit = std::find_if(text.begin(), text.end(), [](char c) { return std::isdigit((unsigned char)c); });
    if (digit == text.end()) return std::nullopt;
    int value = 0;
    const char* from = text.data() + (digit - text.begin());
    const auto [end, error] = std::from_chars(from, text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    return value;
}

AutoplayAction Wait(std::string what, double seconds = 0.5) {
    return {.Type = AutoplayAction::Kind::Wait, .Seconds = seconds, .What = std::move(what)};
}

AutoplayAction TapOn(const ScreenItem& item, std::string_view what) {
    return {.Type = AutoplayAction::Kind::Tap,
            .At = item.Box.Center(),
            .What = fmt::format("{}: tap {}", what, item.Text.empty() ? item.Path : "\"" + item.Text + "\"")};
}

// ---- the handlers, one a screen or popup

// A yes/no question is only ever raised by the autoplayer's own choice (the run's Exit asks "Leave the building?"):
// the answer is yes.
std::optional<AutoplayAction> YesNo(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("PopupYesNo/")) return std::nullopt;
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && item.Path.find("PopupYesNo/") != std::string::npos && EndsWithSegments(item.Path, "Yes"))
            return TapOn(item, "question");
    return Wait("question: wait for its buttons");
}

// The resume prompt after a run was cut off answers "Continue".
std::optional<AutoplayAction> Continue(const AutoplayScreen& screen, AutoplayMemory&) {
    if (const ScreenItem* yes = screen.LiveControlReading("Continue")) return TapOn(*yes, "continue");
    return std::nullopt;
}

// A rewarded ad plays to its end, then is closed; skipping it would forfeit the reward.
std::optional<AutoplayAction> Ad(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("StandInAd/")) return std::nullopt;
    if (const ScreenItem* close = screen.LiveControl("StandInAd/Close")) return TapOn(*close, "ad");
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && item.Path.starts_with("StandInAd/") && item.Text == "Close") return TapOn(item, "ad");
    return Wait("ad: watch it to the end", 1);
}

// The run's result: claim the doubled reward while its button is live (a ticket or an ad pays for it, no gems),
// else go home; Back leaves a side mode's result.
std::optional<AutoplayAction> Result(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("PopupGameResult/")) return std::nullopt;
    if (const ScreenItem* claim = screen.LiveControl("BtnClaimX2")) return TapOn(*claim, "result");
    for (std::string_view button : {"BtnHome", "BtnBack"})
        for (const ScreenItem& item : screen.Items())
            if (item.Tappable && item.Path.find("PopupGameResult/") != std::string::npos &&
                EndsWithSegments(item.Path, button))
                return TapOn(item, "result");
    return Wait("result: wait for its buttons");
}

// A lesson's overlay: a tap in its highlighted hole goes through to what the lesson points at, and a bubble that
// waits for a tap gets one. A lesson that teaches a drag leaves the screen to the other handlers.
std::optional<AutoplayAction> Lesson(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!screen.PathHolding("TutContainer/")) return std::nullopt;
    // The hole's highlight lies under the mask that takes every tap, so it never reads as tappable itself.
    for (const ScreenItem& item : screen.Items()) {
        if (!item.Control || !item.Path.starts_with("TutContainer/") ||
            !EndsWithSegments(item.Path, "target_high_light"))
            continue;
        // Over a room the tap sends the squad there: the map waits for the walk as after its own tap.
        if (screen.PathHolding("HUDBattle/Panel/")) {
            memory.WalkUntil = memory.Now + AutoplayWalkSeconds;
            memory.WalkRoomsText = screen.TextAt("HUDBattle/Panel/ProgressRoom");
            memory.WalkRoom.clear();
        }
        return TapOn(item, "lesson");
    }
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && item.Path.starts_with("TutContainer/") && EndsWithSegments(item.Path, "Dialogue"))
            return TapOn(item, "lesson");
    return std::nullopt;
}

// A level-up deals power-up cards: take the middle one.
std::optional<AutoplayAction> Cards(const AutoplayScreen& screen, AutoplayMemory&) {
    std::vector<const ScreenItem*> cards;
    for (const ScreenItem& item : screen.Items())
        if (item.Tappable && EndsWithSegments(item.Path, "CardRoguelike")) cards.push_back(&item);
    if (cards.empty()) return std::nullopt;
    return TapOn(*cards[cards.size() / 2], "level-up");
}

// The loot pick: merge an offer onto its twin in the bag, else place it on a free cell, a few cells at most;
// close when nothing more fits, recycling the rest.
std::optional<AutoplayAction> BagPick(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!screen.PathHolding("PopupBattleBagPick/")) {
        memory.PlaceTries.clear();
        memory.MergeTried.clear();
        return std::nullopt;
    }
    if (const ScreenItem* recycle = screen.LiveControlReading("Recycle the rest?")) return TapOn(*recycle, "bag pick");
    std::vector<const ScreenItem*> offers, inBag, free;
    for (const ScreenItem& item : screen.Items()) {
        if (EndsWithSegments(item.Path, "Bag/Offer")) offers.push_back(&item);
        if (EndsWithSegments(item.Path, "Bag/Item")) inBag.push_back(&item);
        if (EndsWithSegments(item.Path, "Bag/Cell") && item.Free) free.push_back(&item);
    }
    // Free cells from the top row down, each row from the left.
    std::stable_sort(free.begin(), free.end(), [](const ScreenItem* a, const ScreenItem* b) {
        if (a->Box.Center().y != b->Box.Center().y) return a->Box.Center().y > b->Box.Center().y;
        return a->Box.Center().x < b->Box.Center().x;
    });
    std::map<std::string, int> twinsSeen;
    for (const ScreenItem* offer : offers) {
        const std::string key = fmt::format("{}#{}", offer->Kind, twinsSeen[offer->Kind]++);
        if (!memory.MergeTried[key]) {
            const auto twin = std::find_if(inBag.begin(), inBag.end(),
                                           [&](const ScreenItem* item) { return item->Kind == offer->Kind; });
            if (twin != inBag.end()) {
                memory.MergeTried[key] = true;
                return AutoplayAction{.Type = AutoplayAction::Kind::Drag,
                                      .At = offer->Box.Center(),
                                      .To = (*twin)->Box.Center(),
                                      .What = fmt::format("bag pick: merge {} onto its twin", offer->Kind)};
            }
        }
        int& tries = memory.PlaceTries[key];
        if (tries < AutoplayPlaceTries && tries < int(free.size())) {
            const ScreenItem* cell = free[size_t(tries++)];
            return AutoplayAction{.Type = AutoplayAction::Kind::Drag,
                                  .At = offer->Box.Center(),
                                  .To = cell->Box.Center(),
                                  .What = fmt::format("bag pick: place {} on a free cell", offer->Kind)};
        }
    }
    if (const ScreenItem* close = screen.LiveControlReading("Close")) return TapOn(*close, "bag pick");
    return Wait("bag pick: wait");
}

// The opponent search: wait it out, then go.
std::optional<AutoplayAction> Search(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!screen.PathHolding("PopupMatchingPlayer/")) return std::nullopt;
    // One tap starts the run; the button stays a moment while the popup closes.
    const ScreenItem* go = screen.Reading("Go Battle");
    if (go && memory.Now - memory.GoTappedAt >= AutoplayRetapSeconds) {
        memory.GoTappedAt = memory.Now;
        return TapOn(*go, "search");
    }
    return Wait("search: wait for an opponent");
}

// Home: Play when the energy covers the run, else let the clock pass.
std::optional<AutoplayAction> Home(const AutoplayScreen& screen, AutoplayMemory&) {
    const ScreenItem* play = screen.LiveControl("HUDMainGame/StartBattleButton");
    if (!play) return std::nullopt;
    const std::optional<int> energy = FirstNumber(screen.TextAt("HUDMainGame/TopBar/ResourceBar/Pill/Amount"));
    const std::optional<int> cost = FirstNumber(screen.TextAt("StartBattleButton/TextUseEnergyToRun"));
    if (energy && cost && *energy < *cost)
        return AutoplayAction{.Type = AutoplayAction::Kind::PassTime,
                              .Seconds = AutoplayEnergyWaitSeconds,
                              .What = fmt::format("home: energy {} of {}, let the clock pass", *energy, *cost)};
    return TapOn(*play, "home");
}

// Another tab's screen (the talents, say) goes back to the Battle tab, where runs start.
std::optional<AutoplayAction> OtherTab(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("HUDTalents/")) return std::nullopt;
    if (const ScreenItem* battle = screen.LiveControl("MainTabsBottom/Row/Tab_Main")) return TapOn(*battle, "tabs");
    return Wait("tabs: wait for the tab bar");
}

// The run's map: walk into the safest glowing room, the boss room once it is marked; leave when nothing is left
// to enter or every way on is deadly.
std::optional<AutoplayAction> RunMap(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!screen.PathHolding("HUDBattle/Panel/")) return std::nullopt;
    const std::string rooms = screen.TextAt("HUDBattle/Panel/ProgressRoom");
    if (memory.WalkUntil > memory.Now && rooms == memory.WalkRoomsText) return Wait("map: walking");
    // A walk that never arrived: that room is left alone until the squad gets somewhere else.
    if (rooms != memory.UnreachableRoomsText) {
        memory.Unreachable.clear();
        memory.UnreachableRoomsText = rooms;
    }
    if (memory.WalkUntil >= 0 && rooms == memory.WalkRoomsText) memory.Unreachable.insert(memory.WalkRoom);
    memory.WalkUntil = -1;

    std::vector<const ScreenItem*> glowing;
    const ScreenItem* boss = nullptr;
    bool refused = false;
    for (const ScreenItem& item : screen.Items()) {
        if (!item.Path.starts_with("Map/Room") || !item.Path.ends_with("/Glow")) continue;
        if (memory.Unreachable.contains(item.Path.substr(0, item.Path.size() - 5)))
            refused = true;
        else
            glowing.push_back(&item);
    }
    for (const ScreenItem* glow : glowing) {
        const std::string room = glow->Path.substr(0, glow->Path.size() - std::string_view("/Glow").size());
        for (const ScreenItem& item : screen.Items())
            if (item.Path == room + "/Boss") boss = glow;
    }
    const ScreenItem* exit = screen.LiveControl("HUDBattle/Panel/BtnExtract");
    auto tryExit = [&](std::string_view why) -> std::optional<AutoplayAction> {
        if (!exit || memory.Now - memory.ExitTriedAt < AutoplayExitRetrySeconds) return std::nullopt;
        memory.ExitTriedAt = memory.Now;
        AutoplayAction tap = TapOn(*exit, "map");
        tap.What += fmt::format(" ({})", why);
        return tap;
    };
    auto walkTo = [&](const ScreenItem& glow, std::string_view why) {
        memory.WalkUntil = memory.Now + AutoplayWalkSeconds;
        memory.WalkRoomsText = rooms;
        memory.WalkRoom = glow.Path.substr(0, glow.Path.size() - 5);
        AutoplayAction tap = TapOn(glow, "map");
        tap.What = fmt::format("map: walk into {} ({})", memory.WalkRoom, why);
        return tap;
    };
    if (glowing.empty() && refused) {
        if (auto leave = tryExit("no glowing room can be reached")) return leave;
        return Wait("map: wait");
    }
    if (glowing.empty()) {
        // Nothing to enter now: a fight, a walk or a presentation runs, or the building is done.
        const bool unseenLeft = std::any_of(screen.Items().begin(), screen.Items().end(), [](const ScreenItem& item) {
            return item.Path.starts_with("Map/Room") && item.Path.ends_with("/Cover");
        });
        if (!unseenLeft)
            if (auto leave = tryExit("no room left to enter")) return leave;
        return Wait("map: wait");
    }
    if (boss) return walkTo(*boss, "the boss room");
    const ScreenItem* safest = *std::min_element(glowing.begin(), glowing.end(), [](auto* a, auto* b) {
        return std::max(a->Danger, 0.0f) < std::max(b->Danger, 0.0f);
    });
    int hp = 0, maxHp = 0;
    if (ReadFraction(screen.TextAt("StatPlayer/HpBar/HpText"), hp, maxHp) && maxHp > 0) {
        const float health = 100.0f * float(hp) / float(maxHp);
        if (safest->Danger > health - AutoplayDangerMargin)
            if (auto leave = tryExit(fmt::format("every fight costs more than {:.0f}% health", health))) return leave;
    }
    return walkTo(*safest, safest->Danger < 0 ? "no fight" : fmt::format("expected loss {:.0f}%", safest->Danger));
}

} // namespace

const ScreenItem* AutoplayScreen::PathHolding(std::string_view part) const {
    for (const ScreenItem& item : items_)
        if (item.Path.find(part) != std::string::npos) return &item;
    return nullptr;
}

const ScreenItem* AutoplayScreen::LiveControl(std::string_view pathEnd) const {
    for (const ScreenItem& item : items_)
        if (item.Tappable && EndsWithSegments(item.Path, pathEnd)) return &item;
    return nullptr;
}

const ScreenItem* AutoplayScreen::LiveControlReading(std::string_view text) const {
    for (const ScreenItem& item : items_)
        if (item.Tappable && item.Text == text) return &item;
    return nullptr;
}

const ScreenItem* AutoplayScreen::Reading(std::string_view text) const {
    for (const ScreenItem& item : items_)
        if (item.Text == text) return &item;
    return nullptr;
}

std::string AutoplayScreen::TextAt(std::string_view pathEnd) const {
    for (const ScreenItem& item : items_)
        if (!item.Text.empty() && EndsWithSegments(item.Path, pathEnd)) return item.Text;
    return {};
}

std::span<const AutoplayHandler> AutoplayHandlers() {
    static const AutoplayHandler handlers[] = {
        {"ad", Ad},         {"lesson", Lesson},  {"question", YesNo},   {"continue", Continue},
        {"result", Result}, {"level-up", Cards}, {"bag pick", BagPick}, {"search", Search},
        {"home", Home},     {"tabs", OtherTab},  {"map", RunMap},
    };
    return handlers;
}

AutoplayAction DecideAutoplay(std::span<const ScreenItem> items, AutoplayMemory& memory) {
    const AutoplayScreen screen(items);
    for (const AutoplayHandler& handler : AutoplayHandlers())
        if (auto action = handler.Act(screen, memory)) return *action;
    return Wait("nothing to do: wait");
}

std::string ReadRunResult(std::span<const ScreenItem> items) {
    // Each outcome has its own subtitle under the title; only the shown one is on screen.
    static constexpr std::pair<std::string_view, std::string_view> subtitles[] = {
        {"DefeatedSubtitleText", "win"}, {"RetreatSubtitleText", "extract"}, {"RunFailedSubtitleText", "defeat"}};
    for (const ScreenItem& item : items) {
        if (item.Text.empty() || item.Path.find("PopupGameResult/") == std::string::npos) continue;
        for (const auto& [name, result] : subtitles)
            if (EndsWithSegments(item.Path, name)) return std::string(result);
    }
    return {};
}

bool ReadFraction(std::string_view text, int& numerator, int& denominator) {
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    size_t from = slash;
    while (from > 0 && std::isdigit((unsigned char)text[from - 1]))
        --from;
    size_t to = slash + 1;
    while (to < text.size() && std::isdigit((unsigned char)text[to]))
        ++to;
    if (from == slash || to == slash + 1) return false;
    std::from_chars(text.data() + from, text.data() + slash, numerator);
    std::from_chars(text.data() + slash + 1, text.data() + to, denominator);
    return true;
}

} // namespace playtest
