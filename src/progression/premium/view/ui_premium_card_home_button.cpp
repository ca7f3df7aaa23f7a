/*
 * Keeps the home screen's button in step with the premium card system. While enabled, the
 * component listens for card and language changes and runs a routine that refreshes the system
 * once a second. Both paths go through RefreshVisibility, which switches buttonRoot on and off, so
 * the component has to sit on a node that stays active while that root is hidden.
 */
#include "progression/premium/view/ui_premium_card_home_button.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "progression/premium/premium_card_system.h"
#include "ui/kit/widgets.h"
#include "ui/widgets/mw_module_bridge.h"
#include "ui/widgets/noti_icon_view.h"
#include "ui/widgets/ui_click_scale.h"

namespace marlow {

namespace {

bool GameReady() {
    GameManager* game = GameManager::Instance();
    return game && game->IsInitialized();
}

} // namespace

void UI_PremiumCardHomeButton::Awake() {
    if (!button) return;
    // Removing first keeps a repeated Awake from leaving two handlers, which would open the popup
    // twice on one tap.
    button->OnClick.Remove(*this, &UI_PremiumCardHomeButton::OnClick);
    button->OnClick.Add(*this, &UI_PremiumCardHomeButton::OnClick);
    UI_ClickScale::EnsureOn(button.Get());
}

void UI_PremiumCardHomeButton::OnEnable() {
    PremiumCardSystem::OnChanged().Remove(*this, &UI_PremiumCardHomeButton::Refresh);
    PremiumCardSystem::OnChanged().Add(*this, &UI_PremiumCardHomeButton::Refresh);
    auto& languages = LocalizationManager::Instance().LanguageChanged;
    languages.Remove(*this, &UI_PremiumCardHomeButton::ApplyLabel);
    languages.Add(*this, &UI_PremiumCardHomeButton::ApplyLabel);
    ApplyLabel({});
    // The old routine is stopped before its handle is overwritten; otherwise two would tick side
    // by side.
    _tick.Stop();
    _tick = StartRoutine(Tick());
    Refresh();
}

void UI_PremiumCardHomeButton::OnDisable() {
    PremiumCardSystem::OnChanged().Remove(*this, &UI_PremiumCardHomeButton::Refresh);
    LocalizationManager::Instance().LanguageChanged.Remove(*this, &UI_PremiumCardHomeButton::ApplyLabel);
    _tick.Stop();
}

engine::Routine UI_PremiumCardHomeButton::Tick() {
    while (true) {
        co_await engine::RealSeconds(OneSecond);
        // Goes back to the wait, so the routine outlives a game that is not ready yet.
        if (!GameReady()) continue;
        PremiumCardSystem::Refresh();
        RefreshVisibility();
    }
}

bool UI_PremiumCardHomeButton::RefreshVisibility() {
    const bool unlocked = GameReady() && PremiumCardSystem::IsUnlocked();
    if (engine::Node* root = buttonRoot.Get(); root && root->ActiveSelf() != unlocked) {
        root->SetActive(unlocked);
        // SetActive has already run, so the nested Refresh finds the state equal and the recursion
        // ends there.
        if (unlocked) Refresh();
    }
    return unlocked;
}

void UI_PremiumCardHomeButton::Refresh() {
    const bool visible = RefreshVisibility();
    if (redDot) redDot->SetVisible(visible && PremiumCardSystem::HasRedDot());
    if (renewBadge) renewBadge->SetActive(visible && PremiumCardSystem::HasRenewReminder());
}

void UI_PremiumCardHomeButton::OnClick() {
    if (!button || !kit::PlaysTap(*button)) MWModuleBridge::PlayClickSound();
    PremiumCardSystem::ShowPopup("HomeButton");
}

void UI_PremiumCardHomeButton::ApplyLabel(std::string) {
    if (label) label->SetText(Loc::Get("premiumcard_home_button"));
}

} // namespace marlow
