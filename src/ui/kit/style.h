// The look of every screen in one place: the palette, the six button and rarity styles, the sizes that keep
// things tappable and readable, and where the kit's pictures live.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace marlow {
enum class Rarity : int32_t;
}

namespace marlow::kit {

// Colours as RGBA 0..1 from a 0xRRGGBB value.
constexpr glm::vec4 Rgb(uint32_t hex, float alpha = 1) {
    return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f, float(hex & 0xff) / 255.0f, alpha};
}

inline constexpr glm::vec4 Ink = Rgb(0x1b1733);
inline constexpr glm::vec4 WellColor = Rgb(0x2b2757);
inline constexpr glm::vec4 PanelColor = Rgb(0x4a4685);
inline constexpr glm::vec4 Backdrop = Rgb(0x322e63);
inline constexpr glm::vec4 White = Rgb(0xffffff);
// Secondary text on panels (captions, hints).
inline constexpr glm::vec4 Muted = Rgb(0xc9c6f0);

// The colour a widget is drawn in: its face and the darker lip beneath it.
enum class Style : uint8_t {
    Yellow, // the main action
    Green,  // claim, buy
    Blue,   // the second action
    Red,    // danger, badges
    Purple,
    Grey, // disabled
};
inline constexpr Style Yellow = Style::Yellow;
inline constexpr Style Green = Style::Green;
inline constexpr Style Blue = Style::Blue;
inline constexpr Style Red = Style::Red;
inline constexpr Style Purple = Style::Purple;
inline constexpr Style Grey = Style::Grey;
inline constexpr int StyleCount = 6;

struct Palette {
    glm::vec4 Face;
    glm::vec4 Lip;
};
Palette ColorsOf(Style style);
// "yellow", "green", ... as used in the pictures' file names.
std::string_view NameOf(Style style);

// Rarity 0..5 runs grey, green, blue, purple, yellow, red; anything outside clamps to the nearest end.
Style RarityStyle(int rarity);
// An item's tier: common grey, uncommon green, rare blue, every epic purple, every legendary yellow, mythical red.
Style RarityStyle(Rarity rarity);
inline constexpr int RarityCount = 6;

// ---- sizes, in design units (the 1080 x 1920 frame)
inline constexpr glm::vec2 DesignSize{1080, 1920};
inline constexpr float MinTapSize = 96;  // nothing to tap is smaller on either side
inline constexpr float MinTextSize = 28; // no text is smaller
inline constexpr float OutlineWidth = 6; // the ink outline of shapes
inline constexpr float TitleTextSize = 56;
inline constexpr float ButtonTextSize = 44;
inline constexpr float BodyTextSize = 36;
inline constexpr float NumberTextSize = 36; // counters in pills and bars
inline constexpr float CaptionTextSize = 30;

// ---- the kit's pictures (resource paths) and their nine-slice borders (left, bottom, right, top; design units)
namespace art {
inline constexpr std::string_view Panel = "ui/panel.svg";
inline constexpr std::string_view Well = "ui/well.svg";
inline constexpr std::string_view Dialog = "ui/dialog.svg";
inline constexpr std::string_view Dim = "ui/dim.svg";
inline constexpr std::string_view Ribbon = "ui/ribbon.svg";
inline constexpr std::string_view Pill = "ui/pill.svg";
inline constexpr std::string_view BarTrack = "ui/bar_track.svg";
inline constexpr std::string_view Badge = "ui/badge.svg";
inline constexpr std::string_view TabOn = "ui/tab_on.svg";
inline constexpr std::string_view TabOff = "ui/tab_off.svg";
std::string Button(Style style);
std::string BarFill(Style style);
std::string Frame(Style style);
// "icons/NAME.svg"
std::string Icon(std::string_view name);
} // namespace art

} // namespace marlow::kit
