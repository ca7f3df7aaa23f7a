/*
 * Turns SDL events into the engine's own pointer samples, keys, text and wheel steps, and once a
 * frame folds them into the state the rest of the engine reads. The feeding methods only append to
 * the queued members, so nothing they add shows in the getters until BeginFrame moves it into the
 * frame members. BeginFrame also replays the samples in order to update the mouse, the touches and
 * the held keys. The table of SDL finger ids is the exception: it changes at once, while events
 * are translated, so a sample already carries its final pointer id when it is queued.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>

namespace engine::input {

namespace {

// Returns 0 for a key the engine has no code for, which makes HandleSdlEvent report the event as
// unused. Both Enter keys give Return, so handlers need to test only one code.
KeyCode FromSdlKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE:
        return keys::Backspace;
    case SDLK_TAB:
        return keys::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return keys::Return;
    case SDLK_ESCAPE:
        return keys::Escape;
    case SDLK_DELETE:
        return keys::Delete;
    case SDLK_LEFT:
        return keys::Left;
    case SDLK_RIGHT:
        return keys::Right;
    case SDLK_UP:
        return keys::Up;
    case SDLK_DOWN:
        return keys::Down;
    case SDLK_HOME:
        return keys::Home;
    case SDLK_END:
        return keys::End;
    default:
        break;
    }
    // SDL's codes for printable keys are their unshifted ASCII values, so they pass through as
    // they are: the B key gives 98, 'b'.
    if (key >= 32 && key < 127) return KeyCode(key);
    return 0;
}

} // namespace

bool Input::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse presses; those come through the finger events instead.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
        if (event.type == SDL_MOUSEBUTTONDOWN)
            PointerDown(MousePointerId, FromWindow(float(event.button.x), float(event.button.y)));
        else
            PointerUp(MousePointerId, FromWindow(float(event.button.x), float(event.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        // Without this a finger's movement would also drag the mouse pointer along.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        PointerMove(MousePointerId, FromWindow(float(event.motion.x), float(event.motion.y)));
        return true;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
        // A flipped wheel reports its steps with the opposite sign; multiplying by -1 brings both
        // kinds to one direction, so a flipped y of -2 is queued as 2.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Wheel({flip * event.wheel.preciseX, flip * event.wheel.preciseY});
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The reverse case: touches that SDL makes up from the mouse, which the mouse events above
        // already cover.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        // Finger positions are fractions of the window, from its top-left.
        const glm::vec2 at(event.tfinger.x * float(framebuffer_.x), (1.0f - event.tfinger.y) * float(framebuffer_.y));
        // Only a finger going down may claim an id. A motion or lift of a finger that holds none
        // gets -1 and is dropped.
        const int id = FingerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0) return false;
        if (event.type == SDL_FINGERDOWN)
            PointerDown(id, at);
        else if (event.type == SDL_FINGERMOTION)
            PointerMove(id, at);
        else {
            PointerUp(id, at);
            // Frees the id for the next finger. If that one lands before the next BeginFrame, both
            // share the id in the queue, but the lift stands before the new press, so they stay
            // two separate gestures.
            fingers_[size_t(id)] = -1;
        }
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const KeyCode key = FromSdlKey(event.key.keysym.sym);
        if (!key) return false;
        if (event.type == SDL_KEYDOWN)
            KeyDown(key);
        else
            KeyUp(key);
        return true;
    }
    case SDL_TEXTINPUT:
        TypeText(event.text.text);
        return true;
    default:
        return false;
    }
}

// Sizes are kept at 1 or more, because FromWindow divides by the window's size and a minimised
// window may report zero.
void Input::SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 framebufferPixels) {
    window_ = glm::max(windowPoints, glm::ivec2(1));
    framebuffer_ = glm::max(framebufferPixels, glm::ivec2(1));
}

// Scales window coordinates to pixels and turns y upwards. With a 540x960 window and a 1080x1920
// framebuffer, (100, 200) becomes (200, 1520).
glm::vec2 Input::FromWindow(float x, float y) const {
    const glm::vec2 scale = glm::vec2(framebuffer_) / glm::vec2(window_);
    return {x * scale.x, float(framebuffer_.y) - y * scale.y};
}

// Finds the finger's slot, whose index is its pointer id, or takes the lowest free one (-1). Slots
// are never removed, since that would shift the ids of fingers still down: when finger 0 of two
// lifts, the other stays 1 and the next to land becomes 0.
int Input::FingerId(int64_t finger, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == finger) return int(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = finger;
            return int(i);
        }
    fingers_.push_back(finger);
    return int(fingers_.size() - 1);
}

void Input::PointerDown(int pointerId, glm::vec2 position) {
    queue_.push_back({PointerSample::Kind::Down, pointerId, position, {}});
}
void Input::PointerMove(int pointerId, glm::vec2 position) {
    queue_.push_back({PointerSample::Kind::Move, pointerId, position, {}});
}
void Input::PointerUp(int pointerId, glm::vec2 position) {
    queue_.push_back({PointerSample::Kind::Up, pointerId, position, {}});
}
void Input::PointerCancel(int pointerId) { queue_.push_back({PointerSample::Kind::Cancel, pointerId, {}, {}}); }
// The sample has no position yet; BeginFrame fills in the mouse's.
void Input::Wheel(glm::vec2 steps) {
    queue_.push_back({PointerSample::Kind::Wheel, MousePointerId, {}, steps});
    queuedWheel_ += steps;
}
void Input::KeyDown(KeyCode key) { queuedKeys_.push_back({key, true}); }
void Input::KeyUp(KeyCode key) { queuedKeys_.push_back({key, false}); }
void Input::TypeText(std::string_view utf8) { queuedText_ += utf8; }

void Input::BeginFrame() {
    // The swap hands over the queue and reuses last frame's buffer for the next one. A span taken
    // from Samples() is therefore good only until the next call.
    frameSamples_.swap(queue_);
    queue_.clear();
    frameText_.swap(queuedText_);
    queuedText_.clear();
    frameWheel_ = queuedWheel_;
    queuedWheel_ = {0, 0};

    framePressed_.clear();
    frameReleased_.clear();
    // A key pressed and released within one frame ends up in both lists but not among the held
    // ones. A repeated down counts as pressed again, yet is held only once, so a single release
    // clears it.
    for (const KeyEvent& key : queuedKeys_) {
        const auto held = std::find(held_.begin(), held_.end(), key.Key);
        if (key.Down) {
            framePressed_.push_back(key.Key);
            if (held == held_.end()) held_.push_back(key.Key);
        } else {
            frameReleased_.push_back(key.Key);
            if (held != held_.end()) held_.erase(held);
        }
    }
    queuedKeys_.clear();

    for (Touch& touch : touches_)
        touch.Delta = {0, 0};
    for (PointerSample& sample : frameSamples_) {
        // Uses the position as of this point in the queue: a move to (10, 20) followed by a wheel
        // step scrolls at (10, 20).
        if (sample.Type == PointerSample::Kind::Wheel) sample.Position = mousePosition_;
        if (sample.PointerId == MousePointerId) {
            // A cancel is queued without a position; without this the mouse would jump to (0, 0).
            if (sample.Type == PointerSample::Kind::Cancel) sample.Position = mousePosition_;
            mousePosition_ = sample.Position;
            if (sample.Type == PointerSample::Kind::Down) mouseHeld_ = true;
            if (sample.Type == PointerSample::Kind::Up || sample.Type == PointerSample::Kind::Cancel)
                mouseHeld_ = false;
            continue;
        }
        auto touch = std::find_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.PointerId == sample.PointerId; });
        switch (sample.Type) {
        case PointerSample::Kind::Down:
            // A second down for a finger already listed is ignored here, so its start position
            // survives.
            if (touch == touches_.end())
                touches_.push_back({sample.PointerId, sample.Position, {0, 0}, sample.Position});
            break;
        case PointerSample::Kind::Move:
            if (touch != touches_.end()) {
                // Adds up over the frame: moves from x 0 to 3 and then to 5 leave a Delta of 5.
                touch->Delta += sample.Position - touch->Position;
                touch->Position = sample.Position;
            }
            break;
        case PointerSample::Kind::Up:
        case PointerSample::Kind::Cancel:
            if (touch != touches_.end()) {
                // Must come before the erase, which destroys the finger's last known position.
                if (sample.Type == PointerSample::Kind::Cancel) sample.Position = touch->Position;
                touches_.erase(touch);
            }
            break;
        case PointerSample::Kind::Wheel:
            break;
        }
    }
}

bool Input::KeyPressed(KeyCode key) const {
    return std::find(framePressed_.begin(), framePressed_.end(), key) != framePressed_.end();
}
bool Input::KeyReleased(KeyCode key) const {
    return std::find(frameReleased_.begin(), frameReleased_.end(), key) != frameReleased_.end();
}
bool Input::KeyHeld(KeyCode key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }

void Input::SetTextInputWanted(bool wanted) {
    if (wanted == textWanted_) return;
    textWanted_ = wanted;
    // Only a running video subsystem has a text input to switch (tests have none).
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace engine::input
