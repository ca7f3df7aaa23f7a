// Decides, each time the main player's room loot opens the pick popup, whether a mystery box joins the offers, and
// rolls what it holds. The first box a profile ever meets is a free introduction; later ones need a gap of loot
// openings, an active situation and a lucky roll. Every box that does not show is logged with its reason.
#pragma once

#include <optional>
#include <string>

#include "rooms/mysterybox/mystery_box_offer.h"

namespace marlow {

class BattleInstance;
class PlayerInstance;

class MysteryBoxSystem {
public:
    static constexpr const char* LogTag = "<color=#C792EA>[MysteryBox]</color>";

    static void OnRoomLootBagOpened(RoomMap* room, PlayerInstance* owner);
    // A fixed battle's count of the main hero's attacks feeds the weapon situation.
    static void OnMainPlayerWonBattle(const BattleInstance* battle, const RoomMap* combatRoom);

    // None, with the reason, when the gap, the situations or the chance say no.
    static std::optional<MysteryBoxOffer> TryBuildRegularOffer(const MysteryBoxContext& ctx, std::string& reason);
    static MysteryBoxOffer BuildIntroOffer(const MysteryBoxContext& ctx);
    // The priority items, then random pickables up to the rolled count.
    static std::vector<std::shared_ptr<BattleBagItemData>>
    FillWithRandom(const MysteryBoxContext& ctx, std::vector<std::shared_ptr<BattleBagItemData>> priority);

private:
    static void LogNoBox(const RoomMap* room, const std::string& reason);
};

} // namespace marlow
