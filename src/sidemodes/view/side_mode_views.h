// The side modes' screens: the list popup "HUD/PopupSideMode" with its cards ("HUD/SideMode/ItemSideModeUI" and
// one card per mode), the start popup "HUD/PopupStartSideMode", and the home screen's side-mode button.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

class HUDMainGame;

void RegisterSideModeViews();
// The start popup closes up over an empty reward list, so that no band of nothing stands above the tickets.
void FitStartSideModeToRewards(engine::Node& popup, bool hasRewards);
// The side-mode button in a feature column of the home screen, wired as the home screen's sideModeButton.
void BuildSideModeHomeButton(engine::Node& column, HUDMainGame& home);

} // namespace marlow
