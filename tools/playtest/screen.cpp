#include "playtest/screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_mesh.h"

namespace playtest {
namespace {

constexpr glm::vec2 DesignSize{1080, 1920};

// The path ends with these whole segments ("Home/Play" matches "Canvas/Home/Play", not "Canvas/MyHome/Play").
bool PathMatches(std::string_view path, std::string_view wanted) {
    if (path == wanted) return true;
    return path.size() > wanted.size() && path.ends_with(wanted) && path[path.size() - wanted.size() - 1] == '/';
}

engine::Node* FindNode(engine::World& world, std::string_view wanted) {
    engine::Node* found = nullptr;
    std::function<void(engine::Node&)> visit = [&](engine::Node& node) {
        for (size_t i = 0; i < node.ChildCount() && !found; ++i) {
            engine::Node& child = node.Child(i);
            if (!child.ActiveInHierarchy() || child.IsDestroying()) continue;
            if (PathMatches(child.Path(), wanted)) {
                found = &child;
                return;
            }
            visit(child);
        }
    };
    visit(world.ActiveScene().Root());
    if (!found) visit(world.PersistentScene().Root());
    return found;
}

// A world object's place on screen, through the main camera; none when it is behind the camera or off screen.
std::optional<glm::vec2> ThroughCamera(const engine::Node& node, const DesignSpace& space) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(node.WorldPosition());
    const glm::vec2 design = space.ToDesign({screen.x, screen.y});
    if (screen.z <= 0 || !space.Bounds().Contains(design)) return std::nullopt;
    return design;
}

std::string Quoted(const std::string& text) { return fmt::format("\"{}\"", text); }

// The screen rectangle of world bounds through the camera, in design units; none when any corner is behind it
// or the rectangle misses the screen.
std::optional<Rect> Project(const engine::Camera& camera, const engine::render::Bounds& bounds,
                            const DesignSpace& space) {
    Rect rect{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 world{corner & 1 ? bounds.Max.x : bounds.Min.x, corner & 2 ? bounds.Max.y : bounds.Min.y,
                              corner & 4 ? bounds.Max.z : bounds.Min.z};
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        if (screen.z <= 0) return std::nullopt;
        const glm::vec2 design = space.ToDesign({screen.x, screen.y});
        rect.Min = glm::min(rect.Min, design);
        rect.Max = glm::max(rect.Max, design);
    }
    const Rect screen = space.Bounds();
    rect.Min = glm::max(rect.Min, screen.Min);
    rect.Max = glm::min(rect.Max, screen.Max);
    if (rect.Min.x >= rect.Max.x || rect.Min.y >= rect.Max.y) return std::nullopt;
    return rect;
}

// Texts in the world (titles, room labels, damage numbers) that the main camera shows.
void ScanWorldTexts(engine::World& world, const DesignSpace& space, std::vector<ScreenItem>& items) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    std::vector<engine::TextMesh*> texts;
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
        scene->Root().GetAllInChildren(texts);
    for (engine::TextMesh* text : texts) {
        if (!text->IsActiveAndEnabled() || text->Alpha() <= 0 || text->Color().a <= 0) continue;
        if ((camera->CullingMask() & (1u << text->DrawLayer())) == 0) continue;
        std::string plain = engine::text::StripRichText(text->Text());
        const auto bounds = text->WorldBounds();
        if (plain.empty() || !bounds) continue;
        if (auto rect = Project(*camera, *bounds, space))
            items.push_back({.Path = text->GetNode().Path(), .Text = std::move(plain), .Box = *rect});
    }
}

} // namespace

DesignSpace DesignSpace::For(glm::ivec2 pixels) {
    // TODO(engine/ui): take the scale from the main canvas's scaler once the UI has one.
    const glm::vec2 ratio = glm::vec2(pixels) / DesignSize;
    return {.Pixels = pixels, .Scale = std::min(ratio.x, ratio.y)};
}

std::vector<ScreenItem> ScanScreen(engine::World& world, const DesignSpace& space) {
    std::vector<ScreenItem> items;
    ScanWorldTexts(world, space, items);
    // TODO(engine/ui): the shown labels and controls (active, not transparent, not clipped away) with their
    // rectangles, marking the controls whose centre a tap reaches.
    return items;
}

std::optional<Resolution> Resolve(const Target& target, std::span<const ScreenItem> items, engine::World* world,
                                  const DesignSpace& space, std::string& why) {
    why.clear();
    auto from = [](const ScreenItem& item, std::string found) {
        return Resolution{
            .Point = item.Box.Center(), .Found = std::move(found), .Path = item.Path, .Tappable = item.Tappable};
    };
    // Among several matches the front-most live control wins, then the front-most of any kind.
    auto best = [&](auto&& matches) -> const ScreenItem* {
        const ScreenItem* chosen = nullptr;
        for (const ScreenItem& item : items)
            if (matches(item) && (!chosen || item.Tappable || !chosen->Tappable)) chosen = &item;
        return chosen;
    };

    switch (target.Type) {
    case Target::Kind::Point: {
        if (!space.Bounds().Contains(target.Point)) {
            const glm::vec2 size = space.Bounds().Size();
            why = fmt::format("{} is outside the screen (0,0 to {:g},{:g})", target.Describe(), size.x, size.y);
            return std::nullopt;
        }
        Resolution point{.Point = target.Point, .Found = target.Describe()};
        for (const ScreenItem& item : items)
            if (item.Box.Contains(target.Point)) {
                point.Path = item.Path;
                point.Tappable = item.Tappable;
            }
        return point;
    }
    case Target::Kind::Text: {
        if (const ScreenItem* exact = best([&](const ScreenItem& item) { return item.Text == target.Value; }))
            return from(*exact, Quoted(exact->Text));
        if (const ScreenItem* part =
                best([&](const ScreenItem& item) { return item.Text.find(target.Value) != std::string::npos; }))
            return from(*part, Quoted(part->Text));
        why = fmt::format("no text {} on screen", target.Describe());
        return std::nullopt;
    }
    case Target::Kind::Node: {
        if (const ScreenItem* item = best([&](const ScreenItem& item) { return PathMatches(item.Path, target.Value); }))
            return from(*item, item->Path);
        if (!world) {
            why = fmt::format("no node {} on screen", target.Value);
            return std::nullopt;
        }
        engine::Node* node = FindNode(*world, target.Value);
        if (!node) {
            why = fmt::format("no active node {}", target.Value);
            return std::nullopt;
        }
        if (auto point = ThroughCamera(*node, space))
            return Resolution{.Point = *point, .Found = node->Path(), .Path = node->Path()};
        why = fmt::format("{} is active but not on screen", node->Path());
        return std::nullopt;
    }
    }
    return std::nullopt;
}

std::string DescribeScreen(std::span<const ScreenItem> items) {
    if (items.empty()) return "  (nothing shown)\n";
    std::string lines;
    for (const ScreenItem& item : items) {
        const glm::vec2 size = item.Box.Size();
        lines += fmt::format("  {:<6} {:>5.0f},{:<5.0f} {:>4.0f}x{:<4.0f} {}{}\n", item.Tappable ? "[tap]" : "",
                             item.Box.Min.x, item.Box.Min.y, size.x, size.y,
                             item.Text.empty() ? "" : Quoted(item.Text) + "  ", item.Path);
    }
    return lines;
}

} // namespace playtest
