/*
 * Fills one card from its definition and switches its parts by the card's state. Bind wires the
 * buttons, sets what depends on the definition alone and ends in Refresh, which chooses the
 * visible parts from IsActive and CanClaimDaily. NeededHeight and RefreshCountdown read the active
 * flags those two left on the nodes, so they must run after them. Taps on take, renew and claim
 * are passed on to PremiumCardSystem.
 */
#include "progression/premium/view/ui_premium_card_view.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "items/rewards/module_reward_resolver.h"
#include "progression/premium/premium_card_system.h"
#include "progression/premium/view/popup_premium_card.h"
#include "ui/kit/widgets.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

using engine::Node;
using engine::ui::Button;
using engine::ui::Label;

void SetText(const engine::Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void Show(const engine::Ref<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

void ShowButton(const engine::Ref<Button>& button, bool shown) {
    if (button) button->GetNode().SetActive(shown);
}

// The cells are a fixed pool. With three cells and two rewards the third cell is hidden; with
// three cells and five rewards the last two rewards are not shown.
void FillCells(const std::vector<engine::Ref<Node>>& cells, const std::vector<RewardData>& rewards) {
    for (size_t i = 0; i < cells.size(); ++i) {
        Node* cell = cells[i].Get();
        if (!cell) continue;
        const bool shown = i < rewards.size();
        cell->SetActive(shown);
        if (!shown) continue;
        MWModuleBridge::BindRewardCard(cell, &rewards[i], rewards[i].RewardValue, "", "");
    }
}

} // namespace

void UI_PremiumCardView::Wire() {
    if (_wired) return;
    _wired = true;
    // Take and renew share one handler, so a renewal goes through the same GrantCard call as a
    // first take.
    for (const auto& [button, handler] : {std::pair{buyButton.Get(), &UI_PremiumCardView::OnBuy},
                                          std::pair{renewButton.Get(), &UI_PremiumCardView::OnBuy},
                                          std::pair{claimButton.Get(), &UI_PremiumCardView::OnClaim}}) {
        if (!button) continue;
        button->OnClick.Remove(*this, handler);
        button->OnClick.Add(*this, handler);
        UI_ClickScale::EnsureOn(button);
    }
}

void UI_PremiumCardView::Bind(PopupPremiumCard* owner) {
    _owner = engine::Ref<PopupPremiumCard>(owner);
    Wire();
    const PremiumCardDefinition* definition = PremiumCardSystem::GetDefinition(cardType);
    // A card type without a definition hides the whole card, and a later Bind that finds one shows
    // it again.
    GetNode().SetActive(definition != nullptr);
    if (!definition) return;
    SetText(titleText,
            Loc::Get(cardType == PremiumCardType::Monthly ? "premiumcard_name_monthly" : "premiumcard_name_weekly"));
    SetText(activeTagText, Loc::Get("premiumcard_active"));
    SetText(instantText, Loc::Get("premiumcard_instant"));
    SetText(claimText, Loc::Get("premiumcard_claim"));
    if (cardArt && !definition->CardArtSpriteId.empty()) {
        const std::string art = ModuleRewardResolver::GetIcon(definition->CardArtSpriteId);
        // An empty icon path leaves the present sprite in place. The picture is requested at the
        // size of the art's rectangle.
        if (!art.empty()) cardArt->Sprite = kit::Picture(art, engine::ui::RectTransform::Of(cardArt->GetNode()).Size());
    }
    for (size_t i = 0; i < benefitTexts.size(); ++i) {
        Label* line = benefitTexts[i].Get();
        if (!line) continue;
        const bool shown = i < definition->Benefits.size();
        line->GetNode().SetActive(shown);
        if (!shown) continue;
        const PremiumBenefit& benefit = definition->Benefits[i];
        // At most two decimals, with no trailing zeros: 20 gives "20" and 12.5 gives "12.5".
        line->SetText(Loc::F(benefit.ResolveTextKey(), engine::Format("{0:0.##}", benefit.Value)));
    }
    FillCells(instantCells, definition->PurchaseRewards);
    FillCells(dailyCells, definition->DailyRewards);
    Refresh();
}

void UI_PremiumCardView::Refresh() {
    const PremiumCardDefinition* definition = PremiumCardSystem::GetDefinition(cardType);
    if (!definition) return;
    const bool active = PremiumCardSystem::IsActive(cardType);
    const bool canClaim = PremiumCardSystem::CanClaimDaily(cardType);
    Show(activeTag, active);
    Show(instantRoot, !active);
    ShowButton(renewButton, active);
    // The price is copied from priceText, so that label has to hold its text before Refresh runs;
    // without the label the price is left empty.
    if (active)
        SetText(renewText, Loc::F("premiumcard_renew", definition->DurationDays, priceText ? priceText->Text() : ""));
    ShowButton(buyButton, !active);
    ShowButton(claimButton, canClaim);
    Show(claimBadge, canClaim);
    // Testing canClaim alone would not do: a card not taken has no claim due either and would show
    // as claimed.
    Show(claimedRoot, active && !canClaim);
    SetText(dailyLabel, Loc::Get(!active    ? "premiumcard_daily_rewards"
                                 : canClaim ? "premiumcard_today_rewards"
                                            : "premiumcard_tomorrow_rewards"));
    const int days = PremiumCardSystem::GetDaysRemaining(cardType);
    // For an active card 5 days reads as days left, while 1 or less reads as expiring today.
    SetText(durationText, !active    ? Loc::F("premiumcard_duration", definition->DurationDays)
                          : days > 1 ? Loc::F("premiumcard_days_left", days)
                                     : Loc::Get("premiumcard_expires_today"));
    // Comes after claimedRoot was switched, because the countdown is skipped while that node is
    // inactive.
    RefreshCountdown();
}

float UI_PremiumCardView::NeededHeight() const {
    const bool instantShown = instantRoot && instantRoot->ActiveSelf();
    const bool instantCellShown =
        std::any_of(instantCells.begin(), instantCells.end(),
                    [](const engine::Ref<engine::Node>& cell) { return cell && cell->ActiveSelf(); });
    const bool claimRowShown =
        (claimButton && claimButton->GetNode().ActiveSelf()) || (claimedRoot && claimedRoot->ActiveSelf());
    // instantRoot is tested first, since its cells keep their own active flags while it is hidden.
    // If rewardsBottom were 600 and twoButtonFooter 220, an active card with its claim row would
    // need 820.
    const float contentBottom = !instantShown ? rewardsBottom : instantCellShown ? instantBottom : instantCaptionBottom;
    return contentBottom + (claimRowShown ? twoButtonFooter : oneButtonFooter);
}

void UI_PremiumCardView::RefreshCountdown() {
    if (!claimedRoot || !claimedRoot->ActiveSelf()) return;
    SetText(countdownText, PremiumCardSystem::FormatCountdown(PremiumCardSystem::TimeUntilNextClaim()));
}

void UI_PremiumCardView::OnBuy() { PremiumCardSystem::GrantCard(cardType); }

void UI_PremiumCardView::OnClaim() {
    if (!claimButton || !kit::PlaysTap(*claimButton)) MWModuleBridge::PlayClickSound();
    PopupPremiumCard* owner = _owner.Get();
    // Without an owner the claim still goes through, only with no target for the rewards to fly
    // to.
    PremiumCardSystem::ClaimDaily(cardType, owner ? &owner->FlyTarget() : nullptr);
}

} // namespace marlow
