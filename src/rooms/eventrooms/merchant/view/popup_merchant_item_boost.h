// The merchant's popup: up to three item kinds pop in while the game is frozen; the chosen one flies off with a
// golden flash and from then on sells for more. It has no close control, and refuses to close mid-flight.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/batch.h"
#include "rooms/eventrooms/merchant/merchant_room_offer_builder.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class PanelItem_Layout;
class PlayerInstance;
class UI_CardMerchantItemBoost;

class PopupMerchantItemBoost : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupMerchantItemBoost";
    static constexpr const char* TemplatePath = "HUD/PopupMerchantItemBoost";
    static constexpr const char* Placeholder = "{#}";
    static constexpr float CardPopSeconds = 0.2f;
    static constexpr float CardGapSeconds = 0.1f;
    // A gold band sweeping across the icon: what the flash is without a material of its own.
    static constexpr engine::render::Material DefaultGoldFlash{engine::render::Effect::Shine, {0, 0, 0.35f, 0}};

    // ---- set by the template
    engine::Ref<engine::ui::Label> descriptionText;
    engine::Ref<PanelItem_Layout> panelItem;
    std::string cardPrefab;
    engine::Ref<engine::Node> pickedCardFilter;
    engine::Ref<engine::ui::RectTransform> flyTarget;
    engine::Ref<engine::ui::RectTransform> cardFlyLayer;
    std::optional<engine::render::Material> goldFlashMaterial;
    float flyDuration = 0.45f;
    float flyEndScale = 1.5f;
    float flashDuration = 1.5f;
    float postFlashHold = 0.35f;

    PopupMerchantItemBoost();
    ~PopupMerchantItemBoost() override;

    void SetData(PlayerInstance* owner, const std::vector<MerchantItemBoostOffer>& offers, int boostPercent,
                 std::function<void(const std::string&)> onSelected);
    void OnCardSelected(const std::string& itemId);
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnHideComplete() override;

    // The description template with every placeholder replaced by the percent.
    static std::string FillDescription(const std::string& templateText, int boostPercent);
    // Each axis of a world scale over the layer's, the divisors at least 0.0001.
    static glm::vec3 WorldScaleToLocalScale(glm::vec3 worldScale, const engine::Node* layer);

    std::vector<UI_CardMerchantItemBoost*> Cards() const;
    bool IsSelectionLocked() const { return _selectionLocked; }
    int BoostPercent() const { return _boostPercent; }

private:
    void RefreshDescription(int boostPercent);
    void PrepareFlyTarget();
    void PopulateCards(const std::vector<MerchantItemBoostOffer>& offers);
    void StopAnimations();
    engine::Routine AnimateCardsScaleInRealtime();
    engine::Routine PlaySelectAnimation(engine::Ref<UI_CardMerchantItemBoost> selectedCard, std::string itemId);

    std::vector<engine::Ref<engine::ui::RectTransform>> _cardRects;
    engine::RoutineHandle _cardAnimRoutine;
    engine::RoutineHandle _selectAnimRoutine;
    engine::Ref<PlayerInstance> _owner;
    int _boostPercent = 0;
    std::function<void(const std::string&)> _onSelected;
    std::optional<std::string> _descriptionTemplate;
    bool _selectionLocked = false;
    engine::Ref<engine::Node> _flyingCopy;
};

} // namespace marlow
