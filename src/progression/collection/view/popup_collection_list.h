// The collection's screens: the list of items by category with five tier cells each (a found tier claims its gems
// with a flying-gem effect, a claimed tier opens its detail), and the detail of one bag item: name, picture,
// description, attributes and its footprint in the bag.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/ease.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "progression/collection/collection_config.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class GridLayoutGroup;
class Image;
class Label;
class RectTransform;
class ScrollView;
} // namespace engine::ui

namespace marlow {

class BattleBagItemSO;
class ResourceBar;
class RewardFlyTarget;

class CollectionTabButton : public engine::Component {
public:
    CollectionItemCategory category = CollectionItemCategory::None;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> background;
    engine::render::SpareRegion selectedSprite, unSelectedSprite;
    engine::Ref<engine::Node> notiIcon;
    bool selected = false;

    void SetSelected(bool on);
    void SetNoti(bool on);
};

class CollectionTabMenu : public engine::Component {
public:
    std::vector<engine::Ref<CollectionTabButton>> tabButtons;
    CollectionItemCategory defaultCategory = CollectionItemCategory::Weapon;
    engine::Event<CollectionItemCategory> OnTabChanged;

    void Wire();
    void OnTabClicked(CollectionTabButton* tab);
    void Select(CollectionTabButton* tab);
    void SelectDefault();
    void SelectTab(CollectionItemCategory category);
    CollectionTabButton* Find(CollectionItemCategory category) const;

private:
    engine::Ref<CollectionTabButton> _current;
    bool _wired = false;
};

class CollectionTierUI : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> icon, frame;
    engine::Ref<engine::Node> notiIcon, reward;
    engine::Ref<engine::ui::Image> rewardImage;
    engine::Ref<engine::ui::Label> rewardText;
    glm::vec4 lockedIconColor{0, 0, 0, 1};
    glm::vec4 claimedIconColor{1, 1, 1, 1};
    glm::vec4 lockedFrameColor{0.45f, 0.45f, 0.45f, 1};
    float iconFitPadding = 0.8f;

    void SetData(const BattleBagItemSO* item, CollectionTierState state, std::function<void()> onClaim, float rotation,
                 float scale, int gems);
    void SetState(CollectionTierState state);
    CollectionTierState State() const { return _state; }
    const BattleBagItemSO* Item() const { return _item; }
    void OnClick();
    void ApplyIcon(float rotation, float scale);
    // The largest uniform scale at which the rotated icon still fits its cell (with the padding).
    float GetMaxIconScale(float rotation, float multiplier) const;
    // The reward's picture: the set one, else the first image of the reward object, looked up on first use.
    engine::ui::Image* RewardImage();
    // The outline of the item's picture fitted into a rectangle of that size and rotated (degrees): the centre and
    // half sizes of its bounding box; false without a picture or with a side of 0 or less.
    bool TryGetIconShape(glm::vec2 rectSize, float rotation, glm::vec2& centre, glm::vec2& half) const;

private:
    // The width and height the item's picture gives itself.
    std::optional<glm::vec2> IconOwnSize() const;
    const BattleBagItemSO* _item = nullptr;
    CollectionTierState _state = CollectionTierState::Locked;
    std::function<void()> _onClaim;
};

class ItemCollection : public engine::Component {
public:
    static constexpr int TierCount = CollectionConfig::TierCount;
    // The row's template: the list's first row is one, and further rows are made from it.
    static constexpr const char* TemplatePath = "HUD/Collection/ItemCollection";
    engine::Ref<engine::ui::Label> textTitle;
    std::vector<engine::Ref<CollectionTierUI>> tiers;
    engine::Ref<engine::ui::RectTransform> flyLayer;
    std::shared_ptr<RewardFlyTarget> flyTarget;

    const std::string& CodeName() const { return _code; }
    void SetData(const std::string& code);
    void RefreshStates();
    void ClaimTier(int tierIndex);

private:
    // A row built without its list of cells takes every cell among its children, inactive ones too, on first use.
    void EnsureTiers();
    std::string _code;
};

