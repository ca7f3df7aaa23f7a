// The texts, colours and inline sprite tags of the chest shop and of every price label: gem, free, ad and key
// prices, chest names and descriptions, rarity labels and colours, drop-rate headers and guaranteed-tier lines.
#pragma once

#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "items/rarity.h"

namespace engine::ui {
class Label;
}

namespace marlow {

struct ChestConfig;
struct DataShopItem;

class ShopChestUiText {
public:
    static constexpr std::string_view CommonHex = "B8B8B8";
    static constexpr std::string_view GreatHex = "57FF3E";
    static constexpr std::string_view RareHex = "00E5FF";
    static constexpr std::string_view EpicHex = "FF49FF";
    static constexpr std::string_view CountHex = "FF8A00";
    static constexpr std::string_view DropRatePercentHex = "57FF3E";

    // The gem sprite and the price rounded half to even.
    static std::string FormatGemPrice(float price);
    static std::string FormatKeyPrice(const std::string& chestId, int owned, int required);
    static std::string FormatKeyNoti(const std::string& chestId, int owned, int required);
    // The localized "chest_name_<id>", else the table's name, else the id.
    static std::string GetChestName(const std::string& chestId, const ChestConfig* config);
    // The localized "chest_desc_<id>", else the table's description; empty without either.
    static std::string GetChestDescription(const std::string& chestId, const ChestConfig* config);
    static std::string FreeLabel();
    static std::string WatchAdsLabel();
    static std::string DropRateFooterNote();
    // The price of a shop entry: free without one, the ad label, or the gem price.
    static std::string GetShopChestPriceLabel(const DataShopItem* entry);
    static std::string GetShopRarityLabel(Rarity rarity, const std::string& chestId = {});
    static std::string GetDropRateRarityDisplayName(Rarity rarity, const std::string& chestId = {});
    static std::string GetShopRarityColorHex(Rarity rarity, const std::string& chestId = {});
    static std::string GetDropRateTierDisplayName(const std::string& tierKey, const std::string& chestId);
    static std::string FormatDropRateSectionHeader(float totalPercent);
    static std::string FormatOpensLeft(int opensLeft);
    static std::string FormatGuaranteed(std::string_view colorHex, const std::string& label, int opensLeft);
    static std::string FormatGuaranteedLine(const std::string& tierKey, int opensLeft, const std::string& chestId);
    // The guaranteed line of the lowest tier (by rarity order); empty without a countdown.
    static void SetPrimaryGuaranteed(engine::ui::Label* text, const std::string& chestId,
                                     const tsl::ordered_map<std::string, int>* guaranteedCountdown);
    static void SetGuaranteedForTier(engine::ui::Label* text, const std::string& chestId,
                                     const tsl::ordered_map<std::string, int>* guaranteedCountdown,
                                     const std::string& tierKey);
};

} // namespace marlow
