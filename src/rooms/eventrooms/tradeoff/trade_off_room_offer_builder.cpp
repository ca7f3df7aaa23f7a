/*
 * Builds the trade-off room's deal in two steps: settle the parameters, then turn them into one
 * concrete power-up offer. The level's settings come first and a matching layout entry may replace
 * them. The resulting flag then sends the search either to a random pick or to a named power-up.
 * Nothing is kept between calls, and a false result means there is no deal to show.
 */
#include "rooms/eventrooms/tradeoff/trade_off_room_offer_builder.h"

#include <algorithm>
#include <vector>

#include "campaign/model/map_info.h"
#include "layoutgen/gameplay/building_layout_room_gameplay_config.h"
#include "map/room_map.h"
#include "run/player_instance.h"

namespace marlow {

TradeOffRoomParameters
TradeOffRoomOfferBuilder::ResolveParameters(const BuildingLayoutRoomGameplayConfig* layoutGameplay, int layoutRoomId,
                                            const MapInfo* mapInfo) {
    // Without a map the struct's defaults stand: a cost of 0.2 and a random offer.
    TradeOffRoomParameters parameters;
    if (mapInfo) {
        const TradeOffRoomMechanicConfig& level = mapInfo->TradeOffRoom;
        // A configured 1.5 becomes 1 and -0.1 becomes 0, so later code can treat the cost as a
        // fraction.
        parameters.CostPercent = std::clamp(level.HpCostPercent, 0.0f, 1.0f);
        parameters.UseRandom = level.UseRandomEpicSkill;
        parameters.ManualPowerUpId = level.ManualPowerUpId;
        parameters.ManualSkillLevel = level.ManualSkillLevel;
    }
    if (!layoutGameplay || layoutRoomId < 0) return parameters;
    for (const LayoutTradeOffRoomConfig& entry : layoutGameplay->TradeOffRooms) {
        // The first entry with this room's id decides. The loop ends there even if that entry
        // overrides nothing, so a later duplicate is not read.
        if (entry.RoomId != layoutRoomId) continue;
        if (entry.OverrideZoneDefaults) {
            // All four values are replaced together, not merged: an entry with no manual power-up
            // also clears the one set by the level.
            parameters.CostPercent = std::clamp(entry.HpCostPercent, 0.0f, 1.0f);
            parameters.UseRandom = entry.UseRandomEpicSkill;
            parameters.ManualPowerUpId = entry.ManualPowerUpId;
            parameters.ManualSkillLevel = entry.ManualSkillLevel;
        }
        break;
    }
    return parameters;
}

bool TradeOffRoomOfferBuilder::TryBuildManualEpicOffer(const RoguelikeSystem& roguelike, const std::string& powerUpId,
                                                       int preferredLevel, RewardPowerUp& offer) {
    if (powerUpId.empty()) return false;
    const std::vector<RewardPowerUp> eligible = roguelike.GetEligibleOffersForRarity(Rarity::Epic);
    // Points into the local list, so the offer is copied out before returning. With levels 3, 2
    // and 5 eligible, a preferred 5 returns 5, while a preferred 4 or 0 falls back to 2.
    const RewardPowerUp* lowest = nullptr;
    for (const RewardPowerUp& candidate : eligible) {
        if (candidate.powerUpID != powerUpId) continue;
        if (preferredLevel > 0 && candidate.level == preferredLevel) {
            offer = candidate;
            return true;
        }
        if (!lowest || candidate.level < lowest->level) lowest = &candidate;
    }
    if (!lowest) return false;
    offer = *lowest;
    return true;
}

bool TradeOffRoomOfferBuilder::TryBuildSkillOffer(RoguelikeSystem& roguelike, bool useRandomEpic,
                                                  const std::optional<std::string>& manualPowerUpId,
                                                  int manualSkillLevel, RewardPowerUp& offer) {
    if (useRandomEpic) {
        // Despite the flag's name, the random pick uses RandomOfferRarity, which is Legendary.
        const std::vector<RewardPowerUp> picked = roguelike.PickPowerUpsForRarity(RandomOfferRarity, 1);
        if (picked.empty()) return false;
        offer = picked.front();
        return true;
    }
    return TryBuildManualEpicOffer(roguelike, manualPowerUpId.value_or(std::string()), manualSkillLevel, offer);
}

bool TradeOffRoomOfferBuilder::TryBuildDeal(PlayerInstance* player, const RoomMap* room, const MapInfo* mapInfo,
                                            const BuildingLayoutRoomGameplayConfig* layoutGameplay,
                                            TradeOffRoomDeal& deal) {
    // Cleared before any check, so a failed call does not leave the caller with an earlier deal.
    deal = {};
    RoguelikeSystem* roguelike = player ? player->Roguelike() : nullptr;
    if (!mapInfo || !roguelike || !room || !mapInfo->IsTradeOffRoomMechanicEnabled()) return false;
    const TradeOffRoomParameters parameters = ResolveParameters(layoutGameplay, room->LayoutRoomId, mapInfo);
    RewardPowerUp offer;
    if (!TryBuildSkillOffer(*roguelike, parameters.UseRandom, parameters.ManualPowerUpId, parameters.ManualSkillLevel,
                            offer))
        return false;
    deal = {parameters.CostPercent, offer};
    return true;
}

} // namespace marlow
