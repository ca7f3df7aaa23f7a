/*
 * Turns a size and a colour into one child node carrying a box renderer. AddBox takes a centre,
 * while Furniture takes a floor-and-back-wall position, converts it to a centre and passes it on.
 */
#include "map/templates/map_box_builder.h"

#include "engine/render/box_renderer.h"
#include "engine/scene/node.h"

namespace marlow::maptemplates {
namespace {

// How much darker the sides and the underside of a box are than its front, and how much lighter its top.
constexpr float SideShade = 0.8f;
constexpr float TopLight = 1.12f;
constexpr float BottomShade = 0.6f;

} // namespace

// Each channel is capped at 1: white lightened by 1.12 stays white.
glm::vec4 Shade(glm::vec4 color, float factor) { return {glm::min(glm::vec3(color) * factor, glm::vec3(1)), color.a}; }

engine::BoxRenderer& AddBox(engine::Node& parent, std::string name, glm::vec3 center, glm::vec3 size, glm::vec4 color) {
    using engine::render::BoxFace;
    engine::Node& node = parent.AddChild(std::move(name));
    node.SetLocalPosition(center);
    auto& box = node.Add<engine::BoxRenderer>();
    box.SetSize(size);
    box.SetRaycastable(false);
    // Paints every face first, so the faces not named below keep the plain colour; called later,
    // it would wipe the shades.
    box.SetAllFaceColors(color);
    box.SetFaceColor(BoxFace::Left, Shade(color, SideShade));
    box.SetFaceColor(BoxFace::Right, Shade(color, SideShade));
    box.SetFaceColor(BoxFace::Top, Shade(color, TopLight));
    box.SetFaceColor(BoxFace::Bottom, Shade(color, BottomShade));
    return box;
}

engine::BoxRenderer& Furniture(engine::Node& root, const FurnitureFrame& frame, const std::string& name, float x,
                               float bottom, float fromBack, glm::vec3 size, glm::vec4 color) {
    // With Depth 3.6, fromBack 0.1 and size.z 1.4 the centre is z = -2.8, so the box spans -3.5 to
    // -2.1.
    const float z = -frame.Depth + fromBack + size.z / 2;
    return AddBox(root, name, {x, bottom + size.y / 2, z}, size, color);
}

} // namespace marlow::maptemplates
