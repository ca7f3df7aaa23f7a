// The tutorials, one at a time; their names are also the keys of the tutorial flags document and of the completed
// tutorials in the profile.
#pragma once

#include "engine/json/record.h"

namespace marlow {

enum class TutorialId : int32_t {
    None = 0,
    TUT_EnterGame = 1,
    TUT_HighlightRoom = 2,
    TUT_DragItem = 3,
    TUT_MergeItem = 4,
    TUT_AttackPlayerOther = 5,
    TUT_LootBagAI = 6,
    TUT_BossAppear = 7,
    TUT_OpenChest = 8,
    TUT_TalentTree = 9,
    TUT_CloseBag = 10,
    TUT_PickSkill = 11,
    TUT_RoomTypeIntroduce = 12,
    TUT_FullBag = 13,
    TUT_TimeLine = 14,
    TUT_UseEquipment = 15,
};
ENUM_NAMES(TutorialId, None, TUT_EnterGame, TUT_HighlightRoom, TUT_DragItem, TUT_MergeItem, TUT_AttackPlayerOther,
           TUT_LootBagAI, TUT_BossAppear, TUT_OpenChest, TUT_TalentTree, TUT_CloseBag, TUT_PickSkill,
           TUT_RoomTypeIntroduce, TUT_FullBag, TUT_TimeLine, TUT_UseEquipment)

} // namespace marlow
