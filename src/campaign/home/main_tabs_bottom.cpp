/*
 * Drives the home area's tab bar: it decides which tab is selected, which screens are shown or
 * hidden for it, which tabs are open, and which carry a red dot. Every selection, whether from a
 * tap, SelectTab or Show, goes through OnTabButtonClicked, so the same checks apply to all of
 * them. Changes in the player's items, talents, currencies, shop and chests end in CheckNotiIcon,
 * while a rank-point change runs the wider RefreshTabUnlockState. The bar listens from Show until
 * Hide, with _subscribed pairing the red-dot handlers. The unlock evaluator and the home-state
 * check at the end are stateless helpers that read the player data and the screen managers.
 */
#include "campaign/home/main_tabs_bottom.h"

#include <algorithm>

#include "campaign/home/hud_main_game.h"
#include "campaign/session/campaign_session_system.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "foundation/sound/sound_manager.h"
#include "items/profile_access.h"
#include "offers/chests/chest_system.h"
#include "offers/packs/chapter_pack_system.h"
#include "offers/shop/shop_free_daily_system.h"
#include "offers/shop/shop_noti_state.h"
#include "progression/features/feature_unlock_system.h"
#include "progression/features/game_feature_ids.h"
#include "progression/talents/talent_unlock_evaluator.h"
#include "tutorial/tutorial_anchor.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/widgets/ui_tab_button.h"

namespace marlow {

// ---- the bar

void MainTabsBottom::Awake() {
    BaseHUD::Awake();
    for (const auto& tab : tabButtons) {
        if (!tab || !tab->Button()) continue;
        // The handler keeps its own references to the bar and the tab, since the loop variable is
        // gone by the time of a click, and tests both before using them.
        tab->Button()->OnClick.Bind([self = engine::Ref<MainTabsBottom>(this), button = tab] {
            if (self && button) self->OnTabButtonClicked(button.Get());
        });
    }
}

void MainTabsBottom::OnDestroy() {
    // The resources it observes outlive the bar.
    Unsubscribe();
    BaseHUD::OnDestroy();
}

void MainTabsBottom::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    BaseHUD::Show(showInstantly, std::move(showComplete));
    // Has to come before the selection below, because OnTabButtonClicked ignores a tab that is not
    // unlocked.
    RefreshTabUnlockState();
    if (PlayerModel* model = CurrentPlayerModel()) {
        // Removing before adding leaves one handler even when Show runs twice without a Hide
        // between.
        model->OnRankPointChanged().Remove(*this, &MainTabsBottom::OnRankPointChanged);
        model->OnRankPointChanged().Add(*this, &MainTabsBottom::OnRankPointChanged);
    }
    UITabButton* main = GetTabButton(TabButtonEnum::Main);
    // With no tab of type Main, the third button stands in. With fewer than three buttons the
    // pointer stays null, which OnTabButtonClicked ignores.
    if (!main && tabButtons.size() > 2) main = tabButtons[2].Get();
    OnTabButtonClicked(main);
    Subscribe();
}

void MainTabsBottom::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    BaseHUD::Hide(hideInstantly, std::move(hideComplete));
    if (PlayerModel* model = CurrentPlayerModel())
        model->OnRankPointChanged().Remove(*this, &MainTabsBottom::OnRankPointChanged);
    Unsubscribe();
    // Clears the selection so that the next Show can select Main again: a tab still marked as
    // selected would be ignored as a repeated click, and its screen would not be shown.
    for (const auto& tab : tabButtons)
        if (tab) tab->OnDeselected();
}

// The red dots' sources; the rank-point subscription stays with Show and Hide.
void MainTabsBottom::Subscribe() {
    // The handlers on the player model are added without a prior removal, so this guard is what
    // keeps a second Show from adding them again.
    if (_subscribed) return;
    _subscribed = true;
    if (PlayerModel* model = CurrentPlayerModel()) {
        model->InventoryPlayer.OnUpdate.Add(*this, &MainTabsBottom::OnInventoryChanged);
        model->EquipmentPlayer.OnUpdate.Add(*this, &MainTabsBottom::OnInventoryChanged);
        model->StatTalents.OnUpdateData.Add(*this, &MainTabsBottom::OnInventoryChanged);
        // Affordability can decide a dot, so the currencies are watched too. The list must match
        // the one in Unsubscribe, or an observer would stay registered after the bar is hidden.
        PlayerData& data = model->playerData;
        for (Observable* value :
             std::initializer_list<Observable*>{&data.Gold, &data.Coin, &data.Gem, &data.Shard, &data.GearBlueprints})
            value->AddObserver(*this);
    }
    ShopFreeDailySystem::Changed.Remove(*this, &MainTabsBottom::CheckNotiIcon);
    ShopFreeDailySystem::Changed.Add(*this, &MainTabsBottom::CheckNotiIcon);
    ChapterPackSystem::OnChanged().Remove(*this, &MainTabsBottom::CheckNotiIcon);
    ChapterPackSystem::OnChanged().Add(*this, &MainTabsBottom::CheckNotiIcon);
    ChestSystem::Instance().TrySubscribeShopDailyReset();
    ChestSystem::Instance().UpdateData.Remove(*this, &MainTabsBottom::CheckNotiIcon);
    ChestSystem::Instance().UpdateData.Add(*this, &MainTabsBottom::CheckNotiIcon);
}

