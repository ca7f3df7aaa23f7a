// What the kit asks of the rest of the game: the words for a text key and the tap sound. Both are hooks so that
// the kit stands on its own; until they are connected a key shows as itself and taps are silent.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace marlow::kit {

using TextLookup = std::function<std::string(std::string_view key)>;
// The localization connects its lookup here at start-up (ConnectKitHooks).
void SetTextLookup(TextLookup lookup);
// The words for a key: the lookup's answer, or the key itself when no lookup is set.
std::string Text(std::string_view key);
// The words for a key only when it has words of its own: none for an empty key, without a lookup, or when the
// lookup gives back the key itself.
std::optional<std::string> TryText(std::string_view key);

// Connected at start-up to the SoundManager's button tap effect (ConnectKitHooks).
void SetTapSound(std::function<void()> play);
// Plays the tap sound when one is set; a failing hook is logged and the tap goes on.
void PlayTap();

} // namespace marlow::kit
