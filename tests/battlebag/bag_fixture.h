// Small catalogues of bag item definitions for the bag's tests, and a helper that builds an item record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battlebag/battle_bag_item_data.h"
#include "battlebag/battle_bag_item_so.h"

namespace bagtest {

inline std::shared_ptr<marlow::BattleBagItemSO> Def(std::string id, std::vector<marlow::BagCell> shape = {{0, 0}},
                                                    int coinValue = 10) {
    auto definition = std::make_shared<marlow::BattleBagItemSO>();
    definition->itemId = std::move(id);
    definition->shape = std::move(shape);
    definition->coinValue = coinValue;
    return definition;
}

// One-cell "Dot" tiers 1-3, a 2x1 "Bar" tiers 1-2, an "L" (three cells) tier 1, a "Grow" whose tier 2 is larger
// than tier 1, and a room key.
inline std::vector<std::shared_ptr<marlow::BattleBagItemSO>> BasicCatalogue() {
    auto key = Def("RoomKey");
    key->isRoomKey = true;
    auto keyTier = Def("Key_1");
    keyTier->isRoomKey = true;
    return {Def("Dot_1"),
            Def("Dot_2"),
            Def("Dot_3"),
            Def("Bar_1", {{0, 0}, {1, 0}}),
            Def("Bar_2", {{0, 0}, {1, 0}}),
            Def("L_1", {{0, 0}, {1, 0}, {0, 1}}),
            Def("Grow_1"),
            Def("Grow_2", {{0, 0}, {1, 0}, {2, 0}}),
            key,
            keyTier,
            Def("Key_2")};
}

inline void UseBasicCatalogue() { marlow::BattleBagItemSO::UseDefinitions(BasicCatalogue()); }

inline marlow::BattleBagItemRef Item(std::string id, int level = 1, marlow::BagCell at = {0, 0}, int rotation = 0) {
    return std::make_shared<marlow::BattleBagItemData>(std::move(id), at, rotation, level);
}

} // namespace bagtest
