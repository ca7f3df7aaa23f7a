// The home screen, the screen of the Main tab: the player's campaign position (chapter title, level label, progress
// bar, the chapter's tower and its idling boss), the resource bar, the profile bar, the sound toggle and the play
// button from which every campaign run starts, with the energy a run costs under it. Each time it draws the campaign
// it offers one popup of what the player has earned.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace MW::DailyMissions {
class DailyMissionService;
}
namespace MW::DailyRewards {
class DailyRewardService;
}

namespace marlow {

class NotiIconView;
class ResourceBar;
class UI_BattleChestSlots;
class UI_ChapterRewardItem;
class UI_CampaignBossPreview;
class UI_UserProfileBar;
namespace kit {
class ProgressBar;
}

class HUDMainGame : public BaseHUD {
public:
    static constexpr const char* HudName = "HUDMainGame";
    // The popup that presents a level's milestone rewards and opened features.
    static constexpr const char* UnlockFuncPopupName = "PopupUnlockFunc";

    // ---- scene references; a missing one skips the step that uses it
    engine::Ref<engine::ui::Button> StartBattleButton;
    engine::Ref<engine::Node> playNotiIcon;
    engine::Ref<engine::ui::Button> OnOffSoundButton;
    engine::Ref<engine::ui::Image> IconBlock;
    std::string SoundOnSprite, SoundOffSprite; // picture paths
    engine::Ref<marlow::ResourceBar> resourceBar;
    engine::Ref<engine::ui::Label> TextChapter, TextLevel;
    engine::Ref<kit::ProgressBar> CampaignProgressSlider;
    engine::Ref<engine::ui::Label> TextCampaignProgress;
    engine::Ref<engine::ui::Image> towerImg, bossImg;
    engine::Ref<UI_CampaignBossPreview> campaignBossPreview;
    engine::Ref<engine::Node> _missionRoot, _missionRankRoot;
    // The rank-mission list on the screen, when the layout has one; the mission button opens the popup.
    engine::Ref<engine::Node> MissionCardLayout;
    engine::Ref<engine::ui::Button> missionButton;
    engine::Ref<UI_UserProfileBar> userProfileBar;
    engine::Ref<engine::ui::Label> TextUseEnergyToRun;
    engine::Ref<engine::ui::Button> energyParentIconButton;

    // ---- the feature buttons: each opens a meta feature, gated by its feature id; the AFK and chapter reward
    // buttons stay visible while locked, under a lock overlay, and the others hide
    engine::Ref<engine::ui::Button> patrolButton;
    engine::Ref<engine::Node> afkLockFunction;
    engine::Ref<NotiIconView> afkNotiIconView;
    engine::Ref<engine::ui::Button> chestButton;
    // The chest button's dot of claimable chapter rewards.
    engine::Ref<UI_ChapterRewardItem> chapterRewardItem;
    engine::Ref<engine::Node> chapterRewardLockFunction;
    engine::Ref<NotiIconView> chapterRewardNotiIconView;
    engine::Ref<engine::ui::Button> sideModeButton;
    engine::Ref<NotiIconView> sideModeNotiIconView;
    engine::Ref<engine::ui::Button> settingButton;
    engine::Ref<engine::ui::Button> dailyRewardButton;
    engine::Ref<engine::Node> dailyRewardRoot;
    engine::Ref<NotiIconView> dailyRewardNotiIconView;
    engine::Ref<engine::ui::Button> dailyMissionButton;
    engine::Ref<engine::Node> dailyMissionRoot;
    engine::Ref<NotiIconView> dailyMissionNotiIconView;
    engine::Ref<engine::ui::Button> growthFundButton;
    engine::Ref<engine::Node> growthFundRoot;
    engine::Ref<NotiIconView> growthFundNotiIconView;
    engine::Ref<engine::ui::Button> sevenDayChallengeButton;
    engine::Ref<engine::Node> sevenDayChallengeRoot;
    engine::Ref<NotiIconView> sevenDayChallengeNotiIconView;
    engine::Ref<engine::ui::Button> collectionButton;
    engine::Ref<engine::Node> collectionRoot;
    engine::Ref<NotiIconView> collectionNotiIconView;
    engine::Ref<UI_BattleChestSlots> _battleChestUi;

