/*
 * Turns chest ids, prices, rarities and countdowns into display strings with inline colour, size
 * and sprite tags. Chest names and descriptions try the localization first and fall back to the
 * chest table. A guaranteed line runs from a countdown entry through the tier's rarity to a label
 * and a colour, which are joined in one localized sentence and written to a UI label. No state is
 * kept between calls, so a label shows a new count only after its setter is called again.
 */
#include "offers/chests/shop_chest_ui_text.h"

#include <algorithm>
#include <vector>

#include "engine/core/format.h"
#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/profile_documents.h"
#include "items/rarity_set_up.h"
#include "items/rewards/blueprint_random_reward.h"
#include "offers/chests/chest_config.h"
#include "offers/chests/chest_system.h"
#include "offers/chests/shop_chest_key_catalog.h"
#include "offers/shop/data_shop_item.h"

namespace marlow {

namespace {

// Localization keys hold the chest id in lower case: "Gear_Great" is looked up as
// "chest_name_gear_great". Taking each byte as unsigned char keeps tolower defined for bytes above
// 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Coloured(std::string_view hex, const std::string& text) {
    return "<color=#" + std::string(hex) + ">" + text + "</color>";
}

// Null for an empty id, a missing table or an unknown id. The pointer leads into the table itself,
// so use it at once and do not store it.
const ChestConfig* QuietConfig(const std::string& chestId) {
    const ChestConfigTable* table = ProfileDocuments::Chests();
    if (chestId.empty() || !table) return nullptr;
    const auto found = table->find(chestId);
    return found == table->end() ? nullptr : &found->second;
}

} // namespace

std::string ShopChestUiText::FormatGemPrice(float price) {
    // Half to even means that 2.5 shows as 2 and 3.5 as 4.
    return engine::Format("<sprite name=\"Gem\">{0}", RoundHalfEven(price));
}

std::string ShopChestUiText::FormatKeyPrice(const std::string& chestId, int owned, int required) {
    return FormatKeyNoti(chestId, owned, required);
}

// The count is not clamped: 3 keys owned with 1 required reads 3/1 after the key's sprite.
std::string ShopChestUiText::FormatKeyNoti(const std::string& chestId, int owned, int required) {
    return engine::Format("<sprite name=\"{0}\">{1}/{2}", ShopChestKeyCatalog::GetKeyTmpSpriteName(chestId), owned,
                          required);
}

std::string ShopChestUiText::GetChestName(const std::string& chestId, const ChestConfig* config) {
    std::string text;
    if (!chestId.empty() && Loc::TryGet("chest_name_" + Lower(chestId), text)) return text;
    if (config && !config->ChestNameConfig.empty()) return config->ChestNameConfig;
    return chestId;
}

std::string ShopChestUiText::GetChestDescription(const std::string& chestId, const ChestConfig* config) {
    std::string text;
    if (!chestId.empty() && Loc::TryGet("chest_desc_" + Lower(chestId), text)) return text;
    // An empty description in the table is returned as it is; unlike a name, it is not replaced by
    // the id.
    return config ? config->DescribleConfig : std::string();
}

std::string ShopChestUiText::GetShopChestPriceLabel(const DataShopItem* entry) {
    if (!entry) return FreeLabel();
    switch (entry->PriceType) {
    case DataShopItem::PriceTypeEnum::WatchAds:
        return WatchAdsLabel();
    case DataShopItem::PriceTypeEnum::Gem:
        return FormatGemPrice(entry->Price);
    case DataShopItem::PriceTypeEnum::Direct:
        // Direct has no text of its own here and ends at the free label, as does a missing entry.
        break;
    }
    return FreeLabel();
}

std::string ShopChestUiText::FreeLabel() { return Loc::Get("common_free"); }
std::string ShopChestUiText::WatchAdsLabel() { return Loc::Get("shop_watch_ads"); }
std::string ShopChestUiText::DropRateFooterNote() { return Loc::Get("shop_drop_rate_footer"); }

// The chest id is ignored, so a rarity reads the same in every chest. Uncommon is worded through
// the "great" key, and rarities not listed, such as EpicPlus1, take their name from RaritySetUp.
std::string ShopChestUiText::GetShopRarityLabel(Rarity rarity, const std::string&) {
    switch (rarity) {
    case Rarity::Common:
        return Loc::Get("rarity_common");
    case Rarity::Uncommon:
        return Loc::Get("rarity_great");
    case Rarity::Rare:
        return Loc::Get("rarity_rare");
    case Rarity::Epic:
        return Loc::Get("rarity_epic");
    case Rarity::Legendary:
        return Loc::Get("rarity_legendary");
    case Rarity::Mythical:
        return Loc::Get("rarity_mythical");
    default:
        return RaritySetUp::GetGearDisplayName(rarity);
    }
}

