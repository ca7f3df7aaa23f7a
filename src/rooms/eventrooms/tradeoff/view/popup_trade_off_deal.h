// The trade-off's popup: a power-up card for a share of the squad's maximum HP. Accept pays and takes the power-up
// at once; Decline leaves everything as it was; either answer uses the room.
#pragma once

#include <string>

#include "engine/anim/tween.h"
#include "rooms/eventrooms/tradeoff/trade_off_room_offer_builder.h"
#include "rooms/eventrooms/view/event_room_deal_popup.h"

namespace engine::ui {
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class PanelItem_Layout;
class UI_CardIntroFX;
class UI_CardRoguelike;

class PopupTradeOffDeal : public EventRoomDealPopup {
public:
    static constexpr const char* HudName = "PopupTradeOffDeal";
    static constexpr const char* TemplatePath = "HUD/PopupTradeOffDeal";
    static constexpr const char* HpLossPercentColorHex = "ff304d";
    static constexpr const char* CostBodyColorHex = "FFFFFF";

    // ---- set by the template
    engine::Ref<engine::ui::Label> costDescriptionText;
    engine::Ref<engine::ui::Label> offerDescriptionText;
    engine::Ref<UI_CardRoguelike> skillCard;
    engine::Ref<PanelItem_Layout> skillCardPanel;
    std::string cardRoguelikePrefab;
    engine::Ref<engine::ui::RectTransform> cardFxLayer;
    std::string cardIntroFxEpic;
    std::string cardIntroFxLegendary;
    float cardIntroFxDelay = 0.2f;

    void SetData(PlayerInstance* owner, const TradeOffRoomDeal& deal, std::function<void(bool)> onClosed);
    const TradeOffRoomDeal& Deal() const { return _deal; }
    UI_CardRoguelike* ShownCard() const;
    UI_CardIntroFX* IntroFx() const { return _cardIntroFx.Get(); }

    // "<color=#FFFFFF>" around the cost line, whose percentage is in the loss colour.
    static std::string BuildCostDescription(float costPercent);
    static std::string BuildOfferDescription(const RewardPowerUp& offer);
    static std::string TmpColor(std::string_view hex, std::string_view text);

protected:
    void Awake() override;
    void ApplyAccept() override;
    void RefreshUi() override;
    void OnHiding() override { _cardIntroFxDelayCall.Kill(); }

private:
    void BindSkillOfferToCard(UI_CardRoguelike* card, const RewardPowerUp& offer);
    void SpawnCardIntroFx(UI_CardRoguelike* card, Rarity rarity);
    void ClearCardIntroFx();

    TradeOffRoomDeal _deal;
    bool _hasOffer = false;
    engine::Ref<UI_CardRoguelike> _spawnedSkillCard;
    engine::Ref<UI_CardIntroFX> _cardIntroFx;
    engine::Ref<UI_CardRoguelike> _cardIntroFxCard;
    engine::tween::Tween _cardIntroFxDelayCall;
};

} // namespace marlow
