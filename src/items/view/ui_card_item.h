// The square card that shows one item or one reward everywhere in the game: an icon in a rarity frame, a quantity
// and a level label, and badges (new, upgradable, merge available, selected, locked, in use, special). A tap opens
// the item's tooltip, or picks a merge target or material while the merge tab is open. The gear variant dresses
// gear boxes with the equipment-type icon, the plus tier and the equipped marker; UI_EquipedSlot wraps a gear card
// for one equipment slot.
//
// Child views are set by the card's template; "Lock", "Icon_S", "InUsePanel" and "RarityFrame" are found by name
// when left unset. Pictures are resource paths from the sprite store.
//
//     auto& card = *node.Get<UI_CardItem>();
//     card.SetData(reward);                      // a reward: hidden for no reward or an amount below one
//     card.SetPointerInteractionEnabled(false);  // a display card
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"
#include "items/equipment_type.h"
#include "items/item_data.h"
#include "items/rarity.h"
#include "items/reward_data.h"

namespace engine {
class Node;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

struct ItemConfig;
class Tab_Merge;

enum class MergeListSelectionState : int32_t { Selected = 0, Selectable = 1, Unselectable = 2 };

class UI_CardItem : public engine::Component, public engine::input::PointerClickHandler {
public:
    // ---- set by the template
    engine::Ref<engine::ui::Image> imageBg;   // the rarity frame
    engine::Ref<engine::ui::Image> imageItem; // the icon (what flies to the bar)
    bool useDetachedRarityFrame = true;
    engine::Ref<engine::Node> IconCheck; // selected in a merge recipe
    engine::Ref<engine::Node> IconNoti;  // new, upgradable or merge available, by card kind
    engine::Ref<engine::Node> lockPanel;
    engine::Ref<engine::Node> sGradeIcon;
    engine::Ref<engine::Node> inUsePanel;
    engine::Ref<engine::ui::Label> textQuantity;
    engine::Ref<engine::ui::Label> textLevelItem;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    static constexpr float IconInset = 0.12f;
    static constexpr const char* RarityFrameChildName = "RarityFrame";
    // The rarity frame is nine-sliced from its picture at this size, its borders drawn at 1 / 1.5 of their size.
    static constexpr glm::vec2 FrameSliceSize{160, 160};
    static constexpr float FrameSliceBorder = 48;
    static constexpr float FramePixelsPerUnitMultiplier = 1.5f;
    static constexpr float MergeListUnselectableAlpha = 1.0f;
    // The root hit image: white at this alpha, so it takes taps and draws nothing a player sees.
    static constexpr float HitImageAlpha = 0.004f;

    bool ClickEnabled() const { return _clickEnabled; }
    void SetClickEnabled(bool enabled) { _clickEnabled = enabled; }
    bool IsVisualOnly() const { return isVisual; }
    void SetVisualOnly(bool visualOnly);

    // ---- filling
    virtual void SetData(const ItemDataPtr& data, bool showSGradeIcon);
    virtual void SetData(const RewardData& reward);
    // Whether a reward filled in by SetData(reward) may wear the S-grade icon (true unless set otherwise).
    void SetRewardSGradeIcon(bool show) { _rewardSGradeIcon = show; }
    virtual void UpdateUI();
    virtual void IsShow(bool isShow);
    // "Lv.{0}" from level 2 on; empty below.
    virtual std::string FormatLevelLabel(int level) const;
    virtual bool ShouldShowQuantity(int quantity) const;

    void SetPointerInteractionEnabled(bool enabled);
    void ApplyMergeListSelectionState(MergeListSelectionState state);
    void ClearMergeListSelectionState();
    void CheckNotiIcon();
    void ShowTooltip();
    void ShowItemTooltip() { ShowTooltip(); }
    void ShowRewardQuantityLabel(bool isGold);
    void HideCardChromeForRewardOverview();
    void ApplyRewardItemFrame(Rarity tier, bool isEquipment);
    void ApplyAfkRewardTierFrame(Rarity tier);
    void ApplyBackgroundSprite(std::string_view sprite);
    void ApplyUniformIconRect();
    engine::ui::Image* IconImage() const { return imageItem.Get(); }
    // A tap while the merge tab is open: in manual mode the item is added or given back as a material by its
    // selection state; otherwise it becomes the target, or "msg_merge_max_rarity" shows at the ladder's top.
    void ActionClickTabMerge(Tab_Merge& tabMerge);

    void OnPointerClick(engine::input::PointerEvent& event) override;

