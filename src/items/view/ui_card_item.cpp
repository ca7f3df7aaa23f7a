/*
 * Draws an item or a reward as a card and sends a tap on it to the merge tab or to the gear
 * tooltip. A SetData call stores the item and its definition, picks the frame and icon and ends in
 * UpdateUI, which derives the labels and markers from those two fields. The inventory gear card
 * reuses this path with its own rules for labels, notification marks and frames, and dresses its
 * cell after the base fill. The equipped slot swaps between such a card and its background. Frame
 * and icon paths are remembered beside the images, so a picture can be built again when its size
 * or slicing changes.
 */
#include "items/view/ui_card_item.h"

#include <cmath>

#include "battlebag/battle_bag_item_so.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/json/record.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/game_resource_type_display.h"
#include "items/merge/item_merge_rules.h"
#include "items/profile_access.h"
#include "items/rarity_set_up.h"
#include "items/view/tab_merge.h"
#include "items/view/tooltip_item_equipment.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/popups/popup_message.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Image;
using engine::ui::Label;
using engine::ui::RectTransform;

// The picture is requested at the rect's present size, so set anchors and offsets before calling
// this. An empty path clears the image.
void SetPicture(Image* image, std::string_view sprite) {
    if (!image) return;
    image->Sprite =
        sprite.empty() ? engine::render::Region{} : kit::Picture(sprite, RectTransform::Of(image->GetNode()).Size());
}

// Switches both the component and its node, so an image hidden either way comes back, and the
// node's children follow it.
void ShowImage(Image* image, bool show) {
    if (!image) return;
    image->SetEnabled(show);
    image->GetNode().SetActive(show);
}

// Null for a null definition and for one that is not equipment, so callers use the result as the
// test for gear too.
const ItemEquipmentConfig* AsEquipment(const ItemConfig* config) {
    return dynamic_cast<const ItemEquipmentConfig*>(config);
}

// The icon of a reward that has no item definition of its own; first hit wins.
std::string RewardIconOf(const RewardData& reward, const std::string& code) {
    // An empty icon falls through to the later lookups instead of ending the search.
    if (reward.RewardType == RewardType::BlueprintRandom)
        if (std::string icon = SpriteStoreConfig::TryGetItemIcon("BlueprintRandom"); !icon.empty()) return icon;
    if (reward.RewardType == RewardType::Resource) {
        // A resource reward names its enum value in CodeReward, so that is parsed here, not the
        // display code. A name that does not parse goes on to the lookups below.
        if (auto type = engine::ParseEnum<GameResourceType>(reward.CodeReward))
            if (std::string icon = SpriteStoreConfig::TryGetItemIcon(GameResourceTypeDisplay::GetTmpSpriteName(*type));
                !icon.empty())
                return icon;
    }
    if (reward.RewardType == RewardType::Chest)
        if (const BattleBagItemSO* chest = BattleBagItemSO::GetPresentationForChestTypeId(code);
            chest && !chest->Icon().empty())
            return chest->Icon();
    // Bag items are looked up under a numbered id: code "X" is tried as "X_1".
    if (const BattleBagItemSO* bagItem = BattleBagItemSO::GetFromID(code + "_1"); bagItem && !bagItem->Icon().empty())
        return bagItem->Icon();
    // The last resort may be empty as well; SetIconSprite then disables the icon image.
    return SpriteStoreConfig::TryGetItemIcon(code);
}

} // namespace

// ---- UI_CardItem

int64_t UI_CardItem::RewardQuantity(const RewardData& reward) {
    // For example 1.5 becomes 2 and 2.5 also becomes 2, while 0.5 becomes 0, which SetData treats
    // as no reward.
    return int64_t(std::nearbyint(double(reward.RewardValue))); // halves to the even neighbour
}

// Gold goes through the coin formatter; other codes print the plain number, so 1500 of them reads
// "x1500".
std::string UI_CardItem::QuantityText(std::string_view code, int64_t quantity) {
    if (GameResourceTypeDisplay::IsGoldCode(code))
        return "x" + GameResourceTypeDisplay::FormatAmount(GameResourceType::Coin, quantity);
    return "x" + std::to_string(quantity);
}

// Without a canvas group the card cannot be hidden: IsShow does nothing and IsShown stays true.
void UI_CardItem::Awake() {
    if (!canvasGroup)
        if (auto* group = GetNode().Get<engine::ui::CanvasGroup>()) canvasGroup = engine::Ref(group);
}

