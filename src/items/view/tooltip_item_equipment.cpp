/*
 * Fills two pop-ups, one for a piece of gear and one for a resource, and carries out the gear's
 * equip, unequip and upgrade actions. For gear, SetData stores the card, its item and its config,
 * works out whether the item is worn, and then paints the cost, the main stat and a row for each
 * rarity's bonuses. While the gear pop-up is shown it watches coins and blueprints, and a change
 * in either repaints the upgrade section. Upgrading takes the item's stat modifiers off the
 * player, raises the level, repaints and puts them back on. The catalogue supplies frames and
 * icons by rarity, with fallbacks where a picture is missing. The resource pop-up places its
 * bubble by an anchor and then shifts it to stay within the screen.
 */
#include "items/view/tooltip_item_equipment.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "campaign/home/main_tabs_bottom.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "foundation/config/resource_asset.h"
#include "foundation/core/number_format.h"
#include "foundation/localization/localization_manager.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/blueprints/gear_blueprint_catalog.h"
#include "items/config/item_config.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/equipment_localization.h"
#include "items/game_resource_type_display.h"
#include "items/gear/gear_bag_skill_system.h"
#include "items/inventory/inventory.h"
#include "items/profile_access.h"
#include "items/rarity_set_up.h"
#include "items/view/hud_equipment.h"
#include "items/view/ui_card_item.h"
#include "progression/stats/player_statistics.h"
#include "progression/talents/extension_stat_type.h"
#include "rooms/eventrooms/weaponstore/weapon_store_room_display_helper.h"
#include "tutorial/controllers/tut_controller_open_chest.h"
#include "tutorial/controllers/tut_controller_use_equipment.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"
#include "ui/widgets/panel_item_layout.h"

