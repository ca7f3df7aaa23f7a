/*
 * Places lit boxes and flat quads in the world through their node's matrix, read anew by each
 * draw, bounds and ray call, so nothing here goes stale when a node moves. Ray queries gather hits
 * from the listed boxes and sort them; the nearest-box query runs that same full search and takes
 * the first.
 */
#include "engine/render/box_renderer.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace engine {

render::Bounds TransformedBounds(const glm::mat4& toWorld, glm::vec3 size) {
    const glm::vec3 centre = glm::vec3(toWorld[3]);
    // The extent along each world axis is the sum of the absolute projections of the three half-axes.
    glm::vec3 extent(0);
    // A 2 x 2 x 2 box turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and z, but
    // still 1 along y.
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(glm::vec3(toWorld[axis])) * (size[axis] * 0.5f);
    return {centre - extent, centre + extent};
}

std::optional<float> BoxRenderer::Raycast(const render::Ray& ray) const {
    return render::Intersect(ray, GetNode().LocalToWorld(), shape_.Size);
}

void BoxRenderer::DrawLit(render::LitPass& pass) { pass.AddBox(GetNode().LocalToWorld(), shape_); }

render::Bounds BoxRenderer::WorldBounds() const { return TransformedBounds(GetNode().LocalToWorld(), shape_.Size); }

int BoxRenderer::DrawLayer() const { return GetNode().Layer(); }

void RaycastBoxes(const render::Ray& ray, std::vector<BoxHit>& hits, uint32_t layerMask) {
    hits.clear();
    for (BoxRenderer* box : render::Listed<BoxRenderer>::All()) {
        // Masking with 31 keeps the shift in range, so layer 33 tests bit 1.
        if (!box->Shown() || !box->Raycastable() || !((layerMask >> (box->DrawLayer() & 31)) & 1)) continue;
        // A ray starting inside a box hits at distance 0, which counts: the test is for a value,
        // not for nonzero.
        if (const auto distance = box->Raycast(ray))
            hits.push_back({Ref<BoxRenderer>(*box), *distance, ray.At(*distance)});
    }
    // Stable, so boxes at equal distances keep their list order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const BoxHit& a, const BoxHit& b) { return a.Distance < b.Distance; });
}

std::optional<BoxHit> RaycastNearestBox(const render::Ray& ray, uint32_t layerMask) {
    std::vector<BoxHit> hits;
    RaycastBoxes(ray, hits, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

void QuadRenderer::DrawLit(render::LitPass& pass) {
    const glm::mat4& m = GetNode().LocalToWorld();
    const glm::vec2 h = size_ * 0.5f;
    const auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
    pass.AddQuad({at(-h.x, -h.y), at(h.x, -h.y), at(h.x, h.y), at(-h.x, h.y)}, color_);
}

render::Bounds QuadRenderer::WorldBounds() const {
    // With depth 0 the node's z axis adds nothing to the extent.
    return TransformedBounds(GetNode().LocalToWorld(), glm::vec3(size_, 0));
}

int QuadRenderer::DrawLayer() const { return GetNode().Layer(); }

} // namespace engine
