// The situations that make a mystery box worth showing, each with the item it puts first in the box: "merge"
// (two neighbouring tiers of one item among the bag and the offers), "weapon" (a long fixed battle: a weapon) and
// "space" (the bag still has room). They are always asked in that order.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "rooms/mysterybox/mystery_box_offer.h"

namespace marlow {

class IMysteryBoxSituation {
public:
    virtual ~IMysteryBoxSituation() = default;
    virtual std::string_view Id() const = 0;
    virtual bool IsActive(const MysteryBoxContext& ctx) const = 0;
    virtual std::shared_ptr<BattleBagItemData> RollPriorityItem(const MysteryBoxContext& ctx) const = 0;
};

class MysteryBoxMergeSituation : public IMysteryBoxSituation {
public:
    std::string_view Id() const override { return "merge"; }
    // Draws as the pick does, so an active test costs one draw.
    bool IsActive(const MysteryBoxContext& ctx) const override;
    std::shared_ptr<BattleBagItemData> RollPriorityItem(const MysteryBoxContext& ctx) const override;
};

class MysteryBoxWeaponSituation : public IMysteryBoxSituation {
public:
    std::string_view Id() const override { return "weapon"; }
    bool IsActive(const MysteryBoxContext& ctx) const override;
    std::shared_ptr<BattleBagItemData> RollPriorityItem(const MysteryBoxContext& ctx) const override;
};

class MysteryBoxSpaceSituation : public IMysteryBoxSituation {
public:
    std::string_view Id() const override { return "space"; }
    bool IsActive(const MysteryBoxContext& ctx) const override;
    std::shared_ptr<BattleBagItemData> RollPriorityItem(const MysteryBoxContext&) const override { return nullptr; }
    // The grid's free cells less what the offers would take (offers that merge into the bag take none).
    static int RemainingCells(const MysteryBoxContext& ctx);
};

class MysteryBoxItems {
public:
    // Can become a higher tier: not a reward item, has a definition, is no room key, and its next tier exists.
    static bool IsMergeableKind(const BattleBagItemData* item);
    // The definition a reward code stands for; none for empty codes, weapon-slot placeholders and room keys.
    static const BattleBagItemSO* ResolvePickableDefinition(std::string_view code);
    // A pickable of the room's reward pool (depth window first, then any depth), as a new bag item.
    static std::shared_ptr<BattleBagItemData> RollPickable(const MysteryBoxContext& ctx,
                                                           const MysteryBoxItemFilter& filter = {});
};

} // namespace marlow
