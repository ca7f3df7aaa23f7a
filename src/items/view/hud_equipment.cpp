/*
 * Drives the equipment screen and the plainer inventory screen: it fills their grids from the
 * player's inventory and keeps them current while they are shown. Show attaches the listeners,
 * cleans up the bag, fills slots, grid and hero preview, and then informs the tutorials; Hide
 * detaches the model and language listeners again. Changes in the model arrive as events, and they
 * refill the grid only while the bag is on view. The merge tab lies over the bag, so several
 * methods ask first whether it is open. The last group of methods finds cards for the tutorials,
 * scrolling the grid when no existing card shows the item.
 */
#include "items/view/hud_equipment.h"

#include <algorithm>
#include <string>

#include "campaign/home/main_tabs_bottom.h"
#include "campaign/ui/tab_button_enum.h"
#include "combat/units/hero_skin_helper.h"
#include "combat/weapons/equipment_weapon.h"
#include "engine/anim/rig_player.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/ui_rig.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config.h"
#include "items/equipment/equipment.h"
#include "items/inventory/inventory.h"
#include "items/profile_access.h"
#include "items/view/equipment_bottom_scroller.h"
#include "items/view/tab_merge.h"
#include "items/view/ui_card_item.h"
#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial/controllers/tut_controller_use_equipment.h"
#include "tutorial/tut_manager.h"
#include "ui/effects/resource_bar.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/noti_icon_view.h"

namespace marlow {

namespace {

// Gives null when there is no screen manager, when the bar does not exist, or when the screen
// under that name is of another type, so callers check the result.
MainTabsBottom* TabBar() {
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    return screens ? dynamic_cast<MainTabsBottom*>(screens->GetHUD(MainTabsBottom::HudName)) : nullptr;
}

// Supplies the last part of the translation key that LocalizeGenderOptions puts together. Whatever
// is not Female counts as male.
std::string GenderName(HeroGender gender) { return gender == HeroGender::Female ? "female" : "male"; }

} // namespace

HUDEquipment* HUDEquipment::Instance() {
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    return screens ? screens->GetHUD<HUDEquipment>() : nullptr;
}

void HUDEquipment::Start() {
    BaseHUD::Start();
    CollectEquippedSlots();
}

// Goes through the direct children of the container and files each slot under its equipment type.
// Running it again enters the same slots under the same keys, so it does not matter that both
// Start and Show may call it.
void HUDEquipment::CollectEquippedSlots() {
    if (!equippedContainer) return;
    // A later slot of the same type replaces an earlier one.
    for (size_t index = 0; index < equippedContainer->ChildCount(); ++index)
        if (auto* slot = equippedContainer->Child(index).Get<UI_EquipedSlot>())
            _equippedUISlots[slot->equipmentType] = engine::Ref(slot);
}

void HUDEquipment::OnDestroy() {
    Unsubscribe();
    if (_languageSubscribed)
        LocalizationManager::Instance().LanguageChanged.Remove(*this, &HUDEquipment::OnLanguageChanged);
    _languageSubscribed = false;
    BaseHUD::OnDestroy();
}

void HUDEquipment::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // Start has not run on the first show: the slots are entered here too.
    if (_equippedUISlots.empty()) CollectEquippedSlots();
    if (btnSetupMerge) {
        // The screen can be shown many times, so the listeners are cleared before the handler is
        // added. Otherwise the second show would run OnSetupMerge twice per tap, opening the tab
        // and closing it again.
        btnSetupMerge->OnClick.RemoveAllListeners();
        btnSetupMerge->OnClick.Add(*this, &HUDEquipment::OnSetupMerge);
        btnSetupMerge->SetInteractable(true);
    }
    SetResourceBarVisible(true);
    if (tab_Merge) tab_Merge->HideMerge(true);
    Subscribe();
    // Has to come before the grid is filled: the grid works on its own copy of the list, and a
    // duplicate removed afterwards would stay on view until the next refill.
    if (PlayerModel* model = CurrentPlayerModel()) model->InventoryPlayer.RemoveEquippedGearDuplicatesFromBag();
    UpdateUI_InventoryEquipment();
    for (const auto& [type, slot] : _equippedUISlots)
        RefreshEquippedSlot(type);
    if (!_languageSubscribed) {
        LocalizationManager::Instance().LanguageChanged.Add(*this, &HUDEquipment::OnLanguageChanged);
        _languageSubscribed = true;
    }
    if (genderDropdown) {
        genderDropdown->OnValueChanged.RemoveAllListeners();
        genderDropdown->OnValueChanged.Add(*this, &HUDEquipment::OnGenderChanged);
    }
    LocalizeGenderOptions();
    // Sets the dropdown without raising its change event, so OnGenderChanged does not run here.
    // That is why the preview is updated by a call of its own.
    LoadGenderFromSave();
    UpdatePreview();
    if (TutManager* tut = TutManager::Instance()) {
        if (TutController_OpenChest* lesson = tut->GetOpenChestTutController())
            lesson->OpenChest_OnEquipmentHudShown(*this);
        if (TutController_UseEquipment* lesson = tut->GetUseEquipmentTutController())
            lesson->UseEquipment_OnEquipmentHudShown(*this);
    }
    // The order of these two steps matters. CheckNewItem clears the flags that mark new items, so
    // the new gear has to be noted down first, or the lessons could no longer tell which piece was
    // new.
    RememberNewGear();
    if (PlayerModel* model = CurrentPlayerModel()) model->InventoryPlayer.CheckNewItem();
}

