// Where the lessons' overlays may stand: what is shown on the screen that a bubble or a pointer must not cover (the
// game's texts, the rooms a map lesson talks about) and where a tap on the map reaches a room. Everything is in
// framebuffer pixels, from the bottom-left.
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Node;
}
namespace engine::ui {
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class RoomMap;

namespace tutlayout {

struct ScreenRect {
    glm::vec2 Min{0};
    glm::vec2 Max{0};

    glm::vec2 Center() const { return (Min + Max) * 0.5f; }
    glm::vec2 Size() const { return Max - Min; }
    bool Empty() const { return Max.x <= Min.x || Max.y <= Min.y; }
    bool Contains(glm::vec2 point) const {
        return point.x >= Min.x && point.y >= Min.y && point.x <= Max.x && point.y <= Max.y;
    }
    ScreenRect Moved(glm::vec2 by) const { return {Min + by, Max + by}; }
    ScreenRect Grown(float by) const { return {Min - glm::vec2(by), Max + glm::vec2(by)}; }
    // The area the two share; 0 when they only touch.
    float OverlapArea(const ScreenRect& other) const;
    // The smallest rectangle holding both.
    ScreenRect Union(const ScreenRect& other) const;
};

// The whole screen.
ScreenRect ScreenBounds();
// A UI node's rectangle on screen, cut by the rect masks above it; empty when it is on no canvas.
ScreenRect UiRect(const engine::ui::RectTransform& rect);
// The texts shown now on every canvas but the one `lessonNode` is drawn on, cut by their masks and the screen, and
// not hidden behind something opaque; `labels`, when given, gets the label of each.
std::vector<ScreenRect> ShownTexts(const engine::Node& lessonNode,
                                   std::vector<const engine::ui::Label*>* labels = nullptr);
// A room of the run's building on screen, through the main camera; empty when it is not in view.
ScreenRect RoomRect(const RoomMap& room);
// The rooms a lesson over the building talks about: the squad's room, the glowing rooms beside it and the boss
// room with its marker.
std::vector<ScreenRect> KeyRoomRects();
// What a lesson's step points at: its hole and finger, its drag hand's two ends, and, for a step over the building,
// the key rooms.
std::vector<ScreenRect> StepTargets(const engine::Node& step, bool overTheBuilding);
// A tap at the point reaches the room: no UI takes it, and the map finds that room under it.
bool TapReachesRoom(glm::vec2 screen, const RoomMap& room);
// Total area of `rect` covered by the rectangles.
float CoveredArea(const ScreenRect& rect, const std::vector<ScreenRect>& rects);

} // namespace tutlayout
} // namespace marlow
