// One mystery box as offered in the loot pick popup, and what one opening knows while its contents are rolled.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace marlow {

class BattleBagGrid;
class BattleBagItemData;
class BattleBagItemSO;
class RoomMap;
class SeededRandom;
struct MysteryBoxConfig;
struct RoomRewardMergedConfig;

struct MysteryBoxOffer {
    // The free introduction box, which cannot be dismissed.
    bool IsIntro = false;
    std::vector<std::shared_ptr<BattleBagItemData>> Items;
    // The active situations joined by ","; "intro" for the introduction.
    std::string Situations;
};

struct MysteryBoxContext {
    const BattleBagGrid* Grid = nullptr;
    // The pick popup's offers at the opening.
    std::vector<std::shared_ptr<BattleBagItemData>> HandItems;
    const RoomMap* Room = nullptr;
    const MysteryBoxConfig* Config = nullptr;
    const RoomRewardMergedConfig* RewardConfig = nullptr;
    SeededRandom* Rng = nullptr;
    // Without a room: depth 0.
    int RoomDepth = 0;

    int RollDepth() const;
    std::vector<std::shared_ptr<BattleBagItemData>> BagItems() const;
};

using MysteryBoxItemFilter = std::function<bool(const BattleBagItemSO&)>;

} // namespace marlow
