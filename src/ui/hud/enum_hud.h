// The screens and popups that are addressed by value as well as by name: a value's name is its HUD's name.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/json/record.h"

namespace marlow {

enum class EnumHUD : int32_t {
    NONE = 0,
    MainTabsBottom = 1,
    HUDShop = 2,
    HUDEquipment = 3,
    HUDMainGame = 4,
    HUDTalents = 5,
    HUD_LeaderBoard = 6,
    ChestsHUD = 7,
    InventoryPopup = 8,
    PopupBattleBag = 9,
    PopupBattleBagPick = 10,
};
ENUM_NAMES(EnumHUD, NONE, MainTabsBottom, HUDShop, HUDEquipment, HUDMainGame, HUDTalents, HUD_LeaderBoard, ChestsHUD,
           InventoryPopup, PopupBattleBag, PopupBattleBagPick)

// Fixed sibling positions of some HUDs under their manager, applied in this order after every show.
using DictSiblingIndex = std::vector<std::pair<EnumHUD, int32_t>>;

} // namespace marlow
