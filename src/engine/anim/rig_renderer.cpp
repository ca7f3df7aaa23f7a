/*
 * Turns a figure's pose into textured quads in a render pass. A draw first brings the cached
 * pictures up to date, then scales rig units to world units and queues the quads of the visible
 * parts. Between draws the pictures may lend their places in the store; Refresh takes them back,
 * so it has to run before the regions are read.
 */
#include "engine/anim/rig_renderer.h"

#include "engine/anim/rig_player.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"

namespace engine {

void RigPictures::Refresh(const RigDefinition& rig, const RigSkin& skin, uint64_t skinVersion, float detail,
                          render::PictureStore& store) {
    // The rig is compared by address and the skin by its version number, so a change that touches
    // neither keeps the regions already fetched.
    if (rig_ == &rig && skinVersion_ == skinVersion && detail_ == detail && storeScale_ == store.Scale() &&
        regions_.size() == rig.Parts.size()) {
        if (lent_)
            for (render::Region& region : regions_)
                render::PictureStore::Reclaim(region);
        lent_ = false;
        return;
    }
    lent_ = false;
    rig_ = &rig;
    skinVersion_ = skinVersion;
    detail_ = detail;
    storeScale_ = store.Scale();
    // Both lists get one slot per part first, so a part the skin leaves bare keeps an empty region
    // and a null picture, which ForEachRigQuad skips.
    regions_.assign(rig.Parts.size(), render::Region{});
    pictures_.assign(rig.Parts.size(), nullptr);
    for (size_t i = 0; i < rig.Parts.size(); ++i) {
        const RigPicture* picture = skin.Find(rig.Parts[i].Name);
        if (!picture || picture->Path.empty()) continue;
        pictures_[i] = picture;
        regions_[i] = store.Get(picture->Path, picture->Size * detail);
    }
}

void RigPictures::Lend() {
    for (render::Region& region : regions_) {
        render::PictureStore::Lend(region);
        lent_ = lent_ || region.Lent();
    }
    // Counted only, any of them may lend its place once every lender has been counted.
    if (render::PictureStore::LendingShown()) lent_ = true;
}

void RigPictures::Rehold() {
    if (!lent_) return;
    bool lent = false;
    for (render::Region& region : regions_)
        if (region.Lent() && !render::PictureStore::Rehold(region)) lent = true;
    // Stays set while some region could not get its place back, so that the next Refresh still
    // reclaims it.
    lent_ = lent;
}

void QueueRig(render::Pass& pass, const RigDefinition& rig, const RigPose& pose, const RigPictures& pictures,
              const glm::mat4& toPass, glm::vec4 tint, const render::Material& material, render::SortKey key) {
    ForEachRigQuad(rig, pose, pictures, toPass, tint, [&](const render::Quad& quad, const render::TextureRef& texture) {
        pass.Add(quad, texture, material, key);
    });
}

glm::mat4 FitRigInRect(const RigRect& box, glm::vec2 rectMin, glm::vec2 rectMax, bool standOnBottom) {
    // The floor keeps a flat or empty box from dividing by zero below.
    glm::vec2 size = glm::max(box.Size(), glm::vec2(1e-4f));
    glm::vec2 room = rectMax - rectMin;
    // The tighter side decides: a 2 x 4 box in a 100 x 100 rectangle gets min(50, 25) = 25, is
    // drawn 50 x 100 and starts 25 in from the left.
    float scale = std::min(room.x / size.x, room.y / size.y);
    glm::vec2 drawn = size * scale;
    glm::vec2 origin(rectMin.x + (room.x - drawn.x) / 2,
                     standOnBottom ? rectMin.y : rectMin.y + (room.y - drawn.y) / 2);
    // Puts the box's lower corner on the origin, wherever the box lies in rig space.
    glm::vec2 offset = origin - box.Min * scale;
    return glm::mat4(scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 1, 0, offset.x, offset.y, 0, 1);
}

RigPlayer* RigRenderer::Player() const { return GetNode().Get<RigPlayer>(); }

void RigRenderer::Draw(render::Pass& pass, const render::DrawContext&) {
    RigPlayer* player = Player();
    if (!player || !player->Rig() || color_.a <= 0) return;
    const RigDefinition& rig = *player->Rig();
    pictures_.Refresh(rig, player->Skin(), player->SkinVersion(), detail_, render::PictureStore::Main());
    float units = 1 / rig.PixelsPerUnit;
    glm::mat4 toWorld = GetNode().LocalToWorld() * glm::mat4(units, 0, 0, 0, 0, units, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    QueueRig(pass, rig, player->Pose(), pictures_, toWorld, color_, material_, {sortingLayer_, sortingOrder_});
}

void RigRenderer::LendPictures() {
    if (!DrawnLately() || color_.a <= 0 || render::PictureStore::LendingShown()) pictures_.Lend();
}

std::optional<render::Bounds> RigRenderer::WorldBounds() const {
    RigPlayer* player = Player();
    return player ? player->WorldBounds() : std::nullopt;
}

int RigRenderer::DrawLayer() const { return GetNode().Layer(); }

} // namespace engine
