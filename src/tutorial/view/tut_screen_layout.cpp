/*
 * Projects UI nodes, label text and room boxes to upright screen rectangles, cuts them to what is
 * visible and hands them out as lists against which an overlay's position can be scored. UI goes
 * through its canvas and rooms through the main camera, but both end in the same pixel space and
 * can be compared. ShownTexts narrows a label to its letters before testing whether they are
 * hidden, StepTargets joins a step's own pointers with the key rooms, and CoveredArea turns a list
 * into a cost. Rectangles are measured anew on each call and describe only that moment.
 */
#include "tutorial/view/tut_screen_layout.h"

#include <algorithm>
#include <limits>

#include "engine/input/event_system.h"
#include "engine/render/box_renderer.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "map/touch_controller.h"
#include "run/boss_room/boss_room_run_state.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "tutorial/tut_manager.h"
#include "tutorial/view/ui_tut_click.h"
#include "tutorial/view/ui_tut_hand.h"

namespace marlow::tutlayout {

namespace {

// A label at or below this alpha counts as not shown. Its own alpha and its canvas group's are
// tested separately, not as a product.
constexpr float FaintAlpha = 0.01f;
// A graphic at least this opaque hides what lies behind it.
constexpr float OpaqueAlpha = 0.9f;

// Rectangles that do not meet give an inverted result, with Min beyond Max, so callers must test
// Empty() before using its size.
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    return {glm::max(a.Min, b.Min), glm::min(a.Max, b.Max)};
}

ScreenRect OnCanvas(const engine::ui::Canvas& canvas, const engine::ui::RectTransform& rect) {
    // Starts inside out so that the first corner sets both ends. Taking the extremes of the
    // corners gives an upright box even when the node is rotated.
    ScreenRect out{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& corner : rect.WorldCorners()) {
        const glm::vec2 screen = canvas.WorldToScreen(corner);
        out.Min = glm::min(out.Min, screen);
        out.Max = glm::max(out.Max, screen);
    }
    return out;
}

TouchController* MapTouch(const engine::Node& near) {
    static engine::Ref<TouchController> cached;
    // The world is searched again only while the cached reference is empty, as before the first
    // find.
    if (!cached) {
        if (TouchController* found = near.GetWorld().FindFirst<TouchController>()) cached = *found;
    }
    return cached.Get();
}

// Where the label's letters are: the part of its box that its laid-out text covers, cut as the box is.
ScreenRect InkOnScreen(engine::ui::Label& label, const ScreenRect& box) {
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(label.GetNode());
    const engine::text::TextBounds ink = label.Layout().InkBounds();
    // With no canvas or no ink to measure, the whole box stands in for the letters.
    if (!canvas || ink.Max.x <= ink.Min.x || ink.Max.y <= ink.Min.y) return box;
    const glm::vec2 origin = label.Rect().LocalRect().Min;
    ScreenRect out{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec2 corner :
         {ink.Min, glm::vec2(ink.Min.x, ink.Max.y), ink.Max, glm::vec2(ink.Max.x, ink.Min.y)}) {
        // The ink bounds are measured from the lower left of the label's rectangle, so that corner
        // is added to reach the node's local space.
        const glm::vec2 local = origin + corner;
        const glm::vec2 screen = canvas->WorldToScreen(label.GetNode().TransformPoint({local.x, local.y, 0}));
        out.Min = glm::min(out.Min, screen);
        out.Max = glm::max(out.Max, screen);
    }
    out = Intersect(out, box);
    // Ink that lies wholly outside the visible box falls back to the box, so the label still
    // counts as shown.
    return out.Empty() ? box : out;
}

// The node is drawn after the other: on a canvas in front, or later in the same canvas's tree (a child after its
// parent, a later sibling's branch after an earlier one's).
bool DrawnAfter(const engine::Node& node, const engine::Node& other) {
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(node);
    const engine::ui::Canvas* otherCanvas = engine::ui::Canvas::Of(other);
    // Canvases with equal sort orders, or a node without a canvas, give false: the order is then
    // unknown and nothing is treated as hidden.
    if (canvas != otherCanvas) return canvas && otherCanvas && canvas->SortOrder() > otherCanvas->SortOrder();
    if (node.IsChildOf(other)) return true;
    if (other.IsChildOf(node)) return false;
    // Climb both to the children of their nearest common ancestor and compare those.
    const engine::Node* a = &node;
    // Neither node contains the other here. If x is under the root's child 0 and y under its child
    // 1, asking whether y is drawn after x climbs to those two children and compares 1 > 0.
    // Without a common ancestor both climbs end at parentless roots.
    while (a->Parent() && !other.IsChildOf(*a->Parent()))
        a = a->Parent();
    const engine::Node* b = &other;
    while (b->Parent() != a->Parent())
        b = b->Parent();
    return a->SiblingIndex() > b->SiblingIndex();
}

// Something drawn over the label hides it: walking the hits at its centre front first, past the lessons' own, past
// see-through ones (dims, clear catchers) and past those drawn under it, an opaque one drawn after it.
bool Hidden(const engine::Node& label, const engine::ui::Canvas* lessons, glm::vec2 at,
            const engine::input::EventSystem& events) {
    for (const engine::input::RaycastHit& hit : events.RaycastAll(at)) {
        const engine::Node* node = hit.Target.Get();
        // Hits come front first, so reaching the game world means no UI in front of it hid the
        // label.
        if (!node || hit.Module == engine::input::WorldObjects) return false;
        if (engine::ui::Canvas::Of(*node) == lessons) continue;
        // Reaching the label or a node it hangs from ends the walk, as the remaining hits lie
        // further back.
        if (node == &label || label.IsChildOf(*node)) return false;
        if (!DrawnAfter(*node, label)) continue;
        const auto* graphic = node->Get<engine::ui::Graphic>();
        // The graphic's alpha is multiplied by its group's: 1 in a group at 0.5 gives 0.5, which
        // does not hide. A hit without a graphic counts as 0.
        const float alpha = graphic ? graphic->DrawColor().a * engine::ui::CanvasGroup::For(*node).Alpha : 0;
        if (alpha >= OpaqueAlpha) return true;
    }
    return false;
}

} // namespace

