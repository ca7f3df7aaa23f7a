// What the windowing system tells the app, in the engine's terms: quitting, going to the background and back,
// focus, and pointer, wheel and keyboard input. Positions are in drawable pixels with the origin at the
// bottom-left, as the renderer and the UI measure them.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class AppEventKind : uint8_t {
    Quit,       // the window's close button, or the system asked the app to end
    Background, // minimised or hidden
    Foreground, // shown again
    FocusGained,
    FocusLost,
    PointerDown,
    PointerMove, // with or without a button held
    PointerUp,
    Wheel,
    Text, // typed characters, UTF-8
    Key,  // a key that edits text
};

enum class EditKey : uint8_t { Backspace, Delete, Enter, Escape, Left, Right, Home, End };

struct AppEvent {
    AppEventKind Kind = AppEventKind::Quit;
    // The mouse is pointer 0; touches are 1, 2, ... in the order the fingers came down.
    int Pointer = 0;
    glm::vec2 Position{0};
    // Wheel steps: y > 0 scrolls away from the user (content moves down), x > 0 to the right.
    glm::vec2 Scroll{0};
    std::string Text;
    EditKey Key = EditKey::Enter;
};

// The window that events are read for: its size in window coordinates and in drawable pixels, and SDL's number
// for it (0: any window).
struct EventSpace {
    glm::ivec2 WindowSize{1, 1};
    glm::ivec2 DrawableSize{1, 1};
    uint32_t WindowId = 0;
};

// Takes every waiting event of the windowing system, in order, appending them to `out`. Positions are mapped
// from window coordinates to drawable pixels; events of other windows are dropped.
void PollAppEvents(const EventSpace& space, std::vector<AppEvent>& out);

// Seconds from an arbitrary start, never going back: the frame loop measures real time with it.
double MonotonicSeconds();
// Gives the processor back for about this long (frame pacing).
void SleepSeconds(double seconds);

} // namespace platform
