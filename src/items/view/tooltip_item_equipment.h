// The gear tooltip, opened by a tap on a gear card outside the merge tab: the item's name, rarity, type and id, its
// card, level over the slot's maximum, main stat and the bonus each rarity tier adds (tiers above the item's locked),
// with the actions: equip or take off, and, for worn gear, the slot's upgrade for coins and blueprints. While it
// shows it follows the coins and blueprints, so the cost turns green the moment the player can pay.
//
// ItemsInfoUiCatalog holds the rarity-dependent pictures; UI_RarityStat is one bonus row;
// TooltipEquipmentAscensionIconRow a row of ladder icons. TooltipItem_Resource is the small bubble of a resource.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <tsl/ordered_map.h>

#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/json/record.h"
#include "engine/scene/component.h"
#include "foundation/core/observable.h"
#include "items/equipment_type.h"
#include "items/item_data.h"
#include "items/rarity.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class RectTransform;
class ScrollView;
} // namespace engine::ui

namespace marlow {

class PanelItem_Layout;
class UI_CardItem;
class UI_InventoryGearCard;
struct EquipmentRarityStatModifiers;
struct ItemEquipmentConfig;

// The tooltip's rarity pictures (resource paths), a data asset.
struct ItemsInfoUiCatalog {
    static constexpr const char* AssetName = "ItemsInfoUiCatalog";

    std::string panelBackground, titleTopbar, itemInfoTopSection, statsListBackground, ascensionPanelBackground,
        levelTypeBar, buttonBlue, buttonGray, buttonGreen, buttonClose;
    tsl::ordered_map<Rarity, std::string> topSectionFrames;
    tsl::ordered_map<Rarity, std::string> rarityBadgeFrames;
    std::string rhombusGray, rhombusGreen, rhombusBlue, rhombusPurple, rhombusYellow;
    std::string lockGray, lockGreen, lockBlue, lockPurple, lockWhite, lockYellow;
    RECORD(panelBackground, titleTopbar, itemInfoTopSection, statsListBackground, ascensionPanelBackground,
           levelTypeBar, buttonBlue, buttonGray, buttonGreen, buttonClose, topSectionFrames, rarityBadgeFrames,
           rhombusGray, rhombusGreen, rhombusBlue, rhombusPurple, rhombusYellow, lockGray, lockGreen, lockBlue,
           lockPurple, lockWhite, lockYellow)

    // The shipped catalogue (cached), or null when it is missing.
    static std::shared_ptr<const ItemsInfoUiCatalog> Load();

    // The map's picture for the rarity, else its family head's (Epic for Epic+1 and +2, Legendary for the pluses).
    static std::optional<std::string> TryGetRaritySprite(const tsl::ordered_map<Rarity, std::string>& map,
                                                         Rarity rarity);
    std::string GetTopSectionFrame(Rarity rarity) const;
    std::string GetRarityBadgeFrame(Rarity rarity) const;
    // By the rarity's colour, the grey one when that picture is empty.
    std::string GetRhombusIcon(Rarity rarity) const;
    std::string GetLockIcon(Rarity rarity) const;
};

// One rarity tier's bonus line: a diamond (or a lock above the item's tier) and the text in the tier's colour.
class UI_RarityStat : public engine::Component {
public:
    std::shared_ptr<const ItemsInfoUiCatalog> itemsInfoUi;
    engine::Ref<engine::ui::Image> background1;
    engine::Ref<engine::ui::Image> background2;
    engine::Ref<engine::ui::Image> imgRarity;
    engine::Ref<engine::ui::Image> imgLock;
    engine::Ref<engine::ui::Label> textRarity;

    // Odd rows take the first background, even rows the second.
    void SetRowBackground(int index);
    void SetLock(bool isLock);
    void SetData(Rarity rarity, const std::string& value);
    bool IsLocked() const { return _locked; }

private:
    bool _locked = false;
};

// A row of ladder icons: a diamond for each tier the item has reached, a lock for the others.
class TooltipEquipmentAscensionIconRow : public engine::Component {
public:
    engine::Ref<engine::Node> iconContainer; // the row itself when unset

    void Refresh(Rarity itemRarity, const ItemsInfoUiCatalog* catalog, const std::vector<Rarity>* tiers);

private:
    std::vector<engine::Ref<engine::ui::Image>> _icons;
};

class TooltipItem_Equipment : public BaseHUD, public engine::input::PointerClickHandler, public IObserver {
public:
    static constexpr const char* HudName = "TooltipItem_Equipment";
    // What the chest lesson's last step points at; the lessons register their equip-button anchors themselves.
    static constexpr const char* OpenChestUpgradeAnchorId = "TUT_OpenChest_Upgrade";

    struct RarityStatRow {
        marlow::Rarity Rarity;
        std::string Value;
    };