std::string ShopChestUiText::GetDropRateRarityDisplayName(Rarity rarity, const std::string& chestId) {
    return GetShopRarityLabel(rarity, chestId);
}

// The cases differ from those of the label: both EpicPlus steps share the epic colour here, while
// Legendary and Mythical take theirs from RaritySetUp.
std::string ShopChestUiText::GetShopRarityColorHex(Rarity rarity, const std::string&) {
    switch (rarity) {
    case Rarity::Common:
        return std::string(CommonHex);
    case Rarity::Uncommon:
        return std::string(GreatHex);
    case Rarity::Rare:
        return std::string(RareHex);
    case Rarity::Epic:
    case Rarity::EpicPlus1:
    case Rarity::EpicPlus2:
        return std::string(EpicHex);
    default:
        return RaritySetUp::GetRarityHexColor(rarity);
    }
}

std::string ShopChestUiText::GetDropRateTierDisplayName(const std::string& tierKey, const std::string& chestId) {
    const ChestConfig* config = chestId.empty() ? nullptr : ChestSystem::GetChestConfig(chestId);
    return GetShopRarityLabel(ChestSystem::ResolveTierRarity(config, tierKey));
}

// Expects a percentage, not a fraction: 12.5 prints as 12.50%.
std::string ShopChestUiText::FormatDropRateSectionHeader(float totalPercent) {
    return Loc::F("shop_drop_rate_header",
                  engine::Format("<color=#{0}>{1:F2}%</color>", DropRatePercentHex, totalPercent));
}

std::string ShopChestUiText::FormatOpensLeft(int opensLeft) {
    return engine::Format("<color=#{0}><size=35>{1}</size></color>", CountHex, opensLeft);
}

std::string ShopChestUiText::FormatGuaranteed(std::string_view colorHex, const std::string& label, int opensLeft) {
    return Loc::F("shop_chest_guaranteed", Coloured(colorHex, label), FormatOpensLeft(opensLeft));
}

std::string ShopChestUiText::FormatGuaranteedLine(const std::string& tierKey, int opensLeft,
                                                  const std::string& chestId) {
    // This tier has its own wording in the epic colour, so it is answered before a rarity is
    // resolved and the chest id plays no part.
    if (tierKey == "S_Epic") return FormatGuaranteed(EpicHex, Loc::Get("rarity_s_epic"), opensLeft);
    const Rarity rarity = ChestSystem::ResolveTierRarity(QuietConfig(chestId), tierKey);
    return FormatGuaranteed(GetShopRarityColorHex(rarity), GetShopRarityLabel(rarity), opensLeft);
}

void ShopChestUiText::SetPrimaryGuaranteed(engine::ui::Label* text, const std::string& chestId,
                                           const tsl::ordered_map<std::string, int>* guaranteedCountdown) {
    if (!text) return;
    if (!guaranteedCountdown || guaranteedCountdown->empty()) {
        text->SetText("");
        return;
    }
    // The map iterates in insertion order, so its entries are copied out to be sorted by tier. The
    // opens left do not count: a tier of order 1 with 10 left is shown before one of order 3 with
    // 2 left. Tiers of equal order keep their insertion order.
    std::vector<std::pair<std::string, int>> entries(guaranteedCountdown->begin(), guaranteedCountdown->end());
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return ChestSystem::GetTierKeySortOrder(a.first) < ChestSystem::GetTierKeySortOrder(b.first);
    });
    text->SetText(FormatGuaranteedLine(entries.front().first, entries.front().second, chestId));
}

void ShopChestUiText::SetGuaranteedForTier(engine::ui::Label* text, const std::string& chestId,
                                           const tsl::ordered_map<std::string, int>* guaranteedCountdown,
                                           const std::string& tierKey) {
    if (!text) return;
    // Without a map or a tier key this is a default iterator that belongs to no map. The condition
    // below repeats both tests first, so that iterator is never compared or read.
    const auto found = guaranteedCountdown && !tierKey.empty() ? guaranteedCountdown->find(tierKey)
                                                               : decltype(guaranteedCountdown->end()){};
    if (guaranteedCountdown && !tierKey.empty() && found != guaranteedCountdown->end())
        text->SetText(FormatGuaranteedLine(tierKey, found->second, chestId));
    else
        text->SetText("");
}

} // namespace marlow
