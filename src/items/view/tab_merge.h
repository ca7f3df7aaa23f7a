// The merge tab: an overlay over the equipment screen's bag where gear climbs a tier. It lists every piece the
// player owns, worn or not, ready-to-merge first; "Merge all" merges every group of identical copies at once; a tap
// on a card makes it the target of a manual merge, whose recipe (result, target and one or two material cards)
// fills as the player taps fitting cards, and the confirm button merges them.
//
// The tab asks the screen around it for a few things through MergeTabHost (the equipment screen implements it).
//
//     tab.OpenMerge();            // from the screen's merge button
//     tab.ShowMergeManual(item);  // a card was tapped
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "items/equipment_type.h"
#include "items/item_data.h"
#include "items/merge/merge_readiness_snapshot.h"
#include "items/rarity.h"
#include "items/view/merge_tab_host.h"
#include "items/view/ui_card_item.h"
#include "items/view/ui_card_merge.h"
#include "ui/kit/style.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

class EquipmentBottomScroller;
class Inventory;
class Tab_Merge;

class Tab_Merge : public engine::Component {
public:
    static constexpr glm::vec4 DefaultCanMergeTextColor{0.7058824f, 0.31764707f, 0, 1};
    static constexpr glm::vec4 DefaultCannotMergeTextColor{0.45f, 0.45f, 0.45f, 1};

    // ---- set by the template
    engine::Ref<EquipmentBottomScroller> itemScrollerAll;
    engine::Ref<engine::ui::Button> btnMergeAuto;
    engine::Ref<engine::Node> autoMergeNotiIcon; // "NotiIcon" under the button when unset
    engine::Ref<engine::ui::Button> btnMergeManual;
    // The confirm button's face when the merge can run and when it cannot.
    kit::Style canMergeSprite = kit::Yellow;
    kit::Style cannotMergeSprite = kit::Grey;
    engine::Ref<engine::ui::Label> mergeManualLabel; // the first label under the button when unset
    glm::vec4 canMergeTextColor = DefaultCanMergeTextColor;
    glm::vec4 cannotMergeTextColor = DefaultCannotMergeTextColor;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::Node> tabEquipment; // the screen's bag part, hidden while the tab is open
    engine::Ref<engine::Node> mergeVisualX3;
    engine::Ref<UI_CardMerge> resultItemX3;
    engine::Ref<UI_CardMerge> targetItemX3;
    std::vector<engine::Ref<UI_CardMerge>> itemSlotsX3;
    engine::Ref<engine::Node> mergeVisualX2;
    engine::Ref<UI_CardMerge> resultItemX2;
    engine::Ref<UI_CardMerge> targetItemX2;
    std::vector<engine::Ref<UI_CardMerge>> itemSlotsX2;
    // The screen around the tab; a component that is a MergeTabHost.
    engine::Ref<engine::Component> host;

    // The open tab of the equipment screen, or null while none is open.
    static Tab_Merge* OpenTab();

    // ---- state
    bool IsOpened() const { return _isOpened; }
    bool IsMergeManual() const { return _isMergeManual; }
    const ItemDataPtr& ItemTargetUpgrade() const { return itemTargetUpgrade; }
    const std::vector<ItemDataPtr>& MaterialSlotItems() const { return _materialSlotItems; }
    // Without a target the recipe of identical copies; with one, what its tier needs.
    int MaterialCountRequired() const;
    bool UseVisualX2() const;
    bool CanExecuteManualMerge() const;
    UI_CardMerge* UI_resultItem() const;
    UI_CardMerge* TargetItem() const;
    const std::vector<engine::Ref<UI_CardMerge>>& ItemSlots() const;
    // The cached readiness, built when missing; null without an inventory.
    const MergeReadinessSnapshot* MergeSnapshot();
    engine::Node* EquipmentTab() const { return tabEquipment.Get(); }

    // ---- the screen
    void OpenMerge();
    void HideMerge(bool restoreOverlayChrome);
    void RefreshAutoMergeNotiIcon();

    // ---- buttons
    void OnMergeAll();
    void OnMergeManual();
    void OnBackToInventory() { HideMerge(true); }

    // ---- for the list's cards
    bool IsMergeReady(const ItemData* item);
    MergeListSelectionState GetMergeListSelectionState(const ItemData* item);
    void ApplyMergeListCardVisual(UI_CardItem& card);
    void ShowMergeManual(const ItemDataPtr& item);
    bool TryAddItemMaterial(const ItemDataPtr& item);
    void UnselectListItem(const ItemDataPtr& item);

    // ---- for the recipe's cards
    void OnRecipeCardClicked(UI_CardMerge::MergeRecipeSlot slot, int materialIndex);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowMerge();
    void BindRecipeCards();
    void ShowVisualForCurrentMode();
    void EnsureMaterialSlots();
    void ClearMaterialSlots();
    void RefreshResultPreview();
    void RefreshMaterialSlots();
    void RefreshMergeButton();
    void RefreshList();
    void RefreshManualView(bool resort);
    void RefreshVisibleRows();
    void OnInventoryUpdated();
    bool CanBeMergeMaterial(const ItemData* item);
    bool IsChosenMaterial(const ItemData* item) const;
    void RemoveMaterial(const ItemData* item);
    void ResetMergeState();
    MergeTabHost* Host() const;
    Inventory* InventoryPlayer() const;
    // A copy for the recipe: same code, level and rarity, one of it.
    static ItemDataPtr DisplayCopy(const ItemData& item, Rarity rarity, int level);

    ItemDataPtr itemTargetUpgrade;
    std::vector<ItemDataPtr> _materialSlotItems;
    std::optional<MergeReadinessSnapshot> _mergeSnapshot;
    bool _isMergeManual = false;
    bool _isOpened = false;
    bool _subscribed = false;
    bool _started = false;
};

// The tab's template, stretched over `area` and hidden; the screen sets tabEquipment and host.
Tab_Merge& BuildTabMerge(engine::Node& area);

} // namespace marlow