namespace marlow {

namespace {

// Null when there is no tutorial manager or it has no such lesson, so callers test the result
// before using it.
TutController_OpenChest* OpenChestLesson() {
    TutManager* tut = TutManager::Instance();
    return tut ? tut->GetOpenChestTutController() : nullptr;
}

using engine::ui::Image;

enum class RarityColour { Gray, Green, Blue, Purple, Yellow };

// Folds the rarities into the five colours that have their own icons. The plus steps share their
// family's colour, Mythical counts as purple, and a rarity not listed here falls to gray.
RarityColour ColourOf(Rarity rarity) {
    switch (rarity) {
    case Rarity::Uncommon:
        return RarityColour::Green;
    case Rarity::Rare:
        return RarityColour::Blue;
    case Rarity::Epic:
    case Rarity::EpicPlus1:
    case Rarity::EpicPlus2:
    case Rarity::Mythical:
        return RarityColour::Purple;
    case Rarity::Legendary:
    case Rarity::LegendaryPlus1:
    case Rarity::LegendaryPlus2:
    case Rarity::LegendaryPlus3:
        return RarityColour::Yellow;
    default:
        return RarityColour::Gray;
    }
}

// Sets a picture over the image's own size; an empty path leaves it unchanged.
void SetPicture(Image* image, const std::string& path) {
    if (!image || path.empty()) return;
    const glm::vec2 size = engine::ui::RectTransform::Of(image->GetNode()).SizeDelta();
    // The requested size is at least 8 by 8, so an image that has not been sized yet still gets a
    // usable picture: a size of 0 by 40 asks for 8 by 40.
    image->Sprite = kit::Picture(path, glm::max(size, glm::vec2(8)));
    // White removes an earlier tint, which would otherwise colour the new picture.
    image->Color = glm::vec4(1);
}

// The catalogue's picture in white over the image's own size; an empty path leaves a plain white image.
void SetCataloguePicture(Image* image, const std::string& path) {
    if (!image) return;
    const glm::vec2 size = engine::ui::RectTransform::Of(image->GetNode()).SizeDelta();
    // Unlike SetPicture, an empty path clears the old sprite here, so a reused image does not keep
    // the picture of the item shown before.
    image->Sprite = path.empty() ? engine::render::Region{} : kit::Picture(path, glm::max(size, glm::vec2(8)));
    image->Color = glm::vec4(1);
}

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

} // namespace

// ---- the catalogue

std::shared_ptr<const ItemsInfoUiCatalog> ItemsInfoUiCatalog::Load() {
    // The catalogue is read once and shared by later callers. Only a successful read is kept: if
    // the read gives null, the next call tries again.
    static std::shared_ptr<const ItemsInfoUiCatalog> cached;
    if (!cached) cached = ReadResourceAsset<ItemsInfoUiCatalog>(AssetName);
    return cached;
}

std::optional<std::string> ItemsInfoUiCatalog::TryGetRaritySprite(const tsl::ordered_map<Rarity, std::string>& map,
                                                                  Rarity rarity) {
    // An entry with an empty path counts as missing, so a half-filled map still reaches the
    // fallback below.
    if (auto found = map.find(rarity); found != map.end() && !found->second.empty()) return found->second;
    // The head of the rarity's family: Epic for its pluses, Legendary for its.
    const Rarity head = RaritySetUp::GetVisualRarity(rarity);
    // Skipped when the rarity is its own head, as the same lookup has just failed. For EpicPlus2
    // with no picture of its own, the Epic entry is tried, and after that the caller gets nullopt
    // and applies its own default.
    if (head != rarity)
        if (auto found = map.find(head); found != map.end() && !found->second.empty()) return found->second;
    return std::nullopt;
}

std::string ItemsInfoUiCatalog::GetTopSectionFrame(Rarity rarity) const {
    return TryGetRaritySprite(topSectionFrames, rarity).value_or(itemInfoTopSection);
}

std::string ItemsInfoUiCatalog::GetRarityBadgeFrame(Rarity rarity) const {
    // There is no general badge to fall back on, so the result may be empty, and
    // SetCataloguePicture then leaves a plain white image.
    return TryGetRaritySprite(rarityBadgeFrames, rarity).value_or(std::string());
}

// Gray is picked beforehand and also stands in for a colour whose path is empty. If gray is empty
// too, the result is empty.
std::string ItemsInfoUiCatalog::GetRhombusIcon(Rarity rarity) const {
    const std::string* picked = &rhombusGray;
    switch (ColourOf(rarity)) {
    case RarityColour::Green:
        picked = &rhombusGreen;
        break;
    case RarityColour::Blue:
        picked = &rhombusBlue;
        break;
    case RarityColour::Purple:
        picked = &rhombusPurple;
        break;
    case RarityColour::Yellow:
        picked = &rhombusYellow;
        break;
    case RarityColour::Gray:
        break;
    }
    return picked->empty() ? rhombusGray : *picked;
}

// Follows the same fallback as GetRhombusIcon, so a tier's locked and unlocked icons agree in
// colour when their paths are filled in.
std::string ItemsInfoUiCatalog::GetLockIcon(Rarity rarity) const {
    const std::string* picked = &lockGray;
    switch (ColourOf(rarity)) {
    case RarityColour::Green:
        picked = &lockGreen;
        break;
    case RarityColour::Blue:
        picked = &lockBlue;
        break;
    case RarityColour::Purple:
        picked = &lockPurple;
        break;
    case RarityColour::Yellow:
        picked = &lockYellow;
        break;
    case RarityColour::Gray:
        break;
    }
    return picked->empty() ? lockGray : *picked;
}

// ---- a bonus row

void UI_RarityStat::SetRowBackground(int index) {
    // Rows alternate between two backgrounds by their position: row 0 shows background2, row 1
    // shows background1, row 2 background2 again.
    const bool odd = index % 2 != 0;
    SetShown(background1 ? &background1->GetNode() : nullptr, odd);
    SetShown(background2 ? &background2->GetNode() : nullptr, !odd);
}

// Exactly one of the two icons is left showing, where both exist. SetData gives both their
// pictures whatever the lock state, so the two calls can come in either order.
void UI_RarityStat::SetLock(bool isLock) {
    _locked = isLock;
    SetShown(imgLock ? &imgLock->GetNode() : nullptr, isLock);
    SetShown(imgRarity ? &imgRarity->GetNode() : nullptr, !isLock);
}

void UI_RarityStat::SetData(Rarity rarity, const std::string& value) {
    // The catalogue has to be set on the row before this call. Without it the rarity icon is just
    // tinted, and the lock icon is left as it was.
    if (itemsInfoUi) {
        SetCataloguePicture(imgRarity.Get(), itemsInfoUi->GetRhombusIcon(rarity));
        SetCataloguePicture(imgLock.Get(), itemsInfoUi->GetLockIcon(rarity));
    } else if (imgRarity) {
        imgRarity->Color = RaritySetUp::GetRarityColor(rarity);
    }
    if (textRarity) {
        textRarity->Style.Color = RaritySetUp::GetRarityColor(rarity);
        textRarity->SetText(value);
    }
}

// ---- the ladder icons

void TooltipEquipmentAscensionIconRow::Refresh(Rarity itemRarity, const ItemsInfoUiCatalog* catalog,
                                               const std::vector<Rarity>* tiers) {
    // With no tiers or no catalogue the whole row is hidden; the next valid call shows it again.
    if (!tiers || tiers->empty() || !catalog) {
        GetNode().SetActive(false);
        return;
    }
    GetNode().SetActive(true);
    engine::Node& container = iconContainer ? *iconContainer : GetNode();
    // The images are looked up again only when the number of children changes. A child without an
    // Image still takes an empty entry, which keeps the two counts equal and keeps icon positions
    // in step with tier positions.
    if (_icons.empty() || _icons.size() != container.ChildCount()) {
        _icons.clear();
        for (size_t index = 0; index < container.ChildCount(); ++index)
            _icons.emplace_back(container.Child(index).Get<Image>());
    }
    for (size_t index = 0; index < _icons.size(); ++index) {
        Image* icon = _icons[index].Get();
        if (!icon) continue;
        // Icons beyond the last tier are hidden: with five children and three tiers, children 3
        // and 4 go dark. Tiers beyond the last child are not drawn.
        if (index >= tiers->size()) {
            icon->GetNode().SetActive(false);
            continue;
        }
        const Rarity tier = (*tiers)[index];
        icon->GetNode().SetActive(true);
        // The comparison relies on the Rarity values rising with rank. A tier equal to the item's
        // own rarity counts as reached.
        const bool locked = static_cast<int>(itemRarity) < static_cast<int>(tier);
        SetCataloguePicture(icon, locked ? catalog->GetLockIcon(tier) : catalog->GetRhombusIcon(tier));
    }
}

// ---- the gear tooltip

void TooltipItem_Equipment::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    // The base class shows the pop-up first; only then are the lessons given the equip button to
    // point at, and the tutorial is raised last so that it ends up above this pop-up.
    BaseHUD::Show(showInstantly, std::move(showComplete));
    ObserveWallet(true);
    if (TutManager* tut = TutManager::Instance()) {
        if (TutController_OpenChest* lesson = tut->GetOpenChestTutController())
            lesson->OpenChest_OnGearTooltipShown(equipBtn.Get());
        if (TutController_UseEquipment* lesson = tut->GetUseEquipmentTutController())
            lesson->UseEquipment_OnGearTooltipShown(equipBtn.Get());
        tut->BringTutorialToFront();
    }
}