void UI_CardItem::Start() { StartUp(); }

// Fills by child name just the references the template left unset. A child that is not found
// leaves its reference null, which SetNodeActive accepts.
void UI_CardItem::StartUp() {
    if (!lockPanel)
        if (Node* lock = GetNode().Find("Lock")) lockPanel = engine::Ref(lock);
    if (!sGradeIcon)
        if (Node* icon = GetNode().Find("Icon_S")) sGradeIcon = engine::Ref(icon);
    if (!inUsePanel)
        if (Node* panel = GetNode().Find("InUsePanel")) inUsePanel = engine::Ref(panel);
    if (useDetachedRarityFrame) EnsureDetachedRarityFrame();
}

void UI_CardItem::OnEnable() {
    if (!_rootHitImage)
        if (auto* own = GetNode().Get<Image>()) _rootHitImage = engine::Ref(own);
    // When the root's own image is also the frame it must keep its picture, so it is not turned
    // into the blank hit area.
    if (_rootHitImage && _rootHitImage.Get() != imageBg.Get()) MakeRootHitImage(*_rootHitImage);
}

// Strips the image to a plain fill at HitImageAlpha that still takes raycasts, so the root keeps
// catching taps while a child shows the frame.
void UI_CardItem::MakeRootHitImage(Image& image) {
    image.Sprite = {};
    image.Type = engine::ui::ImageType::Simple;
    image.PreserveAspect = false;
    image.Color = {1, 1, 1, HitImageAlpha};
    image.RaycastTarget = true;
    _rootHitImage = engine::Ref(&image);
}

// Moves the rarity frame from the root to a stretched child and leaves the root as the tap area.
// It does its work once; later calls return at the flag, so callers may ask for it before each
// frame change.
void UI_CardItem::EnsureDetachedRarityFrame() {
    if (_rarityFrameDetached) return;
    Node& root = GetNode();
    // The look is copied from the root: from imageBg when that sits on the root, else from the
    // root's own image, which may be missing.
    Image* source = imageBg && &imageBg->GetNode() == &root ? imageBg.Get() : root.Get<Image>();
    Node* child = root.Find(RarityFrameChildName);
    if (!child) {
        child = &root.AddChild(RarityFrameChildName);
        child->SetParent(&root, false);
        // First among the siblings, so the card's other children draw over the frame.
        child->SetAsFirstSibling();
    }
    Image& frame = child->GetOrAdd<Image>();
    RectTransform& rect = RectTransform::Of(*child);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    rect.SetAnchoredPosition({0, 0});
    child->SetLocalScale({1, 1, 1});
    if (source && source != &frame) {
        frame.Sprite = source->Sprite;
        frame.Type = source->Type;
        frame.PreserveAspect = source->PreserveAspect;
        frame.PixelsPerUnit = source->PixelsPerUnit;
        frame.PixelsPerUnitMultiplier = source->PixelsPerUnitMultiplier;
        frame.Color = source->Color;
        frame.Material = source->Material;
        // The root takes the taps, so the frame child must not catch them.
        frame.RaycastTarget = false;
    }
    // Must follow the copy above, because it wipes the source's sprite, type and colour.
    MakeRootHitImage(source ? *source : root.GetOrAdd<Image>());
    // From here on the frame setters dress the child instead of the root.
    imageBg = engine::Ref(&frame);
    _rarityFrameDetached = true;
}

void UI_CardItem::ApplyRarityFrameImageSettings() {
    // The frame is sliced over the whole card, whatever its shape.
    if (!imageBg) return;
    imageBg->Type = engine::ui::ImageType::Sliced;
    imageBg->PreserveAspect = false;
    imageBg->PixelsPerUnitMultiplier = FramePixelsPerUnitMultiplier;
    Node& node = imageBg->GetNode();
    // The root's rect is the card's own place and size, so a frame that still sits on the root is
    // not stretched.
    if (&node != &GetNode()) RectTransform::Of(node).Stretch();
    // Rebuilds the picture from _frameSprite at the slicing size with its borders, replacing the
    // one SetFrameSprite made at the rect's size. Call it after SetFrameSprite, or it brings back
    // the former frame.
    imageBg->Sprite = _frameSprite.empty() ? engine::render::Region{}
                                           : kit::Picture(_frameSprite, FrameSliceSize, glm::vec4(FrameSliceBorder));
}