void HUDEquipment::RememberNewGear() {
    PlayerModel* model = CurrentPlayerModel();
    if (!model) return;
    // Weak pointers, so that remembering a piece does not keep it alive after it has been merged
    // or sold. WasNewAtShow skips the entries whose item is gone.
    std::vector<std::weak_ptr<ItemData>> fresh;
    for (const ItemDataPtr& item : model->InventoryPlayer.GetListEquipmentNotEquipped())
        if (item && item->isNewItem) fresh.push_back(item);
    // A second show finds the flags cleared by the first: what was new then is kept.
    if (!fresh.empty()) _newGearAtShow = std::move(fresh);
}

bool HUDEquipment::WasNewAtShow(const ItemData* item) const {
    for (const std::weak_ptr<ItemData>& remembered : _newGearAtShow)
        if (ItemDataPtr held = remembered.lock(); held && ItemData::AreSameItem(held.get(), item)) return true;
    return false;
}

void HUDEquipment::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    // Read before HideMerge, which closes the tab; asked afterwards, the answer would be no and
    // the tab bar would not be brought back.
    const bool mergeWasOpen = IsMergeTabOpen();
    if (tab_Merge) tab_Merge->HideMerge(false);
    // Passes false because the player is leaving this screen: selecting the equipment tab again
    // would pull him back to it.
    if (mergeWasOpen) RestoreMainTabsBottomAfterOverlay(false);
    if (resourceBar) {
        resourceBar->Hide();
        resourceBar->GetNode().SetActive(false);
    }
    if (genderDropdown) genderDropdown->OnValueChanged.RemoveAllListeners();
    if (_languageSubscribed)
        LocalizationManager::Instance().LanguageChanged.Remove(*this, &HUDEquipment::OnLanguageChanged);
    _languageSubscribed = false;
    Unsubscribe();
}

void HUDEquipment::Subscribe() {
    PlayerModel* model = CurrentPlayerModel();
    if (!model) return;
    // Removed first, so a second Show never listens twice.
    model->InventoryPlayer.OnUpdate.Remove(*this, &HUDEquipment::OnInventoryUpdated);
    model->EquipmentPlayer.OnUpdateEquipped.Remove(*this, &HUDEquipment::OnEquippedUpdated);
    model->InventoryPlayer.OnUpdate.Add(*this, &HUDEquipment::OnInventoryUpdated);
    model->EquipmentPlayer.OnUpdateEquipped.Add(*this, &HUDEquipment::OnEquippedUpdated);
    _subscribed = true;
}

// Reached from both Hide and OnDestroy. The flag turns the second call into a no-op, and it is
// cleared even when there is no model left to detach from.
void HUDEquipment::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (PlayerModel* model = CurrentPlayerModel()) {
        model->InventoryPlayer.OnUpdate.Remove(*this, &HUDEquipment::OnInventoryUpdated);
        model->EquipmentPlayer.OnUpdateEquipped.Remove(*this, &HUDEquipment::OnEquippedUpdated);
    }
}

// ---- refreshing

