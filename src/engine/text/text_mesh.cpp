#include "engine/text/text_mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/render/atlas.h"
#include "engine/render/box_renderer.h"
#include "engine/scene/node.h"
#include "engine/text/text_draw.h"

namespace engine {
namespace {

constexpr float ScaleStepsPerDoubling = 4; // raster resolution moves in steps of 2^(1/4), about 19%
constexpr float SmallestScale = 0.05f;     // pixels per unit
constexpr float LargestScale = 4096;

// Pixels on screen per unit of the text's box, measured along the box's y axis at its origin.
std::optional<float> PixelsPerUnit(const glm::mat4& viewProjection, const glm::mat4& boxToWorld, glm::ivec2 viewport) {
    const glm::vec4 a = viewProjection * boxToWorld * glm::vec4(0, 0, 0, 1);
    const glm::vec4 b = viewProjection * boxToWorld * glm::vec4(0, 1, 0, 1);
    if (a.w <= 1e-6f || b.w <= 1e-6f) return std::nullopt; // behind the camera
    const glm::vec2 delta = (glm::vec2(b) / b.w - glm::vec2(a) / a.w) * 0.5f * glm::vec2(viewport);
    return glm::length(delta);
}

} // namespace

TextMesh::TextMesh() {
    layout_.SetHorizontalAlign(text::HorizontalAlignment::Center);
    layout_.SetVerticalAlign(text::VerticalAlignment::Middle);
    layout_.SetSize(0.5f);
}

glm::mat4 TextMesh::BoxToWorld() const {
    const glm::vec2 offset = -pivot_ * layout_.BoxSize();
    return glm::translate(GetNode().LocalToWorld(), glm::vec3(offset, 0));
}

void TextMesh::Draw(render::Pass& pass, const render::DrawContext& context) {
    if (alpha_ <= 0 || layout_.Text().empty()) return;
    const glm::mat4 boxToWorld = BoxToWorld();
    const auto pixels = PixelsPerUnit(pass.ViewProjection(), boxToWorld, context.Viewport);
    if (!pixels || *pixels <= 0) return;
    const float stepped = std::exp2(std::round(std::log2(*pixels) * ScaleStepsPerDoubling) / ScaleStepsPerDoubling);
    layout_.SetScale(std::clamp(stepped, SmallestScale, LargestScale));
    text::TextDrawOptions options;
    options.Tint = {1, 1, 1, alpha_};
    options.Material = material_;
    options.Key = {sortingLayer_, sortingOrder_};
    text::DrawText(pass, layout_, boxToWorld, options);
}

std::optional<render::Bounds> TextMesh::WorldBounds() const {
    // Before the first draw the resolution is not known yet: laying out now would rasterise at a guess.
    if (layout_.BuildCount() == 0) return std::nullopt;
    const text::TextBounds ink = layout_.InkBounds();
    const glm::vec2 size = ink.Max - ink.Min;
    const glm::mat4 toWorld = glm::translate(BoxToWorld(), glm::vec3((ink.Min + ink.Max) * 0.5f, 0));
    return TransformedBounds(toWorld, glm::vec3(size, 0));
}

int TextMesh::DrawLayer() const { return GetNode().Layer(); }

void TextMesh::LendPictures() {
    if (!DrawnLately() || alpha_ <= 0 || render::PictureStore::LendingShown()) layout_.LendSprites();
}

} // namespace engine
