#include "platform/app_events.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>

namespace platform {
namespace {

// Touches get small pointer numbers, reused once their finger lifts.
class FingerNumbers {
public:
    int Down(SDL_FingerID finger) {
        int number = 1;
        while (InUse(number))
            ++number;
        numbers_[finger] = number;
        return number;
    }
    int Find(SDL_FingerID finger) const {
        auto at = numbers_.find(finger);
        return at == numbers_.end() ? 0 : at->second;
    }
    void Up(SDL_FingerID finger) { numbers_.erase(finger); }

private:
    bool InUse(int number) const {
        return std::any_of(numbers_.begin(), numbers_.end(), [&](const auto& entry) { return entry.second == number; });
    }
    std::map<SDL_FingerID, int> numbers_;
};

FingerNumbers& Fingers() {
    static FingerNumbers fingers;
    return fingers;
}

// Window coordinates (y down) to drawable pixels (y up).
glm::vec2 ToDrawable(const EventSpace& space, glm::vec2 point) {
    const glm::vec2 size = glm::max(glm::vec2(space.WindowSize), glm::vec2(1));
    const glm::vec2 drawable = space.DrawableSize;
    const glm::vec2 scaled = point * drawable / size;
    return {scaled.x, drawable.y - scaled.y};
}

// Touch coordinates are fractions of the window, y down.
glm::vec2 FromTouch(const EventSpace& space, float x, float y) {
    const glm::vec2 drawable = space.DrawableSize;
    return {x * drawable.x, (1 - y) * drawable.y};
}

bool OurWindow(const EventSpace& space, Uint32 windowId) {
    return windowId == 0 || space.WindowId == 0 || windowId == space.WindowId;
}

void AddWindowEvent(const SDL_WindowEvent& event, std::vector<AppEvent>& out) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        out.push_back({.Kind = AppEventKind::Background});
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        out.push_back({.Kind = AppEventKind::Foreground});
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.push_back({.Kind = AppEventKind::FocusGained});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.push_back({.Kind = AppEventKind::FocusLost});
        break;
    case SDL_WINDOWEVENT_CLOSE:
        out.push_back({.Kind = AppEventKind::Quit});
        break;
    default:
        break;
    }
}

void AddKey(const SDL_KeyboardEvent& event, std::vector<AppEvent>& out) {
    static const std::map<SDL_Keycode, EditKey> keys{
        {SDLK_BACKSPACE, EditKey::Backspace}, {SDLK_DELETE, EditKey::Delete}, {SDLK_RETURN, EditKey::Enter},
        {SDLK_KP_ENTER, EditKey::Enter},      {SDLK_ESCAPE, EditKey::Escape}, {SDLK_LEFT, EditKey::Left},
        {SDLK_RIGHT, EditKey::Right},         {SDLK_HOME, EditKey::Home},     {SDLK_END, EditKey::End},
    };
    if (auto at = keys.find(event.keysym.sym); at != keys.end())
        out.push_back({.Kind = AppEventKind::Key, .Key = at->second});
}

} // namespace

void PollAppEvents(const EventSpace& space, std::vector<AppEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.push_back({.Kind = AppEventKind::Quit});
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.push_back({.Kind = AppEventKind::Background});
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.push_back({.Kind = AppEventKind::Foreground});
            break;
        case SDL_WINDOWEVENT:
            if (OurWindow(space, event.window.windowID)) AddWindowEvent(event.window, out);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; their copies as mouse events are skipped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (!OurWindow(space, event.button.windowID)) break;
            out.push_back(
                {.Kind = event.type == SDL_MOUSEBUTTONDOWN ? AppEventKind::PointerDown : AppEventKind::PointerUp,
                 .Position = ToDrawable(space, {float(event.button.x), float(event.button.y)})});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !OurWindow(space, event.motion.windowID)) break;
            out.push_back({.Kind = AppEventKind::PointerMove,
                           .Position = ToDrawable(space, {float(event.motion.x), float(event.motion.y)})});
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID || !OurWindow(space, event.wheel.windowID)) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.push_back({.Kind = AppEventKind::Wheel,
                           .Position = ToDrawable(space, {float(x), float(y)}),
                           .Scroll = glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * flip});
            break;
        }
        case SDL_FINGERDOWN:
            out.push_back({.Kind = AppEventKind::PointerDown,
                           .Pointer = Fingers().Down(event.tfinger.fingerId),
                           .Position = FromTouch(space, event.tfinger.x, event.tfinger.y)});
            break;
        case SDL_FINGERMOTION:
            if (int number = Fingers().Find(event.tfinger.fingerId))
                out.push_back({.Kind = AppEventKind::PointerMove,
                               .Pointer = number,
                               .Position = FromTouch(space, event.tfinger.x, event.tfinger.y)});
            break;
        case SDL_FINGERUP:
            if (int number = Fingers().Find(event.tfinger.fingerId)) {
                out.push_back({.Kind = AppEventKind::PointerUp,
                               .Pointer = number,
                               .Position = FromTouch(space, event.tfinger.x, event.tfinger.y)});
                Fingers().Up(event.tfinger.fingerId);
            }
            break;
        case SDL_TEXTINPUT:
            out.push_back({.Kind = AppEventKind::Text, .Text = event.text.text});
            break;
        case SDL_KEYDOWN:
            AddKey(event.key, out);
            break;
        default:
            break;
        }
    }
}

double MonotonicSeconds() {
    static const Uint64 frequency = SDL_GetPerformanceFrequency();
    return double(SDL_GetPerformanceCounter()) / double(frequency);
}

void SleepSeconds(double seconds) {
    if (seconds > 0) SDL_Delay(Uint32(seconds * 1000.0));
}

} // namespace platform
