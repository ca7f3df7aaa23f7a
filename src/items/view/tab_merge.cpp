/*
 * Keeps the state of one merge recipe (a target piece plus chosen materials) and redraws the
 * recipe cards, item list, confirm button and badge from it. OpenMerge starts in the automatic
 * view, ShowMergeManual picks a target, and taps then reach TryAddItemMaterial, UnselectListItem
 * or OnRecipeCardClicked until OnMergeManual runs the recipe. The list, the card marks and the
 * material test share a cached readiness snapshot, which has to be rebuilt when the inventory
 * changes. Which set of recipe cards is in use follows from the target, so the target must be set
 * before cards are looked up or filled.
 */
#include "items/view/tab_merge.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_slot_upgrade_service.h"
#include "items/inventory/inventory.h"
#include "items/merge/item_merge_rules.h"
#include "items/rarity_set_up.h"
#include "items/view/equipment_bottom_scroller.h"
#include "progression/stats/player_statistics.h"
#include "ui/kit/widgets.h"
#include "ui/popups/popup_reward_over_view.h"

namespace marlow {

namespace {

using Rules = ItemMergeRules;
using Slot = UI_CardMerge::MergeRecipeSlot;

// A function-local static is built on the first call, so it needs no order among the program's
// other statics. Callers both read and assign through the returned reference.
engine::Ref<Tab_Merge>& OpenTabRef() {
    static engine::Ref<Tab_Merge> open;
    return open;
}

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

void PlayMergeSound() {
    if (auto* sounds = SoundManager::Instance()) sounds->PlaySoundFX(SoundFXID::SOUND_FX_GearMerge);
}

// The level a merged gear item takes: its slot's; other items keep their own.
int MergedLevel(const ItemData& item) {
    // With a gear piece stored at level 3 whose slot is at level 7, this gives 7; a piece without
    // a gear type at level 3 stays 3.
    if (auto type = Rules::GetGearType(&item)) return GearSlotUpgradeService::GetSlotLevel(*type);
    return item.level;
}

} // namespace

// Set by OpenMerge and emptied by HideMerge or OnDestroy, so callers must be ready for null.
Tab_Merge* Tab_Merge::OpenTab() { return OpenTabRef().Get(); }

// ---- derived values

int Tab_Merge::MaterialCountRequired() const {
    // The target itself is one of the copies, hence the minus one: if CountMaterialMerge were 3,
    // two materials would be needed.
    if (!itemTargetUpgrade) return ItemConfigManager::CountMaterialMerge - 1;
    return Rules::GetMaterialCount(itemTargetUpgrade->Rarity());
}

// Two pieces in all, the target and one material. Without a target, or when the template has no X2
// visual, the X3 cards are used whatever the recipe needs.
bool Tab_Merge::UseVisualX2() const { return mergeVisualX2 && itemTargetUpgrade && MaterialCountRequired() == 1; }

bool Tab_Merge::CanExecuteManualMerge() const {
    if (!itemTargetUpgrade) return false;
    // Counts filled slots wherever they stand, so gaps don't matter: with two materials required,
    // {A, empty} counts 1 and fails, {A, B} counts 2 and passes.
    const auto filled = std::count_if(_materialSlotItems.begin(), _materialSlotItems.end(),
                                      [](const ItemDataPtr& item) { return item != nullptr; });
    return filled >= MaterialCountRequired();
}

// The answer can change whenever the target changes, so fetch the card anew rather than keep the
// pointer; it is null when the template left that card unset.
UI_CardMerge* Tab_Merge::UI_resultItem() const { return (UseVisualX2() ? resultItemX2 : resultItemX3).Get(); }

UI_CardMerge* Tab_Merge::TargetItem() const { return (UseVisualX2() ? targetItemX2 : targetItemX3).Get(); }

const std::vector<engine::Ref<UI_CardMerge>>& Tab_Merge::ItemSlots() const {
    return UseVisualX2() ? itemSlotsX2 : itemSlotsX3;
}

Inventory* Tab_Merge::InventoryPlayer() const {
    GameManager* game = GameManager::Instance();
    return game ? game->InventoryPlayer() : nullptr;
}

// The cast gives null both for an unset host and for a component that isn't a MergeTabHost, so
// each caller checks the result.
MergeTabHost* Tab_Merge::Host() const { return dynamic_cast<MergeTabHost*>(host.Get()); }

// Built lazily and then reused until a refresh replaces it or HideMerge drops it. Don't hold the
// returned pointer across a refresh, since the snapshot behind it is destroyed.
const MergeReadinessSnapshot* Tab_Merge::MergeSnapshot() {
    if (!_mergeSnapshot)
        if (Inventory* inventory = InventoryPlayer()) _mergeSnapshot.emplace(*inventory);
    return _mergeSnapshot ? &*_mergeSnapshot : nullptr;
}

// ---- life

void Tab_Merge::Start() {
    // A reference set by the template wins; the search by name runs just when it is empty. It must
    // come before the badge refresh at the end of Start, which does nothing without the icon.
    if (!autoMergeNotiIcon && btnMergeAuto)
        if (engine::Node* badge = btnMergeAuto->GetNode().Find("NotiIcon")) autoMergeNotiIcon = engine::Ref(badge);
    if (!mergeManualLabel && btnMergeManual)
        if (auto* label = btnMergeManual->GetNode().GetInChildren<engine::ui::Label>(true))
            mergeManualLabel = engine::Ref(label);
    BindRecipeCards();
    ShowVisualForCurrentMode();
    EnsureMaterialSlots();
    if (btnMergeAuto) {
        // Listeners already on the button are dropped first, so that one click runs the merge
        // once.
        btnMergeAuto->OnClick.RemoveAllListeners();
        btnMergeAuto->OnClick.Add(*this, &Tab_Merge::OnMergeAll);
        // A merge sounds itself.
        kit::TakesOwnSound(*btnMergeAuto);
    }
    if (btnMergeManual) {
        btnMergeManual->OnClick.RemoveAllListeners();
        btnMergeManual->OnClick.Add(*this, &Tab_Merge::OnMergeManual);
        kit::TakesOwnSound(*btnMergeManual);
    }
    if (btnClose) {
        btnClose->OnClick.RemoveAllListeners();
        btnClose->OnClick.Add(*this, &Tab_Merge::OnBackToInventory);
    }
    _started = true;
    RefreshMergeButton();
    RefreshAutoMergeNotiIcon();
}

void Tab_Merge::OnEnable() {
    RefreshAutoMergeNotiIcon();
    RefreshVisibleRows();
}

// Covers a tab destroyed while still open, when HideMerge has not run: the inventory must not keep
// calling a tab that is gone.
void Tab_Merge::OnDestroy() {
    if (_subscribed)
        if (Inventory* inventory = InventoryPlayer()) inventory->OnUpdate.Remove(*this, &Tab_Merge::OnInventoryUpdated);
    if (OpenTabRef().Get() == this) OpenTabRef() = {};
}

void Tab_Merge::BindRecipeCards() {
    // Both visuals are bound up front, so switching between them needs no rebinding. A material
    // card's index is also its index in _materialSlotItems; result and target have no such place
    // and get -1.
    const auto bind = [this](engine::Ref<UI_CardMerge>& result, engine::Ref<UI_CardMerge>& target,
                             std::vector<engine::Ref<UI_CardMerge>>& materials) {
        if (result) result->BindRecipeSlot(*this, Slot::Result, -1);
        if (target) target->BindRecipeSlot(*this, Slot::Target, -1);
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i]) materials[i]->BindRecipeSlot(*this, Slot::Material, static_cast<int>(i));
    };
    bind(resultItemX3, targetItemX3, itemSlotsX3);
    bind(resultItemX2, targetItemX2, itemSlotsX2);
}

