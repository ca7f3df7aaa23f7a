// The colour codes of the game's texts and rarities, as six hexadecimal digits without "#".
#pragma once

#include <glm/vec4.hpp>

#include <string_view>

namespace marlow::ColorExtensions {

inline constexpr std::string_view White = "FFFFFF";
inline constexpr std::string_view Red = "FF0000";
inline constexpr std::string_view Pink = "FFC0CB";
inline constexpr std::string_view Orange = "FFA500";
inline constexpr std::string_view Yellow = "FFFF00";
inline constexpr std::string_view Purple = "800080";
inline constexpr std::string_view Green = "008000";
inline constexpr std::string_view Blue = "0000FF";
inline constexpr std::string_view Brown = "A52A2A";
inline constexpr std::string_view Gray = "808080";
inline constexpr std::string_view Black = "000000";
inline constexpr std::string_view Cyan = "00FFFF";
inline constexpr std::string_view DarkBlue = "0000A0";
inline constexpr std::string_view LightBlue = "ADD8E6";
// The item rarity colours, lowest to highest.
inline constexpr std::string_view Common = "9bbedd";
inline constexpr std::string_view Uncommon = "2ca868";
inline constexpr std::string_view Rare = "3396f3";
inline constexpr std::string_view Epic = "d399dd";
inline constexpr std::string_view Mythical = "F892F8";
inline constexpr std::string_view Legendary = "ff931e";
inline constexpr std::string_view Ultimate = "f43d3e";

// The code's colour (RGB, RGBA, RRGGBB or RRGGBBAA hexadecimal digits, without "#"; opaque without alpha digits), as
// red, green, blue and alpha from 0 to 1; opaque black when the code does not read.
glm::vec4 ToColor(std::string_view colorCode);

} // namespace marlow::ColorExtensions