    // ---- template references
    engine::Ref<engine::ui::Image> titleFrame;
    engine::Ref<engine::ui::Image> rarityFrame;
    engine::Ref<engine::ui::Label> nameItem;
    engine::Ref<engine::ui::Image> iconItem;
    engine::Ref<engine::ui::Image> imgBg;
    engine::Ref<engine::ui::Image> mainStatIcon;
    engine::Ref<engine::ui::Label> mainStatNameText;
    engine::Ref<engine::ui::Label> mainStatBuffText;
    engine::Ref<UI_InventoryGearCard> itemPreviewCard;
    std::shared_ptr<const ItemsInfoUiCatalog> itemsInfoUi;
    engine::Ref<engine::ui::Image> imgBgTopPanel;
    engine::Ref<engine::ui::Image> imgTitleBar;
    engine::Ref<engine::ui::Label> nameRarity;
    engine::Ref<engine::ui::Label> nameTypeEquipment;
    engine::Ref<engine::ui::Label> nameGuid;
    engine::Ref<engine::Node> layoutAction;
    engine::Ref<engine::ui::Button> equipBtn;
    engine::Ref<engine::ui::Label> textLevel;
    engine::Ref<engine::Node> statSectionRoot;
    engine::Ref<engine::ui::Button> upgradeBtn;
    engine::Ref<engine::ui::Button> quickUpgradeBtn;
    engine::Ref<engine::ui::Label> upgradeLabel;
    glm::vec4 upgradeLabelEnabledColor{0.0627451f, 0.5529412f, 0.07058824f, 1};
    glm::vec4 upgradeLabelDisabledColor{0.24313726f, 0.23921569f, 0.23921569f, 1};
    engine::Ref<engine::Node> resourceRequirementRoot;
    engine::Ref<engine::ui::Label> textCostCoinUpgrade;
    engine::Ref<engine::ui::ScrollView> statsScrollRect;
    // The bonus row template (a template path) and the list it goes in.
    std::string uiRarityStatPrefab;
    engine::Ref<PanelItem_Layout> LayoutRarityStat;

    engine::ui::Button* EquipButton() const { return equipBtn.Get(); }
    bool IsEquiped() const { return isEquiped; }
    const ItemDataPtr& Item() const { return _data; }

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void OnHideComplete() override;
    void OnObjectChanged(Observable& observable) override;
    void OnPointerClick(engine::input::PointerEvent& event) override;

    // Called by the tapped card right after the tooltip shows.
    void SetData(UI_CardItem* cardItem);
    void ClickUpgrade();
    // Upgrades as many levels as can be paid, each paid and counted on its own (no control shows it).
    void ClickQuickUpgrade();
    void EquipItem();
    void UnEquipItem();

    // The bonus rows of a definition, tiers ascending, rows without text left out.
    static std::vector<RarityStatRow> BuildRarityStatRows(const ItemEquipmentConfig* definition);
    static std::string BuildRarityStatDescription(const EquipmentRarityStatModifiers& modifiers);
    // "+" and the value to two decimals at most (0.333 gives +0.33, 12.5 +12.5, 7 +7).
    static std::string FormatMainStatValue(float value);

protected:
    void OnDestroy() override;

private:
    void CheckBtnEquip();
    void UpdateInfoUpgrade();
    void SetModifierStat();
    void RefreshPreview();
    void AfterUpgrade();
    void ObserveWallet(bool on);
    void RefreshScreensAfterEquip(EquipmentType type);

    bool isEquiped = false;
    ItemDataPtr _data;
    const ItemEquipmentConfig* _itemConfig = nullptr;
    engine::Ref<UI_CardItem> _cardItem;
    bool _observing = false;
};

// The small bubble that names a resource, says what it does and how many the player owns, pointing at the tapped
// spot and kept inside the screen.
class TooltipItem_Resource : public BaseHUD {
public:
    static constexpr const char* HudName = "TooltipItem_Resource";

    engine::Ref<engine::ui::Label> nameItem;
    engine::Ref<engine::ui::Label> descriptionItem;
    engine::Ref<engine::ui::Label> youOwn;
    engine::Ref<engine::ui::Image> iconItem;
    engine::Ref<engine::ui::Image> imgBg;
    engine::Ref<engine::ui::RectTransform> posContent; // the bubble
    engine::Ref<engine::ui::RectTransform> posTarget;  // its pointer
    glm::vec3 offset{0};
    glm::vec3 _anchoredPosTarget{0, 17.8f, 0};
    float screenPadding = 10;

    // The bubble over the world position anchoredPos (+ offset), shifted back inside the screen.
    void SetData(const ItemData& item, const std::string& imageBg, glm::vec3 anchoredPos);
    void OnButtonBack() override { BaseHUD::OnButtonBack(); }
};

} // namespace marlow
