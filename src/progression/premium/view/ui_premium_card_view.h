// One premium card on the card screen, in one of three states: not taken (its take button, what a take gives, its
// duration), active with today's claim due (renew, claim, today's rewards, days left), or active and claimed
// (renew, the claimed mark with the countdown to 00:00 UTC, tomorrow's rewards, days left).
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "progression/premium/premium_card_type.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
} // namespace engine::ui

namespace marlow {

class PopupPremiumCard;

class UI_PremiumCardView : public engine::Component {
public:
    PremiumCardType cardType = PremiumCardType::Weekly;
    engine::Ref<engine::ui::Label> titleText;
    engine::Ref<engine::ui::Image> cardArt;
    engine::Ref<engine::Node> activeTag;
    engine::Ref<engine::ui::Label> activeTagText;
    engine::Ref<engine::ui::Button> renewButton;
    engine::Ref<engine::ui::Label> renewText;
    std::vector<engine::Ref<engine::ui::Label>> benefitTexts;
    engine::Ref<engine::Node> instantRoot;
    engine::Ref<engine::ui::Label> instantText;
    std::vector<engine::Ref<engine::Node>> instantCells;
    engine::Ref<engine::ui::Label> dailyLabel;
    std::vector<engine::Ref<engine::Node>> dailyCells;
    engine::Ref<engine::ui::Label> durationText;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Label> priceText;
    engine::Ref<engine::ui::Button> claimButton;
    engine::Ref<engine::ui::Label> claimText;
    engine::Ref<engine::Node> claimBadge;
    engine::Ref<engine::Node> claimedRoot;
    engine::Ref<engine::ui::Label> countdownText;

    PremiumCardType CardType() const { return cardType; }
    void Bind(PopupPremiumCard* owner);
    void Refresh();
    void RefreshCountdown();
    void OnBuy();
    void OnClaim();

private:
    void Wire();

    engine::Ref<PopupPremiumCard> _owner;
    bool _wired = false;
};

} // namespace marlow
