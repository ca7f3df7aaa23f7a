// The chapter reward popup: the track as a carousel of reward bags, and under the centred one its chapter, level,
// status and reward previews. One claim button claims the first claimable entry of the track, then the popup moves
// on. The home screen's chest button opens it; UI_ChapterRewardItem keeps the dot on that button.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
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

struct ChapterRewardEntry;
class ItemRewardAFKUI;
class NotiIconView;
class UI_ChapterRewardArcScroller;

class PopupChapterReward : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupChapterReward";
    static constexpr float ScaleInSeconds = 0.35f;

    engine::Ref<engine::ui::Label> textTitle, textChapter, textBuildingProgress, textRewardTitle, textRequirement,
        textClaim;
    engine::Ref<engine::ui::Image> bagImage;
    engine::Ref<engine::ui::Button> btnBack, btnClaim, backdropButton;
    engine::Ref<engine::Node> content;
    engine::Ref<engine::Node> rewardContentHolder;
    // Builds one reward preview (an ItemRewardAFKUI) under the holder.
    engine::TemplateBuilder itemRewardPrefab;
    engine::Ref<UI_ChapterRewardArcScroller> arcScroller;
    engine::Ref<engine::ui::Image> scrollItemImage;
    bool enableScrollItem = true;
    // On: every chapter's entries, and the carousel takes drags and taps. Off: the chapters up to the one reached,
    // and the carousel moves only by itself.
    bool scrollAllChapterEntries = true;

    void SetData(const ChapterRewardEntry* entry);
    void RefreshView();
    void OnClickClaim();

    const ChapterRewardEntry* SelectedEntry() const { return _entry; }
    const std::vector<const ChapterRewardEntry*>& Entries() const { return _entries; }
    size_t RewardPreviewCount() const { return _spawnedRewardItems.size(); }

    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnShowComplete() override;
    void OnButtonBack() override;

protected:
    void Awake() override;

private:
    void ResolveReferences();
    void WireButtons();
    void SyncScrollSurface();
    void LoadEntries();
    int StartIndex(const ChapterRewardEntry* entry) const;
    void SelectEntryByIndex(int index, bool animate);
    void SetupScroller(int start);
    void ApplyPostClaimNavigation(bool animate);
    void OnScrollerSelectionChanged(int index);
    void ClearRewardPreviews();

    std::vector<engine::Ref<ItemRewardAFKUI>> _spawnedRewardItems;
    std::vector<const ChapterRewardEntry*> _entries;
    const ChapterRewardEntry* _entry = nullptr;
    bool _scrollerInitialized = false;
    int _postClaimScrollFromIndex = -1;
};

// The dot on the home screen's chest button: shown while some chapter reward can be claimed.
class UI_ChapterRewardItem : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<NotiIconView> notiIcon;

    void Bind(engine::ui::Button* target);
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

void RegisterChapterRewardViews();

} // namespace marlow
