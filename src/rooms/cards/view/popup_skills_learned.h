// The power-ups taken so far in the run, grouped by the weapons they apply to, each a slot with its icon, rarity
// and stars; a tap shows its tooltip. A small button beside the run screen's bag button opens it and shows the
// count as a badge.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "items/rarity.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class GridLayoutGroup;
class Image;
class Label;
class RectTransform;
class ScrollView;
} // namespace engine::ui

namespace marlow {

class PlayerInstance;
class RoguelikeSystem;
class UI_RoguelikeStarSlot;

class UI_SkillLearnedSlot : public engine::Component {
public:
    using ClickHandler = std::function<void(UI_SkillLearnedSlot*)>;

    engine::Ref<engine::ui::Image> rarityBG;
    // The background of each rarity band, set by the template.
    tsl::ordered_map<Rarity, engine::render::SpareRegion> rarityCards;
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::RectTransform> starContainer;
    engine::Ref<UI_RoguelikeStarSlot> starTemplate;
    engine::Ref<engine::ui::Button> button;

    void SetData(const std::string& powerUpId, const RoguelikeSystem* roguelike);
    void SetClickHandler(ClickHandler handler) { _onClick = std::move(handler); }
    const std::string& PowerUpId() const { return _powerUpId; }

protected:
    void Awake() override;

private:
    void ApplyRarityBG(Rarity rarity);
    // The band's picture in white; false (nothing changed) when the template has none for it.
    bool TakeRarityCard(Rarity band);

    std::vector<engine::Ref<UI_RoguelikeStarSlot>> _stars;
    ClickHandler _onClick;
    std::string _powerUpId;
};

class UI_SkillLearnedTooltip : public engine::Component {
public:
    static constexpr const char* ValueColor = "#E8590C";
    static constexpr const char* BeneficiaryColor = "#2F7FD8";

    engine::Ref<engine::ui::RectTransform> bubble;
    engine::Ref<engine::ui::RectTransform> tail;
    engine::Ref<engine::ui::Image> rarityPill;
    engine::Ref<engine::ui::Label> rarityText;
    engine::Ref<engine::ui::RectTransform> starContainer;
    engine::Ref<UI_RoguelikeStarSlot> starTemplate;
    engine::Ref<engine::ui::Label> descriptionText;
    float slotGap = 4;
    float tailOverlap = 22;
    float edgeMargin = 12;
    float bubbleWidth = 540;

    void Show(UI_SkillLearnedSlot* slot, const RoguelikeSystem* roguelike);
    void Hide();
    bool IsShowing() const;
    const std::string& PowerUpId() const { return _powerUpId; }
    // The press now in progress closed the tooltip.
    bool DismissedByCurrentPress() const { return _dismissedByCurrentPress; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Above the slot when there is room (or more room than below), else below it with the tail flipped.
    void PlaceAt(engine::ui::RectTransform& slotRect);

    std::vector<engine::Ref<UI_RoguelikeStarSlot>> _stars;
    engine::Ref<engine::ui::RectTransform> _area;
    std::string _powerUpId;
    bool _dismissedByCurrentPress = false;
    uint64_t _openedFrame = 0;
};

class PopupSkillsLearned : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupSkillsLearned";
    static constexpr const char* TemplatePath = "HUD/PopupSkillsLearned";
    static constexpr const char* GeneralGroup = "General";

    engine::Ref<engine::ui::RectTransform> panel;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> scrimButton;
    engine::Ref<UI_SkillLearnedTooltip> tooltip;
    engine::Ref<engine::ui::Label> countText;
    engine::Ref<engine::ui::ScrollView> scrollRect;
    engine::Ref<engine::ui::RectTransform> content;
    engine::Ref<engine::ui::RectTransform> groupHeaderTemplate;
    engine::Ref<engine::ui::GridLayoutGroup> gridTemplate;
    engine::Ref<UI_SkillLearnedSlot> slotTemplate;
    engine::Ref<engine::Node> emptyState;
    float showDuration = 0.12f;
    float hideDuration = 0.08f;
    float showStartScale = 0.94f;
    // The panel's height follows its list between these bounds, and leaves this much of the screen free above and
    // below it.
    float panelMinHeight = 560;
    float panelMaxHeight = 1500;
    float panelScreenMargin = 120;

    // The owner becomes the first argument when it is a run player.
    void PreInit(const std::string& hudName, const HudArgs& args) override;
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    PlayerInstance* Owner() const;
    void OnScrimClick();
    void OnSlotClick(UI_SkillLearnedSlot* slot);
    // The group of a power-up: its weapons' display names, or "General".
    static std::string ResolveGroup(const std::string& powerUpId);

protected:
    void Awake() override;

private:
    void RefreshList();
    void BuildGroups();
    void RebuildList();
    void FitPanelToList();
    // The tooltip's area runs from the top of the list to the foot of the screen, so that a bubble never hides the
    // count line above the list.
    void PlaceTooltipArea();

    std::vector<engine::Ref<engine::ui::RectTransform>> _headers;
    std::vector<engine::Ref<engine::ui::GridLayoutGroup>> _grids;
    std::vector<engine::Ref<UI_SkillLearnedSlot>> _slots;
    std::vector<std::string> _pickedIds;
    std::vector<std::string> _groupOrder;
    tsl::ordered_map<std::string, std::vector<std::string>> _groupItems;
    engine::Ref<PlayerInstance> _owner;
    UI_SkillLearnedSlot::ClickHandler _onSlotClick;
    engine::tween::Tween _fade;
    engine::tween::Tween _scale;
};

// The run screen's button that opens the learned power-ups; it copies the bag button's visibility.
class UI_SkillsLearnedButton : public engine::Component {
public:
    engine::Ref<engine::Node> bagButton;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::Node> badge;
    engine::Ref<engine::ui::Label> badgeText;
    // None means the main player.
    engine::Ref<PlayerInstance> viewOwner;

    void Refresh();
    void OnClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    PlayerInstance* Owner() const;
    void CopyBagButtonVisibility();
    void ClosePopup();
    void BindRoguelike();
    void UnbindRoguelike();

    engine::Ref<engine::ui::CanvasGroup> _fadeGroup;
    engine::Ref<BaseHUD> _host;
    std::weak_ptr<RoguelikeSystem> _roguelike;
    bool _listening = false;
};

} // namespace marlow
