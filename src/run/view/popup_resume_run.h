// The home screen's offer to continue a saved run: a title, the saved run's chapter and level, Continue and Abandon.
// It decides nothing itself: it runs the continue or the abandon action its opener passes, after it has closed.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/core/object.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/hud_args.h"

namespace engine::ui {
class Button;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class PopupResumeRun : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupResumeRun";

    // Argument positions.
    enum Arg : size_t { OnContinue = 0, OnAbandon = 1 };

    engine::Ref<engine::ui::Label> textChapter, continueBattleTitleText, continueButtonText, abandonButtonText;
    // The panel that slides in, and the glow behind it; both optional.
    engine::Ref<engine::ui::RectTransform> Content;
    engine::Ref<engine::ui::Image> backGlow;
    engine::Ref<engine::ui::Button> btnContinue, btnAbandon;
    // The glow's alpha when the template leaves it at 0 (136/255).
    float backGlowTargetAlpha = 0.53333336f;
    float contentSlideFromOffsetY = 400;
    float contentSlideDuration = 0.35f; // seconds, real time
    float contentScaleFrom = 0.92f;

    void PreInit(const std::string& hudName, const HudArgs& args) override;
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnShowComplete() override;
    // The device's back button abandons the run.
    void OnButtonBack() override;

    void OnClickContinue();
    void OnClickAbandon();

    // The saved run's chapter and level ("Chapter 1 - Level 3"); empty without a saved run; a level below 1 reads 1.
    static std::string BuildSavedRunChapterLabel();

protected:
    void Awake() override;

private:
    void PrimeEntrance();
    void PlayEntrance();
    void StopEntrance();
    void ApplyLabels();
    void WireButtons();
    void CloseThenRun(HudCallback action);

    HudCallback _onContinue, _onAbandon;
    glm::vec2 _contentShownAnchoredPos{0};
    glm::vec3 _contentShownScale{1, 1, 1};
    float _backGlowShownAlpha = 0;
};

// Registers "HUD/PopupResumeRun".
void RegisterResumeRunViews();

} // namespace marlow
