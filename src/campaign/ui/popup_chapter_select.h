// The chapter screens: the list of every chapter as a card with its unlock state (the first chapter at the bottom),
// and the detail of one chapter with its map size, bag, the layout rolled for its next run, its weapons, the current
// chapter's missions and the play button. The list opens the detail on a card; the detail's back opens the list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "campaign/model/zone_mission_def.h"
#include "campaign/session/campaign_session_system.h"
#include "engine/core/object.h"
#include "engine/render/spare_region.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "progression/missions/mission_config.h"
#include "progression/missions/view/mission_card_views.h"
#include "ui/hud/base_hud.h"

namespace engine {
// These names are enough for the header because it holds the types through engine::Ref. A source
// file that reaches into one of them must include its header itself.
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Label;
class RectTransform;
class ScrollView;
} // namespace engine::ui

namespace marlow {

struct CampaignChapter;

// One chapter's entry in the list. The widget references are public, while the zone id, the unlock
// flag and the selection callback are private and are read through accessors or used by the card
// itself.
class UI_ChapterCard : public engine::Component {
public:
    // The card's own texts, the same in every language.
    static constexpr const char* HiddenTitle = "UNKNOWN AREA";
    static constexpr const char* HiddenContent = "Unlock previous Zone to reveal";
    static constexpr const char* LockConditionText = "Clear previous chapter to unlock";

    engine::Ref<engine::ui::Image> backgroundImage, zoneIconImage;
    engine::render::SpareRegion lockedBackgroundSprite, unlockedBackgroundSprite;
    engine::Ref<engine::Node> lockGroup, decorationVariantRoot, notiIcon;
    engine::Ref<engine::ui::Label> titleText, contentText, lockText;
    engine::Ref<engine::ui::Button> selectButton;

    // The unlock state comes in as a ChapterUnlockState, but the card's accessor gives back a
    // plain bool, so a caller that needs the finer state must keep it. The callback is taken by
    // value, so whatever it captures has to stay valid for as long as the card may call it.
    void Setup(const std::string& zoneId, ChapterUnlockState state, std::function<void(const std::string&)> onSelected,
               int cardIndex);
    void OnSelectClicked();
    void RefreshNotiIcon();
    // Returns a reference into the card. Copy the string if it has to outlive the card or a change
    // of its zone.
    const std::string& ZoneId() const { return _zoneId; }
    bool IsUnlocked() const { return _isUnlocked; }

    // Static, so the text can be built and checked without a card in a scene.
    static std::string BuildContentText(std::string_view zoneId, const std::string& description, bool showBuildingSize);
    static std::string BuildLockConditionsText(const CampaignChapter* chapter);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _zoneId;
    // A card that has not been set up yet reads as locked.
    bool _isUnlocked = false;
    // Empty on a new card. Calling an empty std::function throws std::bad_function_call, so it
    // needs a test before it is called.
    std::function<void(const std::string&)> _onSelected;
};

class PopupChapterSelect : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupChapterSelect";
    static constexpr const char* CardTemplatePath = "HUD/Chapters/UI_ChapterCard";

    engine::Ref<engine::Node> cardContainer;
    engine::Ref<engine::ui::ScrollView> scrollView;
    engine::Ref<engine::ui::Button> closeButton;

    static PopupChapterSelect* Open();

    // A default argument is taken from the static type of the object, not from the override that
    // runs. Keep this default equal to the one in BaseHUD, or a call through the base would pass
    // another value.
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void OnCloseClicked();
    void OnZoneSelected(const std::string& zoneId);
    void ScrollToBottom();
    // Hands out the live vector. Iterators into it stop being valid when the list of cards is
    // rebuilt, so do not hold them across a refresh.
    const std::vector<engine::Ref<UI_ChapterCard>>& Cards() const { return _cards; }

protected:
    void Awake() override;

private:
    void Refresh();
    // Being a routine, this one can wait between frames, which the plain void ScrollToBottom
    // cannot do.
    engine::Routine CoScrollToBottom();
    std::vector<engine::Ref<UI_ChapterCard>> _cards;
};

