// One card of the merge tab's recipe: the result, the target or a material, around a display-only card. A tap on a
// filled target or material card gives it back to the list; a tap on the result shows what it will be.
#pragma once

#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"
#include "items/item_data.h"

namespace engine {
class Node;
}

namespace marlow {

class Tab_Merge;
class UI_CardItem;

class UI_CardMerge : public engine::Component, public engine::input::PointerClickHandler {
public:
    enum class MergeRecipeSlot : int32_t { Result = 0, Target = 1, Material = 2 };

    engine::Ref<UI_CardItem> cardItem;
    engine::Ref<engine::Node> ImageOverlay; // dims the card while it is not highlighted
    engine::Ref<engine::Node> emptySlot;    // the empty-slot picture

    void BindRecipeSlot(Tab_Merge& tabMerge, MergeRecipeSlot slot, int materialIndex);
    // Null shows the empty picture.
    void SetData(const ItemDataPtr& itemData);
    void ShowEmpty(bool enabled);
    void Hightlight(bool enabled);
    void ShowItemInfo();
    bool IsEmpty() const { return _empty; }
    MergeRecipeSlot Slot() const { return _slot; }
    int MaterialIndex() const { return _materialIndex; }

    void OnPointerClick(engine::input::PointerEvent& event) override;

private:
    engine::Ref<Tab_Merge> _tabMerge;
    MergeRecipeSlot _slot = MergeRecipeSlot::Result;
    int _materialIndex = -1;
    bool _clickReceiverReady = false;
    bool _empty = true;
};

} // namespace marlow
