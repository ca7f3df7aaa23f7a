// What the windowing system tells the app: quitting, going to the background and back, and focus. Pointer, wheel
// and key events go on to the engine's input queue.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::input {
class Input;
}

namespace platform {

enum class AppEventKind : uint8_t {
    Quit,       // the window's close button, or the system asked the app to end
    Background, // minimised or hidden
    Foreground, // shown again
    FocusGained,
    FocusLost,
};

struct AppEvent {
    AppEventKind Kind = AppEventKind::Quit;
};

// Takes every waiting event of the windowing system, in order: the app's own into `out`, the rest handed to the
// input (when given). `windowId` is SDL's number for the game's window (0: any); other windows' events are dropped.
void PollAppEvents(uint32_t windowId, std::vector<AppEvent>& out, engine::input::Input* input);

// Seconds from an arbitrary start, never going back: the frame loop measures real time with it.
double MonotonicSeconds();
// Gives the processor back for about this long (frame pacing).
void SleepSeconds(double seconds);

} // namespace platform
