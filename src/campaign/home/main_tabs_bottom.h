// The bar of five tabs at the bottom of the home area: each tab shows one main screen and hides the others. Tabs stay
// locked until their feature opens; red dots say that something can be done behind a tab. Showing the bar selects
// the Main tab, whose screen is the home screen.
#pragma once

#include <string>
#include <vector>

#include "campaign/ui/tab_button_enum.h"
#include "engine/core/object.h"
#include "foundation/core/observable.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/enum_hud.h"

namespace marlow {

class UITabButton;

// The screen each tab shows.
using DictTabToHUD = std::vector<std::pair<TabButtonEnum, EnumHUD>>;

class MainTabsBottom : public BaseHUD, public IObserver {
public:
    static constexpr const char* HudName = "MainTabsBottom";

    // In display order; each carries its tab type.
    std::vector<engine::Ref<UITabButton>> tabButtons;
    DictTabToHUD dictTabToHUD;

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

    // Ignored for the selected tab and for a locked one.
    void OnTabButtonClicked(UITabButton* tabButton);
    // As if the tab's button had been tapped; nothing when no button has that type.
    void SelectTab(TabButtonEnum tabType);
    // The first button of that type, or null.
    UITabButton* GetTabButton(TabButtonEnum tabType) const;
    UITabButton* FindTabButton(TabButtonEnum tabType) const { return GetTabButton(tabType); }
    void EnsureTabTutorialAnchor(TabButtonEnum tabType, const std::string& anchorId);
    // Visible and usable again after an overlay hid the bar; the bar also listens again to what its red dots
    // follow, which the hide undid.
    void RestoreVisibilityAfterOverlay();
    void RefreshTabUnlockState();
    void CheckNotiIcon();
    static bool HasTalentUpgradeNoti();
    void OnObjectChanged(Observable& observable) override;

    // The screen the table pairs with a tab; NONE when it has none.
    EnumHUD ScreenOf(TabButtonEnum tabType) const;
    bool IsSubscribed() const { return _subscribed; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnRankPointChanged() { RefreshTabUnlockState(); }
    void OnInventoryChanged() { CheckNotiIcon(); }

    bool _subscribed = false;
};

// Which tabs are open, and recording them in the save.
class MainTabUnlockEvaluator {
public:
    static bool IsTabUnlocked(TabButtonEnum tabType);
    static bool IsPersistentlyUnlocked(TabButtonEnum tabType);
    static void PersistUnlockedTab(TabButtonEnum tabType);
};

// Whether the home screen is the visible, unobstructed screen, on which home routines and prompts wait.
class MainMenuScreenState {
public:
    static bool IsMainGameTabActive();
};

} // namespace marlow
