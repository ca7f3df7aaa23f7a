// How a game resource is named, shown as an inline sprite and priced in rich text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "items/game_resource_type.h"
#include "progression/talents/talent_resource_cost.h"

namespace marlow {

class PlayerModel;

class GameResourceTypeDisplay {
public:
    // Empty gives Coin; an unknown name warns and gives Coin.
    static GameResourceType ParseResourceType(std::string_view value);
    static std::string GetDisplayName(GameResourceType type);
    // The inline sprite that rich text uses for the resource ("Coin" for gold, "Trophy" for hammers).
    static std::string GetTmpSpriteName(GameResourceType type);
    static bool IsGold(GameResourceType type);
    // "Coin" or "Gold", ignoring case.
    static bool IsGoldCode(std::string_view code);
    // The gold format for gold and coins, plain digits otherwise.
    static std::string FormatAmount(GameResourceType type, int64_t amount);
    // "<sprite name=Coin> 1.5K" (the sprite name unquoted).
    static std::string FormatPriceText(GameResourceType type, int32_t amount);
    // The price texts joined by one space.
    static std::string FormatPriceText(const std::vector<TalentResourceCost>& costs);
    // As FormatPriceText, each cost the player cannot pay in red.
    static std::string FormatAffordablePriceText(const std::vector<TalentResourceCost>& costs);
    static std::string FormatAffordablePriceText(const TalentResourceCost& cost, const PlayerModel* player);
    // "msg_not_enough_resource" for the first cost the player is short of, else "msg_cannot_upgrade".
    static std::string FormatInsufficientResourceMessage(const std::vector<TalentResourceCost>& costs);
};

} // namespace marlow
