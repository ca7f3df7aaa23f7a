#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

UiSystem::~UiSystem() { Detach(); }

void UiSystem::Attach(World& world, input::EventSystem* events) {
    Detach();
    world_ = &world;
    systemToken_ = world.AddSystem(FramePhase::LateFrame, [] { Refresh(); });
    events_ = events;
    if (events_)
        raycaster_ = events_->AddRaycaster([](glm::vec2 screen, auto& hits) { Raycast(screen, hits); },
                                           input::UiOverlay, [](glm::vec2 screen) { return RaycastFront(screen); });
}

void UiSystem::Detach() {
    if (world_) world_->RemoveSystem(systemToken_);
    if (events_) events_->RemoveRaycaster(raycaster_);
    world_ = nullptr;
    events_ = nullptr;
}

void UiSystem::Refresh() {
    LayoutRebuilder::RebuildDirty();
    const auto canvases = Canvas::All();
    const std::vector<Canvas*> snapshot(canvases.begin(), canvases.end());
    for (Canvas* canvas : snapshot)
        if (canvas->IsTopLevel()) canvas->RefreshChanged();
    // What no canvas reached is shown by none: a canvas that comes later writes its whole tree when enabled.
    RectTransform::ForgetWaiting();
}

namespace {

// Where the point lies against the masks above the walk, and whether a graphic takes it.
struct HitTest {
    glm::vec3 World{0};
    // Whether the point lies inside each mask above, measured once as the walk enters it.
    std::vector<bool> Masks;

    bool Takes(const Graphic& graphic, const WalkState& state) const {
        if (!graphic.RaycastTarget || !state.BlocksRaycasts) return false;
        const glm::vec2 local(graphic.GetNode().InverseTransformPoint(World));
        if (!graphic.Rect().LocalRect().Contains(local) || !graphic.HitsLocal(local)) return false;
        for (const bool inside : Masks)
            if (!inside) return false;
        return true;
    }
    void PushClip(const Canvas&, const RectTransform& mask, glm::vec4 padding) {
        const glm::vec2 at(mask.GetNode().InverseTransformPoint(World));
        Rect area = mask.LocalRect();
        area.Min -= glm::vec2(padding.x, padding.y);
        area.Size += glm::vec2(padding.x + padding.z, padding.y + padding.w);
        Masks.push_back(area.Contains(at));
    }
    void PopClip() { Masks.pop_back(); }
    // Nothing under a mask the point is outside of can be hit: its graphics only count for the order of the rest,
    // which a shift of every later depth keeps.
    bool ClipsAway() const { return !Masks.back(); }
};

// Every hit of a canvas, in drawing order.
struct Hitting : HitTest {
    input::RaycastHit Template;
    std::vector<input::RaycastHit>& Hits;
    int Depth = 0;

    void Visit(Graphic& graphic, const WalkState& state) {
        ++Depth;
        if (!Takes(graphic, state)) return;
        input::RaycastHit hit = Template;
        hit.Target = Ref<Node>(graphic.GetNode());
        hit.Depth = Depth;
        hit.WorldPosition = World;
        Hits.push_back(hit);
    }
};

// The front-most hit of a canvas, walked from the front.
struct FrontHitting : HitTest {
    input::RaycastHit Hit;

    bool Visit(Graphic& graphic, const WalkState& state) {
        if (!Takes(graphic, state)) return false;
        Hit.Target = Ref<Node>(graphic.GetNode());
        Hit.WorldPosition = World;
        return true;
    }
};

void RefreshForHits() {
    LayoutRebuilder::RebuildDirty();
    for (Canvas* canvas : Canvas::All())
        if (canvas->IsTopLevel()) canvas->RefreshOncePerFrame();
}

input::RaycastModule ModuleOf(const Canvas& canvas) {
    return canvas.Mode() == RenderMode::ScreenOverlay ? input::UiOverlay : input::UiCamera;
}

// What every hit on the canvas shares; `index` is the canvas's place in Canvas::All().
input::RaycastHit CanvasHit(const Canvas& canvas, glm::vec3 world, size_t index) {
    input::RaycastHit hit;
    hit.Module = ModuleOf(canvas);
    hit.SortOrder = canvas.SortOrder();
    if (canvas.Mode() != RenderMode::ScreenOverlay)
        if (Camera* camera = canvas.WorldCamera())
            hit.Distance = glm::length(world - camera->GetNode().WorldPosition());
    // Of two canvases with one sort order, the later one draws (and is hit) in front.
    hit.Depth = int(index) * 1000000;
    return hit;
}

} // namespace