// The path is stored even without an image, and the tint goes back to white so that an earlier
// colour does not stain the new frame.
void UI_CardItem::SetFrameSprite(std::string_view sprite) {
    _frameSprite = std::string(sprite);
    if (imageBg) {
        imageBg->Color = kit::White;
        SetPicture(imageBg.Get(), sprite);
    }
}

// _iconSprite is kept because ApplyUniformIconRect draws the same icon again at another size.
void UI_CardItem::SetIconSprite(std::string_view sprite) {
    _iconSprite = std::string(sprite);
    if (!imageItem) return;
    SetPicture(imageItem.Get(), sprite);
    imageItem->SetEnabled(!sprite.empty());
}

void UI_CardItem::SetNodeActive(Node* node, bool active) const {
    if (node) node->SetActive(active);
}

bool UI_CardItem::IsShown() const { return !canvasGroup || canvasGroup->Alpha() > 0; }

// Hides by alpha and leaves the node active, so the card still exists for its layout and its
// scripts.
void UI_CardItem::IsShow(bool isShow) {
    if (canvasGroup) canvasGroup->SetAlpha(isShow ? 1.0f : 0.0f);
}

// Markers are switched off first because a card can be filled again with another item; UpdateUI
// then turns on those that apply.
void UI_CardItem::SetData(const ItemDataPtr& data, bool showSGradeIcon) {
    _itemData = data;
    _showSGradeIcon = showSGradeIcon;
    SetNodeActive(IconCheck.Get(), false);
    SetNodeActive(IconNoti.Get(), false);
    SetNodeActive(lockPanel.Get(), false);
    SetNodeActive(inUsePanel.Get(), false);
    SetNodeActive(sGradeIcon.Get(), false);
    const ItemConfig* config = data ? data->ConfigItem() : nullptr;
    // Null data and an item without a definition both hide the card. In the second case _itemData
    // stays set, which is why later code tests _configItem as well.
    if (!config) {
        _configItem = nullptr;
        IsShow(false);
        return;
    }
    IsShow(true);
    _configItem = config;
    SetFrameSprite(RaritySetUp::GetRarityFrame(data->Rarity()));
    ApplyRarityFrameImageSettings();
    SetIconSprite(SpriteStoreConfig::GetItemIcon(config));
    UpdateUI();
}

// A reward with an item definition takes the item path and then gets the reward frame on top. One
// without a definition is dressed here, with _configItem left null.
void UI_CardItem::SetData(const RewardData& reward) {
    const int64_t quantity = RewardQuantity(reward);
    if (!reward.HasRewardIdentity() || quantity <= 0) {
        IsShow(false);
        return;
    }
    const std::string code = reward.GetDisplayCode();
    if (const ItemConfig* config = ItemConfigManager::GetConfig(code)) {
        // A reward that names no rarity takes the definition's base rarity.
        const Rarity rarity = reward.Rarity != Rarity::None ? reward.Rarity : config->RarityBase;
        // The card shows a stand-alone item at level 1, made for display and not taken from the
        // player's bag.
        SetData(std::make_shared<ItemData>(code, int32_t(quantity), rarity, 1), _rewardSGradeIcon);
        ApplyRewardItemFrame(rarity, AsEquipment(config) != nullptr);
        return;
    }
    const Rarity rarity = reward.GetDisplayRarity();
    _itemData = std::make_shared<ItemData>(code, int32_t(quantity), rarity, 1);
    _configItem = nullptr;
    SetNodeActive(IconCheck.Get(), false);
    SetNodeActive(IconNoti.Get(), false);
    SetNodeActive(lockPanel.Get(), false);
    SetNodeActive(inUsePanel.Get(), false);
    SetNodeActive(sGradeIcon.Get(), false);
    IsShow(true);
    SetIconSprite(RewardIconOf(reward, code));
    if (imageItem) imageItem->Color = kit::White;
    ApplyRewardItemFrame(rarity, false);
    // Marks the frame to be skipped by a layout group, which would otherwise place it like an
    // ordinary child.
    if (imageBg) imageBg->GetNode().GetOrAdd<engine::ui::LayoutElement>().IgnoreLayout = true;
    // With no definition the notification, in-use and special markers stay off, so this mainly
    // sets the quantity and level labels.
    UpdateUI();
}

