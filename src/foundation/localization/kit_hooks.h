// Gives the UI kit its words and its tap sound: keys are looked up in the player's language, taps play the button
// sound, and every keyed label on screen takes the new language's words as soon as it changes.
#pragma once

namespace marlow {

// Once, before the first scene.
void ConnectKitHooks();

} // namespace marlow