void MainTabsBottom::Unsubscribe() {
    // Makes the call harmless when nothing is subscribed, as when the bar is destroyed after it
    // was already hidden.
    if (!_subscribed) return;
    _subscribed = false;
    if (PlayerModel* model = CurrentPlayerModel()) {
        model->InventoryPlayer.OnUpdate.Remove(*this, &MainTabsBottom::OnInventoryChanged);
        model->EquipmentPlayer.OnUpdate.Remove(*this, &MainTabsBottom::OnInventoryChanged);
        model->StatTalents.OnUpdateData.Remove(*this, &MainTabsBottom::OnInventoryChanged);
        PlayerData& data = model->playerData;
        for (Observable* value :
             std::initializer_list<Observable*>{&data.Gold, &data.Coin, &data.Gem, &data.Shard, &data.GearBlueprints})
            value->RemoveObserver(*this);
    }
    ShopFreeDailySystem::Changed.Remove(*this, &MainTabsBottom::CheckNotiIcon);
    ChapterPackSystem::OnChanged().Remove(*this, &MainTabsBottom::CheckNotiIcon);
    ChestSystem::Instance().UpdateData.Remove(*this, &MainTabsBottom::CheckNotiIcon);
}

// Which value changed does not matter: every dot is worked out again from the current state.
void MainTabsBottom::OnObjectChanged(Observable&) { CheckNotiIcon(); }

void MainTabsBottom::RefreshTabUnlockState() {
    // Without tabs the whole pass is skipped, including the chapter unlocking and the tutorial
    // requests below.
    if (tabButtons.empty()) return;
    CampaignSessionSystem::Instance().TryUnlockChapters();
    for (const auto& tab : tabButtons) {
        if (!tab) continue;
        const std::string_view featureId = TabFeatureMapping::GetFeatureId(tab->TabType());
        // A feature whose condition is met is recorded before IsTabUnlocked asks about it two
        // lines down, so a rank gained just now counts in this same pass.
        if (!featureId.empty() && FeatureUnlockSystem::MeetsUnlockCondition(featureId))
            FeatureUnlockSystem::PersistUnlockedFeature(featureId);
        tab->SetLocked(MainTabUnlockEvaluator::IsTabUnlocked(tab->TabType()));
    }
    CheckNotiIcon();
    // These follow the loop so that the tutorials are requested once the features have been
    // recorded. They run on each Show and again on each rank-point change.
    HUDMainGame::RequestCheckShowTutTalentTree();
    HUDMainGame::RequestCheckShowTutUseEquipment();
    HUDMainGame::RequestCheckShowTutOpenChest();
}

EnumHUD MainTabsBottom::ScreenOf(TabButtonEnum tabType) const {
    // A linear search on the first half of each pair; if a tab type were listed twice, the earlier
    // entry would win.
    const auto found = std::ranges::find(dictTabToHUD, tabType, &std::pair<TabButtonEnum, EnumHUD>::first);
    return found == dictTabToHUD.end() ? EnumHUD::NONE : found->second;
}

// Selects one tab and deselects the others in a single pass over the bar, in list order. Moving
// from the third tab to the second therefore shows the new screen before the old one is hidden;
// moving from the second to the third hides first.
void MainTabsBottom::OnTabButtonClicked(UITabButton* tabButton) {
    if (!tabButton || tabButton->IsSelected() || !tabButton->IsUnLock()) return;
    // Placed after the checks, so an ignored tap makes no sound. Show's own selection of Main does
    // play it.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_UI_TabSwitch);
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    for (const auto& tab : tabButtons) {
        if (!tab) continue;
        const EnumHUD screen = ScreenOf(tab->TabType());
        if (tab.Get() == tabButton) {
            tab->OnSelected();
            // A tab missing from the table still becomes selected and the other screens are still
            // hidden; only the error is logged in place of a screen.
            if (screen == EnumHUD::NONE)
                engine::Log::Error("HUD Type not found for TabButton: {}", engine::EnumName(tab->TabType()));
            else if (screens)
                screens->ShowHUD(screen, false, true, {}, {});
        } else {
            tab->OnDeselected();
            // The hide request goes only to screens the manager already knows, so tabs not opened
            // yet cost nothing here.
            if (screen != EnumHUD::NONE && screens && screens->GetHUD(screen)) screens->HideHUD(screen, false);
        }
    }
    CheckNotiIcon();
}

