/*
 * Keeps a queue of timed positions and draws it as a strip of quads turned towards the camera.
 * LateUpdate drops points older than time_, then either adds one at the node or moves the newest
 * there. Draw only reads the queue, working out width, colour and side at each point from its age
 * and its neighbour. Both take the time from the same main clock, so ages agree.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"

namespace engine {

double TrailRenderer::Now() const { return Clock::Main().Time(); }

void TrailRenderer::OnEnable() {
    Show();
    // Points left from before it was switched off would otherwise be joined to the node's new
    // place by one long quad.
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Now();
    // The oldest point is in front, so the loop can stop at the first one still young enough. It
    // runs before the emitting check, so a trail that no longer emits still fades away.
    while (!points_.empty() && now - points_.front().Born > time_)
        points_.pop_front();
    if (!emitting_) return;
    const glm::vec3 at = GetNode().WorldPosition();
    // back() needs a point, hence the empty check first; it also starts the trail again after
    // every point has aged out.
    if (points_.empty() || glm::distance(points_.back().Position, at) >= minVertexDistance_) {
        points_.push_back({at, now});
    } else {
        // The head follows the node between drops.
        points_.back().Position = at;
    }
}

void TrailRenderer::Draw(render::Pass& pass, const render::DrawContext& context) {
    // Two points are the least sideAt and the division by last can work with, and a positive time_
    // is needed to divide by it.
    if (points_.size() < 2 || time_ <= 0) return;
    // Must come before the texture coordinates are read below, since a reclaimed picture may have
    // a new place in the atlas.
    render::PictureStore::Reclaim(texture_);
    const double now = Now();
    const auto sideAt = [&](size_t i, float& width, glm::vec4& color) {
        // 0 at the head, 1 at the tail, by age.
        const float age = std::clamp(float((now - points_[i].Born) / time_), 0.0f, 1.0f);
        // With time_ 0.5, a point born 0.25 s ago has age 0.5, so widths 0.2 and 0 give 0.1.
        width = glm::mix(startWidth_, endWidth_, age);
        color = glm::mix(startColor_, endColor_, age);
        // The newest point has no successor and takes the direction of the segment before it.
        const glm::vec3 along = i + 1 < points_.size() ? points_[i + 1].Position - points_[i].Position
                                                       : points_[i].Position - points_[i - 1].Position;
        const glm::vec3 toCamera =
            context.Orthographic ? -context.CameraForward : context.CameraPosition - points_[i].Position;
        glm::vec3 side = glm::cross(along, toCamera);
        const float length = glm::length(side);
        // The cross product vanishes when two points coincide or the trail runs straight at the
        // camera; a fixed up vector avoids dividing by zero.
        return length > 1e-6f ? side / length : glm::vec3(0, 1, 0);
    };
    const float u0 = texture_ ? texture_.UvMin.x : 0, u1 = texture_ ? texture_.UvMax.x : 1;
    const float v0 = texture_ ? texture_.UvMin.y : 0, v1 = texture_ ? texture_.UvMax.y : 1;
    const size_t last = points_.size() - 1;
    float widthA;
    glm::vec4 colorA;
    glm::vec3 sideA = sideAt(0, widthA, colorA);
    for (size_t i = 0; i < last; ++i) {
        float widthB;
        glm::vec4 colorB;
        const glm::vec3 sideB = sideAt(i + 1, widthB, colorB);
        const glm::vec3 a = points_[i].Position, b = points_[i + 1].Position;
        // Texture runs by point index, not age: u1 at the oldest point, u0 at the newest.
        const float ua = glm::mix(u1, u0, float(i) / float(last)), ub = glm::mix(u1, u0, float(i + 1) / float(last));
        render::Quad quad;
        quad.Corners = {a - sideA * (widthA * 0.5f), b - sideB * (widthB * 0.5f), b + sideB * (widthB * 0.5f),
                        a + sideA * (widthA * 0.5f)};
        quad.Uvs = {glm::vec2(ua, v1), glm::vec2(ub, v1), glm::vec2(ub, v0), glm::vec2(ua, v0)};
        quad.Colors = {colorA, colorB, colorB, colorA};
        pass.Add(quad, texture_.Texture, material_, {0, sortingOrder_});
        // The next quad starts from this one's end edge, so neighbours share corners and leave no
        // gap.
        sideA = sideB, widthA = widthB, colorA = colorB;
    }
}

void TrailRenderer::LendPictures() {
    // A trail of fewer than two points (standing still, or just switched on) draws nothing.
    if (!DrawnLately() || points_.size() < 2 || time_ <= 0 || render::PictureStore::LendingShown())
        render::PictureStore::Lend(texture_);
}

int TrailRenderer::DrawLayer() const { return GetNode().Layer(); }

} // namespace engine
