/*
 * Fits top-level screen canvases to the window or to a camera's view, maps points between the
 * screen and canvas planes, and draws root canvases. A draw rebuilds dirty layout, refreshes the
 * rectangles at most once per frame, then walks the graphics, which queue quads into the pass. On
 * overlay canvases those quads are then reordered so that graphics of one texture sit together.
 * Enabled canvases share one list, and the screen size and safe area are shared state that fitting
 * and the stretching components read.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine::ui {

namespace {

glm::ivec2 screenSize{1080, 1920};
std::optional<Rect> safeArea;

// A local static is built on first use, so it exists whenever a canvas needs it. The pointers own
// nothing: OnDisable and the destructor both erase, so none outlives its canvas.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

bool Usable(const Component& component) {
    return component.Alive() && !component.IsDestroying() && component.Enabled();
}

template <class T>
T* FindEnabled(const Node& node) {
    T* found = nullptr;
    // The callback returns whether to go on, so the search ends at the first usable component.
    node.ForEach<T>([&](T& component) {
        if (Usable(component)) found = &component;
        return found == nullptr;
    });
    return found;
}

void SetScaleIfChanged(Node& node, glm::vec3 scale) {
    if (node.LocalScale() != scale) node.SetLocalScale(scale);
}

} // namespace

// ---- screen

glm::ivec2 Screen::Size() { return screenSize; }
// At least one pixel each way, because the scaler takes logarithms of the size and SafeArea
// divides by it.
void Screen::SetSize(glm::ivec2 pixels) { screenSize = glm::max(pixels, glm::ivec2(1)); }
Rect Screen::SafeArea() { return safeArea ? *safeArea : Rect{{0, 0}, glm::vec2(screenSize)}; }
void Screen::SetSafeArea(std::optional<Rect> pixels) { safeArea = pixels; }

std::optional<glm::vec2> ScreenToLocalPoint(const Node& node, glm::vec2 screen) {
    const Canvas* canvas = Canvas::Of(node);
    if (!canvas) return std::nullopt;
    const auto world = canvas->ScreenToCanvasPlane(screen);
    if (!world) return std::nullopt;
    // Dropping z leaves the point as seen along the node's own z axis, which matters when the node
    // does not lie in the canvas's plane.
    return glm::vec2(node.InverseTransformPoint(*world));
}

// ---- scaler

float CanvasScaler::ScaleFor(glm::ivec2 screen) const {
    const glm::vec2 reference = glm::max(ReferenceResolution, glm::vec2(1));
    const float logWidth = std::log2(float(screen.x) / reference.x);
    const float logHeight = std::log2(float(screen.y) / reference.y);
    const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    // With a 1080x1920 reference and a 2160x1920 screen the logarithms are 1 and 0: match 0 gives
    // scale 2, match 1 gives 1, and match 0.5 gives 2^0.5, about 1.41.
    const float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    if (!KeepReferenceWhole) return scale;
    // In that example the height ratio 1 is the smallest, so the scale is 1 whatever the match.
    return std::min({scale, float(screen.x) / reference.x, float(screen.y) / reference.y});
}

glm::vec2 CanvasScaler::CanvasSizeFor(glm::ivec2 screen, float scale) const {
    glm::vec2 size = glm::vec2(screen) / std::max(scale, 1e-6f);
    if (KeepReferenceShape) {
        const glm::vec2 reference = glm::max(ReferenceResolution, glm::vec2(1));
        // Only ever narrows. A 1920x1080 screen at scale 0.5625 is about 3413x1920 units; with a
        // 1080x1920 reference the width becomes 1080 and the height stays.
        size.x = std::min(size.x, size.y * reference.x / reference.y);
    }
    return size;
}

// ---- a fill across the screen

void ScreenWidthFill::Apply() {
    Canvas* canvas = Canvas::Of(GetNode());
    if (!canvas || canvas->Mode() != RenderMode::ScreenOverlay) return;
    const Node* parent = GetNode().Parent();
    if (!parent) return;
    const RectTransform* parentRect = parent->Get<RectTransform>();
    if (!parentRect) return;
    // An overlay canvas's world units are the screen's pixels.
    const auto corners = parentRect->WorldCorners();
    // Taking corner 0 as the left side and corner 2 as the right holds only for an unrotated
    // parent.
    const float leftPixels = corners[0].x, rightPixels = corners[2].x;
    const float parentUnits = parentRect->Size().x;
    if (rightPixels - leftPixels <= 0 || parentUnits <= 0) return;
    // For a parent 1080 units wide covering pixels 656.25 to 1263.75 of a 1920 pixel screen, this
    // is 1080 / 607.5, about 1.78. The offsets below become about -1167 and +1167, and the node
    // spans all 1920 pixels.
    const float unitsPerPixel = parentUnits / (rightPixels - leftPixels);
    RectTransform& rect = RectTransform::Of(GetNode());
    const glm::vec2 anchorMin{0, rect.AnchorMin().y}, anchorMax{1, rect.AnchorMax().y};
    if (rect.AnchorMin() != anchorMin || rect.AnchorMax() != anchorMax) {
        // Read before the anchors change and written back after, so the vertical offsets survive
        // whatever SetAnchors does to them.
        const glm::vec2 offsetMin = rect.OffsetMin(), offsetMax = rect.OffsetMax();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetOffsetMin(offsetMin);
        rect.SetOffsetMax(offsetMax);
    }
    const float left = -leftPixels * unitsPerPixel;
    const float right = (float(Screen::Size().x) - rightPixels) * unitsPerPixel;
    if (rect.OffsetMin().x != left) rect.SetOffsetMin({left, rect.OffsetMin().y});
    if (rect.OffsetMax().x != right) rect.SetOffsetMax({right, rect.OffsetMax().y});
}

// ---- groups

CanvasGroup::State CanvasGroup::For(const Node& node) {
    State state;
    for (const Node* at = &node; at; at = at->Parent()) {
        bool stop = false;
        at->ForEach<CanvasGroup>([&](CanvasGroup& group) {
            if (!Usable(group)) return true;
            // A group at 0.5 inside another at 0.5 gives 0.25.
            state.Alpha *= group.Alpha();
            state.Interactable = state.Interactable && group.Interactable();
            state.BlocksRaycasts = state.BlocksRaycasts && group.BlocksRaycasts();
            // Only marks the stop: the remaining groups on this same node still count, and the
            // climb ends after them.
            if (group.IgnoreParentGroups()) stop = true;
            return true;
        });
        if (stop) break;
    }
    return state;
}

// ---- safe area

void SafeArea::Apply() {
    Canvas* canvas = Canvas::Of(GetNode());
    if (!canvas || canvas->Mode() == RenderMode::World) return;
    const glm::vec2 screen(Screen::Size());
    const Rect area = Screen::SafeArea();
    RectTransform& rect = RectTransform::Of(GetNode());
    // On a 1080x1920 screen, an area from y 60 to 1860 gives vertical anchors 0.03125 and 0.96875.
    const glm::vec2 min = area.Min / screen, max = area.Max() / screen;
    if (rect.AnchorMin() != min || rect.AnchorMax() != max) rect.SetAnchors(min, max);
}

// ---- canvas

Canvas::~Canvas() { std::erase(Canvases(), this); }

void Canvas::OnEnable() {
    Canvases().push_back(this);
    Show();
    // The whole tree is written here once; the per-frame path writes just the rectangles that are
    // waiting.
    Refresh();
}

void Canvas::OnDisable() {
    std::erase(Canvases(), this);
    Hide();
}

// A view of the live list: enabling or disabling a canvas while walking it can invalidate the
// span.
std::span<Canvas* const> Canvas::All() { return Canvases(); }

void Canvas::SetWorldCamera(Camera* camera) { camera_ = Ref<Camera>(camera); }

Camera* Canvas::WorldCamera() const {
    if (Camera* camera = camera_.Get()) return camera;
    return Camera::Main();
}

// Disabled canvases above do not count, so switching off an outer canvas makes the inner one
// top-level, and its next Fit sizes it to the screen.
bool Canvas::IsTopLevel() const {
    for (Node* parent = GetNode().Parent(); parent; parent = parent->Parent())
        if (FindEnabled<Canvas>(*parent)) return false;
    return true;
}

bool Canvas::IsRoot() const { return overrideSorting_ || IsTopLevel(); }

Canvas* Canvas::Of(const Node& node) {
    for (const Node* at = &node; at; at = at->Parent())
        if (Canvas* canvas = FindEnabled<Canvas>(*at); canvas && canvas->IsRoot()) return canvas;
    return nullptr;
}

void Canvas::RefreshOncePerFrame() {
    // Fit stamps the frame, so an earlier Refresh or RefreshChanged in this frame also makes this
    // call do nothing.
    if (refreshedFrame_ != Clock::Main().FrameCount()) RefreshChanged();
}

void Canvas::Refresh() {
    Fit();
    RectTransform::Of(GetNode()).ApplyTree();
}

void Canvas::RefreshChanged() {
    Fit();
    RectTransform::ApplyWaitingUnder(GetNode());
}

// Nested canvases and world canvases get only the frame stamp; their size and placement stay as
// they were set.
void Canvas::Fit() {
    refreshedFrame_ = Clock::Main().FrameCount();
    Node& node = GetNode();
    RectTransform& rect = RectTransform::Of(node);
    if (IsTopLevel()) {
        const CanvasScaler* scaler = FindEnabled<CanvasScaler>(node);
        if (mode_ == RenderMode::ScreenOverlay) {
            const glm::ivec2 screen = Screen::Size();
            scaleFactor_ = scaler ? scaler->ScaleFor(screen) : 1.0f;
            const glm::vec2 size = scaler ? scaler->CanvasSizeFor(screen, scaleFactor_) : glm::vec2(screen);
            // This runs every frame, so each value is compared first and an unchanged canvas sets
            // nothing on its rectangle.
            if (rect.AnchorMin() != glm::vec2(0) || rect.AnchorMax() != glm::vec2(0)) rect.SetAnchors({0, 0}, {0, 0});
            if (rect.Pivot() != glm::vec2(0.5f)) rect.SetPivot({0.5f, 0.5f});
            if (rect.SizeDelta() != size) rect.SetSizeDelta(size);
            // Position is in pixels while the size is in units. With the pivot in the middle, a
            // canvas narrowed to the reference's shape sits centred on the screen.
            if (rect.AnchoredPosition() != glm::vec2(screen) * 0.5f) rect.SetAnchoredPosition(glm::vec2(screen) * 0.5f);
            if (node.LocalRotation() != glm::quat(1, 0, 0, 0)) node.SetLocalRotation({1, 0, 0, 0});
            SetScaleIfChanged(node, {scaleFactor_, scaleFactor_, 1});
            if (auto* events = input::EventSystem::Current()) events->SetPixelsPerUnit(scaleFactor_);
        } else if (mode_ == RenderMode::ScreenCamera) {
            if (Camera* camera = WorldCamera()) {
                const glm::ivec2 screen = glm::max(camera->PixelSize(), glm::ivec2(1));
                scaleFactor_ = scaler ? scaler->ScaleFor(screen) : 1.0f;
                const render::CameraView view = camera->View();
                const glm::vec2 size = scaler ? scaler->CanvasSizeFor(screen, scaleFactor_) : glm::vec2(screen);
                if (rect.AnchorMin() != glm::vec2(0) || rect.AnchorMax() != glm::vec2(0))
                    rect.SetAnchors({0, 0}, {0, 0});
                if (rect.SizeDelta() != size) rect.SetSizeDelta(size);
                const float unitsPerPixel = view.UnitsPerPixel(planeDistance_);
                node.SetWorldPosition(view.Position + view.Forward() * planeDistance_);
                node.SetWorldRotation(view.Rotation);
                // World units per design unit: at 0.01 world units per pixel and 2 pixels per
                // design unit, the scale is 0.02, which makes the canvas match the view at that
                // distance.
                SetScaleIfChanged(node, glm::vec3(unitsPerPixel * scaleFactor_));
            }
        }
    }
}

std::optional<glm::vec3> Canvas::ScreenToCanvasPlane(glm::vec2 screen) const {
    if (mode_ == RenderMode::ScreenOverlay) return glm::vec3(screen, 0);
    Camera* camera = WorldCamera();
    if (!camera) return std::nullopt;
    const render::Ray ray = camera->ScreenPointToRay(screen);
    const Node& node = GetNode();
    const glm::vec3 normal = node.Forward();
    const glm::vec3 origin = node.WorldPosition();
    const float facing = glm::dot(ray.Direction, normal);
    // A ray almost parallel to the plane has no usable hit, and the division below would blow up.
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    // Solves for the point of the ray that lies in the plane. A canvas seen from behind works too,
    // as both dot products change sign together.
    const float distance = glm::dot(origin - ray.Origin, normal) / facing;
    // The plane lies behind the ray's start.
    if (distance < 0) return std::nullopt;
    return ray.At(distance);
}

glm::vec2 Canvas::WorldToScreen(glm::vec3 world) const {
    if (mode_ == RenderMode::ScreenOverlay) return glm::vec2(world);
    if (Camera* camera = WorldCamera()) return glm::vec2(camera->WorldToScreenPoint(world));
    return glm::vec2(world);
}

render::PassKind Canvas::DrawPass() const {
    return mode_ == RenderMode::ScreenOverlay ? render::PassKind::Ui : render::PassKind::World;
}

int Canvas::DrawLayer() const { return GetNode().Layer(); }

std::optional<render::Bounds> Canvas::WorldBounds() const {
    if (mode_ == RenderMode::ScreenOverlay) return std::nullopt;
    // The cast is needed because RectTransform::Of takes a mutable node; only the corners are
    // read.
    const auto corners = RectTransform::Of(const_cast<Node&>(GetNode())).WorldCorners();
    render::Bounds bounds{corners[0], corners[0]};
    for (const glm::vec3& corner : corners) {
        bounds.Min = glm::min(bounds.Min, corner);
        bounds.Max = glm::max(bounds.Max, corner);
    }
    return bounds;
}

void Canvas::Draw(render::Pass& pass, const render::DrawContext& context) {
    // A nested canvas without override sorting is not drawn on its own, but as part of its root.
    if (!IsRoot()) return;
    if (mode_ == RenderMode::ScreenOverlay && context.Viewport.x > 0 && context.Viewport != Screen::Size())
        Screen::SetSize(context.Viewport);
    // Layout goes before the refresh, so that the refresh finds the rectangles where layout put
    // them.
    LayoutRebuilder::RebuildDirty();
    RefreshOncePerFrame();
    // Graphics are painted straight into the pass, then reordered for batching where that saves draw calls.
    const size_t first = pass.Quads().size();
    const render::SortKey key{sortOrder_, 0};
    elements_.clear();
    struct Painting {
        Canvas& Self;
        render::Pass& Target;
        size_t First;
        render::SortKey Key;
        void Visit(Graphic& graphic, const WalkState& state) {
            // A fully faded graphic leaves no element, so it cannot hold other graphics apart when
            // they are batched.
            if (state.Alpha <= 0) return;
            const size_t before = Target.Quads().size();
            UiPainter painter(Target, graphic.GetNode().LocalToWorld(), state.Alpha, Key);
            try {
                graphic.Paint(painter);
            } catch (const std::exception& error) {
                Log::Error("[UI] {} on {} failed to draw: {}", graphic.TypeName(), graphic.GetNode().Path(),
                           error.what());
            }
            // Also reached after a failed paint: quads queued before the exception still form an
            // element, which keeps the element ranges in step with the pass.
            const auto quads = Target.Quads().subspan(before);
            if (quads.empty()) return;
            Element element;
            element.First = uint32_t(before - First);
            element.Count = uint32_t(quads.size());
            // The first quad's texture stands for the whole graphic, whose quads stay together and
            // in order.
            element.Texture = quads[0].TextureId;
            Self.elements_.push_back(element);
        }
        void PushClip(const Canvas& canvas, const RectTransform& mask, glm::vec4 padding) {
            const auto corners = mask.WorldCorners();
            glm::vec2 min(1e30f), max(-1e30f);
            for (const glm::vec3& corner : corners) {
                const glm::vec2 at = canvas.WorldToScreen(corner);
                min = glm::min(min, at);
                max = glm::max(max, at);
            }
            // Padding is in design units and the clip in pixels, so a padding of 5 at scale 2
            // moves an edge by 10.
            const float scale = canvas.ScaleFactor();
            min -= glm::vec2(padding.x, padding.y) * scale;
            max += glm::vec2(padding.z, padding.w) * scale;
            // Rounded outward so that partly covered pixels stay inside: 10.2 to 20.1 becomes 10
            // to 21, a width of 11.
            const glm::ivec2 lo(int(std::floor(min.x)), int(std::floor(min.y)));
            const glm::ivec2 hi(int(std::ceil(max.x)), int(std::ceil(max.y)));
            // Negative padding can push the edges past each other; the size then becomes 0 instead
            // of negative.
            Target.PushClip({lo.x, lo.y, std::max(0, hi.x - lo.x), std::max(0, hi.y - lo.y)});
        }
        void PopClip() { Target.PopClip(); }
    } painting{*this, pass, first, key};
    WalkCanvas(*this, painting);
    if (mode_ == RenderMode::ScreenOverlay) OrderForBatching(pass, first);
}

void Canvas::OrderForBatching(render::Pass& pass, size_t first) {
    // A graphic must draw after every earlier one it overlaps; among graphics that overlap nothing in between,
    // those of one texture can go together. Each gets the lowest depth that keeps it above what it overlaps
    // (one more when the texture differs), and graphics are drawn by depth, then texture, then hierarchy order.
    // Screen canvases only: a world canvas's quads are not flat on the screen.
    if (elements_.empty()) return;
    const uint32_t firstTexture = elements_[0].Texture;
    // A screen of one atlas draws in one call as it stands.
    if (std::all_of(elements_.begin(), elements_.end(), [&](const Element& e) { return e.Texture == firstTexture; }))
        return;
    // Depths depend on the measured rectangles, so this has to come before the lifting.
    MeasureElements(pass.Quads().subspan(first));
    LiftOverlapping();

    order_.resize(elements_.size());
    for (uint32_t i = 0; i < elements_.size(); ++i)
        order_[i] = i;
    const auto drawsBefore = [&](uint32_t a, uint32_t b) {
        const Element& x = elements_[a];
        const Element& y = elements_[b];
        if (x.Depth != y.Depth) return x.Depth < y.Depth;
        return x.Texture < y.Texture;
    };
    // Often nothing moves: graphics already in a good order.
    if (std::is_sorted(order_.begin(), order_.end(), drawsBefore)) return;
    // Must be stable: overlapping graphics of one texture can share a depth, and only their
    // original order keeps the later one on top.
    std::stable_sort(order_.begin(), order_.end(), drawsBefore);
    quadOrder_.clear();
    // Elements of 2, 1 and 3 quads drawn in the order 0, 2, 1 give the quads 0, 1, 3, 4, 5, 2.
    for (const uint32_t index : order_)
        for (uint32_t q = 0; q < elements_[index].Count; ++q)
            quadOrder_.push_back(elements_[index].First + q);
    pass.Reorder(first, quadOrder_);
}

void Canvas::MeasureElements(std::span<const render::QueuedQuad> quads) {
    for (Element& element : elements_) {
        // Inverted extremes that the first corner replaces; every element has at least one quad.
        element.Min = glm::vec2(1e30f);
        element.Max = glm::vec2(-1e30f);
        for (const render::QueuedQuad& quad : quads.subspan(element.First, element.Count))
            for (const glm::vec3& corner : quad.Shape.Corners) {
                element.Min = glm::min(element.Min, glm::vec2(corner));
                element.Max = glm::max(element.Max, glm::vec2(corner));
            }
    }
}

// Take A with texture 1, B with texture 2 over A, and C with texture 1 apart from both: the depths
// are 0, 1 and 0, so A and C draw together before B. If C overlapped B, it would get depth 2 and
// stay last.
void Canvas::LiftOverlapping() {
    const uint32_t firstTexture = elements_[0].Texture;
    int deepest = 0;        // of the graphics so far
    bool oneTexture = true; // whether the graphics so far all use the first one's texture
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element& element = elements_[i];
        oneTexture = oneTexture && element.Texture == firstTexture;
        // No earlier graphic can lift this one above `highest`: once there, the rest need no overlap test.
        const int highest = deepest + (oneTexture ? 0 : 1);
        // Earlier elements already have their final depth, so one pass over them is enough.
        for (size_t j = 0; j < i && highest > element.Depth; ++j) {
            const Element& earlier = elements_[j];
            const int above = earlier.Depth + (earlier.Texture == element.Texture ? 0 : 1);
            if (above <= element.Depth) continue;
            // Strict comparisons: graphics that merely share an edge do not overlap and may change
            // order.
            const bool overlaps = element.Min.x < earlier.Max.x && earlier.Min.x < element.Max.x &&
                                  element.Min.y < earlier.Max.y && earlier.Min.y < element.Max.y;
            if (overlaps) element.Depth = above;
        }
        deepest = std::max(deepest, element.Depth);
    }
}

} // namespace engine::ui
