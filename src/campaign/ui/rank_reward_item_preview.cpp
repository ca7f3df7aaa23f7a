/*
 * Fills a reward card with a title and an icon, both chosen by the kind of reward. Init is the
 * entry point and writes to whichever widgets are set; the static functions it calls keep no state
 * and work without a card. A missing picture travels through them as an empty string, which Init
 * turns into a switched-off image.
 */
#include "campaign/ui/rank_reward_item_preview.h"

#include <cmath>

#include "battlebag/battle_bag_item_so.h"
#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/number_format.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/game_resource_type.h"
#include "items/game_resource_type_display.h"
#include "items/reward_data.h"
#include "ui/kit/widgets.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {
namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundedValue(const RewardData& reward) { return static_cast<int>(std::nearbyint(reward.RewardValue)); }

} // namespace

std::string RankRewardItemPreview::GetRewardTitle(const RewardData& reward) {
    const int v = RoundedValue(reward);
    switch (reward.RewardType) {
    case RewardType::Chest:
        return engine::Format("x{0}", v);
    case RewardType::Item: {
        const ItemConfig* config = ItemConfigManager::GetConfig(reward.CodeReward);
        // An item without a config, or with an unnamed one, is shown by its code.
        const std::string name = config && !config->DisplayName.empty() ? config->DisplayName : reward.CodeReward;
        // The test uses the rounded amount: 1.4 becomes 1 and shows the bare name, 1.5 becomes 2
        // and shows "name x2".
        return v < 2 ? name : engine::Format("{0} x{1}", name, v);
    }
    case RewardType::Resource:
        if (GameResourceTypeDisplay::IsGoldCode(reward.CodeReward)) return "x" + Extensions_Number::FormatGold(v);
        return engine::Format("x{0}", v);
    default:
        return reward.CodeReward;
    }
}

std::string RankRewardItemPreview::ResolveResourceIconKey(std::string_view code) {
    // A configured icon wins over the resource type's sprite name; a code that is neither is
    // returned unchanged as the key.
    if (const ItemConfig* config = ItemConfigManager::GetConfig(code); config && !config->IconId.empty())
        return config->IconId;
    if (auto type = engine::ParseEnum<GameResourceType>(code)) return GameResourceTypeDisplay::GetTmpSpriteName(*type);
    return std::string(code);
}

std::string RankRewardItemPreview::ResolveChestIcon(std::string_view chestTypeId) {
    const BattleBagItemSO* definition = BattleBagItemSO::GetPresentationForChestTypeId(chestTypeId);
    return definition ? definition->Icon() : std::string();
}

std::string RankRewardItemPreview::GetRewardIconSprite(const RewardData& reward) {
    switch (reward.RewardType) {
    case RewardType::Resource:
        return SpriteStoreConfig::TryGetItemIcon(ResolveResourceIconKey(reward.CodeReward));
    case RewardType::Item:
        // Bag items are looked up with a tier suffix: code "bow" asks for "bow_1". Without such an
        // item, or when it has no icon, the bare code is tried as an item icon.
        if (const BattleBagItemSO* definition = BattleBagItemSO::GetFromID(reward.CodeReward + "_1");
            definition && !definition->Icon().empty())
            return definition->Icon();
        return SpriteStoreConfig::TryGetItemIcon(reward.CodeReward);
    case RewardType::Chest:
        return ResolveChestIcon(reward.CodeReward);
    default:
        // Other kinds try their code first, then the name of the reward type, so a whole type can
        // share one picture.
        if (std::string icon = SpriteStoreConfig::TryGetItemIcon(reward.CodeReward); !icon.empty()) return icon;
        return SpriteStoreConfig::TryGetItemIcon(engine::EnumName(reward.RewardType));
    }
}

void RankRewardItemPreview::Init(const RewardData* reward) {
    // A null reward leaves the card showing what it had before.
    if (!reward) return;
    if (icon) {
        const std::string sprite = GetRewardIconSprite(*reward);
        // The picture is requested for the icon's current size, so the rect should have its size
        // before Init runs.
        icon->Sprite = sprite.empty() ? engine::render::Region{}
                                      : kit::Picture(sprite, engine::ui::RectTransform::Of(icon->GetNode()).Size());
        icon->Color = {1, 1, 1, 1};
        icon->SetEnabled(!sprite.empty());
    }
    if (title) {
        title->SetText(GetRewardTitle(*reward));
        // A chest's title is set but hidden. Setting the flag both ways brings the title back when
        // the card is reused for another reward.
        title->GetNode().SetActive(reward->RewardType != RewardType::Chest);
    }
    if (iconRect) {
        // The reset comes first and for every kind of reward, or a reused card would keep the
        // placement of the previous item's icon.
        BattleBagItemSO::ResetIconPresentation(iconRect.Get());
        if (reward->RewardType == RewardType::Item)
            if (const BattleBagItemSO* definition = BattleBagItemSO::GetFromID(reward->CodeReward + "_1"))
                definition->ApplyIconPresentation(iconRect.Get());
    }
}

} // namespace marlow