    // ---- what the card shows
    const ItemConfig* ConfigItem() const { return _configItem; }
    const ItemDataPtr& ItemDataShown() const { return _itemData; }
    // The pictures on the frame and the icon (resource paths; empty for none).
    const std::string& FrameSprite() const { return _frameSprite; }
    const std::string& IconSprite() const { return _iconSprite; }
    bool RarityFrameDetached() const { return _rarityFrameDetached; }
    engine::ui::Image* RootHitImage() const { return _rootHitImage.Get(); }
    // Whether the card is drawn (its group fader is opaque).
    bool IsShown() const;
    // The "x" + quantity text of an amount (gold codes in the gold number format).
    static std::string QuantityText(std::string_view code, int64_t quantity);

    // The quantity of a reward card: its value rounded half to even.
    static int64_t RewardQuantity(const RewardData& reward);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

    virtual void StartUp();
    virtual void ApplyRarityFrameImageSettings();
    virtual void ApplyNewItemNoti(bool show);
    virtual bool ShouldShowIconNoti() const;
    virtual void ApplyMergeAvailabilityNoti(bool show);
    virtual void HideMergeAvailabilityNoti() {}

    void SetFrameSprite(std::string_view sprite);
    void SetIconSprite(std::string_view sprite);
    void SetNodeActive(engine::Node* node, bool active) const;
    void ApplyVisualOnlyState();
    void EnsureDetachedRarityFrame();
    void MakeRootHitImage(engine::ui::Image& image);
    void RefreshInUseAndSpecialMarker();
    bool IsEquipped() const;

    const ItemConfig* _configItem = nullptr;
    ItemDataPtr _itemData;
    bool isVisual = false;
    bool _clickEnabled = true;
    bool _showSGradeIcon = true;
    bool _rewardSGradeIcon = true;
    bool _rarityFrameDetached = false;
    engine::Ref<engine::ui::Image> _rootHitImage;
    std::string _frameSprite;
    std::string _iconSprite;
};

class UI_InventoryGearCard : public UI_CardItem {
public:
    engine::Ref<engine::Node> notiIconView; // the animated badge: new item, or merge available in the merge tab
    engine::Ref<engine::ui::Image> imageEquipmentType;
    engine::Ref<engine::Node> equipedFrame;
    engine::Ref<engine::ui::Image> sEpicIcon;
    engine::Ref<engine::ui::Image> typeFrame;
    engine::Ref<engine::ui::Label> textPlusTier;
    engine::Ref<engine::ui::Image> epicPlusPanel;
    bool showEquippedFrameIndicator = true;
    bool showLevelText = false;

    void SetData(const ItemDataPtr& data, bool showSGradeIcon) override;
    void SetData(const RewardData& reward) override;
    using UI_CardItem::SetData;
    void UpdateUI() override;
    std::string FormatLevelLabel(int level) const override;
    bool ShouldShowQuantity(int quantity) const override;

    void SetShowEquippedFrameIndicator(bool show);
    void SetShowLevelText(bool show);
    void SetRewardOverviewData(const RewardData& reward);
    bool RewardOverviewMode() const { return _rewardOverviewMode; }
    const std::string& TypeFrameSprite() const { return _typeFrameSprite; }

protected:
    void StartUp() override;
    void ApplyRarityFrameImageSettings() override {}
    void ApplyNewItemNoti(bool show) override;
    bool ShouldShowIconNoti() const override;
    void ApplyMergeAvailabilityNoti(bool show) override;
    void HideMergeAvailabilityNoti() override;

private:
    void FillGearCell();
    void FillEmptyCell();
    void RefreshEquipmentTypeIcon(const ItemConfig* config);
    void ShowTypeFrame(std::string_view sprite);
    void HideTypeFrame();
    void RefreshPlusTierText();
    void RefreshEquippedFrame();
    void RefreshSpecialMarker(const ItemConfig* config);

    bool _rewardOverviewMode = false;
    std::string _typeFrameSprite;
};

class UI_EquipedSlot : public engine::Component {
public:
    engine::Ref<UI_CardItem> visualItem;
    engine::Ref<engine::Node> backGround; // the empty-slot picture
    marlow::EquipmentType equipmentType = EquipmentType::Weapon;

    UI_CardItem* CardItem() const { return visualItem.Get(); }
    // With an item the card shows it (special marker allowed) and the empty picture hides; without, the reverse.
    void SetData(const ItemDataPtr& item);

protected:
    void Start() override;
};

// ---- templates

// A plain card of this size under the root (reward lists, chests, shop items).
UI_CardItem& BuildCardItem(engine::Node& root, float size);
// A gear card (the bag list, equipped slots, merge recipes, tooltips).
UI_InventoryGearCard& BuildInventoryGearCard(engine::Node& root, float size);

} // namespace marlow