void TooltipItem_Equipment::OnHideComplete() {
    BaseHUD::OnHideComplete();
    ObserveWallet(false);
}

void TooltipItem_Equipment::OnDestroy() {
    // Destruction may come without a completed hide, so the observers are removed here as well.
    // After a normal hide this call does nothing.
    ObserveWallet(false);
    BaseHUD::OnDestroy();
}

void TooltipItem_Equipment::ObserveWallet(bool on) {
    PlayerData* data = CurrentPlayerData();
    // The flag makes repeated calls harmless: a second Show does not register twice, and a second
    // removal is skipped. Without player data the flag is left alone, so a later call can still
    // register.
    if (!data || on == _observing) return;
    _observing = on;
    if (on) {
        data->Coin.AddObserver(*this);
        data->GearBlueprints.AddObserver(*this);
    } else {
        data->Coin.RemoveObserver(*this);
        data->GearBlueprints.RemoveObserver(*this);
    }
}

// Coins and blueprints arrive through the same callback and are not told apart, because either one
// can change the cost text and whether the upgrade is allowed.
void TooltipItem_Equipment::OnObjectChanged(Observable&) {
    if (_data) UpdateInfoUpgrade();
}

void TooltipItem_Equipment::OnPointerClick(engine::input::PointerEvent& event) {
    // Only a tap on the backdrop itself closes; the panel's children keep their own taps.
    if (event.RawPress.Get() == &GetNode()) OnButtonBack();
}

