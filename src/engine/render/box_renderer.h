// Lit, depth-tested geometry in the scene: a box (a room is one seen from inside, each face with its colour) and
// a flat quad. Both are centred on their node and follow its pose; boxes can be hit by rays from the screen.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/listed.h"
#include "engine/render/lit.h"
#include "engine/scene/component.h"

namespace engine {

// Boxes list themselves a second time while enabled, so that a ray visits only boxes rather than asking every lit
// drawable what it is.
class BoxRenderer : public Component, public render::LitDrawable, public render::Listed<BoxRenderer> {
public:
    const render::BoxShape& Shape() const { return shape_; }
    void SetShape(const render::BoxShape& shape) { shape_ = shape; }
    glm::vec3 Size() const { return shape_.Size; }
    void SetSize(glm::vec3 size) { shape_.Size = size; }
    glm::vec4 FaceColor(render::BoxFace face) const { return shape_.FaceColors[int(face)]; }
    void SetFaceColor(render::BoxFace face, glm::vec4 color) { shape_.FaceColors[int(face)] = color; }
    void SetAllFaceColors(glm::vec4 color) { shape_.FaceColors.fill(color); }
    bool FaceShown(render::BoxFace face) const { return shape_.Has(face); }
    void SetFaceShown(render::BoxFace face, bool shown) { shape_.SetFace(face, shown); }
    bool Inside() const { return shape_.Inside; }
    void SetInside(bool inside) { shape_.Inside = inside; }
    // Whether rays from the screen can hit this box (on by default).
    bool Raycastable() const { return raycastable_; }
    void SetRaycastable(bool on) { raycastable_ = on; }

    // Distance along the ray to this box, or none.
    std::optional<float> Raycast(const render::Ray& ray) const;

    void DrawLit(render::LitPass& pass) override;
    render::Bounds WorldBounds() const override;
    int DrawLayer() const override;

protected:
    void OnEnable() override {
        Show();
        render::Listed<BoxRenderer>::List();
    }
    void OnDisable() override {
        Hide();
        render::Listed<BoxRenderer>::Unlist();
    }

private:
    render::BoxShape shape_;
    bool raycastable_ = true;
};

struct BoxHit {
    Ref<BoxRenderer> Box;
    float Distance = 0;
    glm::vec3 Point{0};
};

// Every shown, raycastable box on the layers of the mask that the ray hits, nearest first.
void RaycastBoxes(const render::Ray& ray, std::vector<BoxHit>& hits, uint32_t layerMask = ~0u);
std::optional<BoxHit> RaycastNearestBox(const render::Ray& ray, uint32_t layerMask = ~0u);

// A flat lit rectangle in its node's x-y plane, facing -z (towards a camera that looks along +z).
class QuadRenderer : public Component, public render::LitDrawable {
public:
    glm::vec2 Size() const { return size_; }
    void SetSize(glm::vec2 size) { size_ = size; }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }

    void DrawLit(render::LitPass& pass) override;
    render::Bounds WorldBounds() const override;
    int DrawLayer() const override;

protected:
    void OnEnable() override { Show(); }
    void OnDisable() override { Hide(); }

private:
    glm::vec2 size_{1, 1};
    glm::vec4 color_{1, 1, 1, 1};
};

// The world bounds of a box of this size centred on the origin of the transform.
render::Bounds TransformedBounds(const glm::mat4& toWorld, glm::vec3 size);

} // namespace engine