float ScreenRect::OverlapArea(const ScreenRect& other) const {
    const ScreenRect both = Intersect(*this, other);
    // The Empty() test is needed because two negative sides multiply to a positive area: boxes
    // (0,0)-(1,1) and (3,3)-(4,4) would give -2 * -2 = 4.
    return both.Empty() ? 0.0f : both.Size().x * both.Size().y;
}

ScreenRect ScreenRect::Union(const ScreenRect& other) const {
    // An empty operand is left out, or a default rectangle at (0,0) would stretch the result to
    // the screen's corner. This lets callers accumulate from an empty start.
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return {glm::min(Min, other.Min), glm::max(Max, other.Max)};
}

ScreenRect ScreenBounds() { return {glm::vec2(0), glm::vec2(engine::ui::Screen::Size())}; }

ScreenRect UiRect(const engine::ui::RectTransform& rect) {
    const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(rect.GetNode());
    if (!canvas) return {};
    ScreenRect out = Intersect(OnCanvas(*canvas, rect), ScreenBounds());
    // Masks nest, so each one above cuts what the previous left; the climb stops early once
    // nothing remains.
    for (const engine::Node* above = rect.GetNode().Parent(); above && !out.Empty(); above = above->Parent())
        if (above->Get<engine::ui::RectMask>() && above->Get<engine::ui::RectTransform>())
            out = Intersect(out, OnCanvas(*canvas, *above->Get<engine::ui::RectTransform>()));
    return out.Empty() ? ScreenRect{} : out;
}

std::vector<ScreenRect> ShownTexts(const engine::Node& lessonNode, std::vector<const engine::ui::Label*>* which) {
    const engine::ui::Canvas* lessons = engine::ui::Canvas::Of(lessonNode);
    std::vector<ScreenRect> texts;
    std::vector<engine::ui::Label*> labels;
    const engine::input::EventSystem* events = engine::input::EventSystem::Current();
    for (engine::ui::Canvas* canvas : engine::ui::Canvas::All()) {
        if (canvas == lessons || !canvas->IsRoot() || !canvas->IsActiveAndEnabled()) continue;
        labels.clear();
        canvas->GetNode().GetAllInChildren(labels);
        for (const engine::ui::Label* label : labels) {
            if (!label->IsActiveAndEnabled() || label->Text().empty() || label->DrawColor().a <= FaintAlpha) continue;
            const engine::Node& node = label->GetNode();
            if (engine::ui::Canvas::Of(node) != canvas || engine::ui::CanvasGroup::For(node).Alpha <= FaintAlpha)
                continue;
            const auto* rect = node.Get<engine::ui::RectTransform>();
            if (!rect) continue;
            const ScreenRect box = UiRect(*rect);
            if (box.Empty()) continue;
            const ScreenRect shown = InkOnScreen(const_cast<engine::ui::Label&>(*label), box);
            // Only the centre of the letters is tested, so text covered elsewhere still counts as
            // shown. Without an event system no text is treated as hidden.
            if (events && Hidden(node, lessons, shown.Center(), *events)) continue;
            texts.push_back(shown);
            // Pushed together with the rectangle, so the same index fits both lists, provided the
            // caller passes an empty one.
            if (which) which->push_back(label);
        }
    }
    return texts;
}

