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
    // Set by the template, in units from the card's top: where the daily rewards end, where the take's rewards end
    // when they show, and where their caption ends when the take pays nothing; and the room under them for one row
    // of buttons, or two when the claim row shows.
    float rewardsBottom = 0;
    float instantBottom = 0;
    float instantCaptionBottom = 0;
    float oneButtonFooter = 0;
    float twoButtonFooter = 0;

    PremiumCardType CardType() const { return cardType; }
    // The height the card needs in its current state, so that no empty band sits above its buttons.
    float NeededHeight() const;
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
