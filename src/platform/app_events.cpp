/*
 * Drains SDL's event queue once per call and sorts it into app events for the caller and input
 * events for the engine. Window events are translated by FromWindowEvent, while the remaining
 * events are matched to a window by WindowOf before the input gets them. Two small helpers measure
 * time and sleep.
 */
#include "platform/app_events.h"

#include <SDL2/SDL.h>

#include "engine/input/input.h"

namespace platform {
namespace {

std::optional<AppEventKind> FromWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        return AppEventKind::Background;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        return AppEventKind::Foreground;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return AppEventKind::FocusGained;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return AppEventKind::FocusLost;
    case SDL_WINDOWEVENT_CLOSE:
        // SDL also sends SDL_QUIT when the last window closes, so one click can put Quit into the
        // list twice.
        return AppEventKind::Quit;
    default:
        // Moves, resizes and other window changes give no app event.
        return std::nullopt;
    }
}

// The window an input event belongs to; 0 when it names none.
Uint32 WindowOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID;
    case SDL_MOUSEMOTION:
        return event.motion.windowID;
    case SDL_MOUSEWHEEL:
        return event.wheel.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return event.key.windowID;
    case SDL_TEXTINPUT:
        return event.text.windowID;
    default:
        // Zero passes the window filter, so event types not listed here still reach the input.
        return 0;
    }
}

} // namespace

void PollAppEvents(uint32_t windowId, std::vector<AppEvent>& out, engine::input::Input* input) {
    // With windowId 3, events of window 3 and those naming no window pass, and those of window 5
    // are dropped.
    auto ours = [&](Uint32 id) { return windowId == 0 || id == 0 || id == windowId; };
    SDL_Event event;
    // SDL_PollEvent also pumps the system's events, so this must run on the thread that set up
    // video.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.push_back({AppEventKind::Quit});
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.push_back({AppEventKind::Background});
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.push_back({AppEventKind::Foreground});
            break;
        case SDL_WINDOWEVENT:
            if (!ours(event.window.windowID)) break;
            if (auto kind = FromWindowEvent(event.window)) out.push_back({*kind});
            break;
        default:
            if (input && ours(WindowOf(event))) input->HandleSdlEvent(event);
            break;
        }
    }
}

double MonotonicSeconds() {
    // The counter's frequency is fixed while the system runs, so it is asked for once.
    static const Uint64 frequency = SDL_GetPerformanceFrequency();
    return double(SDL_GetPerformanceCounter()) / double(frequency);
}

void SleepSeconds(double seconds) {
    // The time is cut to whole milliseconds: 0.0165 s becomes 16 ms. Zero and negative times
    // return at once.
    if (seconds > 0) SDL_Delay(Uint32(seconds * 1000.0));
}

} // namespace platform