void TooltipItem_Equipment::SetData(UI_CardItem* cardItem) {
    _cardItem = engine::Ref(cardItem);
    _data = cardItem ? cardItem->ItemDataShown() : nullptr;
    // The cast gives null for a config that is not equipment. In that case, or with no item, the
    // method stops and the widgets keep what they showed before.
    _itemConfig = cardItem ? dynamic_cast<const ItemEquipmentConfig*>(cardItem->ConfigItem()) : nullptr;
    if (!_data || !_itemConfig) return;
    const Rarity rarity = _data->Rarity();

    if (nameItem) nameItem->SetText(EquipmentLocalization::GetName(_itemConfig));
    RefreshPreview();
    if (itemsInfoUi) {
        const std::string top = itemsInfoUi->GetTopSectionFrame(rarity);
        SetCataloguePicture(titleFrame.Get(), top);
        SetCataloguePicture(imgBgTopPanel.Get(), top);
        if (imgTitleBar) SetCataloguePicture(imgTitleBar.Get(), itemsInfoUi->titleTopbar);
        if (rarityFrame) SetCataloguePicture(rarityFrame.Get(), itemsInfoUi->GetRarityBadgeFrame(rarity));
    }
    if (nameRarity) nameRarity->SetText(RaritySetUp::GetGearLocalizedName(rarity));
    if (nameTypeEquipment) nameTypeEquipment->SetText(EquipmentLocalization::GetTypeName(_itemConfig->EquipmentType));
    if (nameGuid) nameGuid->SetText(_data->guiID);
    // SetData runs again for each item shown on the same pop-up. Without clearing first, the
    // handlers would pile up and the second item's upgrade button would fire twice per tap.
    for (auto* button : {upgradeBtn.Get(), quickUpgradeBtn.Get()})
        if (button) button->OnClick.RemoveAllListeners();
    if (upgradeBtn) upgradeBtn->OnClick.Add(*this, &TooltipItem_Equipment::ClickUpgrade);
    if (quickUpgradeBtn) quickUpgradeBtn->OnClick.Add(*this, &TooltipItem_Equipment::ClickQuickUpgrade);
    // Equipping and upgrading sound their own effects.
    for (auto* button : {upgradeBtn.Get(), quickUpgradeBtn.Get(), equipBtn.Get()})
        if (button) kit::TakesOwnSound(*button);
    // This has to come before UpdateInfoUpgrade, because it sets isEquiped, which decides whether
    // the upgrade section is visible at all.
    CheckBtnEquip();
    UpdateInfoUpgrade();
    SetModifierStat();
}

void TooltipItem_Equipment::RefreshPreview() {
    if (!_data) return;
    // A full preview card draws the item by itself; the separate icon and frame are used only when
    // there is no such card.
    if (itemPreviewCard) {
        itemPreviewCard->SetData(_data, true);
        return;
    }
    SetPicture(iconItem.Get(), SpriteStoreConfig::GetItemIcon(_data->codeItem));
    SetPicture(imgBg.Get(), RaritySetUp::GetRarityFrame(_data->Rarity()));
}

void TooltipItem_Equipment::CheckBtnEquip() {
    PlayerModel* model = CurrentPlayerModel();
    engine::ui::Label* label = equipBtn ? equipBtn->GetNode().GetInChildren<engine::ui::Label>(true) : nullptr;
    // The old action is removed before a branch adds its own, so the button holds either the equip
    // or the unequip handler and not both.
    if (equipBtn) equipBtn->OnClick.RemoveAllListeners();
    // Worn gear is checked first, then the bag. The result is kept in isEquiped, which the upgrade
    // code reads later without asking the player model again.
    if (model && model->EquipmentPlayer.HasItem(_data.get())) {
        SetShown(layoutAction.Get(), true);
        isEquiped = true;
        if (label) label->SetText(Loc::Get("equipment_unequip"));
        if (equipBtn) equipBtn->OnClick.Add(*this, &TooltipItem_Equipment::UnEquipItem);
    } else if (model && model->InventoryPlayer.HasItem(_data.get())) {
        SetShown(layoutAction.Get(), true);
        isEquiped = false;
        if (label) label->SetText(Loc::Get("equipment_equip"));
        if (equipBtn) equipBtn->OnClick.Add(*this, &TooltipItem_Equipment::EquipItem);
    } else {
        // A display-only item: nothing to do with it.
        SetShown(layoutAction.Get(), false);
        isEquiped = false;
    }
}