class PopupCollectionList : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupCollectionList";

    engine::Ref<CollectionTabMenu> tabMenu;
    engine::Ref<engine::ui::ScrollView> scrollRect;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<ItemCollection> itemCollectionTemplate;
    engine::Ref<marlow::ResourceBar> resourceBar;
    engine::Ref<engine::ui::RectTransform> flyLayer;

    static PopupCollectionList* Open();

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void ShowCategory(CollectionItemCategory category);
    void OnCollectionChanged();
    void RefreshTabBadges();
    const std::vector<engine::Ref<ItemCollection>>& Rows() const { return _rows; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTabChanged(CollectionItemCategory category);
    void Unsubscribe();
    std::vector<engine::Ref<ItemCollection>> _rows;
    bool _subscribed = false;
    std::shared_ptr<RewardFlyTarget> _flyTarget;
};

class PopupCollectionDetail : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupCollectionDetail";

    struct AttributeFrame {
        engine::Ref<engine::Node> root;
        engine::Ref<engine::ui::Label> valueText;
        void Set(bool shown, const std::string& text);
    };
    struct CodeNameImageEntry {
        std::string codeName;
        engine::Ref<engine::ui::Image> image;
    };

    engine::Ref<engine::ui::Label> itemNameText, descriptionText;
    engine::Ref<engine::ui::Image> itemIcon;
    AttributeFrame attackFrame, speedFrame, coinFrame, healthFrame, defFrame, shieldFrame;
    engine::Ref<engine::Node> weaponLootRoot, valuableLootRoot, passiveGearLootRoot;
    std::vector<CodeNameImageEntry> weaponFootprintImages, valuableFootprintImages, passiveGearFootprintImages;
    std::vector<std::string> footprint3x3WeaponIds{"Rifle", "Shotgun", "SMG"};
    engine::Ref<engine::ui::Button> backdropButton, closeButton;
    engine::Ref<engine::Node> content;
    float contentScaleInDuration = 0.35f;
    // An ease-out that overshoots.
    engine::tween::Ease contentScaleInEase = engine::tween::Ease::OutBack;

    static PopupCollectionDetail* Open(const BattleBagItemSO* item, CollectionItemCategory category,
                                       std::function<void()> onClosed = {});
    static PopupCollectionDetail* Open(const BattleBagItemSO* item, std::function<void()> onClosed = {});
    static PopupCollectionDetail* Open(const std::string& itemId, std::function<void()> onClosed = {});
    static CollectionItemCategory ResolveCategory(const BattleBagItemSO* item);
    // The size of the cells an item takes in a grid of cells of `cell` units `gap` apart (one cell without a shape).
    static glm::vec2 FootprintExtent(const BattleBagItemSO* item, glm::vec2 cell, glm::vec2 gap);
    // Lays an item's footprint picture over the cells it takes in a grid of gridSize x gridSize cells centred on the
    // picture's parent (the new-weapon popup draws its footprints the same way).
    static void FitFootprint(engine::ui::Image& image, const BattleBagItemSO* item,
                             const engine::ui::GridLayoutGroup& grid, int gridSize);
    // "5 + 10%", "5", "10%" or nothing, for items that heal on room moves.
    static std::string HealText(const BattleBagItemSO* item);
    // 3 for the listed weapons and one-cell items, else 2.
    int FootprintGridSize(CollectionItemCategory category) const;

    void SetItem(const BattleBagItemSO* item, CollectionItemCategory category);
    void SetOnClosed(std::function<void()> onClosed) { _onClosed = std::move(onClosed); }
    const BattleBagItemSO* Item() const { return _item; }
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    // Stops the content's scale-in first, whichever way the popup goes.
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnButtonBack() override;

protected:
    void Awake() override;

private:
    void SetAttributes(CollectionItemCategory category);
    void SetBagPreview(CollectionItemCategory category);
    const BattleBagItemSO* _item = nullptr;
    std::function<void()> _onClosed;
    engine::Ref<engine::ui::GridLayoutGroup> _grid;

public:
    engine::Ref<engine::ui::GridLayoutGroup> footprintCellGrid;
};

void RegisterCollectionViews();

} // namespace marlow
