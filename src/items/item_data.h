// One item the player owns: a code naming its definition, with quantity, level, rarity and the new-item flag.
// Records are shared (the slot array and the equipped map hold the same record), so they travel as ItemDataPtr.
#pragma once

#include <memory>
#include <string>

#include "engine/json/record.h"
#include "items/rarity.h"

namespace marlow {

struct ItemConfig;

struct ItemData {
    int32_t itemInstanceId = 0;
    std::string guiID;
    std::string codeItem;
    int32_t quantity = 1;
    int32_t level = 1;
    marlow::Rarity rarity = Rarity::None;
    bool isNewItem = false;
    RECORD(itemInstanceId, guiID, codeItem, quantity, level, rarity, isNewItem)

    ItemData() = default;
    ItemData(std::string code, int32_t quantity = 1, marlow::Rarity rarity = Rarity::None, int32_t level = 1);

    // The effective rarity: the record's own, else the definition's base rarity, else None.
    marlow::Rarity Rarity() const;
    // The definition of codeItem in the item registry, or null.
    const ItemConfig* ConfigItem() const;
    // Older saves stored 4, 5 and 6 for what are now Epic, Legendary and Mythical.
    void AfterRead();

    // A new owned item with a fresh instance id (a display id only, before the profile exists).
    static std::shared_ptr<ItemData> Create(std::string code, int32_t quantity = 1,
                                            marlow::Rarity rarity = Rarity::None, int32_t level = 1);
    // Gives the item an instance id against the current profile, keeping one it already has.
    void EnsureInstanceId();
    void EnsureGuiId() { EnsureInstanceId(); }
    // guiID becomes the id's text, or a new random GUID when the item has neither.
    void EnsureLegacyGuiIdFallback();
    // The same record; or equal positive ids; or, both without ids, equal non-empty display ids.
    static bool AreSameItem(const ItemData* a, const ItemData* b);
};

using ItemDataPtr = std::shared_ptr<ItemData>;

} // namespace marlow
