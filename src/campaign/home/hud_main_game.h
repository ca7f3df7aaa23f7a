// The home screen, the screen of the Main tab: the player's campaign position (chapter title, level label, progress
// bar, the chapter's tower and its idling boss), the resource bar, the profile bar, the sound toggle and the play
// button from which every campaign run starts, with the energy a run costs under it. After a campaign change it
// offers what the player has earned, one popup after another.
#pragma once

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

namespace marlow {

class ResourceBar;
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
    engine::Ref<UI_UserProfileBar> userProfileBar;
    engine::Ref<engine::ui::Label> TextUseEnergyToRun;
    engine::Ref<engine::ui::Button> energyParentIconButton;

    marlow::ResourceBar* ResourceBar() const { return resourceBar.Get(); }

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

    void OnBtnStartBattleClicked();
    bool ShouldShowBuyEnergyBeforeStartBattle();
    void UpdateCampaignProgress();
    void OnLanguageChanged(std::string languageCode);
    void UpdateUIMission();
    void OnMissionButtonClicked();
    void RefreshPlayButtonNoti();
    void RefreshUseEnergyToRunText();
    void OnEnergyUiChanged(int current, int max);
    void OnOffSoundButtonClicked();
    static bool IsSoundOn();
    void UpdateSoundButtonVisual();
    bool TryShowNewChapterPopup();
    bool TryShowUnlockFuncPopup();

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
    void OnDestroy() override;

private:
    void ResolveEnergyLabel();
    void ResolveBossPreview();
    void ApplyBossPreview(const std::string& chapterId);
    void SetProgressBar(int current, int start, int count);
    void RunPopupChain();
    // Shows a popup by name through the popup manager; null when there is no manager or no such template.
    static BaseHUD* ShowPopup(const char* hudName);
    void OnAnyHudVisibilityChanged(BaseHUD* hud, bool shown);
    void OnEnergyButtonClicked();
    engine::Routine CoTryPromptResumeRunDeferred();
    // Presents the chest openings that a closed app left unpresented, once the home tab is free.
    engine::Routine CoResumePendingChestOpens();
    void RunPopupChainAfterHide(BaseHUD& closing);
    engine::Routine CoRunPopupChainAfterHide(engine::Ref<BaseHUD> closing);

    bool _missionRankFeatureEnabled = false;
    bool _energyUiSubscribed = false;
    std::string _cachedCampaignChapterId;
    bool _hasCachedChapter = false;
    int _cachedCampaignLevel = -1;
    int _cachedCampaignChapterNumber = -1;
    std::string _cachedBossPreviewChapterId;
    bool _hasCachedBossPreviewChapter = false;
    std::string _cachedBossPreviewTemplate;
    // The level the unlock popup was opened for; the next link of the chain waits for its claim.
    std::optional<LevelRef> _unlockPopupLevel;
    engine::RoutineHandle _popupChainRoutine;
    engine::RoutineHandle _resumePendingChestOpensRoutine;
};

} // namespace marlow