void TooltipItem_Equipment::UpdateInfoUpgrade() {
    SetShown(upgradeBtn ? &upgradeBtn->GetNode() : nullptr, isEquiped);
    SetShown(resourceRequirementRoot.Get(), isEquiped);
    SetShown(quickUpgradeBtn ? &quickUpgradeBtn->GetNode() : nullptr, false);
    // Upgrading is offered for worn gear only. For an item in the bag the section is already
    // hidden, so its texts are not refreshed.
    if (!isEquiped || !_data || !_itemConfig) return;
    const int coinCost = ItemConfigManager::GetCostGoldUpgrade(_data.get());
    const int blueprintCost = ItemConfigManager::GetCostBlueprintUpgrade(_data.get());
    const bool canUpgrade = ItemConfigManager::CanUpgradeItem(_data.get());
    for (auto* button : {upgradeBtn.Get(), quickUpgradeBtn.Get()})
        if (button) button->SetInteractable(canUpgrade);
    // At the top level the buttons are switched off whatever CanUpgradeItem answered, and the cost
    // gives way to the max-level text.
    if (ItemConfigManager::IsMaxLevel(_data.get())) {
        for (auto* button : {upgradeBtn.Get(), quickUpgradeBtn.Get()})
            if (button) button->SetInteractable(false);
        if (textCostCoinUpgrade) {
            textCostCoinUpgrade->Style.Color = glm::vec4(1);
            textCostCoinUpgrade->SetText(Loc::Get("common_max_level"));
        }
    } else if (textCostCoinUpgrade) {
        PlayerModel* model = CurrentPlayerModel();
        // Balances are cut to whole units, so 99.8 coins are shown as 99 and the text does not
        // overstate what the player has.
        const int coins = model ? static_cast<int>(std::trunc(model->GetResourceValue(GameResourceType::Coin))) : 0;
        const int blueprints =
            model ? static_cast<int>(std::trunc(model->GetBlueprintAmount(_itemConfig->EquipmentType))) : 0;
        textCostCoinUpgrade->Style.Color = glm::vec4(1);
        textCostCoinUpgrade->SetText(GearBlueprintCatalog::FormatGearUpgradeCostText(
            coinCost, blueprintCost, _itemConfig->EquipmentType, coins, blueprints));
    }
    // The colour is read back from the button, so this must stay after the SetInteractable calls
    // above.
    if (upgradeLabel)
        upgradeLabel->Style.Color =
            upgradeBtn && upgradeBtn->Interactable() ? upgradeLabelEnabledColor : upgradeLabelDisabledColor;
}

std::string TooltipItem_Equipment::FormatMainStatValue(float value) {
    // Rounds to two decimals before formatting. An exact half goes to the even neighbour in the
    // default rounding mode, so 0.125 becomes 0.12 and 0.375 becomes 0.38.
    const double hundredths = std::nearbyint(static_cast<double>(value) * 100.0) / 100.0;
    // Two decimals are printed every time, so the trimming below stops at the point and cannot eat
    // the zeros of a whole number: 100 goes "100.00", "100.", "100" and comes back as "+100".
    std::string text = fmt::format("{:.2f}", hundredths);
    // "0.##": no trailing zeros, no lone point.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative such as -0.001 rounds to minus zero and is trimmed to "-0"; the sign is
    // dropped so that it reads "+0".
    if (text == "-0") text = "0";
    return "+" + text;
}

