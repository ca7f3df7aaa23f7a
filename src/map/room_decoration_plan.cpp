/*
 * Plans a room's floor props as plain data and draws its templates from seeded streams.
 * PlanFloorProps walks the cells from west to east and offers each free pair to a two-cell prop
 * before filling single cells, calling RollWeightedFirstWins and PickRandomTemplate as it goes.
 * They all advance the one SeededRandom the caller passes in, so the number and order of draws are
 * part of the result: an added, dropped or moved draw changes what later cells get.
 */
#include "map/room_decoration_plan.h"

#include <algorithm>
#include <cstdint>

#include "foundation/core/seeded_random.h"

namespace marlow {
namespace {

constexpr int MaxRoomTemplateDraws = 64;
constexpr uint32_t DecorSalt = 0x0DEC0BADu;
constexpr uint32_t RoomIdMix = 0x41C64E6Du;

} // namespace

// RoomIdMix is odd, so under one mapSeed two different room ids cannot end up with the same seed.
int RoomDecorationPlan::FloorDecorSeed(int mapSeed, int roomId) {
    // Unsigned 32-bit arithmetic, wrapping.
    return static_cast<int32_t>(static_cast<uint32_t>(mapSeed) ^ (static_cast<uint32_t>(roomId) * RoomIdMix) ^
                                DecorSalt);
}

int RoomDecorationPlan::CountTemplates(const std::vector<std::string>* list) {
    if (!list) return 0;
    return static_cast<int>(std::count_if(list->begin(), list->end(), [](const auto& path) { return !path.empty(); }));
}

std::string RoomDecorationPlan::PickRandomTemplate(const std::vector<std::string>* list, SeededRandom& stream) {
    const int count = CountTemplates(list);
    if (count == 0) return {};
    // k counts templates, not slots: in {"", "a", "", "b"} the count is 2, and k = 1 passes over
    // "a" and returns "b".
    int k = stream.Next(count);
    for (const std::string& path : *list) {
        if (path.empty()) continue;
        if (k-- == 0) return path;
    }
    return {};
}

std::string RoomDecorationPlan::PickRoomTemplate(const std::vector<std::string>* list, SeededRandom& stream,
                                                 bool& pickedFromList, int& indexInList) {
    pickedFromList = false;
    indexInList = -1;
    if (CountTemplates(list) == 0) return {};
    const int size = static_cast<int>(list->size());
    // Empty slots cost a draw here, so the cap ends the loop on a sparse list. When it runs out,
    // the result is empty with pickedFromList false and indexInList -1, just as for a list without
    // templates.
    for (int draw = 0; draw < MaxRoomTemplateDraws; ++draw) {
        const int index = stream.Next(size);
        if ((*list)[index].empty()) continue;
        pickedFromList = true;
        indexInList = index;
        return (*list)[index];
    }
    return {};
}

bool RoomDecorationPlan::RollWeightedFirstWins(SeededRandom& stream, float weightA, float weightB) {
    const float a = std::max(weightA, 0.0f);
    const float total = a + std::max(weightB, 0.0f);
    if (total <= 0) return false;
    // With weights 1 and 3 the total is 4: a draw of 0.2 gives 0.8 < 1 and wins, while 0.25 gives
    // 1.0 and loses.
    return stream.NextDouble() * total < a;
}

std::vector<FloorPropPlacement>
RoomDecorationPlan::PlanFloorProps(int span, int minCol, const std::set<int>* blocked, SeededRandom& stream,
                                   const std::vector<std::string>* list1x, const std::vector<std::string>* list2x,
                                   float try2xWeight, float use1xWeight, std::string_view namePrefix) {
    std::vector<FloorPropPlacement> plan;
    const bool has1x = CountTemplates(list1x) > 0;
    const bool has2x = CountTemplates(list2x) > 0;
    if ((!has1x && !has2x) || span <= 0) return plan;
    auto isBlocked = [&](int column) { return blocked && blocked->contains(column); };
    const std::string prefix(namePrefix);
    std::vector<bool> used(span, false);
    for (int k = 0; k < span; ++k) {
        // With span 3, minCol 5 and column 6 blocked, cells 0 and 2 each take singles, named by
        // columns 5 and 7, because neither has a free cell to its east.
        const int column = minCol + k;
        if (used[k] || isBlocked(column)) continue;
        // The roll is drawn only when a two-cell prop could go here at all.
        const bool pairFree = k + 1 < span && !isBlocked(column + 1) && !used[k + 1];
        if (pairFree && has2x && RollWeightedFirstWins(stream, try2xWeight, use1xWeight)) {
            std::string prefab = PickRandomTemplate(list2x, stream);
            if (!prefab.empty())
                plan.push_back({std::move(prefab), k, 0, true, prefix + "2x_" + std::to_string(column)});
            used[k] = used[k + 1] = true;
            continue;
        }
        // Without one-cell templates, a cell that lost the roll or has no free partner stays bare.
        if (!has1x) continue;
        for (int slot = 0; slot < 2; ++slot) {
            std::string prefab = PickRandomTemplate(list1x, stream);
            if (prefab.empty()) continue;
            plan.push_back({std::move(prefab), k, slot, false,
                            prefix + "1x_" + std::to_string(column) + "_" + std::to_string(slot)});
        }
    }
    return plan;
}

int RoomDecorationPlan::HealRoomVisualIndex(bool hasLeft, bool hasRight) {
    if (hasLeft && hasRight) return 3;
    if (hasLeft) return 1;
    if (hasRight) return 2;
    return 0;
}

} // namespace marlow