    static constexpr const char* OpenChestTutorialAnchorId = "TUT_OpenChest";
    static constexpr const char* TalentTreeTutorialTabAnchorId = "TUT_TalentTree_Tab";
    static constexpr const char* UseEquipmentTutorialTabAnchorId = "TUT_UseEquipment_Tab";
    // The Equipment tab for the chest lesson's equip step (a TutorialAnchor of its own under the tab).
    static constexpr const char* OpenChestEquipmentTabAnchorId = "TUT_OpenChest_EquipTab";
    // Seconds of game time between two refreshes of the red dots.
    static constexpr float NotiRefreshSeconds = 1;
    // The one wait that every refresh loop of the red dots reuses.
    static inline const engine::GameSeconds AfkNotiRefreshWait{NotiRefreshSeconds};

    marlow::ResourceBar* ResourceBar() const { return resourceBar.Get(); }

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

    void OnBtnStartBattleClicked();
    // The energy gate of every campaign play button: true when the buy-energy popup opened instead.
    static bool ShouldShowBuyEnergyBeforeStartBattle();
    void UpdateCampaignProgress();
    void OnLanguageChanged(std::string languageCode);
    void UpdateUIMission();
    void OnMissionButtonClicked();
    // A tap on the chapter's tower opens the chapter list.
    void OnTowerClicked();
    void RefreshPlayButtonNoti();
    void RefreshUseEnergyToRunText();
    void OnEnergyUiChanged(int current, int max);
    void OnOffSoundButtonClicked();
    static bool IsSoundOn();
    void UpdateSoundButtonVisual();
    bool TryShowNewChapterPopup();
    bool TryShowUnlockFuncPopup();

    // ---- the feature buttons (hud_main_game_features.cpp)
    // Wires a button once however often it is called: the click sound, the handler, the press shrink.
    static void WireButton(engine::ui::Button* button, void (HUDMainGame::*onClick)(), HUDMainGame& owner);
    void WirePatrolButton();
    void WireChestButton();
    void WireEnergyParentIconButton();
    void WireSideModeButton();
    void WireMetaFeatureButtons();
    void OnPatrolClicked();
    void OnChestClicked();
    void OnEnergyParentIconClicked();
    void OnSideModeClicked();
    void OnSettingClicked();
    void OnDailyRewardClicked();
    void OnDailyMissionClicked();
    void OnGrowthFundClicked();
    void OnSevenDayChallengeClicked();
    void OnCollectionClicked();
    void RefreshFeatureLockUi();
    void RefreshMetaFeatureButtonsVisibility();
    // The root follows the feature's unlock state (switched only when it differs).
    static void SetFeatureButtonVisible(engine::Node* root, std::string_view featureId);
    static void SetLockFunctionVisible(engine::Node* lockFunction, bool visible);
    // The message of what unlocks the feature; nothing when no level grants it.
    static void ShowFeatureLockedFeedback(std::string_view featureId);
    void RefreshChapterRewardNotiIcon();
    void RefreshAfkNotiIcon();
    void RefreshSideModeNotiIcon();
    // The side modes' ticket and progress events: both refresh the side-mode dot.
    void OnSideModeTicketChanged(std::string resourceCode, int amount, int maxCap);
    void OnSideModeProgressChanged(std::string sideModeCode);
    void RefreshMetaFeatureNotiIcons();
    void SubscribeSideModeNoti(bool value);
    void SubscribeMetaFeatureNoti();
    void UnsubscribeMetaFeatureNoti();
    void ResubscribeModuleServices();
    void StartAfkNotiRefresh();
    void StopAfkNotiRefresh();
    bool IsNotiRefreshRunning() const { return !_afkNotiRefreshRoutine.Done(); }

