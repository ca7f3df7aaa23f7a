/*
 * Keeps a row of cards moving left by shifting their shared parent and sending cards that leave
 * the viewport to the far end. EnsureItems has to run before Layout, which measures the first card
 * and derives the step and the recycle threshold that Tick relies on. RefreshDecoys fills the
 * cards and remembers the rank, so that recycled cards draw decoys for the same player. When the
 * search ends, the first card doubles as the one that reveals the opponent.
 */
#include "campaign/matching/view/matching_opponent_carousel.h"

#include <algorithm>
#include <string>

#include "campaign/matching/matching_player_module.h"
#include "campaign/matching/view/item_player_info_ui.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace marlow {

void MatchingOpponentCarousel::EnsureItems(int count) {
    if (!_itemTemplate || !_content) return;
    // A template that already sits in the row becomes its first card, so with a count of 5 only
    // four copies are made.
    if (_items.empty() && _itemTemplate->GetNode().Parent() == _content.Get()) _items.push_back(_itemTemplate);
    count = std::max(count, 1);
    while (static_cast<int>(_items.size()) < count) {
        engine::Node& node = _content->GetWorld().Instantiate(ItemPlayerInfoUI::Build, _content.Get(),
                                                              "ItemPlayerInfoUI_" + std::to_string(_items.size()));
        _items.emplace_back(node.Get<ItemPlayerInfoUI>());
    }
    // Surplus cards are hidden rather than destroyed: going from 8 to 5 hides the last three, and
    // a later call can show them again.
    for (size_t i = 0; i < _items.size(); ++i)
        if (_items[i]) _items[i]->GetNode().SetActive(static_cast<int>(i) < count);
}

void MatchingOpponentCarousel::Layout(engine::ui::RectTransform* viewport, float itemSpacing) {
    if (!viewport || _items.empty() || !_items.front()) return;
    // The viewport's size is read right below, so its layout has to be current first.
    engine::ui::LayoutRebuilder::ForceRebuild(viewport->GetNode());
    const float width = viewport->Size().x;
    const float card = _items.front()->Width();
    _itemStep = card + itemSpacing;
    // The row x at which a centred card has just left: a viewport 1080 wide and a card 400 wide
    // give -540 - 200 = -740, where the card's right edge touches the viewport's left edge.
    _recycleLeftX = -width / 2 - card / 2;
    ResetContentPosition();
    for (size_t i = 0; i < _items.size(); ++i)
        if (_items[i]) _items[i]->SetAnchoredX(_itemStep * static_cast<float>(i));
}

void MatchingOpponentCarousel::RefreshDecoys(RankingType playerRank) {
    _playerRank = playerRank;
    for (const auto& item : _items) {
        if (!item) continue;
        const MatchedOpponentProfile decoy = MatchingPlayerModule::GenerateDecoyProfile(playerRank);
        item->SetData(PlayerInfoDisplayData::FromProfile(&decoy));
    }
}

void MatchingOpponentCarousel::ResetItemScales() {
    for (const auto& item : _items)
        if (item) item->ResetLocalScale();
}

void MatchingOpponentCarousel::HideAllItems() {
    for (const auto& item : _items)
        if (item) item->GetNode().SetActive(false);
}

void MatchingOpponentCarousel::ResetContentPosition() {
    if (_content) engine::ui::RectTransform::Of(*_content).SetAnchoredPosition({0, 0});
}

ItemPlayerInfoUI* MatchingOpponentCarousel::GetRevealItem() const {
    if (!_items.empty() && _items.front()) return _items.front().Get();
    return _itemTemplate.Get();
}

void MatchingOpponentCarousel::Tick(float moveSpeed, float unscaledDeltaTime) {
    if (_items.empty() || !_content || moveSpeed <= 0) return;
    // Starting from 0, the smoothed time closes 35% of the gap each frame, so the row eases into
    // motion: steady 0.020 s frames give 0.007, then about 0.0116.
    _smoothedDelta += (unscaledDeltaTime - _smoothedDelta) * DeltaSmoothing;
    auto& row = engine::ui::RectTransform::Of(*_content);
    glm::vec2 position = row.AnchoredPosition();
    position.x -= std::min(_smoothedDelta, MaxDelta) * moveSpeed;
    row.SetAnchoredPosition(position);
    float rowX = position.x;
    for (const auto& item : _items) {
        if (!item || !item->GetNode().ActiveSelf()) continue;
        // Card positions are relative to the row, so the row's own offset is added before
        // comparing with the threshold.
        if (item->AnchoredX() + rowX < _recycleLeftX) {
            RecycleItemToRight(*item);
            rowX = row.AnchoredPosition().x;
        }
    }
}

void MatchingOpponentCarousel::RecycleItemToRight(ItemPlayerInfoUI& item) {
    // A lone card has nobody to line up behind: it comes back in one step past the viewport's right edge.
    float rightmost = -_itemStep - 2 * _recycleLeftX - engine::ui::RectTransform::Of(*_content).AnchoredPosition().x;
    bool any = false;
    for (const auto& other : _items) {
        if (!other || other.Get() == &item || !other->GetNode().ActiveSelf()) continue;
        // The first active neighbour replaces the lone-card value instead of competing with it, as
        // that value may lie further right and open a gap. With cards up to x = 1760 and a step of
        // 440, the recycled card goes to 2200.
        rightmost = any ? std::max(rightmost, other->AnchoredX()) : other->AnchoredX();
        any = true;
    }
    item.SetAnchoredX(rightmost + _itemStep);
    const MatchedOpponentProfile decoy = MatchingPlayerModule::GenerateDecoyProfile(_playerRank);
    item.SetData(PlayerInfoDisplayData::FromProfile(&decoy));
}

} // namespace marlow
