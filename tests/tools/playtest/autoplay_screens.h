// Made-up screens for the autoplayer's tests: controls and texts by path, a room's glow and the squad, the run's HUD
// and the loot pick popup with its offers, items and cells.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/localization/localization_manager.h"
#include "playtest/autoplay.h"

// The autoplayer finds its controls by the words of the game's text keys: its tests read the shipped table, in
// English unless a test speaks another language.
class Autoplay : public ::testing::Test {
protected:
    void SetUp() override {
        marlow::LocalizationManager::Instance().Load();
        Speak("en");
    }
    void TearDown() override { Speak("en"); }
    static void Speak(std::string_view language) {
        marlow::LocalizationManager::Instance().SetLanguage(language, false);
    }
};

namespace autoplaytest {

using playtest::Rect;
using playtest::ScreenItem;

inline Rect Box(float x, float y, float size = 100) { return {{x, y}, {x + size, y + size}}; }

inline ScreenItem Live(std::string path, std::string text, Rect box) {
    return {.Path = std::move(path), .Text = std::move(text), .Box = box, .Control = true, .Tappable = true};
}
inline ScreenItem Shown(std::string path, std::string text, Rect box = Box(0, 0)) {
    return {.Path = std::move(path), .Text = std::move(text), .Box = box};
}
inline ScreenItem Glow(int room, float danger, Rect box) {
    return {.Path = "Map/Room" + std::to_string(room) + "/Glow", .Box = box, .Danger = danger};
}
// The squad's hero, where it stands in its room.
inline ScreenItem Squad(int room, glm::vec2 at) {
    return {.Path = "Map/Room" + std::to_string(room) + "/Squad", .Box = {at, at}};
}

// The run's HUD with its room count, the squad's health and the Exit button.
inline std::vector<ScreenItem> RunHud(std::string rooms = "Rooms 2/8", std::string hp = "120/120") {
    return {
        Shown("ScreenManagerHUD/HUDBattle/Panel/ProgressRoom", std::move(rooms)),
        Shown("ScreenManagerHUD/HUDBattle/Panel/BottomContent/StatPlayer/HpBar/HpText", std::move(hp)),
        Live("ScreenManagerHUD/HUDBattle/Panel/BtnExtract", "Exit", Box(900, 1800)),
    };
}

inline std::vector<ScreenItem> With(std::vector<ScreenItem> items, std::initializer_list<ScreenItem> more) {
    items.insert(items.end(), more);
    return items;
}

// The pick popup with its Close button, offers, items in the bag and cells.
inline std::vector<ScreenItem> BagPick(std::initializer_list<ScreenItem> bag) {
    std::vector<ScreenItem> items{
        Shown("PopupManagerHUD/PopupBattleBagPick/BagGridHost/Ribbon/Title", "Backpack"),
        Live("PopupManagerHUD/PopupBattleBagPick/BottomGroup/Button_Close", "Close", Box(400, 30))};
    items.insert(items.end(), bag);
    return items;
}
inline ScreenItem Offer(std::string kind, Rect box) {
    return {.Path = "PickList/Row/ItemView/Bag/Offer", .Box = box, .Kind = std::move(kind)};
}
inline ScreenItem InBag(std::string kind, Rect box) {
    return {.Path = "Grid/Items/ItemView/Bag/Item", .Box = box, .Kind = std::move(kind)};
}
inline ScreenItem Cell(Rect box, bool free) { return {.Path = "BagGrid/Bag/Cell", .Box = box, .Free = free}; }

} // namespace autoplaytest
