// The screen behind the Talent tab: the talent tree as a two-column list, the resource bar, a button that scrolls
// back to the next level to buy, and the detail panel that opens beside the selected talent with its price and buy
// button. A press on empty screen closes the panel. It also gives the talent tutorial the waits and anchors it needs.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/input/pointer_event.h"
#include "ui/hud/base_hud.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
}

namespace marlow {

class ResourceBar;
class TalentDetailPanel;
class TalentSelectionController;
class TalentsScroller;

class HUDTalents : public BaseHUD, public engine::input::PointerDownHandler {
public:
    static constexpr const char* HudName = "HUDTalents";

    // ---- template references
    engine::Ref<marlow::TalentsScroller> talentsScroller;
    engine::Ref<marlow::ResourceBar> ResourceBar;
    engine::Ref<engine::ui::Button> buttonJumpToCurrentLevel;
    engine::Ref<TalentSelectionController> selectionController;
    engine::Ref<TalentDetailPanel> detailPanel;

    marlow::TalentsScroller* TalentsScroller() const { return talentsScroller.Get(); }
    TalentDetailPanel* DetailPanel() const { return detailPanel.Get(); }

    void PreInit(const std::string& hudName, const HudArgs& args) override;
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;

    void OnJumpToCurrentLevelClicked();
    void WireScroller();
    void EnsureDetailPanel();
    // The object named "StatInfo", depth first from the root itself.
    engine::Node* FindStatInfoRoot() const { return FindStatInfoRoot(GetNode()); }
    static engine::Node* FindStatInfoRoot(engine::Node& root);
    // A press away from every button and the detail panel, on this screen.
    bool ShouldDismissDetailOnPointerPress(glm::vec2 screenPosition) const;
    void OnPointerDown(engine::input::PointerEvent& event) override;

    // ---- the talent tutorial
    bool IsLevelReadyForTutorial(int level) const;
    engine::Routine CoNotifyTalentTreeTutShown();
    engine::Routine CoWaitUntilReadyForTutorial(int level);
    engine::Routine CoWaitUntilDetailReadyForTutorial();
    engine::Routine CoPrepareLowestPurchasableBuyAnchor(std::string anchorId, std::function<void()> onReady);
    engine::Routine CoPrepareLevelSelectAnchor(int level, std::string anchorId);
    engine::Routine CoPrepareLevelBuyAnchor(int level, std::string anchorId, std::function<void()> onReady);
    engine::Routine CoPrepareDetailBuyAnchor(std::string anchorId, std::function<void()> onReady);

private:
    void RefeedScroller();

    engine::RoutineHandle _tutShownRoutine;
};

} // namespace marlow