void Tab_Merge::ShowVisualForCurrentMode() {
    const bool two = UseVisualX2();
    SetActive(mergeVisualX2, two);
    SetActive(mergeVisualX3, !two);
}

// One list serves both visuals, so it takes the longer length: with two X3 cards and one X2 card
// it holds two entries. A change of length discards the chosen materials.
void Tab_Merge::EnsureMaterialSlots() {
    const size_t length = std::max(itemSlotsX3.size(), itemSlotsX2.size());
    if (_materialSlotItems.size() != length) _materialSlotItems.assign(length, nullptr);
}

void Tab_Merge::ClearMaterialSlots() {
    EnsureMaterialSlots();
    std::fill(_materialSlotItems.begin(), _materialSlotItems.end(), nullptr);
}

// ---- opening and closing

void Tab_Merge::OpenMerge() {
    _isOpened = true;
    OpenTabRef() = engine::Ref(this);
    GetNode().SetActive(true);
    SetActive(tabEquipment, false);
    // The flag keeps a second OpenMerge without a HideMerge between from adding the listener
    // twice, which would run each refresh twice.
    if (Inventory* inventory = InventoryPlayer(); inventory && !_subscribed) {
        inventory->OnUpdate.Add(*this, &Tab_Merge::OnInventoryUpdated);
        _subscribed = true;
    }
    ShowMerge();
    if (MergeTabHost* screen = Host()) screen->SetMergeOverlayChromeVisible(false);
}

