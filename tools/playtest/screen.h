// What a player could see and tap right now: the shown texts and controls with their rectangles, gathered from
// the running scenes, and how a script's target resolves to a point on the screen. Rectangles and points are in
// design units (the UI's 1080 x 1920 canvas, origin at the bottom-left, y up).
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "playtest/script.h"

namespace engine {
class Node;
class World;
} // namespace engine

namespace playtest {

struct Rect {
    glm::vec2 Min{0};
    glm::vec2 Max{0};
    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    glm::vec2 Size() const { return Max - Min; }
    bool Contains(glm::vec2 point) const {
        return point.x >= Min.x && point.y >= Min.y && point.x <= Max.x && point.y <= Max.y;
    }
};

struct ScreenItem {
    std::string Path; // of its node
    std::string Text; // what it reads, without rich-text tags; empty for a control without text of its own
    Rect Box;
    bool Control = false;  // a button, toggle, slider, drop-down or text field
    bool Tappable = false; // a live control: interactable, and a tap at its centre reaches it
    std::string Blocker;   // why a control is not tappable
    // A bag item or pick offer: its kind and tier ("Knife 2"); twins merge. A power-up card: what it is, in the
    // game's own words whatever the language (its name, else its description).
    std::string Kind;
    // A glowing room: the expected HP loss of its fight in percent, which the glow's colour shows; -1 when the
    // glow promises no fight.
    float Danger = -1;
    // A bag cell with nothing on it.
    bool Free = false;
};

// Maps between design units and the surface's pixels the way the UI's canvas scaler does.
struct DesignSpace {
    glm::ivec2 Pixels{1080, 1920};
    float Scale = 1; // pixels per design unit
    // Where design point (0, 0) lies, in pixels: the bottom-left corner of the portrait frame, which a wide window
    // centres with room at its sides, so that a point names the same spot of the layout at every window shape.
    glm::vec2 Origin{0, 0};

    static DesignSpace For(glm::ivec2 pixels);
    glm::vec2 ToPixels(glm::vec2 design) const { return Origin + design * Scale; }
    glm::vec2 ToDesign(glm::vec2 pixels) const { return (pixels - Origin) / Scale; }
    // The whole surface in design units (from a negative x on a wide window).
    Rect Bounds() const { return {ToDesign({0, 0}), glm::vec2(Pixels) / Scale}; }
};

// The texts and controls now shown: world texts first, then the UI in hierarchy order.
std::vector<ScreenItem> ScanScreen(engine::World& world, const DesignSpace& space);

// A control that takes input now, on screen, before anyone asked whether a tap at its centre reaches it: that walks
// the whole UI once for each control, so the monkey asks only about the ones it picks.
struct ControlOnScreen {
    engine::Node* Node = nullptr; // valid until the next frame
    Rect Box;
};
std::vector<ControlOnScreen> InteractableControls(engine::World& world, const DesignSpace& space);
// A tap at the control's centre reaches it (what ScanScreen marks Tappable).
bool TapReaches(const ControlOnScreen& control, const DesignSpace& space);

// Where a target is: a point in design units and what it found there. Text matches a shown text exactly, else
// as part of one; a node path matches the node's whole path or its last segments; a point is itself.
struct Resolution {
    glm::vec2 Point{0};
    std::string Found;     // a description of what the target resolved to, for messages
    std::string Path;      // the node found, when any
    bool Tappable = false; // it is a live control
    bool Control = false;  // it is a control, live or not
    std::string Blocker;   // why a control cannot be tapped
    bool OnScreen = true;  // false for an active node that has no place on screen (Point is then meaningless)
};

// Resolves a target among the items; a node that is not among them is looked up among the active nodes (UI nodes
// are placed by their rectangle, others through the main camera). None when the target is not there; `why` says
// what was found instead.
std::optional<Resolution> Resolve(const Target& target, std::span<const ScreenItem> items, engine::World* world,
                                  const DesignSpace& space, std::string& why);

// The lines the `ui` command prints: "[tap]" marks a live control, "[---]" one that cannot be tapped now.
std::string DescribeScreen(std::span<const ScreenItem> items);

} // namespace playtest
