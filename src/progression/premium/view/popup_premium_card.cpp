/*
 * Runs the card screen while it is open. Show subscribes to the system's change event and starts a
 * tick; each tick asks PremiumCardSystem to compare its state, which leads to RefreshAll on a
 * change, and then updates the countdowns. Hide ends both, and OnDestroy unsubscribes for a screen
 * that goes without a Hide. Binding or refreshing the views is followed by a new fit, since their
 * needed height can change.
 */
#include "progression/premium/view/popup_premium_card.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "foundation/localization/localization_manager.h"
#include "progression/premium/premium_card_system.h"
#include "progression/premium/view/ui_premium_card_view.h"
#include "ui/effects/resource_bar.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

void PopupPremiumCard::Awake() {
    BaseHUD::Awake();
    if (btnBack) {
        BaseHUD& self = *this;
        // Removed before it is added, so the button never holds this handler twice and one press
        // goes back once.
        btnBack->OnClick.Remove(self, &BaseHUD::OnButtonBack);
        btnBack->OnClick.Add(self, &BaseHUD::OnButtonBack);
        UI_ClickScale::EnsureOn(btnBack.Get());
    }
}

void PopupPremiumCard::SetData() {
    if (titleText) titleText->SetText(Loc::Get("premiumcard_title"));
    for (const auto& card : cards)
        if (card) card->Bind(this);
    FitToCards();
}

const RewardFlyTarget& PopupPremiumCard::FlyTarget() {
    // Built on the first request, when the resource bar has been wired, and kept after that,
    // because GrantCard holds a pointer to it while the rewards are shown.
    if (!_flyTarget) _flyTarget.emplace(resourceBar.Get(), std::vector{GameResourceType::Coin, GameResourceType::Gem});
    return *_flyTarget;
}

void PopupPremiumCard::RefreshAll() {
    for (const auto& card : cards)
        if (card) card->Refresh();
    FitToCards();
}

void PopupPremiumCard::FitToCards() {
    float height = 0;
    for (const auto& card : cards)
        if (card && card->GetNode().ActiveSelf()) height = std::max(height, card->NeededHeight());
    // With no visible card to measure, the sizes stay as they were instead of shrinking to
    // nothing.
    if (height <= 0) return;
    // Both cards take the taller one's height, so that they stand level side by side.
    for (const auto& card : cards) {
        if (!card) continue;
        auto& rect = engine::ui::RectTransform::Of(card->GetNode());
        rect.SetSizeDelta({rect.SizeDelta().x, height});
        // The preferred height follows the rect, so a layout pass that reads it does not bring
        // back the old height.
        if (auto* element = card->GetNode().Get<engine::ui::LayoutElement>()) element->PreferredHeight = height;
    }
    if (frame) {
        auto& rect = engine::ui::RectTransform::Of(*frame);
        // With cards 1200 high and 160 for frameOverCards, the frame becomes 1360.
        rect.SetSizeDelta({rect.SizeDelta().x, height + frameOverCards});
    }
}

void PopupPremiumCard::Subscribe(bool on) {
    // Repeated calls do nothing, so OnDestroy after Hide is fine.
    if (_subscribed == on) return;
    _subscribed = on;
    PremiumCardSystem::OnChanged().Remove(*this, &PopupPremiumCard::RefreshAll);
    if (on) PremiumCardSystem::OnChanged().Add(*this, &PopupPremiumCard::RefreshAll);
}

void PopupPremiumCard::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    Subscribe(true);
    // A second Show without a Hide between them would otherwise leave two ticks running.
    _tick.Stop();
    _tick = StartRoutine(Tick());
}

void PopupPremiumCard::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    _tick.Stop();
    Subscribe(false);
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
}

void PopupPremiumCard::OnDestroy() {
    Subscribe(false);
    BaseHUD::OnDestroy();
}

engine::Routine PopupPremiumCard::Tick() {
    while (true) {
        co_await engine::RealSeconds(OneSecond);
        // Midnight or an expiry turns the views over through OnChanged.
        PremiumCardSystem::Refresh();
        for (const auto& card : cards)
            if (card) card->RefreshCountdown();
    }
}

} // namespace marlow
