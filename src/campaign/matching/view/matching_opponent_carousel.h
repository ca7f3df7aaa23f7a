// The row of decoy cards that scrolls left during the search. Cards are made once; one that leaves on the left
// moves behind the last and shows a new decoy, so the search makes nothing per frame.
#pragma once

#include <vector>

#include "campaign/model/ranking_type.h"
#include "engine/core/object.h"

namespace engine {
class Node;
}
namespace engine::ui {
class RectTransform;
}

namespace marlow {

class ItemPlayerInfoUI;

class MatchingOpponentCarousel {
public:
    static constexpr float MaxDelta = 1.0f / 30;
    static constexpr float DeltaSmoothing = 0.35f;

    MatchingOpponentCarousel(engine::Ref<engine::Node> content, engine::Ref<ItemPlayerInfoUI> itemTemplate)
        : _content(std::move(content)), _itemTemplate(std::move(itemTemplate)) {}

    // Makes cards until there are `count` (at least one) and shows exactly that many.
    void EnsureItems(int count);
    // Lines the cards up from x = 0, one card width plus the spacing apart.
    void Layout(engine::ui::RectTransform* viewport, float itemSpacing);
    void RefreshDecoys(RankingType playerRank);
    void ResetItemScales();
    void HideAllItems();
    void ResetContentPosition();
    ItemPlayerInfoUI* GetRevealItem() const;
    // Scrolls by the smoothed frame time (capped at MaxDelta) times the speed, in layout units a second.
    void Tick(float moveSpeed, float unscaledDeltaTime);
    void ResetTickState() { _smoothedDelta = 0; }
    void RecycleItemToRight(ItemPlayerInfoUI& item);
    const std::vector<engine::Ref<ItemPlayerInfoUI>>& Items() const { return _items; }
    float ItemStep() const { return _itemStep; }
    float RecycleLeftX() const { return _recycleLeftX; }

private:
    std::vector<engine::Ref<ItemPlayerInfoUI>> _items;
    engine::Ref<engine::Node> _content;
    engine::Ref<ItemPlayerInfoUI> _itemTemplate;
    float _itemStep = 0;
    float _recycleLeftX = 0;
    float _smoothedDelta = 0;
    RankingType _playerRank = RankingType::Rank_0;
};

} // namespace marlow