void TooltipItem_Equipment::SetModifierStat() {
    if (!_data || !_itemConfig) return;
    if (textLevel) textLevel->SetText(fmt::format("{}/{}", _data->level, ItemConfigManager::GetMaxLevel(_data.get())));

    const StatValues stats = ItemConfigManager::GetMultipleStatByLevel(_data->codeItem, _data->level, _data->Rarity());
    if (stats.empty()) {
        if (mainStatNameText) mainStatNameText->SetText("");
        if (mainStatBuffText) mainStatBuffText->SetText("");
        if (mainStatIcon) mainStatIcon->SetEnabled(false);
    } else {
        // Only the first stat of the set is shown as the main one, so the order of StatValues
        // decides which it is.
        const auto& [stat, value] = *stats.begin();
        if (mainStatNameText) mainStatNameText->SetText(ExtensionStatType::GetStatName(stat));
        if (mainStatBuffText) mainStatBuffText->SetText(FormatMainStatValue(value));
        if (mainStatIcon) {
            const std::string icon = SpriteStoreConfig::GetTalentIcon(engine::EnumName(stat));
            SetPicture(mainStatIcon.Get(), icon);
            // SetPicture leaves the old picture in place on an empty path, so the image is
            // disabled instead of showing another stat's icon.
            mainStatIcon->SetEnabled(!icon.empty());
        }
    }
    SetShown(statSectionRoot.Get(), false);

    PanelItem_Layout* list = LayoutRarityStat.Get();
    if (list) list->InitPanel(nullptr);
    const std::vector<RarityStatRow> rows = BuildRarityStatRows(_itemConfig);
    if (list) {
        // The list's parent is switched along with it, so whatever else belongs to the section
        // disappears when there are no rows. A list with no parent is switched by itself.
        engine::Node* section = list->GetNode().Parent() ? list->GetNode().Parent() : &list->GetNode();
        section->SetActive(!rows.empty());
        const Rarity rarity = _data->Rarity();
        for (size_t index = 0; index < rows.size(); ++index) {
            auto* row = list->AddContent<UI_RarityStat>(uiRarityStatPrefab);
            if (!row) continue;
            // A row that brings its own catalogue keeps it. This must precede SetData, which
            // chooses the icons from it.
            if (!row->itemsInfoUi) row->itemsInfoUi = itemsInfoUi;
            row->SetRowBackground(static_cast<int>(index));
            // Tiers up to and including the item's own rarity are open, and those above it are
            // locked, again by the order of the enum values.
            row->SetLock(static_cast<int>(rarity) < static_cast<int>(rows[index].Rarity));
            row->SetData(rows[index].Rarity, rows[index].Value);
        }
    }
    if (statsScrollRect) {
        // The new rows change the height of the content, so the layout is rebuilt before the
        // normalised scroll position is applied to it.
        engine::ui::LayoutRebuilder::ForceRebuild(statsScrollRect->GetNode());
        statsScrollRect->SetNormalizedPosition({0, 1});
    }
}

std::vector<TooltipItem_Equipment::RarityStatRow>
TooltipItem_Equipment::BuildRarityStatRows(const ItemEquipmentConfig* definition) {
    std::vector<RarityStatRow> rows;
    if (!definition || definition->StatModifiersByRarity.empty()) return rows;
    std::vector<Rarity> present;
    for (const auto& [rarity, modifiers] : definition->StatModifiersByRarity)
        present.push_back(rarity);
    // Sorted by enum value so that the rows climb in rank, whatever order the config lists them
    // in.
    std::ranges::sort(present, [](Rarity a, Rarity b) { return static_cast<int>(a) < static_cast<int>(b); });
    for (Rarity rarity : present) {
        std::string text = BuildRarityStatDescription(definition->StatModifiersByRarity.at(rarity));
        // A rarity whose modifiers give no text gets no row. Backgrounds alternate by position in
        // this result, so a skipped rarity leaves no break in the pattern.
        if (!text.empty()) rows.push_back({rarity, std::move(text)});
    }
    return rows;
}

// Joins the texts in a fixed order: player stats, weapon stats, bag skills, then stats for
// particular weapons. No separator is added here, so spacing or line breaks have to come from the
// localised texts themselves.
std::string TooltipItem_Equipment::BuildRarityStatDescription(const EquipmentRarityStatModifiers& modifiers) {
    std::string text;
    for (const auto& [stat, value] : modifiers.BuffPlayer)
        text += ExtensionStatType::GetDescription(stat, value);
    for (const auto& [stat, value] : modifiers.BuffWeapon)
        text += Loc::Get("gear_buff_weapon_prefix") + ExtensionStatType::GetDescription(stat, value);
    text += GearBagSkillSystem::BuildDescription(&modifiers);
    for (const auto& [weaponId, stats] : modifiers.BuffWeaponTarget) {
        const std::string name = WeaponStoreRoomDisplayHelper::GetWeaponDisplayName(weaponId);
        for (const auto& [stat, value] : stats)
            text += Loc::F("gear_buff_weapon_targeted_prefix", name) + ExtensionStatType::GetDescription(stat, value);
    }
    return text;
}

