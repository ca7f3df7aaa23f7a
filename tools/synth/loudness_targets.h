// How loud each kind of sound is made, as the loudness measure reads it (LUFS, engine/audio/loudness.h): the stings
// of an outcome or a reward above the sounds of play, those above the taps of the screens, the taps above the ticks
// of counters and steps, and the music under every effect, so that it never hides a tap.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace synthtool {

struct LoudnessKind {
    std::string_view Name;
    float Target; // LUFS
};

inline constexpr std::array<LoudnessKind, 5> LoudnessKinds{{
    {"sting", -13.0f},  // a win, a claim, a reward, an unlock
    {"action", -16.0f}, // shots, blows, the bag's moves, the cards, the helicopter
    {"tap", -18.0f},    // buttons, tabs, popups, a room chosen, a refusal
    {"tick", -21.0f},   // counting numbers, footsteps, a bleed
    {"music", -23.0f},
}};

// How far from its kind's target a rendered sound may land, either way, in LU.
inline constexpr float LoudnessBand = 1.5f;

inline std::optional<float> LoudnessTarget(std::string_view kind) {
    for (const LoudnessKind& each : LoudnessKinds)
        if (each.Name == kind) return each.Target;
    return std::nullopt;
}

} // namespace synthtool