// The recipe is emptied before the node is hidden, so reopening never starts from an old target.
// The screen's inventory is refreshed in either case; the flag decides just whether its
// surrounding controls come back.
void Tab_Merge::HideMerge(bool restoreOverlayChrome) {
    ResetMergeState();
    _isOpened = false;
    // Compared first, so that closing this tab doesn't unregister another one that has opened
    // since.
    if (OpenTabRef().Get() == this) OpenTabRef() = {};
    GetNode().SetActive(false);
    SetActive(tabEquipment, true);
    if (_subscribed) {
        if (Inventory* inventory = InventoryPlayer()) inventory->OnUpdate.Remove(*this, &Tab_Merge::OnInventoryUpdated);
        _subscribed = false;
    }
    // Changes made while the tab is closed don't reach OnInventoryUpdated, so a kept snapshot
    // could be stale at the next opening.
    _mergeSnapshot.reset();
    MergeTabHost* screen = Host();
    if (screen) screen->RefreshInventoryAfterMerge();
    if (screen && restoreOverlayChrome) screen->SetMergeOverlayChromeVisible(true);
}

void Tab_Merge::ResetMergeState() {
    _isMergeManual = false;
    itemTargetUpgrade = nullptr;
    ClearMaterialSlots();
}

// ---- the automatic view

void Tab_Merge::ShowMerge() {
    _isMergeManual = false;
    if (btnMergeAuto) btnMergeAuto->GetNode().SetActive(true);
    // Without a target UseVisualX2 is false, so the X3 cards are the ones about to be shown and
    // the ones emptied below. The target must be cleared before ShowVisualForCurrentMode, or the
    // old recipe's visual could stay up.
    itemTargetUpgrade = nullptr;
    for (UI_CardMerge* card : {resultItemX3.Get(), targetItemX3.Get()})
        if (card) card->SetData(nullptr);
    for (const auto& card : itemSlotsX3)
        if (card) card->SetData(nullptr);
    ClearMaterialSlots();
    ShowVisualForCurrentMode();
    RefreshAutoMergeNotiIcon();
    RefreshMergeButton();
    RefreshList();
}

void Tab_Merge::RefreshList() {
    Inventory* inventory = InventoryPlayer();
    if (!inventory) return;
    std::vector<ItemDataPtr> list = inventory->GetListEquipmentForMergeDisplay();
    // Rebuilt before the sort, which reads it; the cards then answer IsMergeReady from the same
    // snapshot. The empty last argument means that no selection state takes part in the order.
    _mergeSnapshot.emplace(*inventory);
    inventory->SortEquipmentForMergeTab(list, &*_mergeSnapshot, {});
    if (itemScrollerAll) itemScrollerAll->SetData(list, false, true);
    RefreshAutoMergeNotiIcon();
    RefreshVisibleRows();
}

void Tab_Merge::RefreshVisibleRows() {
    if (itemScrollerAll) itemScrollerAll->RefreshVisibleRows();
}

// The snapshot is renewed first because both refreshes read it. In the manual view the list keeps
// its rows and order, so cards don't move while the player is choosing; the automatic view fetches
// and sorts the list again.
void Tab_Merge::OnInventoryUpdated() {
    Inventory* inventory = InventoryPlayer();
    if (!inventory) return;
    _mergeSnapshot.emplace(*inventory);
    if (_isMergeManual)
        RefreshManualView(false);
    else
        RefreshList();
}

