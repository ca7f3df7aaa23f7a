// The gift room's popup: up to three item cards pop in while the game is frozen; the chosen one flies off and goes
// to the bag at its shown level. There is no decline, and no closing mid-flight.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "rooms/eventrooms/merchant/merchant_room_offer_builder.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class RectTransform;
}

namespace marlow {

class PanelItem_Layout;
class PlayerInstance;
class UI_CardMerchantItemBoost;

class PopupSelectGiftItem : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupSelectGiftItem";
    static constexpr const char* TemplatePath = "HUD/PopupSelectGiftItem";
    static constexpr float CardPopSeconds = 0.2f;
    static constexpr float CardGapSeconds = 0.1f;

    // ---- set by the template
    engine::Ref<PanelItem_Layout> panelItem;
    std::string cardPrefab;
    engine::Ref<engine::Node> pickedCardFilter;
    engine::Ref<engine::ui::RectTransform> flyTarget;
    engine::Ref<engine::ui::RectTransform> cardFlyLayer;
    float flyDuration = 0.45f;
    float flyEndScale = 1.5f;
    float postFlashHold = 0.35f;

    PopupSelectGiftItem();
    ~PopupSelectGiftItem() override;

    void SetData(PlayerInstance* owner, const std::vector<MerchantItemBoostOffer>& offers,
                 std::function<void(const MerchantItemBoostOffer&)> onSelected);
    void OnCardSelected(const std::string& itemId);
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    // Refused while the chosen card flies: the gift is not yet given.
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnHideComplete() override;

    std::vector<UI_CardMerchantItemBoost*> Cards() const;
    bool IsSelectionLocked() const { return _selectionLocked; }

private:
    void PopulateCards(const std::vector<MerchantItemBoostOffer>& offers);
    void StopAnimations();
    engine::Routine AnimateCardsScaleInRealtime();
    engine::Routine PlaySelectAnimation(engine::Ref<UI_CardMerchantItemBoost> card, std::string itemId);

    std::vector<engine::Ref<engine::ui::RectTransform>> _cardRects;
    std::map<std::string, MerchantItemBoostOffer> _offerByItemId;
    engine::RoutineHandle _cardAnimRoutine;
    engine::RoutineHandle _selectAnimRoutine;
    engine::Ref<PlayerInstance> _owner;
    std::function<void(const MerchantItemBoostOffer&)> _onSelected;
    bool _selectionLocked = false;
    engine::Ref<engine::Node> _flyingCopy;
};

} // namespace marlow
