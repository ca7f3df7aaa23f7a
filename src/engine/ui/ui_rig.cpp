/*
 * Draws a RigPlayer's current pose inside a UI rectangle, refreshing its pictures and a cached
 * bounding box on each paint before it hands the quads to the painter.
 */
#include "engine/ui/ui_rig.h"

#include "engine/anim/rig_player.h"
#include "engine/render/atlas.h"
#include "engine/scene/node.h"

namespace engine::ui {

RigPlayer* UiRig::FindPlayer() const {
    if (RigPlayer* player = Player.Get()) return player;
    return GetNode().Get<RigPlayer>();
}

void UiRig::Start() {
    if (RigPlayer* player = FindPlayer()) player->SetRealTime(true);
}

void UiRig::LendPictures() {
    // Hidden figures lend their pictures, and shown ones do too while the store is lending those;
    // otherwise they are held again.
    if (!Shown() || render::PictureStore::LendingShown())
        pictures_.Lend();
    else
        pictures_.Rehold();
}

void UiRig::Paint(UiPainter& painter) {
    RigPlayer* player = FindPlayer();
    if (!player || !player->Rig()) return;
    const RigDefinition& rig = *player->Rig();
    pictures_.Refresh(rig, player->Skin(), player->SkinVersion(), Detail, render::PictureStore::Main());
    // The set-up pose's box, measured once per rig and skin.
    if (boxRig_ != &rig || boxSkinVersion_ != player->SkinVersion()) {
        RigPose setup;
        rig.SetupPose(setup);
        box_ = rig.Bounds(setup, player->Skin());
        boxRig_ = &rig;
        boxSkinVersion_ = player->SkinVersion();
    }
    // Without a box of positive size there is nothing to fit, so nothing is drawn.
    if (!box_ || box_->Size().x <= 0 || box_->Size().y <= 0) return;
    const ui::Rect rect = Rect().LocalRect();
    const glm::mat4 toRect = FitRigInRect(*box_, rect.Min, rect.Max(), StandOnBottom);
    ForEachRigQuad(
        rig, player->Pose(), pictures_, toRect, DrawColor(),
        [&](const render::Quad& quad, const render::TextureRef& texture) { painter.Add(quad, texture, Material); });
}

} // namespace engine::ui