void Tab_Merge::RefreshAutoMergeNotiIcon() {
    if (!autoMergeNotiIcon) return;
    Inventory* inventory = InventoryPlayer();
    const bool show = inventory && inventory->HasAutoMergeableItems();
    autoMergeNotiIcon->SetActive(show);
    // Being the last sibling draws the badge over the button's other children.
    if (show) autoMergeNotiIcon->SetAsLastSibling();
}

// ---- the cards of the list

bool Tab_Merge::IsMergeReady(const ItemData* item) {
    const MergeReadinessSnapshot* snapshot = MergeSnapshot();
    return snapshot && snapshot->IsMergeReady(item);
}

MergeListSelectionState Tab_Merge::GetMergeListSelectionState(const ItemData* item) {
    if (!item || !_isMergeManual || !itemTargetUpgrade) return MergeListSelectionState::Unselectable;
    // Tested before the material check, because CanBeMergeMaterial refuses the target itself and
    // would mark it unselectable.
    if (ItemData::AreSameItem(item, itemTargetUpgrade.get()) || IsChosenMaterial(item))
        return MergeListSelectionState::Selected;
    return CanBeMergeMaterial(item) ? MergeListSelectionState::Selectable : MergeListSelectionState::Unselectable;
}

bool Tab_Merge::IsChosenMaterial(const ItemData* item) const {
    return std::any_of(_materialSlotItems.begin(), _materialSlotItems.end(), [item](const ItemDataPtr& chosen) {
        return chosen && ItemData::AreSameItem(chosen.get(), item);
    });
}

// A worn piece is decided by the target's rarity alone, while an unworn one must be found in the
// snapshot's bag. Not const, since asking for the snapshot may build it.
bool Tab_Merge::CanBeMergeMaterial(const ItemData* item) {
    if (!item || !itemTargetUpgrade || ItemData::AreSameItem(item, itemTargetUpgrade.get())) return false;
    if (!Rules::CanBeMaterialFor(item, itemTargetUpgrade.get())) return false;
    Inventory* inventory = InventoryPlayer();
    if (inventory && inventory->IsEquipped(item)) return Rules::CanUseEquippedAsMaterial(itemTargetUpgrade->Rarity());
    const MergeReadinessSnapshot* snapshot = MergeSnapshot();
    return snapshot && snapshot->IsInBag(item);
}

// A card that is empty, or shown outside the manual view, has its mark cleared, so a card reused
// for another row doesn't keep the old one.
void Tab_Merge::ApplyMergeListCardVisual(UI_CardItem& card) {
    if (_isOpened && card.ItemDataShown()) {
        card.CheckNotiIcon();
        if (_isMergeManual) {
            card.ApplyMergeListSelectionState(GetMergeListSelectionState(card.ItemDataShown().get()));
            return;
        }
    }
    card.ClearMergeListSelectionState();
}

// ---- the manual merge

void Tab_Merge::ShowMergeManual(const ItemDataPtr& item) {
    // A piece without a code or config, or already at the top tier, can't be a target; the current
    // view then stays as it was.
    if (!item || item->codeItem.empty() || !item->ConfigItem() || Rules::IsAtMaxMergeTier(item->Rarity())) return;
    _isMergeManual = true;
    if (btnMergeAuto) btnMergeAuto->GetNode().SetActive(false);
    ClearMaterialSlots();
    item->EnsureInstanceId();
    // Set before the preview, the visual and the card lookups below, which all derive the recipe's
    // size from it.
    itemTargetUpgrade = item;
    RefreshResultPreview();
    ShowVisualForCurrentMode();
    if (UI_CardMerge* target = TargetItem()) {
        target->SetData(DisplayCopy(*item, item->Rarity(), item->level));
        target->Hightlight(true);
    }
    for (const auto& card : ItemSlots())
        if (card) card->SetData(nullptr);
    RefreshManualView(true);
}

// Resorting happens when a target is picked, bringing the list into the order of the new recipe.
// Later taps pass false, so the rows stay in place and just their marks change.
void Tab_Merge::RefreshManualView(bool resort) {
    if (resort) {
        if (Inventory* inventory = InventoryPlayer()) {
            if (itemTargetUpgrade) itemTargetUpgrade->EnsureInstanceId();
            for (const ItemDataPtr& material : _materialSlotItems)
                if (material) material->EnsureInstanceId();
            std::vector<ItemDataPtr> list = inventory->GetListEquipmentForMergeDisplay();
            _mergeSnapshot.emplace(*inventory);
            // The sort key is the numeric value of the selection state. Computing it reads the
            // snapshot, so that has to be fresh by this point.
            inventory->SortEquipmentForMergeTab(list, &*_mergeSnapshot, [this](const ItemData& item) {
                return static_cast<int>(GetMergeListSelectionState(&item));
            });
            if (itemScrollerAll) itemScrollerAll->SetData(list, false, true);
        }
    }
    RefreshVisibleRows();
    RefreshMergeButton();
    RefreshAutoMergeNotiIcon();
}

