// The chest screens' templates: "HUD/PopupOpenChest" (the chest opening popup) and the home screen's battle chest
// slot bar.
#pragma once

#include "ui/kit/place.h"

namespace engine {
class Node;
}

namespace marlow {

class UI_BattleChestSlots;

void RegisterChestViews();
// The four battle chest slots in a row under `parent`, built from the authored slot.
UI_BattleChestSlots& BuildBattleChestSlotBar(engine::Node& parent, kit::At at);

// The chest visual's clips and the moment of its opening clip at which the chest counts as open.
inline constexpr const char* ChestIdleClipPath = "ui/chests/chest_idle.json";
inline constexpr const char* ChestActionClipPath = "ui/chests/chest_action.json";
inline constexpr const char* ChestOpenedClipPath = "ui/chests/chest_opened.json";
inline constexpr float ChestDurationCompleteAction = 1.0f;

} // namespace marlow