void HUDEquipment::UpdateUI_InventoryEquipment() {
    EquipmentBottomScroller* grid = GetBagScroller();
    PlayerModel* model = CurrentPlayerModel();
    if (!grid || !model) return;
    // The two false arguments choose the order by rarity over the merge tab's order or the given
    // one. SetData also returns to the top, so each refill loses the player's place in the list.
    grid->SetData(model->InventoryPlayer.GetListEquipmentNotEquipped(), false, false);
    CheckNotiIcon();
}

void HUDEquipment::RefreshAfterEquipChange(EquipmentType type) {
    RefreshEquippedSlot(type);
    UpdateUI_InventoryEquipment();
}

void HUDEquipment::RefreshEquippedSlot(EquipmentType type) {
    const auto found = _equippedUISlots.find(type);
    if (found == _equippedUISlots.end() || !found->second) return;
    PlayerModel* model = CurrentPlayerModel();
    // Without a player model the slot is given null. A change of weapon also alters the hero's
    // skin and idle, hence the preview update that follows for that one type.
    found->second->SetData(model ? model->EquipmentPlayer.GetEquipped(type) : nullptr);
    if (type == EquipmentType::Weapon) UpdatePreview();
    if (TutManager* tut = TutManager::Instance())
        if (TutController_OpenChest* lesson = tut->GetOpenChestTutController())
            lesson->OpenChest_OnEquippedGearPrepared(type, this);
}

void HUDEquipment::CheckNotiIcon() {
    PlayerModel* model = CurrentPlayerModel();
    NotiIconView::SetVisible(mergeNotiIcon.Get(), model && model->InventoryPlayer.HasMergeableItems());
    if (tab_Merge) tab_Merge->RefreshAutoMergeNotiIcon();
    for (const auto& [type, slot] : _equippedUISlots)
        if (slot && slot->CardItem()) slot->CardItem()->CheckNotiIcon();
}

void HUDEquipment::OnInventoryUpdated() {
    // An update that arrives while the merge tab covers the bag or the screen is hidden is not
    // drawn. Show fills the grid from the current inventory, so nothing has to be kept for later.
    if (IsEquipmentBagListVisible()) UpdateUI_InventoryEquipment();
}

void HUDEquipment::OnEquippedUpdated(EquipmentType type) {
    // The slot is refreshed in any case, even with the merge tab open; only the refill of the grid
    // depends on the bag being on view.
    RefreshEquippedSlot(type);
    if (IsEquipmentBagListVisible()) UpdateUI_InventoryEquipment();
}

// ---- the merge overlay

bool HUDEquipment::IsMergeTabOpen() const { return tab_Merge && tab_Merge->IsOpened(); }

void HUDEquipment::OnSetupMerge() {
    if (!tab_Merge) return;
    if (tab_Merge->IsOpened())
        tab_Merge->HideMerge(true);
    else
        tab_Merge->OpenMerge();
}

// Hides the resource bar and the tab bar while the merge tab is open and brings both back
// afterwards. Unlike Hide, it also selects the equipment tab again, since the player stays on this
// screen.
void HUDEquipment::SetMergeOverlayChromeVisible(bool visible) {
    SetResourceBarVisible(visible);
    MainTabsBottom* bar = TabBar();
    if (!bar) return;
    if (visible) {
        RestoreMainTabsBottomAfterOverlay(true);
    } else {
        bar->Hide(true);
    }
}

void HUDEquipment::RestoreMainTabsBottomAfterOverlay(bool reselectEquipmentTab) {
    MainTabsBottom* bar = TabBar();
    if (!bar) return;
    bar->RestoreVisibilityAfterOverlay();
    if (reselectEquipmentTab) bar->SelectTab(TabButtonEnum::Equipment);
}

void HUDEquipment::SetResourceBarVisible(bool visible) {
    if (!resourceBar) return;
    if (visible) {
        resourceBar->GetNode().SetActive(true);
        resourceBar->Show();
    } else {
        resourceBar->Hide();
        resourceBar->GetNode().SetActive(false);
    }
}

// The bag counts as on view when the screen is showing, the merge tab is closed and the bag's own
// node is active. With no merge tab, or none that knows its bag, the last condition is taken as
// met.
bool HUDEquipment::IsEquipmentBagListVisible() const {
    const engine::Node* bagPart = tab_Merge ? tab_Merge->EquipmentTab() : nullptr;
    return IsShowing() && !IsMergeTabOpen() && (!bagPart || bagPart->ActiveSelf());
}