void Tab_Merge::RefreshResultPreview() {
    UI_CardMerge* result = UI_resultItem();
    if (!result) return;
    if (!itemTargetUpgrade) {
        result->SetData(nullptr);
        return;
    }
    const Rarity next = RaritySetUp::NextGearTier(itemTargetUpgrade->Rarity());
    // Uses the level that OnMergeManual will give the piece, so the preview and the merged result
    // agree.
    result->SetData(DisplayCopy(*itemTargetUpgrade, next, MergedLevel(*itemTargetUpgrade)));
    result->Hightlight(true);
}

void Tab_Merge::RefreshMaterialSlots() {
    RefreshResultPreview();
    const auto& cards = ItemSlots();
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        // The bounds check lets a visual have more cards than there are stored slots; the extra
        // ones are shown empty.
        const ItemDataPtr material = i < _materialSlotItems.size() ? _materialSlotItems[i] : nullptr;
        if (!material) {
            cards[i]->SetData(nullptr);
            continue;
        }
        cards[i]->SetData(DisplayCopy(*material, material->Rarity(), material->level));
        cards[i]->Hightlight(true);
    }
}

// True just when a piece was placed. Taking one back or tapping with a full recipe returns false,
// yet still redraws the view; a piece that doesn't fit returns before anything changes.
bool Tab_Merge::TryAddItemMaterial(const ItemDataPtr& item) {
    if (!_isMergeManual || !itemTargetUpgrade || !CanBeMergeMaterial(item.get())) return false;
    EnsureMaterialSlots();
    bool placed = false;
    if (IsChosenMaterial(item.get())) {
        RemoveMaterial(item.get()); // a second tap takes it back
    } else if (CanExecuteManualMerge()) {
        // every slot the recipe needs is full
    } else {
        // Keeps pieces out of slots the recipe doesn't use: with two stored slots and one material
        // required, the limit is 1 and the second slot stays empty.
        const auto limit = std::min(_materialSlotItems.size(), static_cast<size_t>(MaterialCountRequired()));
        for (size_t i = 0; i < limit; ++i)
            if (!_materialSlotItems[i]) {
                _materialSlotItems[i] = item;
                placed = true;
                break;
            }
    }
    RefreshMaterialSlots();
    RefreshManualView(false);
    return placed;
}

// Leaves a gap instead of shifting the rest: taking A from {A, B} gives {empty, B}, and the next
// piece added goes into the first slot.
void Tab_Merge::RemoveMaterial(const ItemData* item) {
    for (ItemDataPtr& chosen : _materialSlotItems)
        if (chosen && ItemData::AreSameItem(chosen.get(), item)) chosen = nullptr;
}

void Tab_Merge::UnselectListItem(const ItemDataPtr& item) {
    if (!_isMergeManual || !itemTargetUpgrade || !item) return;
    if (ItemData::AreSameItem(item.get(), itemTargetUpgrade.get())) {
        // A recipe can't exist without its target, so giving it up drops the materials too and
        // returns to the automatic view.
        ShowMerge();
        return;
    }
    RemoveMaterial(item.get());
    RefreshMaterialSlots();
    RefreshManualView(false);
}

void Tab_Merge::OnRecipeCardClicked(UI_CardMerge::MergeRecipeSlot slot, int materialIndex) {
    // Handled before the mode check, so the result card answers a tap in both views.
    if (slot == Slot::Result) {
        if (UI_CardMerge* result = UI_resultItem()) result->ShowItemInfo();
        return;
    }
    if (!_isMergeManual) return;
    if (slot == Slot::Target) {
        ShowMerge();
        return;
    }
    // Also turns away the -1 that non-material cards carry.
    if (materialIndex < 0 || materialIndex >= static_cast<int>(_materialSlotItems.size())) return;
    if (!_materialSlotItems[static_cast<size_t>(materialIndex)]) return;
    _materialSlotItems[static_cast<size_t>(materialIndex)] = nullptr;
    RefreshMaterialSlots();
    RefreshManualView(false);
}