bool UI_CardItem::ShouldShowQuantity(int quantity) const { return quantity > 1; }

// An empty text hides the label: level 1 shows nothing, level 2 shows "Lv.2".
std::string UI_CardItem::FormatLevelLabel(int level) const {
    if (level < 2) return {};
    return engine::Format("Lv.{0}", level);
}

// A missing item counts as quantity 0 and level 0, which hides both labels.
void UI_CardItem::UpdateUI() {
    const int quantity = _itemData ? _itemData->quantity : 0;
    if (textQuantity) {
        // ShouldShowQuantity must answer false for 0: the text line below reads _itemData without
        // a null check and relies on that.
        const bool show = ShouldShowQuantity(quantity);
        textQuantity->SetEnabled(show);
        if (show) textQuantity->SetText(QuantityText(_itemData->codeItem, quantity));
    }
    if (textLevelItem) {
        const std::string level = FormatLevelLabel(_itemData ? _itemData->level : 0);
        textLevelItem->SetEnabled(!level.empty());
        if (!level.empty()) textLevelItem->SetText(level);
    }
    CheckNotiIcon();
    RefreshInUseAndSpecialMarker();
    // Runs last, so a visual-only card ends without notification, check or lock whatever the steps
    // before it showed.
    if (isVisual) ApplyVisualOnlyState();
}

// Without a player model nothing counts as worn.
bool UI_CardItem::IsEquipped() const {
    PlayerModel* model = CurrentPlayerModel();
    return model && _itemData && model->EquipmentPlayer.HasItem(_itemData.get());
}

void UI_CardItem::RefreshInUseAndSpecialMarker() {
    // While the merge tab is open, worn gear says so on every card that shows it: in the tab's list, where it stands
    // beside the bag's, and in its slot.
    SetNodeActive(inUsePanel.Get(), Tab_Merge::OpenTab() && _configItem && IsEquipped());
    // Needs the caller's consent from SetData as well as special equipment.
    SetNodeActive(sGradeIcon.Get(), _showSGradeIcon && _configItem && _configItem->ItemType == ItemType::Equipment &&
                                        _configItem->SpecialItem);
}

// The mark has two meanings. With the merge tab open it says the item can be merged and is not yet
// selected; otherwise it says the item is new, or worn and ready to upgrade.
void UI_CardItem::CheckNotiIcon() {
    if (isVisual || !_itemData || !_configItem) {
        SetNodeActive(IconNoti.Get(), false);
        HideMergeAvailabilityNoti();
        return;
    }
    if (Tab_Merge* tab = Tab_Merge::OpenTab()) {
        ApplyMergeAvailabilityNoti(tab->IsMergeReady(_itemData.get()) &&
                                   tab->GetMergeListSelectionState(_itemData.get()) !=
                                       MergeListSelectionState::Selected);
        return;
    }
    SetNodeActive(IconNoti.Get(), ShouldShowIconNoti());
    ApplyNewItemNoti(_itemData->isNewItem);
}

bool UI_CardItem::ShouldShowIconNoti() const {
    return _itemData && (_itemData->isNewItem || (IsEquipped() && ItemConfigManager::CanUpgradeItem(_itemData.get())));
}

// The plain card already counts new items in ShouldShowIconNoti, so it needs no second mark and
// ignores the flag.
void UI_CardItem::ApplyNewItemNoti(bool /*show*/) { HideMergeAvailabilityNoti(); }

void UI_CardItem::ApplyMergeAvailabilityNoti(bool show) { SetNodeActive(IconNoti.Get(), show); }

// Passing false just lifts the flag. The notification returns with the next UpdateUI, the check
// and lock with the next merge list state.
void UI_CardItem::SetVisualOnly(bool visualOnly) {
    isVisual = visualOnly;
    if (isVisual) ApplyVisualOnlyState();
}

void UI_CardItem::ApplyVisualOnlyState() {
    SetNodeActive(IconNoti.Get(), false);
    HideMergeAvailabilityNoti();
    SetNodeActive(IconCheck.Get(), false);
    SetNodeActive(lockPanel.Get(), false);
}

