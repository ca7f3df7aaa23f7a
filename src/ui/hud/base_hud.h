// The base of every screen and popup: a component on the root of a HUD template. A HUD is shown and hidden by
// fading its canvas group on real time (so it animates while the game is frozen); it is never deactivated or
// destroyed by hiding, only made transparent and deaf to input. Its manager keeps it for the app's life.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/tween.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "ui/hud/hud_args.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class RectTransform;
} // namespace engine::ui

namespace marlow {

class MAXManager;

class BaseHUD : public engine::Component {
public:
    using ShowCompleteCallback = std::function<void(BaseHUD&)>;
    // Always called with true.
    using HideCompleteCallback = std::function<void(bool)>;

    // Seconds of the show and hide fades, real time.
    float TIME_FX = 0.2f;
    // Whether the HUD lifts its bottom edge above a visible banner ad.
    bool AutoChangeRectAvoidBanner = true;
    // Set by the template: the content panel that is fitted to the device's safe area.
    engine::Ref<engine::ui::RectTransform> _panelRect;

    ShowCompleteCallback ShowCallback;
    HideCompleteCallback HideCallback;
    // Raised at the start of every Show and Hide.
    engine::Event<> OnShow;
    engine::Event<> OnHide;
    // Every Show (true) and Hide (false) of any HUD; the screen tracker listens.
    inline static engine::Event<BaseHUD*, bool> AnyVisibilityChanged;

    const std::string& HUDName() const { return _hudName; }
    // True when the popup manager showed it: it then plays the popup hide sound.
    bool IsPopupSound() const { return isPopupSound_; }
    void SetIsPopupSound(bool on) { isPopupSound_ = on; }
    // When true, Hide plays no hide sound (the HUD plays its own).
    virtual bool HasOwnCloseSound() const { return false; }

    // Takes the HUD's name and its positional arguments, before it is shown.
    virtual void PreInit(const std::string& hudName, const HudArgs& args);
    // Activates the HUD and makes it opaque, at once or over TIME_FX; input comes on when it is fully shown. A later
    // Show or Hide stops a fade that is still running, so its completion never lands after the newer call.
    virtual void Show(bool showInstantly, ShowCompleteCallback showComplete = {});
    // Makes the HUD transparent and deaf to input, at once or over TIME_FX (input stays on while it fades). A faded
    // hide starts from the alpha the HUD has, so a hidden HUD stays transparent.
    virtual void Hide(bool hideInstantly, HideCompleteCallback hideComplete = {});
    virtual void OnShowComplete() {}
    virtual void OnHideComplete() {}
    // What the close buttons do: a faded hide here; popups give it their own meaning.
    virtual void OnButtonBack();
    virtual bool IsBannerShowing() const;
    // Lifts the bottom anchor to 12 % of the parent while a banner shows; the next Show puts it back.
    virtual void ChangeRectAvoidBanner();

    // Active itself and not transparent.
    bool IsShowing() const;
    // Fits the panel to the safe area again, for HUDs that lay out late.
    void CheckApplySafeArea();
    // Authoring aids the framework never calls: give the HUD's node the screen kind of SoundHandler (its show and
    // hide sounds), unless it has one; and whether it has one.
    void SetupSoundHandler();
    bool HasSoundHandler() const;

    engine::ui::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }
    engine::ui::RectTransform* Rect() const { return _rectTransform.Get(); }
    // Whether a show or hide fade is running.
    bool IsFading() const { return fade_.Valid(); }

    // Fraction of the parent's height left free at the bottom for a banner.
    static constexpr float BannerBottomAnchor = 0.12f;

protected:
    void Awake() override;
    void OnDestroy() override;

    // The name of the class, for log lines of subclasses.
    std::string _hudName;

private:
    void SetInput(bool on);
    void StretchOverParent();
    void StopFade();

    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Ref<engine::ui::RectTransform> _rectTransform;
    // The ad manager whose banner changes this HUD follows.
    engine::Ref<MAXManager> bannerSource_;
    bool isPopupSound_ = false;
    engine::tween::Tween fade_;
};

} // namespace marlow
