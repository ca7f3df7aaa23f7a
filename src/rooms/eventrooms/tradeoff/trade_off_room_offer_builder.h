// The trade-off's deal: a share of every agent's maximum HP for one power-up, by default a random Legendary one of
// the player's eligible offers, or a named Epic one when the level or the layout's room entry says so.
#pragma once

#include <optional>
#include <string>

#include "items/rarity.h"
#include "rooms/roguelike/roguelike_system.h"

namespace marlow {

class PlayerInstance;
class RoomMap;
struct BuildingLayoutRoomGameplayConfig;
struct MapInfo;

struct TradeOffRoomDeal {
    // A fraction 0..1 of maximum HP.
    float HpCostPercent = 0;
    RewardPowerUp SkillOffer;
};

struct TradeOffRoomParameters {
    float CostPercent = 0.2f;
    bool UseRandom = true;
    std::optional<std::string> ManualPowerUpId;
    int ManualSkillLevel = 0;
};

class TradeOffRoomOfferBuilder {
public:
    static constexpr Rarity RandomOfferRarity = Rarity::Legendary;

    static bool TryBuildDeal(PlayerInstance* player, const RoomMap* room, const MapInfo* mapInfo,
                             const BuildingLayoutRoomGameplayConfig* layoutGameplay, TradeOffRoomDeal& deal);
    // The level's settings, replaced by the layout's room entry when it overrides them; costs kept to 0..1.
    static TradeOffRoomParameters ResolveParameters(const BuildingLayoutRoomGameplayConfig* layoutGameplay,
                                                    int layoutRoomId, const MapInfo* mapInfo);
    static bool TryBuildSkillOffer(RoguelikeSystem& roguelike, bool useRandomEpic,
                                   const std::optional<std::string>& manualPowerUpId, int manualSkillLevel,
                                   RewardPowerUp& offer);
    // An eligible Epic tier of the power-up: the preferred level when offered, else the lowest.
    static bool TryBuildManualEpicOffer(const RoguelikeSystem& roguelike, const std::string& powerUpId,
                                        int preferredLevel, RewardPowerUp& offer);
};

} // namespace marlow