// ---- actions

void TooltipItem_Equipment::ClickUpgrade() {
    if (!isEquiped || !ItemConfigManager::CanUpgradeItem(_data.get())) return;
    PlayerModel* model = CurrentPlayerModel();
    if (!model) return;
    // The modifiers must come off while the item still has its old level, since they are put back
    // at the new one. AfterUpgrade does that, so no return may be added between here and that
    // call.
    model->EquipmentPlayer.RemoveStatModifier(*_data);
    PlayerStatistics::AddStatistic(PlayerStatistics::Upgrade_Times, 1);
    ItemConfigManager::UpgradeItem(_data.get());
    AfterUpgrade();
    if (TutController_OpenChest* lesson = OpenChestLesson()) lesson->OpenChest_OnGearUpgraded();
}

void TooltipItem_Equipment::ClickQuickUpgrade() {
    if (!isEquiped || !ItemConfigManager::CanUpgradeItem(_data.get())) return;
    PlayerModel* model = CurrentPlayerModel();
    if (!model) return;
    model->EquipmentPlayer.RemoveStatModifier(*_data);
    // Upgrades one level at a time and asks again after each, until CanUpgradeItem refuses. Three
    // levels gained add three to the statistic, but the modifiers, the sound and the lesson are
    // handled once for the whole run.
    while (ItemConfigManager::CanUpgradeItem(_data.get())) {
        PlayerStatistics::AddStatistic(PlayerStatistics::Upgrade_Times, 1);
        ItemConfigManager::UpgradeItem(_data.get());
    }
    AfterUpgrade();
    if (TutController_OpenChest* lesson = OpenChestLesson()) lesson->OpenChest_OnGearUpgraded();
}

void TooltipItem_Equipment::AfterUpgrade() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_GearUpgrade);
    UpdateInfoUpgrade();
    // The card that opened the pop-up shows the same item, so it is repainted too.
    if (_cardItem) _cardItem->UpdateUI();
    RefreshPreview();
    SetModifierStat();
    if (!isEquiped) return;
    if (HUDEquipment* screen = HUDEquipment::Instance()) screen->CheckNotiIcon();
    if (ScreenManagerHUD* screens = ScreenManagerHUD::Instance())
        if (auto* bar = dynamic_cast<MainTabsBottom*>(screens->GetHUD(MainTabsBottom::HudName))) bar->CheckNotiIcon();
    // Back on at the new level, so the new values replace the old ones.
    if (PlayerModel* model = CurrentPlayerModel()) {
        model->EquipmentPlayer.AddStatModifier(*_data);
        // The effective stats are recalculated after the modifiers are back on; doing it earlier
        // would leave out this item's share.
        model->RefreshEffectivePlayerStats();
    }
}

// Shared by equip and unequip. The equipment screen and the tab bar are each refreshed only if
// they exist, so the pop-up also works without them.
void TooltipItem_Equipment::RefreshScreensAfterEquip(EquipmentType type) {
    if (HUDEquipment* screen = HUDEquipment::Instance()) screen->RefreshAfterEquipChange(type);
    if (ScreenManagerHUD* screens = ScreenManagerHUD::Instance())
        if (auto* bar = dynamic_cast<MainTabsBottom*>(screens->GetHUD(MainTabsBottom::HudName))) bar->CheckNotiIcon();
}

void TooltipItem_Equipment::EquipItem() {
    PlayerModel* model = CurrentPlayerModel();
    if (!model || !_data || !_itemConfig) return;
    const EquipmentType type = _itemConfig->EquipmentType;
    model->EquipmentPlayer.Equip(type, _data);
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_GearEquip);
    // The screens refresh after the model has changed, and the lessons are told after that, so
    // both see the item already worn. Closing comes last, which is why the button is not switched
    // to "unequip" here.
    RefreshScreensAfterEquip(type);
    if (TutManager* tut = TutManager::Instance()) {
        if (TutController_OpenChest* lesson = tut->GetOpenChestTutController())
            lesson->OpenChest_OnGearEquipped(type, HUDEquipment::Instance());
        if (TutController_UseEquipment* lesson = tut->GetUseEquipmentTutController())
            lesson->UseEquipment_OnGearEquipped(type);
    }
    OnButtonBack();
}

