// The side modes' screens: the list popup "HUD/PopupSideMode" with its cards ("HUD/SideMode/ItemSideModeUI" and
// one card per mode), the start popup "HUD/PopupStartSideMode", and the home screen's side-mode button.
#pragma once

namespace engine {
class Node;
}

namespace marlow {

class HUDMainGame;

void RegisterSideModeViews();
// The side-mode button in a feature column of the home screen, wired as the home screen's sideModeButton.
void BuildSideModeHomeButton(engine::Node& column, HUDMainGame& home);

} // namespace marlow