    // ---- the tutorials the home screen opens (hud_main_game_tutorials.cpp)
    // The open-chest lesson, on the first chest that waits in the row, for a player who never opened one.
    void CheckShowTutOpenChest();
    // Re-anchors a running open-chest lesson on the ready chest and moves its steps along.
    void CheckSyncOpenChestTutorialProgress();
    // A player who opened a chest during the lesson goes on at its equipment-tab step.
    void CheckResumeTutOpenChest();
    void OnBattleChestSlotsChanged();
    // The talent lesson on the Talent tab, while a talent can be bought; done at once for a player who bought one.
    static void CheckShowTutTalentTree();
    static void CheckShowTutUseEquipment();
    // From any screen: the check runs on the home screen as soon as its tab is free again.
    static void RequestCheckShowTutOpenChest();
    static void RequestCheckShowTutTalentTree();
    static void RequestCheckShowTutUseEquipment();

    // The level whose rewards and features the unlock popup presents next: the first reached level, in campaign
    // order, with unclaimed milestone rewards; the current level also when the campaign just moved onto it and it
    // opens features worth presenting. None when nothing is owed.
    struct LevelRef {
        std::string ChapterId;
        int LevelInChapter = 0;
        bool operator==(const LevelRef&) const = default;
    };
    static std::optional<LevelRef> FindLevelUnlockPopupLevel(bool campaignLevelChanged);

    static std::string FormatChapterTitle(int chapterNumber, const std::string& chapterName);
    // Depth-first in child order, each child compared before its own children; the first match wins.
    static engine::Node* FindChildRecursive(engine::Node& parent, std::string_view childName);
    // The progress bar's fill: 1 when start >= count, else (current - start) / (count - start) in [0, 1].
    static float ProgressFraction(int current, int start, int count);

    const std::string& CachedCampaignChapterId() const { return _cachedCampaignChapterId; }
    int CachedCampaignLevel() const { return _cachedCampaignLevel; }

protected:
    void Awake() override;

private:
    void ResolveEnergyLabel();
    void ResolveBossPreview();
    void ApplyBossPreview(const std::string& chapterId);
    void SetProgressBar(int current, int start, int count);
    void RunPopupChain();
    // The search is showing, a map is being built for it, or a run is playing: the tower opens no chapter list then.
    static bool IsRunUnderWay();
    // Shows a popup by name through the popup manager; null when there is no manager or no such template.
    static BaseHUD* ShowPopup(const char* hudName);
    engine::Routine CoTryPromptResumeRunDeferred();
    // Presents the chest openings that a closed app left unpresented, once the home tab is free.
    engine::Routine CoResumePendingChestOpens();

    bool _missionRankFeatureEnabled = false;
    bool _energyUiSubscribed = false;
    std::string _cachedCampaignChapterId;
    bool _hasCachedChapter = false;
    int _cachedCampaignLevel = -1;
    int _cachedCampaignChapterNumber = -1;
    std::string _cachedBossPreviewChapterId;
    bool _hasCachedBossPreviewChapter = false;
    std::string _cachedBossPreviewTemplate;
    engine::RoutineHandle _resumePendingChestOpensRoutine;
    // The automatic shows of the starter pack and the chapter packs, one pair per home visit.
    engine::RoutineHandle _starterPackAutoShowRoutine;
    engine::RoutineHandle _chapterPackAutoShowRoutine;

    engine::Routine CoCheckShowTutOpenChestDeferred();
    engine::Routine CoCheckShowTutTalentTreeDeferred();
    engine::Routine CoCheckShowTutUseEquipmentDeferred();
    engine::Routine CoResumeOpenChestAtEquipTab();
    static HUDMainGame* ActiveHome();

    engine::Routine CoRefreshNotiEverySecond();
    void PlayFeatureClickSound();
    engine::RoutineHandle _afkNotiRefreshRoutine;
    bool _metaFeatureNotiSubscribed = false;
    // The daily library services whose changes refresh the red dots (empty once the library let one go).
    std::weak_ptr<MW::DailyRewards::DailyRewardService> _subscribedDailyRewardService;
    std::weak_ptr<MW::DailyMissions::DailyMissionService> _subscribedDailyMissionService;
    bool _sideModeNotiSubscribed = false;
};

} // namespace marlow
