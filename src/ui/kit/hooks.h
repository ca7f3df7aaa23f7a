// What the kit asks of the rest of the game: the words for a text key and the tap sound. Both are hooks so that
// the kit stands on its own; until they are connected a key shows as itself and taps are silent.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace marlow::kit {

using TextLookup = std::function<std::string(std::string_view key)>;
// TODO(foundation): the localization connects its lookup here at start-up (and again on a change of language).
void SetTextLookup(TextLookup lookup);
// The words for a key: the lookup's answer, or the key itself when no lookup is set.
std::string Text(std::string_view key);

// TODO(foundation): the SoundManager sets this to play its button tap effect.
void SetTapSound(std::function<void()> play);
// Plays the tap sound when one is set; a failing hook is logged and the tap goes on.
void PlayTap();

} // namespace marlow::kit
