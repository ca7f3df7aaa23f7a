// The boss's squad on the map: a rival hidden until the player reaches it, that chases the player without weighing
// powers and keeps the rooms' occupant lists itself.
#pragma once

#include "map/ai/ai_controller.h"

namespace marlow {

class BossController : public AIController {
public:
    // True when constructed; the run's boss spawn sets it from its follow argument.
    bool isFollowMainPlayer = true;

    void Init() override;
    void HideBossMapVisualsUntilRevealed();
    void RevealMapVisualsToMain();
    void SetCurrRoom(RoomMap* room) override;
    void SetFollowMainPlayer(bool value) { isFollowMainPlayer = value; }
    bool CheckCanChasePlayer() override { return isFollowMainPlayer; }
    bool CanShowIconNotify() override;
    void FocusCameraFirstAppearRealtime() override;

    bool MapVisualsRevealedToMain() const { return mapVisualsRevealedToMain_; }

private:
    bool mapVisualsRevealedToMain_ = false;
};

} // namespace marlow
