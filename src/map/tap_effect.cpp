/*
 * Draws tap ripples from a pool of reusable items on one overlay canvas. The first Play creates
 * the canvas node, whose Awake generates the two circle pictures and fills _free. Spawn moves an
 * item from _free to _active, Update ages it and has Apply shape it, and after Duration it goes
 * back to _free. The pictures must exist before CreateItem runs, because it hands them to the new
 * images.
 */
#include "map/tap_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace marlow {

namespace {

constexpr float ReferenceWidth = 1080;
constexpr float ReferenceHeight = 1920;
constexpr float MatchWidthOrHeight = 0.5f;
// Where on the rim the ring is brightest, and how far either side it fades out (radii of 1 at the rim).
constexpr float RingRadius = 0.86f;
// With the radius of 0.86 the ring spans 0.72 to 1.0, so it reaches zero exactly at the rim and is
// not cut off by the picture's edge.
constexpr float RingHalfWidth = 0.14f;
// How quickly the disc fades towards its rim.
constexpr float DiscFalloff = 2.5f;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Distance from the centre, 1 at the rim. The half-pixel shift measures from pixel centres and
// keeps the circle symmetric: for n = 64, columns 31 and 32 lie 0.5 either side of the middle.
// Corners exceed 1, so the alpha functions clamp.
float Radius(int x, int y, int n) {
    const float half = float(n) / 2;
    return std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
}

// Fills every byte with 255 and then overwrites only the fourth of each pixel, giving a white
// shape that Image::Color can tint. The alpha callback must stay within 0 to 1 to fit a byte.
template <class Alpha>
engine::render::Region CircleSprite(int n, Alpha alpha) {
    std::vector<uint8_t> pixels(size_t(n) * size_t(n) * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            pixels[(size_t(y) * size_t(n) + size_t(x)) * 4 + 3] = uint8_t(alpha(x, y, n) * 255);
    engine::render::Region region;
    region.Texture = engine::render::Texture::FromPixels(n, n, pixels);
    region.PixelSize = {n, n};
    return region;
}

engine::ui::Image& AddImage(engine::Node& parent, const char* name, const engine::render::Region& sprite) {
    engine::Node& node = parent.AddChild(name);
    engine::ui::RectTransform::Of(node).Place({0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& image = node.Add<engine::ui::Image>();
    image.Sprite = sprite;
    // The canvas lies above the rest of the UI, so a ripple that took raycasts would swallow the
    // next tap.
    image.RaycastTarget = false;
    return image;
}

} // namespace

float TapEffect::RingAlpha(int x, int y, int n) {
    const float a = Clamp01(1 - std::fabs(Radius(x, y, n) - RingRadius) / RingHalfWidth);
    // Smoothstep softens both edges. At radius 0.93 a is 0.5 and the result 0.5; at 0.86 both are
    // 1.
    return a * a * (3 - 2 * a);
}

// Solid out to radius 0.6, where 0.4 * 2.5 reaches 1, then down to 0.5 at 0.8 and 0 at the rim.
float TapEffect::DiscAlpha(int x, int y, int n) { return Clamp01((1 - Radius(x, y, n)) * DiscFalloff); }

void TapEffect::Play(glm::vec2 screenPos) {
    if (!_instance) {
        engine::World* world = engine::World::Current();
        if (!world) return;
        engine::Node& node = world->ActiveScene().CreateNode("TapEffectCanvas");
        world->DontDestroyOnLoad(node);
        node.Add<TapEffect>();
        // Awake ran on Add outside a template build, so the instance exists now.
    }
    if (_instance) _instance->Spawn(screenPos);
}

void TapEffect::Awake() {
    _instance = engine::Ref<TapEffect>(*this);
    engine::Node& node = GetNode();
    auto& canvas = node.Add<engine::ui::Canvas>();
    canvas.SetMode(engine::ui::RenderMode::ScreenOverlay);
    canvas.SetSortOrder(CanvasSortingOrder);
    auto& scaler = node.Add<engine::ui::CanvasScaler>();
    scaler.ReferenceResolution = {ReferenceWidth, ReferenceHeight};
    scaler.MatchWidthOrHeight = MatchWidthOrHeight;
    scaler.KeepReferenceWhole = true;
    _canvasRect = engine::Ref<engine::ui::Canvas>(canvas);
    _ringSprite = CircleSprite(RingSpritePixels, RingAlpha);
    _dotSprite = CircleSprite(DotSpritePixels, DiscAlpha);
    for (int i = 0; i < PreloadCount; ++i)
        _free.push_back(CreateItem());
}

void TapEffect::OnDestroy() {
    // A component that is no longer the registered one must not clear the reference to its
    // successor.
    if (_instance.Get() == this) _instance.Reset();
}

TapEffect::Item TapEffect::CreateItem() {
    engine::Node& root = GetNode().AddChild("Tap");
    engine::ui::RectTransform::Of(root).Place({0, 0}, {0, 0}, {0, 0});
    Item item;
    item.Root = engine::Ref<engine::Node>(root);
    item.Ring = engine::Ref<engine::ui::Image>(AddImage(root, "Ring", _ringSprite));
    item.Dot = engine::Ref<engine::ui::Image>(AddImage(root, "Dot", _dotSprite));
    root.SetActive(false);
    return item;
}

void TapEffect::Spawn(glm::vec2 screenPos) {
    Item item;
    // Items whose objects were destroyed elsewhere are dropped, not reused.
    while (!_free.empty() && !item.Root) {
        item = _free.back();
        _free.pop_back();
    }
    // More taps at once than idle items enlarge the pool: a fifth ripple during four running ones
    // creates an item that is kept afterwards.
    if (!item.Root) item = CreateItem();
    // Screen pixels to canvas units: the scaler's factor for the screen now (the canvas applies it once a frame).
    const float scale = GetNode().Get<engine::ui::CanvasScaler>()->ScaleFor(engine::ui::Screen::Size());
    // At a scale of 2, pixel (540, 960) becomes (270, 480). The lower limit prevents a division by
    // zero.
    engine::ui::RectTransform::Of(*item.Root).SetAnchoredPosition(screenPos / std::max(scale, 0.0001f));
    item.Root->SetAsLastSibling();
    item.Elapsed = 0;
    item.Root->SetActive(true);
    Apply(item, 0);
    _active.push_back(item);
}

void TapEffect::Update() {
    const float dt = GetWorld().GetClock().UnscaledDeltaTime();
    // Runs backwards so that an erase shifts only items already handled this frame.
    for (size_t i = _active.size(); i-- > 0;) {
        Item& item = _active[i];
        if (!item.Root) {
            _active.erase(_active.begin() + std::ptrdiff_t(i));
            continue;
        }
        item.Elapsed += dt;
        const float t = item.Elapsed / Duration;
        if (t >= 1) {
            item.Root->SetActive(false);
            // Copied before the erase, because item refers into _active and would no longer name
            // this ripple afterwards.
            _free.push_back(item);
            _active.erase(_active.begin() + std::ptrdiff_t(i));
            continue;
        }
        Apply(item, t);
    }
}

// Size follows a cubic ease-out while opacity falls with the time left. At t = 0.5, e is 0.875:
// the ring is 136.25 wide at alpha 0.45, the dot 13 wide at alpha 0.1875.
void TapEffect::Apply(Item& item, float t) {
    const float u = 1 - t;
    const float e = Clamp01(1 - u * u * u);
    if (item.Ring) {
        const float size = RingStartSize + (RingEndSize - RingStartSize) * e;
        engine::ui::RectTransform::Of(item.Ring->GetNode()).SetSizeDelta({size, size});
        item.Ring->Color = {RingColor.r, RingColor.g, RingColor.b, u * RingColor.a};
    }
    if (item.Dot) {
        const float size = DotStartSize - (DotStartSize - DotEndSize) * e;
        engine::ui::RectTransform::Of(item.Dot->GetNode()).SetSizeDelta({size, size});
        item.Dot->Color = {DotColor.r, DotColor.g, DotColor.b, u * u * DotColor.a};
    }
}

} // namespace marlow
