#include "map/room_map.h"

#include <algorithm>

#include "combat/battle/group_unit.h"
#include "items/reward_data.h"

namespace marlow {

void RoomMap::SetGridData(int row, int minCol, int maxCol) {
    Row = row;
    MinCol = minCol;
    MaxCol = maxCol;
}

void RoomMap::SetRoomPaletteIndex(int index) { RoomPaletteIndex = std::max(index, 0); }

void RoomMap::SetRunRewards(const std::vector<RewardData>* rewards) {
    roomRunRewards.clear();
    if (!rewards) return;
    for (const RewardData& reward : *rewards) {
        // The room's loot is its own: battles and pick-ups change it without touching the roll.
        auto copy = std::make_shared<RewardData>();
        copy->RewardType = reward.RewardType;
        copy->CodeReward = reward.CodeReward;
        copy->Rarity = reward.Rarity;
        copy->RewardValue = reward.RewardValue;
        copy->Level = reward.Level;
        roomRunRewards.push_back(std::move(copy));
    }
}

void RoomMap::SetRunEnemies(const std::vector<EnemyInfo>* enemies) {
    roomRunEnemies.clear();
    if (enemies) roomRunEnemies = *enemies;
}

void RoomMap::SetLockKeyRoomFlags(bool isKey, bool isLock) {
    IsKeyRoom = isKey;
    IsLockRoom = isLock;
}

void RoomMap::SetHealRoomMechanic(float healPercentOfMaxHp, int restDurationMinutes) {
    HealPercentOfMaxHp = std::clamp(healPercentOfMaxHp, 0.0f, 1.0f);
    HealRestDurationMinutes = std::max(restDurationMinutes, 0);
}

void RoomMap::SetLayoutEnemyStatScale(float statScale) { _layoutEnemyStatScale = std::max(statScale, 0.0f); }

void RoomMap::SetLayoutPowerMultiplier(float multiplier) { SetLayoutEnemyStatScale(multiplier); }

void RoomMap::SetBattleDifficulty(RoomBattleDifficulty difficulty, float targetHpLossPercent) {
    BattleDifficulty = difficulty;
    BattleDifficultyTargetHpLossPercent = difficulty == RoomBattleDifficulty::None ? 0.0f : targetHpLossPercent;
}

void RoomMap::SetVisualCategory(RoomVisualCategory category, bool isManual) {
    VisualCategory = category;
    IsVisualCategoryManual = isManual;
}

bool RoomMap::HasActiveRescueEncounter() const {
    return IsRescueRoom && !RescueEncounterResolved && (RescuePreviewSpawned || IsStrandedRescueEncounter);
}

float RoomMap::CellWidthLocal() const { return OuterWidthX / static_cast<float>(std::max(1, CellSpan())); }

float RoomMap::GetCellCenterLocalX(int cellCol) const {
    return (static_cast<float>(cellCol - MinCol) + 0.5f) * CellWidthLocal() - OuterWidthX / 2;
}

float RoomMap::EastBoundaryLocalX(int cellCol) const {
    return static_cast<float>(cellCol - MinCol + 1) * CellWidthLocal() - OuterWidthX / 2;
}

float RoomMap::WestBoundaryLocalX(int cellCol) const {
    return static_cast<float>(cellCol - MinCol) * CellWidthLocal() - OuterWidthX / 2;
}

float RoomMap::FloorInnerFaceLocalZIgnoringWallThickness() const {
    return std::max(hollowBoxOuterDepthZ > 0.0001f ? hollowBoxOuterDepthZ : wallHeightZ, 0.0f);
}

glm::vec3 RoomMap::GetDecorationFloorPivotLocal(int cellCol, int /*slotInCell*/) const {
    // Decoration models are authored 4 local units per cell, running east along local -X from the west wall.
    return {-4.0f * static_cast<float>(cellCol), 0, 0};
}

void RoomMap::RegisterGateWorldTowardNeighbor(RoomMap* neighbor, glm::vec3 worldPosition) {
    if (!neighbor) return;
    for (auto& [room, positions] : _gateWorldTowardNeighbor) {
        if (room.Get() == neighbor) {
            positions.push_back(worldPosition);
            return;
        }
    }
    std::vector<glm::vec3> positions;
    positions.reserve(4);
    positions.push_back(worldPosition);
    _gateWorldTowardNeighbor.emplace_back(engine::Ref<RoomMap>(neighbor), std::move(positions));
}

void RoomMap::AssignPlayerInstance(GroupUnit* group) {
    if (!group) return;
    for (const auto& ref : playersInNode)
        if (ref.Get() == group) return;
    playersInNode.emplace_back(group);
}

void RoomMap::UnAssignPlayerInstance(GroupUnit* group) {
    std::erase_if(playersInNode, [group](const engine::Ref<GroupUnit>& ref) { return ref.Get() == group; });
}

bool RoomMap::IsNodeMapAvailable() const {
    auto live = std::count_if(playersInNode.begin(), playersInNode.end(), [](const auto& ref) { return bool(ref); });
    return live < 2;
}

void RoomMap::AppendReward(std::shared_ptr<RewardData> reward) {
    if (reward) roomRunRewards.push_back(std::move(reward));
}

} // namespace marlow
