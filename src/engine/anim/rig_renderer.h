// Draws the pose of the RigPlayer beside it in the world: one picture per part, back to front, in the node's x-y
// plane, tinted, sorted among sprites as one piece by its layer and order.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/anim/rig.h"
#include "engine/render/batch.h"
#include "engine/render/drawable.h"
#include "engine/render/picture_holder.h"
#include "engine/scene/component.h"

namespace engine {

class RigPlayer;

namespace render {
class PictureStore;
}

// The pictures of a skin on a rig's parts, fetched from a picture store at a size, kept until the skin changes.
// While nothing shows the figure they may lend their places back (see PictureStore::Lend).
class RigPictures {
public:
    // Design units per rig unit: how sharp the pictures are made (1 for figures drawn at their designed size).
    // Then the pictures that lent their places hold them again, or are drawn anew, ready before the frame.
    void Refresh(const RigDefinition& rig, const RigSkin& skin, uint64_t skinVersion, float detail,
                 render::PictureStore& store);
    // Each part's picture lends its place (PictureStore::Lend).
    void Lend();
    // Those that lent theirs hold them again where no other picture took them (PictureStore::Rehold).
    void Rehold();
    // By part index; an empty region for a part that shows nothing.
    const render::Region& At(size_t part) const { return regions_[part]; }
    const RigPicture* PictureAt(size_t part) const { return pictures_[part]; }
    size_t Size() const { return regions_.size(); }

private:
    std::vector<render::Region> regions_;
    std::vector<const RigPicture*> pictures_;
    bool lent_ = false; // some part's picture lent its place
    const RigDefinition* rig_ = nullptr;
    uint64_t skinVersion_ = 0;
    float detail_ = 0;
    float storeScale_ = 0;
};

// Calls `sink(quad, texture)` for each picture of a pose, back to front: `toSpace` takes the rig's space (rig units)
// into the space the quads are wanted in, `tint` multiplies every part's colour. Fully transparent parts are skipped.
template <class Sink>
void ForEachRigQuad(const RigDefinition& rig, const RigPose& pose, const RigPictures& pictures,
                    const glm::mat4& toSpace, glm::vec4 tint, Sink&& sink) {
    if (pose.Parts.size() != rig.Parts.size() || pictures.Size() != rig.Parts.size()) return;
    for (int index : rig.DrawOrder()) {
        const render::Region& region = pictures.At(size_t(index));
        const RigPicture* picture = pictures.PictureAt(size_t(index));
        if (!region || !picture) continue;
        const RigPose::Part& part = pose.Parts[size_t(index)];
        glm::vec4 color = tint * part.WorldColor;
        if (color.a <= 0) continue;
        auto corners = RigPictureCorners(part, *picture);
        render::Quad quad;
        for (size_t c = 0; c < 4; ++c)
            quad.Corners[c] = glm::vec3(toSpace * glm::vec4(corners[c], 0, 1));
        quad.Uvs = {glm::vec2(region.UvMin.x, region.UvMax.y), region.UvMax, glm::vec2(region.UvMax.x, region.UvMin.y),
                    region.UvMin};
        quad.Colors = {color, color, color, color};
        sink(quad, region.Texture);
    }
}

// Queues a pose's pictures into a pass: `toPass` takes the rig's space (rig units) into the pass's space.
void QueueRig(render::Pass& pass, const RigDefinition& rig, const RigPose& pose, const RigPictures& pictures,
              const glm::mat4& toPass, glm::vec4 tint, const render::Material& material, render::SortKey key);

// The matrix that fits a box of the rig's space into a rectangle (keeping its shape, centred, feet on the bottom
// edge when `standOnBottom`), for drawing a figure inside a UI rectangle.
glm::mat4 FitRigInRect(const RigRect& box, glm::vec2 rectMin, glm::vec2 rectMax, bool standOnBottom = true);

// In the UI, ui::UiRig (engine/ui/ui_rig.h) draws a player's pose fitted inside its node's rectangle.

// A figure in the world. One that no frame draws (pooled, faded out, or out of view) lends its parts' places back
// when the atlas is full, and asks for them again as it draws.
class RigRenderer : public Component, public render::Drawable, public render::PictureHolder {
public:
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    int SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const render::Material& GetMaterial() const { return material_; }
    void SetMaterial(const render::Material& material) { material_ = material; }
    // Design units per rig unit for the pictures' sharpness; 1 by default.
    float Detail() const { return detail_; }
    void SetDetail(float detail) { detail_ = detail; }

    void Draw(render::Pass& pass, const render::DrawContext& context) override;
    std::optional<render::Bounds> WorldBounds() const override;
    int DrawLayer() const override;

protected:
    void OnEnable() override { Show(); }
    void OnDisable() override { Hide(); }
    void LendPictures() override;

private:
    RigPlayer* Player() const;

    glm::vec4 color_{1, 1, 1, 1};
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    float detail_ = 1;
    render::Material material_;
    RigPictures pictures_;
};

} // namespace engine