// Mirrors EquipItem, down to the same sound, but reports nothing to the lessons.
void TooltipItem_Equipment::UnEquipItem() {
    PlayerModel* model = CurrentPlayerModel();
    if (!model || !_data || !_itemConfig) return;
    const EquipmentType type = _itemConfig->EquipmentType;
    model->EquipmentPlayer.UnEquip(type);
    if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_GearEquip);
    RefreshScreensAfterEquip(type);
    OnButtonBack();
}

// ---- the resource bubble

void TooltipItem_Resource::SetData(const ItemData& item, const std::string& imageBg, glm::vec3 anchoredPos) {
    engine::Log::Info("anchoredPos : {}, {}, {}", anchoredPos.x, anchoredPos.y, anchoredPos.z);
    std::string key = item.codeItem;
    // Only the copy used for text keys is lowered, so a code "Gem" looks up "resource_name_gem",
    // while the inventory and icon lookups keep the original spelling. Going through unsigned char
    // matters because tolower is undefined for negative values.
    std::ranges::transform(key, key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const ItemConfig* config = item.ConfigItem();
    std::string name;
    // The localised text wins, then the config's own name, then an empty string when the item has
    // no config. The description follows the same steps.
    if (!Loc::TryGet("resource_name_" + key, name)) name = config ? config->DisplayName : std::string();
    std::string description;
    if (!Loc::TryGet("resource_desc_" + key, description)) description = config ? config->Description : std::string();
    if (nameItem) nameItem->SetText(name);
    if (descriptionItem) descriptionItem->SetText(description);
    if (youOwn) {
        PlayerModel* model = CurrentPlayerModel();
        const int owned = model ? model->InventoryPlayer.GetNumberItem(item.codeItem) : 0;
        const std::string amount = GameResourceTypeDisplay::IsGoldCode(item.codeItem)
                                       ? Extensions_Number::FormatGold(static_cast<int64_t>(owned))
                                       : std::to_string(owned);
        youOwn->SetText(Loc::F("tooltip_you_own", amount));
    }
    SetPicture(iconItem.Get(), SpriteStoreConfig::GetItemIcon(item.codeItem));
    SetPicture(imgBg.Get(), imageBg);
    // Puts the pointer back at its stored place first, because the end of this method moves it
    // sideways. Otherwise the moves of successive calls would add up.
    if (posTarget) posTarget->GetNode().SetLocalPosition(_anchoredPosTarget);
    if (!posContent) return;
    posContent->GetNode().SetWorldPosition(anchoredPos + offset);

    // Keep the bubble inside the screen, the pointer still over the anchor.
    engine::ui::RectTransform* screen = Rect();
    if (!screen) return;
    // The new texts may have changed the bubble's size, so the layout is rebuilt before its
    // corners are measured.
    engine::ui::LayoutRebuilder::ForceRebuild(GetNode());
    const auto bubble = posContent->WorldCorners();
    const auto bounds = screen->WorldCorners();
    const glm::vec2 low = glm::vec2(bounds[0]) + glm::vec2(screenPadding);
    const glm::vec2 high = glm::vec2(bounds[2]) - glm::vec2(screenPadding);
    // Corner 0 is the low one and corner 2 the high one. With low.x at 20 and the bubble's left
    // edge at -15, the shift is 35 to the right. A bubble too wide for both limits is lined up
    // with the low side, as that test comes first.
    glm::vec2 shift{0};
    if (bubble[0].x < low.x)
        shift.x = low.x - bubble[0].x;
    else if (bubble[2].x > high.x)
        shift.x = high.x - bubble[2].x;
    if (bubble[0].y < low.y)
        shift.y = low.y - bubble[0].y;
    else if (bubble[2].y > high.y)
        shift.y = high.y - bubble[2].y;
    posContent->GetNode().SetWorldPosition(posContent->GetNode().WorldPosition() + glm::vec3(shift, 0));
    if (posTarget) {
        glm::vec3 local = posTarget->GetNode().LocalPosition();
        // The pointer moved with the bubble, so the sideways shift is taken off again: a bubble
        // pushed 35 to the right gets its pointer moved 35 to the left.
        local.x -= shift.x;
        posTarget->GetNode().SetLocalPosition(local);
    }
}

} // namespace marlow