void Tab_Merge::RefreshMergeButton() {
    if (!btnMergeManual) return;
    const bool can = CanExecuteManualMerge();
    kit::SetStyle(*btnMergeManual, can ? canMergeSprite : cannotMergeSprite);
    if (mergeManualLabel) mergeManualLabel->Color = can ? canMergeTextColor : cannotMergeTextColor;
}

void Tab_Merge::OnMergeManual() {
    if (!CanExecuteManualMerge()) return;
    // Own references to the target and, below, to the materials keep the pieces alive and the loop
    // steady even if listeners change the tab's state.
    ItemDataPtr target = itemTargetUpgrade;
    Inventory* inventory = InventoryPlayer();
    GameManager* game = GameManager::Instance();
    Equipment* equipment = game ? game->EquipmentPlayer() : nullptr;

    const auto type = Rules::GetGearType(target.get());
    if (type) target->level = GearSlotUpgradeService::GetSlotLevel(*type);
    const Rarity next = RaritySetUp::NextGearTier(target->Rarity());
    if (next == Rarity::None) return;
    const int level = target->level;
    const bool targetWorn = equipment && equipment->HasItem(target.get());
    // The worn target is changed in place, so its modifiers must come off while it still has the
    // old rarity; those of the new rarity go on further down. Changing the rarity first would make
    // the removal work from the wrong values.
    if (targetWorn) equipment->RemoveStatModifier(*target);
    target->rarity = next;
    PlayMergeSound();
    Inventory::SendMergeGearAnalytics(target->codeItem, next);
    PlayerStatistics::AddStatistic(PlayerStatistics::Merge_Times, 1);

    // Worn slots whose item changes: the target's, and those of worn materials used up.
    std::vector<EquipmentType> wornSlots;
    if (targetWorn && type) wornSlots.push_back(*type);
    const std::vector<ItemDataPtr> materials = _materialSlotItems;
    for (const ItemDataPtr& material : materials) {
        if (!material || !inventory) continue;
        // Asked before the material is consumed, because afterwards it may no longer count as worn
        // and its slot would go unrefreshed.
        if (equipment && equipment->HasItem(material.get()))
            if (auto materialType = Rules::GetGearType(material.get())) wornSlots.push_back(*materialType);
        inventory->ConsumeMergeMaterial(material.get());
    }
    // Comes after the loop, so listeners see the inventory with all materials used. This tab is
    // still in manual mode here and merely redraws; ShowMerge at the end resets it.
    if (inventory) inventory->NotifyUpdated();
    // A worn target implies an equipment and therefore a game, so neither is checked again for
    // null.
    if (targetWorn) {
        equipment->AddStatModifier(*target);
        if (PlayerModel* model = game->PlayerModel()) model->RefreshEffectivePlayerStats();
    }
    // The screen's worn slots follow the inventory only when the screen is reopened, so refresh them here.
    if (MergeTabHost* screen = Host())
        for (EquipmentType slot : wornSlots)
            screen->RefreshEquippedSlot(slot);

    // A merge uses up pieces of gear: it reaches the save file at once, so that a killed game loses nothing.
    if (game) game->SaveGameNow();

    RewardData reward{RewardType::Item, target->codeItem, next, 1, level};
    PopupRewardOverView::ShowAlreadyGrantedRewards({reward});
    ShowMerge();
}

// Works on the whole inventory and ignores the manual recipe; its button is hidden while a target
// is chosen. The list is rebuilt last, from the inventory as the merge left it.
void Tab_Merge::OnMergeAll() {
    if (Inventory* inventory = InventoryPlayer()) inventory->MergeItemsAuto();
    if (GameManager* game = GameManager::Instance()) game->SaveGameNow();
    PlayMergeSound();
    RefreshList();
}

// The cards get an object of their own, so the preview can show a higher rarity or another level
// without touching the piece the player owns.
ItemDataPtr Tab_Merge::DisplayCopy(const ItemData& item, Rarity rarity, int level) {
    return std::make_shared<ItemData>(item.codeItem, 1, rarity, level);
}

} // namespace marlow