EquipmentBottomScroller* HUDEquipment::GetBagScroller() {
    EquipmentBottomScroller* grid = scroller.Get();
    // The stored grid is used as long as it is active and enabled, or when there is no bag node to
    // search. Otherwise the bag is searched, inactive nodes included, and the find is stored for
    // next time. If that fails too, the stored grid is returned even though it is inactive, or
    // null if there is none.
    if ((grid && grid->GetNode().ActiveInHierarchy() && grid->Enabled()) || !tab_Merge || !tab_Merge->EquipmentTab())
        return grid;
    if (auto* found = tab_Merge->EquipmentTab()->GetInChildren<EquipmentBottomScroller>(true)) {
        scroller = engine::Ref(found);
        return found;
    }
    return grid;
}

// ---- the hero

void HUDEquipment::LocalizeGenderOptions() {
    if (!genderDropdown) return;
    for (size_t index = 0; index < genderDropdown->Options.size(); ++index) {
        const HeroGender gender = HeroSkinHelper::GenderFromDropdownIndex(static_cast<int>(index));
        std::string text;
        // An option without a translation keeps the text it has. The texts are changed directly in
        // the list, so the dropdown is told afterwards to redraw the one it shows.
        if (Loc::TryGet(GenderKeyPrefix + GenderName(gender), text)) genderDropdown->Options[index].Text = text;
    }
    genderDropdown->RefreshShownValue();
}

void HUDEquipment::LoadGenderFromSave() {
    if (!genderDropdown) return;
    const PlayerData* data = CurrentPlayerData();
    genderDropdown->SetValueWithoutNotify(
        HeroSkinHelper::DropdownIndexFromGender(data ? data->heroGender : HeroGender::Male));
}

void HUDEquipment::OnGenderChanged(int index) {
    if (PlayerData* data = CurrentPlayerData()) data->heroGender = HeroSkinHelper::GenderFromDropdownIndex(index);
    UpdatePreview();
}

void HUDEquipment::OnLanguageChanged(std::string) { LocalizeGenderOptions(); }

// Works from the save and the equipped weapon each time, so it can be called after a change to
// either. The weapon decides both the weapon skin and the idle, the gender decides the body skin.
void HUDEquipment::UpdatePreview() {
    engine::ui::UiRig* view = skeletonPreview.Get();
    if (!view) return;
    engine::RigPlayer* player = view->Player ? view->Player.Get() : view->GetNode().Get<engine::RigPlayer>();
    if (!player) return;
    // The rig is loaded on the first call that needs it. If loading fails, the preview is left as
    // it is, and the next call tries again.
    if (!player->Rig() && !player->SetRig(HeroRigPath)) return;
    PlayerModel* model = CurrentPlayerModel();
    const ItemDataPtr weapon = model ? model->EquipmentPlayer.GetEquipped(EquipmentType::Weapon) : nullptr;
    // With no weapon equipped, or with a config of another kind, this is null and is passed on as
    // such, so the bare-handed hero takes the same path as the armed one.
    const auto* config = weapon ? dynamic_cast<const ItemWeaponConfig*>(weapon->ConfigItem()) : nullptr;
    const HeroWeaponSpineSet set = HeroWeaponSpine::Resolve(player->Rig(), HeroWeaponSpine::ResolveType(config));
    const PlayerData* data = CurrentPlayerData();
    _previewSkin = HeroSkinHelper::GetSkinName(data ? data->heroGender : HeroGender::Male);
    _previewWeaponSkin = set.WeaponSkin;
    HeroSkinHelper::ApplySkin(player, _previewSkin, _previewWeaponSkin);
    PlayIdle(*player, set.Idle);
}

void HUDEquipment::PlayIdle(engine::RigPlayer& player, const std::string& idle) {
    if (idle.empty() || !player.HasAnimation(idle)) return;
    const engine::RigTrackEntry* current = player.Current();
    // An idle that is already playing is left alone, so a refresh does not make the hero jump back
    // to its first frame. The advance by zero then lets the player update without moving time on.
    if (!current || current->Name() != idle) player.SetAnimation(idle, true);
    player.Advance(0);
}

// ---- for the tutorials

UI_EquipedSlot* HUDEquipment::GetEquippedSlot(EquipmentType type) const {
    const auto found = _equippedUISlots.find(type);
    return found == _equippedUISlots.end() ? nullptr : found->second.Get();
}

