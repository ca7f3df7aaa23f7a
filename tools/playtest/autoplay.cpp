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

// The resume prompt after a run was cut off, and the extract dialog, both answer "Continue".
std::optional<AutoplayAction> Continue(const AutoplayScreen& screen, AutoplayMemory&) {
    if (const ScreenItem* yes = screen.LiveControlReading("Continue")) return TapOn(*yes, "continue");
    return std::nullopt;
}

// The run's result: collect it and go home.
std::optional<AutoplayAction> Result(const AutoplayScreen& screen, AutoplayMemory&) {
    if (!screen.PathHolding("PopupGameResult/")) return std::nullopt;
    if (const ScreenItem* home = screen.LiveControlReading("Home")) return TapOn(*home, "result");
    return Wait("result: wait for its buttons");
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

// The run's map: walk into the safest glowing room, the boss room once it is marked; leave when nothing is left
// to enter or every way on is deadly.
std::optional<AutoplayAction> RunMap(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!screen.PathHolding("HUDBattle/Panel/")) return std::nullopt;
    const std::string rooms = screen.TextAt("HUDBattle/Panel/ProgressRoom");
    if (memory.WalkUntil > memory.Now && rooms == memory.WalkRoomsText) return Wait("map: walking");
    memory.WalkUntil = -1;

    std::vector<const ScreenItem*> glowing;
    const ScreenItem* boss = nullptr;
    for (const ScreenItem& item : screen.Items()) {
        if (!item.Path.starts_with("Map/Room")) continue;
        if (item.Path.ends_with("/Glow")) glowing.push_back(&item);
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
        AutoplayAction tap = TapOn(glow, "map");
        tap.What = fmt::format("map: walk into {} ({})", glow.Path.substr(0, glow.Path.size() - 5), why);
        return tap;
    };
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
        {"continue", Continue}, {"result", Result}, {"level-up", Cards}, {"bag pick", BagPick},
        {"search", Search},     {"home", Home},     {"map", RunMap},
    };
    return handlers;
}

AutoplayAction DecideAutoplay(std::span<const ScreenItem> items, AutoplayMemory& memory) {
    const AutoplayScreen screen(items);
    for (const AutoplayHandler& handler : AutoplayHandlers())
        if (auto action = handler.Act(screen, memory)) return *action;
    return Wait("nothing to do: wait");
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
