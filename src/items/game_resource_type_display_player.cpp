/*
 * Adds the texts that need translations or the current player's balances: the resource's name,
 * prices marked red when unaffordable, and the message naming the first shortage. The list methods
 * fetch the player once and use it for every cost.
 */
#include <cctype>
#include <cmath>

#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "items/game_resource_type_display.h"
#include "items/profile_access.h"

namespace marlow {

std::string GameResourceTypeDisplay::GetDisplayName(GameResourceType type) {
    // The whole key is lower-cased, so SkipAdsTicket is looked up as
    // "resource_name_skipadsticket"; the fallback keeps the enumeration's spelling.
    std::string key = "resource_name_" + engine::EnumName(type);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string name;
    return Loc::TryGet(key, name) ? name : engine::EnumName(type);
}

std::string GameResourceTypeDisplay::FormatAffordablePriceText(const TalentResourceCost& cost,
                                                               const PlayerModel* player) {
    std::string text = FormatPriceText(cost.ResourceType, cost.Amount);
    // Without a player nothing is marked red, whereas the shortage message below counts a missing
    // player as owning 0.
    if (player && player->GetResourceValue(cost.ResourceType) < static_cast<float>(cost.Amount))
        return "<color=#FF0000>" + text + "</color>";
    return text;
}

std::string GameResourceTypeDisplay::FormatAffordablePriceText(const std::vector<TalentResourceCost>& costs) {
    const PlayerModel* player = CurrentPlayerModel();
    std::string text;
    for (const auto& cost : costs) {
        if (!text.empty()) text += ' ';
        text += FormatAffordablePriceText(cost, player);
    }
    return text;
}

std::string GameResourceTypeDisplay::FormatInsufficientResourceMessage(const std::vector<TalentResourceCost>& costs) {
    const PlayerModel* player = CurrentPlayerModel();
    for (const auto& cost : costs) {
        float owned = player ? player->GetResourceValue(cost.ResourceType) : 0.0f;
        if (owned >= static_cast<float>(cost.Amount)) continue;
        // Rounded down so that a shortage never reads as enough: 99.7 owned against a cost of 100
        // shows 99.
        std::string ownedText = FormatAmount(cost.ResourceType, static_cast<int64_t>(std::floor(owned)));
        return Loc::F("msg_not_enough_resource", GetDisplayName(cost.ResourceType), ownedText,
                      FormatAmount(cost.ResourceType, cost.Amount));
    }
    // Reached when no cost is short, which includes an empty list.
    return Loc::Get("msg_cannot_upgrade");
}

} // namespace marlow
