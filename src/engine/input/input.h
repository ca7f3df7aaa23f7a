// The raw input of the device: pointers (the mouse as the finger, and touches), the wheel, keys and typed text.
// Everything arrives as samples in a queue, from SDL events or injected by tests and the playtest tool; the event
// system drains the queue once a frame, so a press and release that arrive in one frame are still seen in order.
//
// Positions are framebuffer pixels from the bottom-left corner, y up (the UI's space).
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine::input {

// The mouse's left button is a finger with this id; touches get ids from 0.
inline constexpr int MousePointerId = -1;

// Keys are lower-case ASCII for printable keys ('b', '1', ' '); the others have names here.
using KeyCode = int32_t;
namespace keys {
inline constexpr KeyCode Backspace = 8;
inline constexpr KeyCode Tab = 9;
inline constexpr KeyCode Return = 13;
inline constexpr KeyCode Escape = 27;
inline constexpr KeyCode Delete = 127;
inline constexpr KeyCode Left = 0x1001;
inline constexpr KeyCode Right = 0x1002;
inline constexpr KeyCode Up = 0x1003;
inline constexpr KeyCode Down = 0x1004;
inline constexpr KeyCode Home = 0x1005;
inline constexpr KeyCode End = 0x1006;
} // namespace keys

struct PointerSample {
    enum class Kind : uint8_t { Down, Move, Up, Cancel, Wheel };
    Kind Type = Kind::Move;
    int PointerId = MousePointerId;
    glm::vec2 Position{0};
    glm::vec2 Wheel{0}; // wheel steps, y up = away from the user
};

// A finger that is down now.
struct Touch {
    int PointerId = 0;
    glm::vec2 Position{0};
    glm::vec2 Delta{0}; // movement in this frame
    glm::vec2 StartPosition{0};
};

class Input {
public:
    // ---- feeding: from SDL, or injected
    // Translates SDL mouse, wheel, finger, key and text events; others are ignored. True when it used the event.
    bool HandleSdlEvent(const SDL_Event& event);
    // The window's size in SDL's coordinates and in framebuffer pixels, to convert SDL positions.
    void SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 framebufferPixels);
    glm::ivec2 FramebufferSize() const { return framebuffer_; }

    void PointerDown(int pointerId, glm::vec2 position);
    void PointerMove(int pointerId, glm::vec2 position);
    void PointerUp(int pointerId, glm::vec2 position);
    // The gesture was taken away (the app lost focus): released without a click.
    void PointerCancel(int pointerId);
    void Wheel(glm::vec2 steps);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void TypeText(std::string_view utf8);

    // ---- the frame: called once a frame by the event system before it handles the pointers
    void BeginFrame();
    // The pointer samples of this frame, in arrival order.
    std::span<const PointerSample> Samples() const { return frameSamples_; }
    // Text typed in this frame, and the keys pressed and released in it.
    const std::string& TypedText() const { return frameText_; }
    bool KeyPressed(KeyCode key) const;
    bool KeyReleased(KeyCode key) const;
    bool KeyHeld(KeyCode key) const;
    std::span<const KeyCode> KeysPressed() const { return framePressed_; }
    glm::vec2 WheelDelta() const { return frameWheel_; }

    // ---- state after this frame's samples
    glm::vec2 MousePosition() const { return mousePosition_; }
    bool MouseHeld() const { return mouseHeld_; }
    // The fingers that are down (not the mouse), in the order they touched.
    std::span<const Touch> Touches() const { return touches_; }

    // Whether a text field wants typed text (turns the device's text input on and off).
    void SetTextInputWanted(bool wanted);
    bool TextInputWanted() const { return textWanted_; }

private:
    glm::vec2 FromWindow(float x, float y) const;
    int FingerId(int64_t finger, bool create);

    std::vector<PointerSample> queue_;
    std::vector<PointerSample> frameSamples_;
    std::string queuedText_;
    std::string frameText_;
    struct KeyEvent {
        KeyCode Key;
        bool Down;
    };
    std::vector<KeyEvent> queuedKeys_;
    std::vector<KeyCode> framePressed_;
    std::vector<KeyCode> frameReleased_;
    std::vector<KeyCode> held_;
    glm::vec2 queuedWheel_{0};
    glm::vec2 frameWheel_{0};

    glm::vec2 mousePosition_{0};
    bool mouseHeld_ = false;
    std::vector<Touch> touches_;
    std::vector<int64_t> fingers_; // SDL finger ids; the index is our pointer id

    glm::ivec2 window_{1080, 1920};
    glm::ivec2 framebuffer_{1080, 1920};
    bool textWanted_ = false;
};

} // namespace engine::input