void UI_CardItem::SetPointerInteractionEnabled(bool enabled) {
    if (canvasGroup) canvasGroup->SetBlocksRaycasts(enabled);
    // Until OnEnable has found the root image, the node's own image is switched directly.
    if (_rootHitImage)
        _rootHitImage->RaycastTarget = enabled;
    else if (auto* own = GetNode().Get<Image>())
        own->RaycastTarget = enabled;
}

// The three states get the same alpha; the check and the lock tell them apart. An unselectable
// card also stops reacting to taps.
void UI_CardItem::ApplyMergeListSelectionState(MergeListSelectionState state) {
    if (canvasGroup) canvasGroup->SetAlpha(MergeListUnselectableAlpha);
    _clickEnabled = state != MergeListSelectionState::Unselectable;
    const bool selected = state == MergeListSelectionState::Selected;
    SetNodeActive(IconCheck.Get(), selected && !isVisual);
    SetNodeActive(lockPanel.Get(), state == MergeListSelectionState::Unselectable && !isVisual);
    // Matches CheckNotiIcon, which shows no merge mark on a selected item.
    if (selected) HideMergeAvailabilityNoti();
}

// SetData does not touch _clickEnabled, so a card locked for one item and reused for another needs
// this call, or a new state, to take taps again. A card without an item or definition goes back to
// hidden.
void UI_CardItem::ClearMergeListSelectionState() {
    _clickEnabled = true;
    SetNodeActive(IconCheck.Get(), false);
    SetNodeActive(lockPanel.Get(), false);
    IsShow(_itemData && _configItem);
}

void UI_CardItem::OnPointerClick(engine::input::PointerEvent& /*event*/) {
    if (!_clickEnabled) return;
    // A visual-only card skips the merge actions and goes to the tooltip even while the merge tab
    // is open.
    if (Tab_Merge* tab = Tab_Merge::OpenTab(); tab && !isVisual) {
        ActionClickTabMerge(*tab);
        return;
    }
    ShowTooltip();
}

void UI_CardItem::ActionClickTabMerge(Tab_Merge& tabMerge) {
    if (!_itemData || !_configItem) return;
    // During a manual merge a tap toggles the item as material; outside it, a tap starts a manual
    // merge with this item.
    if (tabMerge.IsMergeManual()) {
        switch (tabMerge.GetMergeListSelectionState(_itemData.get())) {
        case MergeListSelectionState::Selectable:
            tabMerge.TryAddItemMaterial(_itemData);
            break;
        case MergeListSelectionState::Selected:
            tabMerge.UnselectListItem(_itemData);
            break;
        case MergeListSelectionState::Unselectable:
            break;
        }
        return;
    }
    // An item at the top tier has nothing to merge into, so the player gets a message instead of
    // the merge view.
    if (ItemMergeRules::IsAtMaxMergeTier(_itemData->Rarity())) {
        PopupMessage::Show(Loc::Get("msg_merge_max_rarity"));
        return;
    }
    tabMerge.ShowMergeManual(_itemData);
}

void UI_CardItem::ShowTooltip() {
    if (!_configItem) return;
    // Looking at the item ends its "new" state. The flag sits on the shared item, not on the card,
    // and must be cleared before CheckNotiIcon reads it. This happens for items without a tooltip
    // too.
    if (_itemData) _itemData->isNewItem = false;
    CheckNotiIcon();
    if (_configItem->ItemType != ItemType::Equipment) return;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (auto* tooltip = popups ? popups->ShowHUD<TooltipItem_Equipment>() : nullptr) tooltip->SetData(this);
}

// Shows the count even for a quantity of 1, which ShouldShowQuantity would hide. It reactivates
// the label's node, so call it after HideCardChromeForRewardOverview.
void UI_CardItem::ShowRewardQuantityLabel(bool isGold) {
    if (!textQuantity || !_itemData || _itemData->quantity <= 0) return;
    textQuantity->GetNode().SetActive(true);
    textQuantity->SetEnabled(true);
    textQuantity->SetText(isGold
                              ? "x" + GameResourceTypeDisplay::FormatAmount(GameResourceType::Coin, _itemData->quantity)
                              : QuantityText(_itemData->codeItem, _itemData->quantity));
}