class UI_ChapterWeaponSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::RectTransform> iconRect;
    engine::Ref<engine::ui::Label> label;

    void SetWeapon(const std::string& weaponId, int slotIndex);
    void Clear();
    // Weapons never used yet are drawn as dark silhouettes.
    void ApplyUnusedVisual(bool showAsUnused);
    // Needs no slot, only the weapon id, and returns the name by value, so the result does not
    // depend on the lifetime of the view passed in.
    static std::string GetDisplayName(std::string_view weaponId);

protected:
    void Awake() override;

private:
    void FitName();
    // The slot's and its name's widths as built: the narrowest they get.
    float _narrowWidth = 0;
    // Like the slot's width, this reads 0 until it has been filled in.
    float _narrowLabelWidth = 0;
};

// Shows one mission slot of a chapter. It is addressed by chapter and slot index, and the mission
// code is kept beside them.
class UI_ChapterMissionCard : public engine::Component {
public:
    MissionCardParts parts;

    void SetChapter(const std::string& chapterId, int slotIndex, int maxActiveSlots);
    void UpdateUI();
    void OnClaimMission();
    const std::string& MissionCode() const { return _missionCode; }

    // The result is a pointer, not a copy. The const reference also accepts a temporary list, so
    // do not pass one if the pointer is used after the call.
    static const RewardData* SelectDisplayReward(const std::vector<RewardData>& rewards);
    // RankRewardItemPreview has a static function with the same name and signature. The two
    // classes are not related, so qualify the name when calling from elsewhere.
    static std::string GetRewardIconSprite(const RewardData& reward);
    static bool IsGoldReward(const RewardData& reward);
    static std::string ResolveChestIcon(std::string_view chestTypeId);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnManagerUpdate();
    void RefreshCode();
    std::string _chapterId;
    int _slotIndex = 0;
    // The number of slots assumed until SetChapter is given another.
    int _maxActiveSlots = 3;
    // Empty until a code has been found, and MissionCode returns it as it stands.
    std::string _missionCode;
    bool _subscribed = false;
};

class PopupChapterDetail : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupChapterDetail";
    // The colour of the content text's header and of its values.
    static constexpr const char* ContentHeaderColor = "#77AC39";
    // Equal to the header's colour but a constant of its own, so changing one leaves the other as
    // it is.
    static constexpr const char* ContentValueColor = "#77AC39";

    engine::Ref<engine::ui::Label> titleText, contentText;
    engine::Ref<engine::ui::Image> zoneIconImage;
    engine::Ref<engine::Node> weaponSlotsRoot;
    std::vector<engine::Ref<UI_ChapterWeaponSlot>> weaponSlots;
    std::vector<engine::Ref<UI_ChapterMissionCard>> zoneMissionCards;
    engine::Ref<engine::ui::Button> playButton, backButton, prevZoneButton, nextZoneButton;

    // The last two parameters are both bool, so swapping them still compiles. Check their order at
    // each call.
    void SetZone(const std::string& zoneId, bool animateBackgroundTransition, bool asCampaignBriefing);
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void RefreshUI();
    void OnPlayClicked();
    void OnBackClicked();
    void OnPrevZoneClicked();
    void OnNextZoneClicked();
    // The system back button and the on-screen one share this path, so a change to OnBackClicked
    // affects both.
    void OnButtonBack() override { OnBackClicked(); }
    const std::string& ZoneId() const { return _zoneId; }

protected:
    void Awake() override;

private:
    void RefreshWeapons();
    void RefreshMissionCards();
    // The step is signed, so one function can look both ways, for example -1 and 1. It is const:
    // finding a neighbour does not change the zone shown.
    std::string NeighbourChapter(int step) const;
    std::string _zoneId;
    bool _asCampaignBriefing = false;
};

void RegisterChapterSelectViews();

} // namespace marlow