void UiSystem::Raycast(glm::vec2 screen, std::vector<input::RaycastHit>& hits) {
    RefreshForHits();
    const auto canvases = Canvas::All();
    const std::vector<Canvas*> snapshot(canvases.begin(), canvases.end());
    for (size_t index = 0; index < snapshot.size(); ++index) {
        Canvas* canvas = snapshot[index];
        if (!canvas->IsRoot()) continue;
        const std::optional<glm::vec3> world = canvas->ScreenToCanvasPlane(screen);
        if (!world) continue;
        const input::RaycastHit base = CanvasHit(*canvas, *world, index);
        Hitting hitting{{*world, {}}, base, hits, base.Depth};
        WalkCanvas(*canvas, hitting);
    }
}

std::optional<input::RaycastHit> UiSystem::RaycastFront(glm::vec2 screen) {
    RefreshForHits();
    const auto canvases = Canvas::All();
    const std::vector<Canvas*> snapshot(canvases.begin(), canvases.end());
    // The canvases in the order their hits are ranked: overlays first, then higher sort order, then later ones.
    std::vector<size_t> order;
    for (size_t index = 0; index < snapshot.size(); ++index)
        if (snapshot[index]->IsRoot()) order.push_back(index);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Canvas& x = *snapshot[a];
        const Canvas& y = *snapshot[b];
        if (ModuleOf(x) != ModuleOf(y)) return ModuleOf(x) < ModuleOf(y);
        if (x.SortOrder() != y.SortOrder()) return x.SortOrder() > y.SortOrder();
        return a > b;
    });
    for (const size_t index : order) {
        Canvas& canvas = *snapshot[index];
        const std::optional<glm::vec3> world = canvas.ScreenToCanvasPlane(screen);
        if (!world) continue;
        FrontHitting finding{{*world, {}}, CanvasHit(canvas, *world, index)};
        if (WalkCanvasFromFront(canvas, finding)) return finding.Hit;
    }
    return std::nullopt;
}

std::vector<VisibleGraphic> UiSystem::Visible() {
    Refresh();
    struct Listing {
        std::vector<VisibleGraphic>& Out;
        int SortOrder = 0;
        void Visit(Graphic& graphic, const WalkState& state) {
            if (state.Alpha <= 0.001f || graphic.DrawColor().a <= 0.001f) return;
            VisibleGraphic item;
            item.Target = Ref<Node>(graphic.GetNode());
            glm::vec2 min(1e30f), max(-1e30f);
            for (const glm::vec3& corner : graphic.Rect().WorldCorners()) {
                min = glm::min(min, glm::vec2(corner));
                max = glm::max(max, glm::vec2(corner));
            }
            const glm::vec2 screen(Screen::Size());
            if (max.x <= 0 || max.y <= 0 || min.x >= screen.x || min.y >= screen.y) return;
            item.ScreenRect = {min, max - min};
            if (auto* label = dynamic_cast<Label*>(&graphic)) item.Text = label->Text();
            item.RaycastTarget = graphic.RaycastTarget && state.BlocksRaycasts;
            if (Selectable* control = graphic.GetNode().GetInParent<Selectable>())
                item.Interactable = state.Interactable && control->IsInteractable();
            item.SortOrder = SortOrder;
            Out.push_back(std::move(item));
        }
        void PushClip(const Canvas&, const RectTransform&, glm::vec4) {}
        void PopClip() {}
    };
    std::vector<VisibleGraphic> out;
    const auto canvases = Canvas::All();
    std::vector<Canvas*> sorted(canvases.begin(), canvases.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    for (Canvas* canvas : sorted) {
        if (!canvas->IsRoot() || canvas->Mode() != RenderMode::ScreenOverlay) continue;
        Listing listing{out, canvas->SortOrder()};
        WalkCanvas(*canvas, listing);
    }
    return out;
}

} // namespace engine::ui
