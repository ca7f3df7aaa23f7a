/*
 * Converts between resource names, resource types and the rich text that shows prices.
 * FormatPriceText builds on GetTmpSpriteName and FormatAmount, and its list form joins the single
 * ones. Gold and Coin are treated as one currency in sprite, number format and tests, though they
 * stay distinct enumeration values. Nothing here needs a player.
 */
#include "items/game_resource_type_display.h"

#include "engine/core/log.h"
#include "foundation/core/number_format.h"

namespace marlow {

GameResourceType GameResourceTypeDisplay::ParseResourceType(std::string_view value) {
    // An empty name is accepted silently; only a non-empty name that fails to parse is logged.
    if (value.empty()) return GameResourceType::Coin;
    if (auto parsed = engine::ParseEnum<GameResourceType>(value)) return *parsed;
    engine::Log::Warning("[TalentBuff] Unknown resource type '{}', using Coin.", value);
    return GameResourceType::Coin;
}

std::string GameResourceTypeDisplay::GetTmpSpriteName(GameResourceType type) {
    switch (type) {
    case GameResourceType::Gold:
    case GameResourceType::Coin:
        return "Coin";
    case GameResourceType::Gem:
        return "Gem";
    case GameResourceType::SkipAdsTicket:
        return "SkipAdsTicket";
    case GameResourceType::Energy:
        return "Energy";
    case GameResourceType::Hammer:
        return "Trophy";
    default:
        return engine::EnumName(type); // "Shard", or the number of a value outside the enumeration
    }
}

bool GameResourceTypeDisplay::IsGold(GameResourceType type) {
    return type == GameResourceType::Gold || type == GameResourceType::Coin;
}

bool GameResourceTypeDisplay::IsGoldCode(std::string_view code) {
    return engine::detail::EqualsIgnoringCase(code, "Coin") || engine::detail::EqualsIgnoringCase(code, "Gold");
}

std::string GameResourceTypeDisplay::FormatAmount(GameResourceType type, int64_t amount) {
    // Only gold and coins go through FormatGold; a Gem amount of 1500 stays "1500".
    if (IsGold(type)) return Extensions_Number::FormatGold(amount);
    return std::to_string(amount);
}

std::string GameResourceTypeDisplay::FormatPriceText(GameResourceType type, int32_t amount) {
    return "<sprite name=" + GetTmpSpriteName(type) + "> " + FormatAmount(type, amount);
}

std::string GameResourceTypeDisplay::FormatPriceText(const std::vector<TalentResourceCost>& costs) {
    std::string text;
    for (const auto& cost : costs) {
        // The space goes in only once there is text, so the result has no leading or trailing
        // space, and an empty list gives an empty string.
        if (!text.empty()) text += ' ';
        text += FormatPriceText(cost.ResourceType, cost.Amount);
    }
    return text;
}

} // namespace marlow