ScreenRect RoomRect(const RoomMap& room) {
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Node* touch = room.listenerTouchBox.Get();
    const auto* box = touch ? touch->Get<engine::BoxRenderer>() : nullptr;
    if (!camera || !box) return {};
    const auto bounds = box->WorldBounds();
    ScreenRect out{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number pick the end of each axis: corner 5, binary 101, is Max.x,
        // Min.y, Max.z.
        const glm::vec3 world{corner & 1 ? bounds.Max.x : bounds.Min.x, corner & 2 ? bounds.Max.y : bounds.Min.y,
                              corner & 4 ? bounds.Max.z : bounds.Min.z};
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        // One corner without positive depth discards the whole room, because a box mixing it with
        // properly projected corners would be meaningless.
        if (screen.z <= 0) return {};
        out.Min = glm::min(out.Min, glm::vec2(screen));
        out.Max = glm::max(out.Max, glm::vec2(screen));
    }
    out = Intersect(out, ScreenBounds());
    return out.Empty() ? ScreenRect{} : out;
}

std::vector<ScreenRect> KeyRoomRects() {
    std::vector<ScreenRect> rects;
    // Rooms are not checked for repeats: a boss room that is also highlighted is listed twice and
    // weighs double in CoveredArea.
    auto add = [&](const RoomMap* room) {
        if (!room) return;
        if (const ScreenRect rect = RoomRect(*room); !rect.Empty()) rects.push_back(rect);
    };
    add(BossRoomRunState::BossRoom());
    const GamePlayManager* run = GamePlayManager::Instance();
    const PlayerInstance* main = run ? run->MainPlayer() : nullptr;
    add(main ? main->CurrRoom() : nullptr);
    if (const MapManager* map = MapManager::Instance())
        for (const engine::Ref<RoomMap>& room : map->AllRoomMaps())
            if (room && room->IsRoomHighlighted) add(room.Get());
    return rects;
}

std::vector<ScreenRect> StepTargets(const engine::Node& step, bool overTheBuilding) {
    std::vector<ScreenRect> named;
    auto add = [&](const engine::ui::RectTransform* rect) {
        if (!rect || !rect->GetNode().ActiveInHierarchy()) return;
        if (const ScreenRect shown = UiRect(*rect); !shown.Empty()) named.push_back(shown);
    };
    std::vector<UI_TutClick*> clicks;
    step.GetAllInChildren(clicks);
    for (const UI_TutClick* click : clicks) {
        add(click->MaskArea.Get());
        // The inner "Finger" node is measured, not the pointer itself, because the lift between
        // them moves the picture to one side of the hole.
        if (const engine::Node* finger = click->pointer.Get(); finger && finger->ActiveInHierarchy())
            if (const engine::Node* art = finger->FindDeep("Finger")) add(art->Get<engine::ui::RectTransform>());
    }
    std::vector<UI_TutHand*> hands;
    step.GetAllInChildren(hands);
    // A hand contributes the anchors it runs between, not its own moving picture. An anchor that
    // is missing or has no RectTransform adds nothing.
    if (TutManager* manager = TutManager::Instance())
        for (const UI_TutHand* hand : hands)
            for (const std::string* id : {&hand->ArchorID, &hand->EndArchorID})
                if (engine::Node* anchor = id->empty() ? nullptr : manager->TryGetTutorialAnchor(*id))
                    add(anchor->Get<engine::ui::RectTransform>());
    if (overTheBuilding)
        for (const ScreenRect& room : KeyRoomRects())
            named.push_back(room);
    return named;
}

bool TapReachesRoom(glm::vec2 screen, const RoomMap& room) {
    const engine::input::EventSystem* events = engine::input::EventSystem::Current();
    if (events) {
        // Only the front hit matters: any UI there takes the tap before the map could.
        const engine::input::RaycastHit front = events->RaycastFront(screen);
        if (front.Target && front.Module != engine::input::WorldObjects) return false;
    }
    const TouchController* touch = MapTouch(room.GetNode());
    // Without a touch controller the room's projected box decides, which ignores anything standing
    // in front of the room.
    if (!touch) return RoomRect(room).Contains(screen);
    return touch->GetInteractableAtPosition(screen).Component() == &room;
}

// Adds up the overlaps one by one, so a 100-pixel area under two rectangles costs 200. Zero still
// means that nothing is covered.
float CoveredArea(const ScreenRect& rect, const std::vector<ScreenRect>& rects) {
    float area = 0;
    for (const ScreenRect& other : rects)
        area += rect.OverlapArea(other);
    return area;
}

} // namespace marlow::tutlayout
