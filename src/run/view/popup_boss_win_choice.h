// Asks, once the boss is beaten, whether to end the run now or keep looting the building. The popup decides
// nothing: a choice hides it at once and then runs the action its opener handed over.
//
//     popups->ShowHUD(PopupBossWinChoice::HudName, false, false, HudArgs{HudCallback(endRun),
//     HudCallback(keepLooting)});
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/object.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/hud_args.h"

namespace engine::ui {
class Button;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class PopupBossWinChoice : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupBossWinChoice";

    engine::Ref<engine::ui::Label> titleText;
    engine::Ref<engine::ui::Label> messageText;
    engine::Ref<engine::ui::Label> endRunButtonText;
    engine::Ref<engine::ui::Label> continueLootButtonText;
    engine::Ref<engine::ui::RectTransform> Content;
    // Design units below its laid-out place where the panel starts.
    float contentSlideFromOffsetY = 400;
    // Seconds; 0 or less puts the panel straight at its place.
    float contentSlideDuration = 0.35f;
    engine::Ref<engine::ui::Button> endRunButton;
    engine::Ref<engine::ui::Button> continueLootButton;
    // A tap on the dim counts as the back operation.
    engine::Ref<engine::ui::Button> backdropButton;

    // args[0]: the end-run action, args[1]: the keep-looting action; each only when it is a HudCallback.
    void PreInit(const std::string& hudName, const HudArgs& args) override;
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnShowComplete() override;
    // The keep-looting choice.
    void OnButtonBack() override;

    void OnClickEndRun();
    void OnClickContinueLoot();

protected:
    void Awake() override;

private:
    void Choose(HudCallback action);

    HudCallback _onEndRun;
    HudCallback _onContinueLoot;
    glm::vec2 _contentShownAnchoredPos{0};
};

// Registers the popup's template "HUD/PopupBossWinChoice".
void RegisterBossWinChoiceViews();

} // namespace marlow