void MainTabsBottom::SelectTab(TabButtonEnum tabType) {
    if (UITabButton* tab = GetTabButton(tabType)) OnTabButtonClicked(tab);
}

UITabButton* MainTabsBottom::GetTabButton(TabButtonEnum tabType) const {
    for (const auto& tab : tabButtons)
        if (tab && tab->TabType() == tabType) return tab.Get();
    return nullptr;
}

void MainTabsBottom::EnsureTabTutorialAnchor(TabButtonEnum tabType, const std::string& anchorId) {
    UITabButton* tab = GetTabButton(tabType);
    // The anchor is put on the node of the tab's button, not of the tab itself, so a tab without a
    // button gets none.
    if (!tab || !tab->Button() || anchorId.empty()) return;
    TutorialAnchor::Ensure(tab->Button()->GetNode(), anchorId);
}

void MainTabsBottom::RestoreVisibilityAfterOverlay() {
    // Does not go through Show, so no tab is selected and no lock state is worked out here.
    GetNode().SetActive(true);
    if (engine::ui::CanvasGroup* group = CanvasGroup()) {
        group->SetAlpha(1);
        group->SetBlocksRaycasts(true);
        group->SetInteractable(true);
    }
    // Only visibility comes back: the red dots' sources stay released until the bar is shown again.
}

void MainTabsBottom::CheckNotiIcon() {
    for (const auto& tab : tabButtons) {
        if (!tab) continue;
        // Starts at false for each tab, so a dot goes out once its reason is gone, and the
        // Equipment dot stays off while there is no player model.
        bool show = false;
        switch (tab->TabType()) {
        case TabButtonEnum::Shop:
            show = ShopNotiState::HasAnyNoti();
            break;
        case TabButtonEnum::Equipment:
            if (PlayerModel* model = CurrentPlayerModel())
                show = model->InventoryPlayer.HasNewItem() || model->EquipmentPlayer.CanUpgradeItem() ||
                       model->InventoryPlayer.HasMergeableItems();
            break;
        case TabButtonEnum::Talent:
            show = HasTalentUpgradeNoti();
            break;
        case TabButtonEnum::Main:
        case TabButtonEnum::LeaderBoard:
            break;
        }
        tab->SetNotiIcon(show);
    }
}

bool MainTabsBottom::HasTalentUpgradeNoti() {
    PlayerModel* model = CurrentPlayerModel();
    return model && TalentUnlockEvaluator::HasPurchasableUpgrade(&model->StatTalents);
}

// ---- unlocks

bool MainTabUnlockEvaluator::IsPersistentlyUnlocked(TabButtonEnum tabType) {
    const PlayerData* data = CurrentPlayerData();
    return data && std::ranges::find(data->UnlockedMainTabs, tabType) != data->UnlockedMainTabs.end();
}

// The tab's own record wins, so a tab once recorded stays open whatever its feature says. Without
// a record the feature decides, and a tab with no feature id counts as locked.
bool MainTabUnlockEvaluator::IsTabUnlocked(TabButtonEnum tabType) {
    if (IsPersistentlyUnlocked(tabType)) return true;
    const std::string_view featureId = TabFeatureMapping::GetFeatureId(tabType);
    return !featureId.empty() && FeatureUnlockSystem::IsFeatureUnlocked(featureId);
}

void MainTabUnlockEvaluator::PersistUnlockedTab(TabButtonEnum tabType) {
    PlayerData* data = CurrentPlayerData();
    // The second check keeps the list free of duplicates.
    if (!data || IsPersistentlyUnlocked(tabType)) return;
    data->UnlockedMainTabs.push_back(tabType);
}

// ---- the home state

bool MainMenuScreenState::IsMainGameTabActive() {
    ScreenManagerHUD* screens = ScreenManagerHUD::Instance();
    if (!screens) return false;
    const BaseHUD* bar = screens->GetHUD(MainTabsBottom::HudName);
    const BaseHUD* home = screens->GetHUD(EnumHUD::HUDMainGame);
    if (!bar || !bar->IsShowing() || !home || !home->IsShowing()) return false;
    PopupManagerHUD* popups = PopupManagerHUD::Instance();
    if (!popups) return true;
    // A popup opened this frame is still transparent at the start of its fade, yet it is open: the home tab is not
    // free until it has faded out again, or a prompt would open over it and the popup stay behind over a run.
    const engine::Node& loaded = popups->HudParent();
    for (size_t i = 0; i < loaded.ChildCount(); ++i)
        if (const BaseHUD* popup = loaded.Child(i).Get<BaseHUD>();
            popup && popup->GetNode().ActiveSelf() && (popup->IsShowing() || popup->IsFading()))
            return false;
    return !popups->HasAnyShowingHUD();
}

} // namespace marlow
