// The developer's panel entries for the ad formats that no screen of the game asks for yet: the banner, the medium
// rectangle, and native
// ads (a full-screen one, then an inline strip, then the strip hidden, in turn), each through the game's ad manager
// as a feature would.
#pragma once

namespace marlow::dev {

// The native placements these entries ask for; an ads document without them answers as the router does.
inline constexpr const char* DevNativeFullscreenGroup = "native_full";
inline constexpr const char* DevNativeInlineGroup = "native_strip";

void ToggleBanner();
// The medium rectangle in the middle of the screen, and hidden again at the next press.
void ToggleMRec();
// The next of: a full-screen native ad, the inline strip shown, the strip hidden.
void NextNativeAd();

} // namespace marlow::dev