void UI_CardItem::HideCardChromeForRewardOverview() {
    for (Node* node : {IconCheck.Get(), IconNoti.Get(), lockPanel.Get(), inUsePanel.Get(), sGradeIcon.Get()})
        SetNodeActive(node, false);
    // The label nodes are deactivated, not just their components. UpdateUI switches the components
    // alone, so it cannot bring the labels back by itself.
    if (textQuantity) textQuantity->GetNode().SetActive(false);
    if (textLevelItem) textLevelItem->GetNode().SetActive(false);
}

void UI_CardItem::ApplyRewardItemFrame(Rarity tier, bool isEquipment) {
    // A reward can arrive before StartUp has run. Detaching first makes sure the new frame goes to
    // the child and not to the root.
    if (useDetachedRarityFrame) EnsureDetachedRarityFrame();
    const std::string frame = RaritySetUp::GetRewardItemFrame(tier, isEquipment);
    if (frame.empty() || !imageBg) return; // a missing frame leaves the one shown
    SetFrameSprite(frame);
    ApplyRarityFrameImageSettings();
}

void UI_CardItem::ApplyAfkRewardTierFrame(Rarity tier) {
    if (useDetachedRarityFrame) EnsureDetachedRarityFrame();
    const std::string frame = RaritySetUp::GetAfkRewardFrame(tier);
    if (frame.empty() || !imageBg) return;
    SetFrameSprite(frame);
    ApplyRarityFrameImageSettings();
}

// Unlike the two tier setters above, an empty path is applied here and clears the frame.
void UI_CardItem::ApplyBackgroundSprite(std::string_view sprite) {
    SetFrameSprite(sprite);
    ApplyRarityFrameImageSettings();
}

void UI_CardItem::ApplyUniformIconRect() {
    if (!imageItem) return;
    RectTransform& rect = RectTransform::Of(imageItem->GetNode());
    // Anchors inset equally on the four sides with zero offsets make the icon scale with its
    // parent: an inset of 0.1 would give it 80% of the width and height.
    rect.SetAnchors({IconInset, IconInset}, {1 - IconInset, 1 - IconInset});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    rect.SetAnchoredPosition({0, 0});
    imageItem->PreserveAspect = true;
    // Drawn again now that the rect has its new size, since SetPicture asks for the picture at
    // that size.
    SetPicture(imageItem.Get(), _iconSprite);
}

// ---- UI_InventoryGearCard

void UI_InventoryGearCard::StartUp() {
    // Gear boxes carry their own frame.
    useDetachedRarityFrame = false;
    // The base reads the flag to decide on detaching, so it has to be off before this call.
    UI_CardItem::StartUp();
}

// Starts one level earlier than the plain card: level 1 reads "Lv.1". An empty cell, at level 0,
// shows nothing.
std::string UI_InventoryGearCard::FormatLevelLabel(int level) const {
    if (level < 1 || !showLevelText) return {};
    return engine::Format("Lv.{0}", level);
}

// Equipment shows a count from 2 up, anything else from 1, so a single material reads "x1".
bool UI_InventoryGearCard::ShouldShowQuantity(int quantity) const {
    if (_configItem && _configItem->ItemType == ItemType::Equipment) return quantity > 1;
    return quantity > 0;
}

void UI_InventoryGearCard::SetData(const ItemDataPtr& data, bool showSGradeIcon) {
    const bool overview = _rewardOverviewMode;
    UI_CardItem::SetData(data, showSGradeIcon);
    RefreshPlusTierText();
    // In overview mode SetRewardOverviewData dresses the cell itself after the base fill, so the
    // normal dressing is skipped.
    if (overview) return;
    if (_configItem)
        FillGearCell();
    else
        FillEmptyCell();
}

// Replaces the rarity frame of the base fill: equipment gets its gear box and type frame, other
// items a rarity frame without a type frame. Needs _itemData and _configItem set.
void UI_InventoryGearCard::FillGearCell() {
    const Rarity rarity = _itemData->Rarity();
    if (AsEquipment(_configItem)) {
        std::string box = RaritySetUp::GetInventoryGearBox(rarity);
        if (box.empty()) box = RaritySetUp::GetInventoryGearBox(Rarity::Common);
        SetFrameSprite(box);
        ShowTypeFrame(RaritySetUp::GetInventoryTypeFrame(rarity));
    } else {
        std::string frame = RaritySetUp::GetRarityFrame(rarity);
        // An item of rarity None gets no Common fallback; when its frame is empty, the one already
        // shown stays.
        if (frame.empty() && rarity != Rarity::None) frame = RaritySetUp::GetRarityFrame(Rarity::Common);
        if (!frame.empty()) SetFrameSprite(frame);
        HideTypeFrame();
        ShowImage(sEpicIcon.Get(), false);
    }
    RefreshEquipmentTypeIcon(_configItem);
    // Runs again after the dressing, so RefreshSpecialMarker has the last word on sEpicIcon and
    // can undo the hide above.
    UpdateUI();
}

