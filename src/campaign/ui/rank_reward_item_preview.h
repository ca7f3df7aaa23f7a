// The small card of one reward of a rank or chapter milestone: its icon and its amount. The new-chapter popup and the
// feature unlock popup list their rewards with it.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace engine::ui {
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

struct RewardData;

class RankRewardItemPreview : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> iconRect;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Label> title;

    void Init(const RewardData* reward);

    // "x3" for chests; the item's name (with " x<n>" from two on); "x" + the amount for resources, in the gold format
    // for coins; the code for anything else.
    static std::string GetRewardTitle(const RewardData& reward);
    // The picture path of the reward's icon; empty when it has none.
    static std::string GetRewardIconSprite(const RewardData& reward);
    static std::string ResolveResourceIconKey(std::string_view code);
    // The icon of the bag item that presents the chest type; empty when none does.
    static std::string ResolveChestIcon(std::string_view chestTypeId);
};

} // namespace marlow
