// A yes/no prompt that offers a rescue once the squad's turns reach a rescue milestone of the level, and says how
// far off the next one is. It decides nothing itself: Yes and No run the callbacks its opener passes, after it has
// closed; the back button and the backdrop answer No.
#pragma once

#include <glm/vec2.hpp>

#include <string>

#include "engine/core/object.h"
#include "ui/hud/base_hud.h"
#include "ui/hud/hud_args.h"

namespace engine::ui {
class Button;
class Label;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class PopupRescueOffer : public BaseHUD {
public:
    static constexpr const char* HudName = "PopupRescueOffer";
    static constexpr const char* TemplatePath = "HUD/PopupRescueOffer";

    // Argument positions: the current rescue milestone index (int), then the Yes and No callbacks.
    enum Arg : size_t { MilestoneIndex = 0, OnYes = 1, OnNo = 2 };

    engine::Ref<engine::ui::Label> messageText, titleText, yesButtonText, noButtonText;
    // The panel that slides in from below.
    engine::Ref<engine::ui::RectTransform> Content;
    float contentSlideFromOffsetY = 400;
    float contentSlideDuration = 0.35f; // seconds, real time
    engine::Ref<engine::ui::Button> yesButton, noButton, backdropButton;

    void PreInit(const std::string& hudName, const HudArgs& args) override;
    void Show(bool showInstantly, ShowCompleteCallback showComplete = {}) override;
    void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {}) override;
    void OnShowComplete() override;
    void OnButtonBack() override;

    void OnClickYes();
    void OnClickNo();
    const std::string& PendingMessage() const { return _pendingMessage; }

    // The message for a milestone: empty until the turn count reaches its threshold, then the offer and, when a
    // next milestone exists, how many turns remain until it.
    static std::string BuildMessage(int milestoneIndex);

protected:
    void Awake() override;

private:
    void CloseThenRun(HudCallback action);
    void WireButtons();

    HudCallback _onYes, _onNo;
    std::string _pendingMessage;
    glm::vec2 _contentShownAnchoredPos{0};
};

// Registers "HUD/PopupRescueOffer".
void RegisterRescueViews();

} // namespace marlow
