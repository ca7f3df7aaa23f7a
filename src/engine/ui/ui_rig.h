// A cut-out figure inside a UI rectangle (portraits, result screens): the pose of a RigPlayer, fitted into the
// rectangle by the figure's set-up box, so it keeps its size as it moves. The player runs on real time, so the
// figure moves on under a frozen game. One that nothing shows (a hidden screen's) lends its parts' places back when
// the atlas is full, and asks for them again before it is drawn.
#pragma once

#include <optional>

#include "engine/anim/rig.h"
#include "engine/anim/rig_renderer.h"
#include "engine/ui/graphic.h"

namespace engine {
class RigPlayer;
}

namespace engine::ui {

class UiRig : public Graphic, public render::PictureHolder {
public:
    UiRig() { RaycastTarget = false; }

    Ref<RigPlayer> Player; // the player on the same node when unset
    // Feet on the rectangle's bottom edge (else centred).
    bool StandOnBottom = true;
    // Design units per rig unit for the pictures' sharpness.
    float Detail = 1;

    void Paint(UiPainter& painter) override;

protected:
    void Start() override;
    void LendPictures() override;

private:
    RigPlayer* FindPlayer() const;

    RigPictures pictures_;
    std::optional<RigRect> box_;
    const RigDefinition* boxRig_ = nullptr;
    uint64_t boxSkinVersion_ = 0;
};

} // namespace engine::ui
