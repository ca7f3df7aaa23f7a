// Where a room's floor props go, worked out apart from the scene: which cells take a two-cell prop, which take two
// one-cell props, which template each gets and its name. The map spawns what the plan lists.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace marlow {

class SeededRandom;

struct FloorPropPlacement {
    std::string Prefab;
    // Cell index within the room, west to east, and the slot within the cell (0 or 1; two-cell props use 0).
    int Cell = 0;
    int Slot = 0;
    bool TwoCell = false;
    std::string Name;
};

struct RoomDecorationPlan {
    // The room's own stream: every build of the same map furnishes the room alike, whatever the other rooms drew.
    static int FloorDecorSeed(int mapSeed, int roomId);
    // Cells minCol .. minCol + span - 1; blocked columns get nothing. Weights as RollWeightedFirstWins takes them.
    static std::vector<FloorPropPlacement> PlanFloorProps(int span, int minCol, const std::set<int>* blocked,
                                                          SeededRandom& stream, const std::vector<std::string>* list1x,
                                                          const std::vector<std::string>* list2x, float try2xWeight,
                                                          float use1xWeight, std::string_view namePrefix);
    // True with the chance a / (a + b), negatives as 0; draws nothing when both are 0.
    static bool RollWeightedFirstWins(SeededRandom& stream, float weightA, float weightB);
    // The k-th template of the list, empty slots skipped, k drawn over the templates; empty when there is none.
    static std::string PickRandomTemplate(const std::vector<std::string>* list, SeededRandom& stream);
    // Up to 64 draws over every slot, empty ones included; the first template drawn wins.
    static std::string PickRoomTemplate(const std::vector<std::string>* list, SeededRandom& stream,
                                        bool& pickedFromList, int& indexInList);
    static int CountTemplates(const std::vector<std::string>* list);
    // The heal-room visual by the sides with an elevator: 0 none, 1 west only, 2 east only, 3 both.
    static int HealRoomVisualIndex(bool hasLeft, bool hasRight);
};

} // namespace marlow