void UI_InventoryGearCard::FillEmptyCell() {
    // The base fill has just hidden the card for want of an item, but an empty cell must stay
    // visible as a box.
    if (canvasGroup) canvasGroup->SetAlpha(1);
    std::string box = SpriteStoreConfig::GetInventoryEmptySlotBox();
    if (box.empty()) box = RaritySetUp::GetInventoryGearBox(Rarity::Common);
    SetFrameSprite(box);
    HideTypeFrame();
    ShowImage(sEpicIcon.Get(), false);
    SetIconSprite({});
    RefreshEquipmentTypeIcon(nullptr);
    RefreshEquippedFrame();
    RefreshSpecialMarker(nullptr);
    HideMergeAvailabilityNoti();
}

// A null or non-gear definition clears the picture and hides the icon, so a reused cell keeps no
// type from its former item.
void UI_InventoryGearCard::RefreshEquipmentTypeIcon(const ItemConfig* config) {
    if (!imageEquipmentType) return;
    const ItemEquipmentConfig* gear = AsEquipment(config);
    const std::string icon = gear ? SpriteStoreConfig::GetEquipmentTypeIcon(gear->EquipmentType) : std::string();
    SetPicture(imageEquipmentType.Get(), icon);
    ShowImage(imageEquipmentType.Get(), !icon.empty());
}

void UI_InventoryGearCard::ShowTypeFrame(std::string_view sprite) {
    _typeFrameSprite = std::string(sprite);
    if (!typeFrame) return;
    typeFrame->GetNode().SetActive(true);
    SetPicture(typeFrame.Get(), sprite);
    typeFrame->SetEnabled(!sprite.empty());
}

void UI_InventoryGearCard::HideTypeFrame() {
    _typeFrameSprite.clear();
    ShowImage(typeFrame.Get(), false);
}

// Plus tiers belong to gear; other items count as 0 and hide the panel and text. A tier of 2 reads
// "+2" on the item's own type frame picture.
void UI_InventoryGearCard::RefreshPlusTierText() {
    const bool gear = AsEquipment(_configItem) != nullptr;
    const int plus = gear && _itemData ? RaritySetUp::GetPlusTier(_itemData->Rarity()) : 0;
    if (plus >= 1) {
        if (epicPlusPanel) {
            epicPlusPanel->GetNode().SetActive(true);
            const std::string sprite = RaritySetUp::GetInventoryTypeFrame(_itemData->Rarity());
            SetPicture(epicPlusPanel.Get(), sprite);
            epicPlusPanel->SetEnabled(!sprite.empty());
        }
        if (textPlusTier) {
            textPlusTier->GetNode().SetActive(true);
            textPlusTier->SetText(engine::Format("+{0}", plus));
        }
        return;
    }
    if (epicPlusPanel) epicPlusPanel->GetNode().SetActive(false);
    if (textPlusTier) textPlusTier->GetNode().SetActive(false);
}

void UI_InventoryGearCard::RefreshEquippedFrame() {
    SetNodeActive(equipedFrame.Get(), !isVisual && showEquippedFrameIndicator && _configItem && IsEquipped());
}

// Goes by SpecialItem alone, whereas the base card's sGradeIcon also needs the caller's flag and
// the equipment type.
void UI_InventoryGearCard::RefreshSpecialMarker(const ItemConfig* config) {
    ShowImage(sEpicIcon.Get(), config && config->SpecialItem);
}

void UI_InventoryGearCard::UpdateUI() {
    // The base reward fill ends in UpdateUI; stopping it here keeps the usual labels and marks out
    // of the overview.
    if (_rewardOverviewMode) return;
    UI_CardItem::UpdateUI();
    RefreshEquippedFrame();
    RefreshSpecialMarker(_configItem);
    RefreshPlusTierText();
}

