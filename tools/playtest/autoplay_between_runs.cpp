// Between runs the autoplayer does what a player does on the home screen before the next Play: opens a ready chest,
// starts unlocking a stored one (a short unlock is waited out), buys the talents it can afford and wears the gear it
// won when it is better than what the slot wears. Each chore is looked at once a visit home and with a bounded number
// of taps, so that Play always comes.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "offers/chests/view/ui_battle_chest_slots.h"
#include "playtest/autoplay.h"

namespace playtest {

namespace {

constexpr std::string_view ChestRow = "/BattleChestSlots/";
constexpr std::string_view TalentsScreen = "HUDTalents/";
constexpr std::string_view GearScreen = "HUDEquipment/";
constexpr std::string_view GearTooltip = "PopupManagerHUD/TooltipItem_Equipment/";

bool OnHome(const AutoplayScreen& screen) { return screen.LiveControl("HUDMainGame/StartBattleButton") != nullptr; }

// The shown text of the item at exactly this path; empty when none.
std::string TextOf(const AutoplayScreen& screen, const std::string& path) {
    for (const ScreenItem& item : screen.Items())
        if (item.Path == path && !item.Text.empty()) return item.Text;
    return {};
}

// A chest slot of the home screen's row: the control right under the row.
bool IsChestSlot(const ScreenItem& item) {
    const size_t row = item.Path.find(ChestRow);
    return item.Control && row != std::string::npos && item.Path.find('/', row + ChestRow.size()) == std::string::npos;
}

// The number in "Level12" at the end of a path segment; none when the path has no such segment.
std::optional<int> TalentLevelOf(std::string_view path) {
    constexpr std::string_view word = "/Level";
    const size_t at = path.find(word);
    if (at == std::string_view::npos) return std::nullopt;
    int level = 0;
    const char* from = path.data() + at + word.size();
    const auto [end, error] = std::from_chars(from, path.data() + path.size(), level);
    if (error != std::errc() || (end != path.data() + path.size() && *end != '/')) return std::nullopt;
    return level;
}

} // namespace

std::optional<int> ReadShortTime(std::string_view text) {
    int parts[3] = {};
    int count = 0;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    if (text.ends_with('s')) {
        int seconds = 0;
        const auto [stop, error] = std::from_chars(at, end - 1, seconds);
        if (error != std::errc() || stop != end - 1) return std::nullopt;
        return seconds;
    }
    while (at < end && count < 3) {
        const auto [stop, error] = std::from_chars(at, end, parts[count]);
        if (error != std::errc()) return std::nullopt;
        ++count;
        if (stop == end) break;
        if (*stop != ':') return std::nullopt;
        at = stop + 1;
    }
    if (count < 2 || at >= end) return std::nullopt;
    int seconds = 0;
    for (int i = 0; i < count; ++i)
        seconds = seconds * 60 + parts[i];
    return seconds;
}

// The chest row: open what is ready, start the unlock of a stored chest while none unlocks, and let a short unlock
// run out; a long one runs during the next run.
std::optional<AutoplayAction> AutoplayChests(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (!OnHome(screen)) return std::nullopt;
    const bool tappedLately = memory.Now - memory.ChestTappedAt < AutoplayRetapSeconds;
    std::optional<int> unlockLeft;
    for (const ScreenItem& slot : screen.Items()) {
        if (!IsChestSlot(slot)) continue;
        const std::string label = TextOf(screen, slot.Path + "/Label");
        const bool stored = !TextOf(screen, slot.Path + "/TapToUnlock").empty();
        const bool ready = label == marlow::UI_BattleChestSlotView::ReadyText;
        if (slot.Tappable && !tappedLately && (ready || stored)) {
            memory.ChestTappedAt = memory.Now;
            return AutoplayTapOn(slot, ready ? "chests: open" : "chests: unlock");
        }
        if (const std::optional<int> left = ReadShortTime(label)) unlockLeft = left;
    }
    if (unlockLeft && *unlockLeft <= AutoplayChestWaitSeconds)
        return AutoplayAction{.Type = AutoplayAction::Kind::PassTime,
                              .Seconds = double(*unlockLeft + 1),
                              .What = fmt::format("chests: wait {} s for the unlock", *unlockLeft + 1)};
    return std::nullopt;
}

// A chest being opened waits for a tap on it before its cards rise; then the popups handler claims them.
std::optional<AutoplayAction> AutoplayOpenChest(const AutoplayScreen& screen, AutoplayMemory& memory) {
    const ScreenItem* chest = screen.LiveControl("PopupOpenChest/TapArea");
    if (!chest || memory.Now - memory.ChestTappedAt < AutoplayRetapSeconds) return std::nullopt;
    memory.ChestTappedAt = memory.Now;
    return AutoplayTapOn(*chest, "chests: open the lid");
}

// The talents: once a visit home the Talent tab is opened; there the lowest level not yet looked at is selected and
// bought while its price is covered, a few at most; then the tabs handler goes back.
std::optional<AutoplayAction> AutoplayTalents(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (memory.Bare) return std::nullopt;
    if (OnHome(screen)) {
        if (memory.TalentsVisited) return std::nullopt;
        const ScreenItem* tab = screen.LiveControl("MainTabsBottom/Row/Tab_Talent");
        if (!tab) return std::nullopt;
        memory.TalentsVisited = true;
        return AutoplayTapOn(*tab, "talents");
    }
    if (!memory.TalentsVisited || !screen.PathHolding(TalentsScreen)) return std::nullopt;
    if (const ScreenItem* buy = screen.LiveControl("Price/BuyButton"); buy && memory.TalentBuys < AutoplayTalentBuys) {
        const std::optional<int> price = FirstNumber(buy->Text);
        const std::optional<int> coins = FirstNumber(screen.TextAt("HUDTalents/TopBar/ResourceBar/Pill/Amount"));
        if (!price || !coins || *price <= *coins) {
            ++memory.TalentBuys;
            return AutoplayTapOn(*buy, "talents: buy");
        }
        memory.TalentBuys = AutoplayTalentBuys; // too poor: nothing more to do here this visit
    }
    if (memory.TalentBuys >= AutoplayTalentBuys || memory.TalentLevelsTried.size() >= AutoplayTalentSlotTries)
        return std::nullopt;
    if (!memory.TalentsJumped)
        if (const ScreenItem* jump = screen.LiveControl("JumpToCurrentLevel")) {
            memory.TalentsJumped = true;
            return AutoplayTapOn(*jump, "talents: to the next level");
        }
    // The primary talent of the lowest row in view that was not looked at yet.
    const ScreenItem* lowest = nullptr;
    int lowestLevel = 0;
    for (const ScreenItem& item : screen.Items()) {
        if (!item.Tappable || item.Path.find(TalentsScreen) == std::string::npos ||
            !EndsWithSegments(item.Path, "LeftSlot/Button"))
            continue;
        const std::optional<int> level = TalentLevelOf(item.Path);
        if (!level || memory.TalentLevelsTried.contains(*level)) continue;
        if (!lowest || *level < lowestLevel) {
            lowest = &item;
            lowestLevel = *level;
        }
    }
    if (!lowest) return std::nullopt;
    memory.TalentLevelsTried.insert(lowestLevel);
    return AutoplayTapOn(*lowest, fmt::format("talents: look at level {}", lowestLevel));
}

// The main stat that a gear tooltip shows ("Damage", "+5"); none while it shows no number.
std::optional<std::pair<std::string, float>> TooltipMainStat(const AutoplayScreen& screen) {
    const std::string name = screen.TextAt("TooltipItem_Equipment/Panel/Dialog/MainStat/StatName");
    const std::string value = screen.TextAt("TooltipItem_Equipment/Panel/Dialog/MainStat/StatValue");
    const auto digit = std::find_if(value.begin(), value.end(), [](char c) { return std::isdigit((unsigned char)c); });
    if (name.empty() || digit == value.end()) return std::nullopt;
    float number = 0;
    const char* from = value.data() + (digit - value.begin());
    if (std::from_chars(from, value.data() + value.size(), number).ec != std::errc()) return std::nullopt;
    return std::pair{name, number};
}

// A piece of the bag is better than the slot's worn one when the slot wears nothing, or when it gives more of the
// same main stat; a piece whose stat cannot be read, or that gives another stat, is left alone.
bool IsBetterThanWorn(const AutoplayScreen& screen, const AutoplayMemory& memory) {
    const std::string slot = screen.TextAt("TooltipItem_Equipment/Panel/Dialog/TopSection/Type");
    const auto worn = memory.WornGear.find(slot);
    if (worn == memory.WornGear.end()) return true;
    const auto stat = TooltipMainStat(screen);
    return stat && stat->first == worn->second.first && stat->second > worn->second.second;
}

// The gear (asked before the popups handler, which would close its tooltip): once a visit home the Equipment tab
// is opened; each worn piece is opened first (what it gives is noted, and it is upgraded while its upgrade is live),
// then each card of the bag not looked at yet, whose tooltip wears it only when it is better; a few taps at most.
std::optional<AutoplayAction> AutoplayGear(const AutoplayScreen& screen, AutoplayMemory& memory) {
    if (memory.Bare) return std::nullopt;
    if (OnHome(screen)) {
        if (memory.GearVisited) return std::nullopt;
        const ScreenItem* tab = screen.LiveControl("MainTabsBottom/Row/Tab_Equipment");
        if (!tab) return std::nullopt;
        memory.GearVisited = true;
        return AutoplayTapOn(*tab, "gear");
    }
    if (!memory.GearVisited) return std::nullopt;
    if (screen.PathHolding(GearTooltip)) {
        const ScreenItem* equip = screen.LiveControlSaying("equipment_equip");
        // A worn piece's tooltip offers to take it off instead of Equip.
        const bool worn = screen.TextAt("TooltipItem_Equipment/Panel/Dialog/Actions/LayoutAction/BtnEquip/Text") ==
                          AutoplayScreen::Words("equipment_unequip");
        const ScreenItem* upgrade = screen.LiveControlSaying("equipment_upgrade");
        const ScreenItem* close = screen.LiveControl("TooltipItem_Equipment/Panel/Dialog/Close");
        const std::string slot = screen.TextAt("TooltipItem_Equipment/Panel/Dialog/TopSection/Type");
        if (worn && !slot.empty())
            if (const auto stat = TooltipMainStat(screen)) memory.WornGear[slot] = *stat;
        if (memory.GearTaps < AutoplayGearTaps) {
            if (equip && equip->Path.starts_with(GearTooltip) && IsBetterThanWorn(screen, memory)) {
                ++memory.GearTaps;
                if (const auto stat = TooltipMainStat(screen); stat && !slot.empty()) memory.WornGear[slot] = *stat;
                return AutoplayTapOn(*equip, "gear: wear");
            }
            if (upgrade && upgrade->Path.starts_with(GearTooltip)) {
                ++memory.GearTaps;
                return AutoplayTapOn(*upgrade, "gear: upgrade");
            }
        }
        if (close) return AutoplayTapOn(*close, "gear: close");
        return AutoplayWait("gear: wait for the tooltip");
    }
    // Another popup over the screen is the popups handler's.
    if (!screen.PathHolding(GearScreen) || screen.PathHolding("PopupManagerHUD/") ||
        memory.GearTaps >= AutoplayGearTaps)
        return std::nullopt;
    // A card shows its level ("Lv.1"): the worn slots first, so that the bag's pieces can be weighed against them.
    for (std::string_view place : {std::string_view("/EquippedSlots/"), std::string_view("/Bag/")})
        for (const ScreenItem& item : screen.Items()) {
            if (item.Path.find(GearScreen) == std::string::npos || item.Path.find(place) == std::string::npos ||
                !EndsWithSegments(item.Path, "Card/Level"))
                continue;
            const std::string card = item.Path.substr(0, item.Path.size() - std::string_view("/Level").size());
            if (memory.GearCardsTried.contains(card)) continue;
            memory.GearCardsTried.insert(card);
            ++memory.GearTaps;
            return AutoplayTapOn(item, "gear: look at a card");
        }
    return std::nullopt;
}

} // namespace playtest
