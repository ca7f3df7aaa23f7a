// The screen behind the Equipment tab: the hero in the middle with the six worn slots beside him, the player's
// stats under him, a gender choice, the resource bar, and the bag of unworn gear as a grid below, highest rarity
// first. A tap on a card opens its tooltip, where gear is worn, taken off and upgraded; the screen follows the
// inventory's and the equipment's changes while it shows. The merge tab opens over the bag from the merge button.
// HUDInventory is the same grid for the items that are not gear.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "items/equipment_type.h"
#include "items/item_data.h"
#include "items/view/merge_tab_host.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
class RigPlayer;
} // namespace engine
namespace engine::ui {
class Button;
class Dropdown;
class UiRig;
} // namespace engine::ui

namespace marlow {

class EquipmentBottomScroller;
class ResourceBar;
class Tab_Merge;
class UI_CardItem;
class UI_EquipedSlot;

class HUDEquipment : public BaseHUD, public MergeTabHost {
public:
    static constexpr const char* HudName = "HUDEquipment";
    static constexpr const char* HeroRigPath = "rigs/hero.json";
    static constexpr const char* GenderKeyPrefix = "hero_gender_";

    // ---- template references
    engine::Ref<EquipmentBottomScroller> scroller;
    engine::Ref<engine::Node> equippedContainer;
    engine::Ref<marlow::ResourceBar> resourceBar;
    engine::Ref<engine::ui::UiRig> skeletonPreview;
    engine::Ref<engine::ui::Dropdown> genderDropdown;
    engine::Ref<Tab_Merge> tab_Merge;
    engine::Ref<engine::ui::Button> btnSetupMerge;
    engine::Ref<engine::Node> mergeNotiIcon;

    // The screen while the screen manager holds it, else null.
    static HUDEquipment* Instance();

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

    // ---- refreshing (the tooltip and the merge tab call these)
    void UpdateUI_InventoryEquipment();
    void RefreshInventoryAfterMerge() override { UpdateUI_InventoryEquipment(); }
    void RefreshAfterEquipChange(EquipmentType type);
    void RefreshEquippedSlot(EquipmentType type) override;
    void CheckNotiIcon();

    // ---- the merge overlay
    bool IsMergeTabOpen() const;
    void OnSetupMerge();
    void SetMergeOverlayChromeVisible(bool visible) override;
    void RestoreMainTabsBottomAfterOverlay(bool reselectEquipmentTab);
    void SetResourceBarVisible(bool visible);
    bool IsEquipmentBagListVisible() const;
    EquipmentBottomScroller* GetBagScroller();

    // ---- the hero
    void UpdatePreview();
    void OnGenderChanged(int index);
    // The skin the preview wears now (empty before it is set).
    const std::string& PreviewSkin() const { return _previewSkin; }
    const std::string& PreviewWeaponSkin() const { return _previewWeaponSkin; }

    // ---- for the tutorials
    UI_EquipedSlot* GetEquippedSlot(EquipmentType type) const;
    UI_CardItem* FindFirstNewGearCard();
    engine::Routine CoFindFirstNewGearCard(int maxAttempts, std::function<void(UI_CardItem*)> onFound);
    ItemDataPtr FindTutorialGearItem() const;
    static bool IsTutorialGearCandidate(const ItemData* item);
    UI_CardItem* FindGearCardForInstanceId(int itemInstanceId);
    UI_CardItem* FindCardForItem(const ItemData* item);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CollectEquippedSlots();
    void Subscribe();
    void Unsubscribe();
    void OnInventoryUpdated();
    void OnEquippedUpdated(EquipmentType type);
    void OnLanguageChanged(std::string language);
    void LocalizeGenderOptions();
    void LoadGenderFromSave();
    void PlayIdle(engine::RigPlayer& player, const std::string& idle);
    // The unworn gear that was new when the screen showed: the lessons still point at it after the flags clear.
    void RememberNewGear();
    bool WasNewAtShow(const ItemData* item) const;
    // The card of the item, scrolling the grid to it and looking once more when no row shows it yet.
    UI_CardItem* FindCardScrollingTo(const ItemDataPtr& item);

    std::map<EquipmentType, engine::Ref<UI_EquipedSlot>> _equippedUISlots;
    bool _subscribed = false;
    bool _languageSubscribed = false;
    std::string _previewSkin;
    std::string _previewWeaponSkin;
    std::vector<std::weak_ptr<ItemData>> _newGearAtShow;
};

// The grid of the items that are not gear, in rarity order; the game opens it nowhere yet.
class HUDInventory : public BaseHUD {
public:
    static constexpr const char* HudName = "HUDInventory";

    engine::Ref<EquipmentBottomScroller> scroller;

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void UpdateUI_Inventory();

private:
    bool _subscribed = false;
};

} // namespace marlow