// New items are left out because ApplyNewItemNoti shows them in notiIconView, which leaves
// IconNoti to upgrades. IsEquipped is false without an item, so the upgrade check gets a real one.
bool UI_InventoryGearCard::ShouldShowIconNoti() const {
    return IsEquipped() && ItemConfigManager::CanUpgradeItem(ItemDataShown().get());
}

void UI_InventoryGearCard::ApplyNewItemNoti(bool show) { NotiIconView::SetVisible(notiIconView.Get(), show); }

void UI_InventoryGearCard::ApplyMergeAvailabilityNoti(bool show) {
    // In the merge tab the upgrade mark gives way, so that a single mark, the merge one, can show.
    SetNodeActive(IconNoti.Get(), false);
    NotiIconView::SetVisible(notiIconView.Get(), show);
}

void UI_InventoryGearCard::HideMergeAvailabilityNoti() { NotiIconView::SetVisible(notiIconView.Get(), false); }

void UI_InventoryGearCard::SetData(const RewardData& reward) {
    UI_CardItem::SetData(reward);
    RefreshPlusTierText();
    if (_rewardOverviewMode) return;
    // Null for a reward without a definition; the helpers below take that as "hide".
    const ItemConfig* config = ItemConfigManager::GetConfig(reward.GetDisplayCode());
    if (AsEquipment(config)) return; // the item fill already dressed it
    HideTypeFrame();
    ShowImage(sEpicIcon.Get(), false);
    RefreshEquipmentTypeIcon(config);
    RefreshSpecialMarker(config);
}

void UI_InventoryGearCard::SetShowEquippedFrameIndicator(bool show) {
    showEquippedFrameIndicator = show;
    RefreshEquippedFrame();
}

void UI_InventoryGearCard::SetShowLevelText(bool show) {
    showLevelText = show;
    // Nothing to redraw on an empty cell; the flag is read at the next fill.
    if (_itemData) UpdateUI();
}

void UI_InventoryGearCard::SetRewardOverviewData(const RewardData& reward) {
    // The flag covers just the base fill, where it makes this class's SetData and UpdateUI return
    // early. It must be off again afterwards, or later normal fills would be skipped too.
    _rewardOverviewMode = true;
    UI_CardItem::SetData(reward);
    _rewardOverviewMode = false;
    RefreshPlusTierText();
    // The base fill has already hidden a reward with no identity or a count that rounds to 0 or
    // less.
    if (!reward.HasRewardIdentity() || RewardQuantity(reward) <= 0) return;
    const ItemEquipmentConfig* gear = reward.RewardType == RewardType::Item
                                          ? AsEquipment(ItemConfigManager::GetConfig(reward.GetDisplayCode()))
                                          : nullptr;
    if (gear) {
        ShowTypeFrame(RaritySetUp::GetInventoryTypeFrame(reward.GetDisplayRarity()));
        RefreshEquipmentTypeIcon(gear);
    } else {
        HideTypeFrame();
        RefreshEquipmentTypeIcon(nullptr);
    }
    SetNodeActive(equipedFrame.Get(), false);
    // This also hides the quantity label, so a caller that wants the count calls
    // ShowRewardQuantityLabel afterwards.
    HideCardChromeForRewardOverview();
    HideMergeAvailabilityNoti();
    ShowImage(sEpicIcon.Get(), gear && gear->SpecialItem);
}

// ---- UI_EquipedSlot

void UI_EquipedSlot::Start() {
    // Null when the slot has no card or a plain one; there is then nothing to set up.
    auto* gear = dynamic_cast<UI_InventoryGearCard*>(visualItem.Get());
    if (!gear) return;
    // Gear in a slot is worn by definition, so the worn frame would say nothing new.
    gear->SetShowEquippedFrameIndicator(false);
    gear->showLevelText = true;
    // The slot may have been filled before Start; drawing again applies the level setting to that
    // item.
    if (gear->ItemDataShown()) gear->UpdateUI();
}

// Card and background exclude each other: an item shows the card and hides the background, null
// does the reverse.
void UI_EquipedSlot::SetData(const ItemDataPtr& item) {
    if (item) {
        if (visualItem) {
            visualItem->GetNode().SetActive(true);
            visualItem->SetData(item, true);
        }
        if (backGround) backGround->SetActive(false);
        return;
    }
    if (visualItem) visualItem->GetNode().SetActive(false);
    if (backGround) backGround->SetActive(true);
}

} // namespace marlow
