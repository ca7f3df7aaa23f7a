/*
 * Works out what the shop shows and looks up for a catalogue entry: its localized name, its first
 * reward and its chest id, plus the entry behind a given name.
 */
#include "offers/shop/data_shop_item.h"

#include <algorithm>

#include "foundation/localization/localization_manager.h"
#include "offers/shop/shop_config.h"

namespace marlow {

namespace {

std::string TextKeyOf(const std::string& name) {
    // A name of blanks alone finds no first character and gives the bare prefix; " Gem Pack "
    // gives "shop_item_gem_pack".
    const size_t first = name.find_first_not_of(" \t\r\n");
    const size_t last = name.find_last_not_of(" \t\r\n");
    std::string key = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return c == ' ' ? '_' : static_cast<char>(std::tolower(c)); });
    return "shop_item_" + key;
}

} // namespace

std::string DataShopItem::DisplayName() const {
    if (ItemName.empty()) return ItemName;
    std::string text;
    return Loc::TryGet(TextKeyOf(ItemName), text) ? text : ItemName;
}

const RewardData* DataShopItem::FirstReward() const {
    // Points into the entry's own list, so it holds only while Rewards stays unchanged. An empty
    // list and a null first slot both give null.
    return !Rewards.empty() && Rewards.front() ? &*Rewards.front() : nullptr;
}

std::string DataShopItem::GetPrimaryChestId() const {
    const RewardData* first = FirstReward();
    return first && first->RewardType == RewardType::Chest ? first->CodeReward : std::string();
}

std::shared_ptr<DataShopItem> ShopConfig::Find(const std::string& name) const {
    const auto found = dictionaryShop.find(name);
    return found == dictionaryShop.end() ? nullptr : found->second;
}

} // namespace marlow
