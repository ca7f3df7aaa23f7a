// A ribbon that follows its node: points are dropped as the node moves and fade out after Time seconds; the
// ribbon faces the camera, its width and colour running from the head (newest) to the tail. One that no frame draws
// lends its picture's place back when the atlas is full, as a sprite does.
#pragma once

#include <glm/glm.hpp>

#include <deque>

#include "engine/render/batch.h"
#include "engine/render/drawable.h"
#include "engine/render/picture_holder.h"
#include "engine/scene/component.h"

namespace engine {

class TrailRenderer : public Component, public render::Drawable, public render::PictureHolder {
public:
    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float width) { startWidth_ = width; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float width) { endWidth_ = width; }
    glm::vec4 StartColor() const { return startColor_; }
    void SetStartColor(glm::vec4 color) { startColor_ = color; }
    glm::vec4 EndColor() const { return endColor_; }
    void SetEndColor(glm::vec4 color) { endColor_ = color; }
    // A new point is dropped once the node has moved this far from the last one.
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    const render::Region& Texture() const { return texture_; }
    void SetTexture(render::Region texture) { texture_ = std::move(texture); }
    const render::Material& GetMaterial() const { return material_; }
    void SetMaterial(const render::Material& material) { material_ = material; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Drops every point (a projectile going back to its pool does this).
    void Clear() { points_.clear(); }
    size_t PointCount() const { return points_.size(); }

    void Draw(render::Pass& pass, const render::DrawContext& context) override;
    int DrawLayer() const override;

protected:
    void OnEnable() override;
    void OnDisable() override { Hide(); }
    void LateUpdate() override;
    void LendPictures() override;

private:
    struct Point {
        glm::vec3 Position;
        double Born;
    };
    double Now() const;

    float time_ = 0.5f;
    float startWidth_ = 0.2f;
    float endWidth_ = 0;
    glm::vec4 startColor_{1, 1, 1, 1};
    glm::vec4 endColor_{1, 1, 1, 0};
    float minVertexDistance_ = 0.05f;
    bool emitting_ = true;
    render::Region texture_;
    render::Material material_;
    int sortingOrder_ = 0;
    std::deque<Point> points_; // oldest first
};

} // namespace engine
