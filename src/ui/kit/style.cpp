/*
 * Maps styles and rarities to colours, names and picture paths through constant tables. Palettes
 * and Names are indexed by the value of Style, so they must keep the enum's order, and a new style
 * needs an entry in both.
 */
#include "ui/kit/style.h"

#include <algorithm>
#include <array>

#include "items/rarity.h"

namespace marlow::kit {

namespace {
constexpr std::array<Palette, StyleCount> Palettes{{
    {Rgb(0xffc533), Rgb(0xd98a12)},
    {Rgb(0x5fd35f), Rgb(0x2f9647)},
    {Rgb(0x45a8ff), Rgb(0x2a68c9)},
    {Rgb(0xff5a5f), Rgb(0xbf3048)},
    {Rgb(0xb56cff), Rgb(0x7a3fd0)},
    {Rgb(0xaab2c8), Rgb(0x747c99)},
}};
constexpr std::array<std::string_view, StyleCount> Names{"yellow", "green", "blue", "red", "purple", "grey"};
// Indexed by rarity number, not by Style: 4 gives Yellow, while 9 clamps to 5 and gives Red.
constexpr std::array<Style, RarityCount> RarityOrder{Grey, Green, Blue, Purple, Yellow, Red};
} // namespace

Palette ColorsOf(Style style) { return Palettes.at(size_t(style)); }
std::string_view NameOf(Style style) { return Names.at(size_t(style)); }
Style RarityStyle(int rarity) { return RarityOrder[size_t(std::clamp(rarity, 0, RarityCount - 1))]; }

// Not interchangeable with the int overload: three epic values share purple here, which a number
// reaches only at 3.
Style RarityStyle(Rarity rarity) {
    switch (rarity) {
    case Rarity::None:
    case Rarity::Common:
        return Grey;
    case Rarity::Uncommon:
        return Green;
    case Rarity::Rare:
        return Blue;
    case Rarity::Epic:
    case Rarity::EpicPlus1:
    case Rarity::EpicPlus2:
        return Purple;
    case Rarity::Legendary:
    case Rarity::LegendaryPlus1:
    case Rarity::LegendaryPlus2:
    case Rarity::LegendaryPlus3:
        return Yellow;
    case Rarity::Mythical:
        return Red;
    }
    // Reached only by a value that matches no case.
    return Grey;
}

namespace art {
std::string Button(Style style) { return "ui/button_" + std::string(NameOf(style)) + ".svg"; }
std::string BarFill(Style style) { return "ui/bar_fill_" + std::string(NameOf(style)) + ".svg"; }
std::string Frame(Style style) { return "ui/frame_" + std::string(NameOf(style)) + ".svg"; }
std::string Icon(std::string_view name) { return "icons/" + std::string(name) + ".svg"; }
} // namespace art

} // namespace marlow::kit