bool HUDEquipment::IsTutorialGearCandidate(const ItemData* item) {
    const ItemConfig* config = item ? item->ConfigItem() : nullptr;
    return config && config->ItemType == ItemType::Equipment;
}

// Prefers the first new piece in the inventory's own order and falls back on the first piece of
// gear. With an old helmet followed by a new sword it returns the sword; with neither of them new,
// the helmet.
ItemDataPtr HUDEquipment::FindTutorialGearItem() const {
    PlayerModel* model = CurrentPlayerModel();
    if (!model) return nullptr;
    ItemDataPtr first;
    for (const ItemDataPtr& item : model->InventoryPlayer.GetListEquipmentNotEquipped()) {
        if (!IsTutorialGearCandidate(item.get())) continue;
        // The flags are cleared as the screen shows; the lesson looks a frame later.
        if (item->isNewItem || WasNewAtShow(item.get())) return item;
        if (!first) first = item;
    }
    return first;
}

UI_CardItem* HUDEquipment::FindCardForItem(const ItemData* item) {
    EquipmentBottomScroller* grid = GetBagScroller();
    if (!item || !grid) return nullptr;
    UI_CardItem* found = nullptr;
    // Every row under the grid, hidden ones included (the lessons look while the list is still hidden).
    grid->ForEachCard([&](UI_CardItem& card) {
        const ItemDataPtr& shown = card.ItemDataShown();
        // Compares ids, not pointers, so a card holding another object for the same item still
        // matches. The visit cannot be cut short, so the test for an earlier find keeps the first
        // match.
        if (!found && shown && shown->guiID == item->guiID) found = &card;
    });
    return found;
}

// Looks among the existing cards first and scrolls only if none shows the item, so a card already
// there does not make the list jump. After the jump it looks once more and may still return null,
// for example when the grid does not hold the item.
UI_CardItem* HUDEquipment::FindCardScrollingTo(const ItemDataPtr& item) {
    if (!item) return nullptr;
    if (UI_CardItem* card = FindCardForItem(item.get())) return card;
    if (EquipmentBottomScroller* grid = GetBagScroller()) grid->ScrollToItem(item.get());
    return FindCardForItem(item.get());
}

UI_CardItem* HUDEquipment::FindFirstNewGearCard() { return FindCardScrollingTo(FindTutorialGearItem()); }

UI_CardItem* HUDEquipment::FindGearCardForInstanceId(int itemInstanceId) {
    PlayerModel* model = CurrentPlayerModel();
    // Ids of zero and below are taken to mean no item, so they are turned down before the search.
    if (itemInstanceId <= 0 || !model) return nullptr;
    for (const ItemDataPtr& item : model->InventoryPlayer.GetListEquipmentNotEquipped())
        if (item && item->itemInstanceId == itemInstanceId) return FindCardScrollingTo(item);
    return nullptr;
}

engine::Routine HUDEquipment::CoFindFirstNewGearCard(int maxAttempts, std::function<void(UI_CardItem*)> onFound) {
    // Looks at once and then once per frame, until a card turns up or the attempts are used up. In
    // the second case the routine ends without calling onFound, so a caller has to allow for
    // hearing nothing.
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        if (UI_CardItem* card = FindFirstNewGearCard()) {
            if (onFound) onFound(card);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// ---- the other items

void HUDInventory::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // The flag keeps a second show from listening twice. If there is no model yet, it stays unset
    // and the next show tries again.
    if (PlayerModel* model = CurrentPlayerModel(); model && !_subscribed) {
        model->InventoryPlayer.OnUpdate.Add(*this, &HUDInventory::UpdateUI_Inventory);
        _subscribed = true;
    }
    UpdateUI_Inventory();
}

void HUDInventory::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    if (PlayerModel* model = CurrentPlayerModel(); model && _subscribed)
        model->InventoryPlayer.OnUpdate.Remove(*this, &HUDInventory::UpdateUI_Inventory);
    _subscribed = false;
}

void HUDInventory::UpdateUI_Inventory() {
    PlayerModel* model = CurrentPlayerModel();
    if (!scroller || !model) return;
    // Shows everything that is not equipment, sorted by rarity like the bag. It is also the
    // handler for inventory updates, so each update sorts the list again and returns to the top.
    scroller->SetData(model->InventoryPlayer.GetListItemNotEquipment(), false, false);
}

} // namespace marlow
