/*
 * Shows and hides a screen through its canvas group's alpha and switches input separately, at the
 * end of the change. Awake caches the group, canvas and rectangle that the other methods work on.
 * Show and Hide both store their callback, raise their events, stop the running fade and then
 * finish at once or in a tween's completion. They share one fade handle, which lets the latest
 * call win.
 */
#include "ui/hud/base_hud.h"

#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/sound/sound_handler.h"
#include "foundation/sound/sound_manager.h"
#include "telemetry/ads/max_manager.h"
#include "ui/hud/apply_safe_area.h"

namespace marlow {

void BaseHUD::Awake() {
    engine::Node& node = GetNode();
    _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(node.Get<engine::ui::CanvasGroup>());
    _canvas = engine::Ref<engine::ui::Canvas>(engine::ui::Canvas::Of(node));
    _rectTransform = engine::Ref<engine::ui::RectTransform>(&engine::ui::RectTransform::Of(node));
    // A HUD made before the ad manager never follows the banner.
    if (auto* ads = MAXManager::Instance()) {
        ads->BannerChangeVisibilityCallback.Add(*this, &BaseHUD::ChangeRectAvoidBanner);
        bannerSource_ = engine::Ref<MAXManager>(ads);
    }
}

void BaseHUD::OnDestroy() {
    // The fade's completion captures this HUD, so it must not outlive it.
    StopFade();
    // Unsubscribes from the very manager that Awake subscribed to, and only if that one still
    // exists.
    if (bannerSource_) bannerSource_->BannerChangeVisibilityCallback.Remove(*this, &BaseHUD::ChangeRectAvoidBanner);
    bannerSource_.Reset();
}

void BaseHUD::PreInit(const std::string& hudName, const HudArgs& /*args*/) { _hudName = hudName; }

void BaseHUD::SetInput(bool on) {
    if (!_canvasGroup) return;
    _canvasGroup->SetBlocksRaycasts(on);
    _canvasGroup->SetInteractable(on);
}

void BaseHUD::StopFade() {
    // Killing does not run the fade's completion: the newer call decides where the HUD ends.
    if (fade_.Valid()) fade_.Kill(false);
    fade_ = {};
}

void BaseHUD::Show(bool showInstantly, ShowCompleteCallback showComplete) {
    // Replaces the callback of an earlier Show. If that Show was still fading, its callback never
    // runs.
    ShowCallback = std::move(showComplete);
    GetNode().SetActive(true);
    OnShow.Raise();
    AnyVisibilityChanged.Raise(this, true);
    // Comes after the events, so a fade that a listener started from them is stopped as well.
    StopFade();
    if (auto* group = _canvasGroup.Get()) {
        if (showInstantly) {
            group->SetAlpha(1);
            SetInput(true);
            if (ShowCallback) ShowCallback(*this);
            OnShowComplete();
        } else {
            // Input stays as it was: a HUD that was hidden takes no taps until it is fully shown.
            group->SetAlpha(0);
            fade_ = engine::tween::Fade(*group, 1, TIME_FX).RealTime().OnComplete([this] {
                // Cleared before the callbacks run, because one of them may call Hide. Clearing it
                // afterwards would drop the handle of the new fade, and nothing could stop it.
                fade_ = {};
                SetInput(true);
                if (ShowCallback) ShowCallback(*this);
                OnShowComplete();
            });
        }
    }
    // The order matters: stretching resets the anchors to the full parent, and the banner step
    // then lifts the bottom one. The other way round, the lift would be lost. The safe area is
    // applied to the inner panel.
    StretchOverParent();
    ChangeRectAvoidBanner();
    CheckApplySafeArea();
}

void BaseHUD::Hide(bool hideInstantly, HideCompleteCallback hideComplete) {
    HideCallback = std::move(hideComplete);
    // Asked before the alpha changes, so hiding a popup that is already transparent makes no
    // sound.
    if (IsPopupSound() && !HasOwnCloseSound() && IsShowing())
        if (auto* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_HUD_Hide);
    OnHide.Raise();
    AnyVisibilityChanged.Raise(this, false);
    StopFade();
    auto finish = [this] {
        SetInput(false);
        if (HideCallback) HideCallback(true);
        OnHideComplete();
    };
    auto* group = _canvasGroup.Get();
    // Without a canvas group the events above are still raised, but neither the callback nor
    // OnHideComplete runs.
    if (!group) return;
    if (hideInstantly) {
        group->SetAlpha(0);
        finish();
        return;
    }
    // From the alpha it has: a HUD that is already transparent never flashes back in.
    fade_ = engine::tween::Fade(*group, 0, TIME_FX).RealTime().OnComplete([this, finish] {
        fade_ = {};
        finish();
    });
}

void BaseHUD::OnButtonBack() { Hide(false); }

bool BaseHUD::IsBannerShowing() const {
    auto* ads = MAXManager::Instance();
    return ads && ads->IsBannerShowing();
}

void BaseHUD::ChangeRectAvoidBanner() {
    // A banner that goes away also leads here and returns early, so the anchor keeps its lift for
    // the time being.
    if (!AutoChangeRectAvoidBanner || !IsBannerShowing() || !_rectTransform) return;
    _rectTransform->SetAnchorMin({0, BannerBottomAnchor});
}

// Just after a faded Show the alpha is still 0 and this is false; during a faded Hide it stays
// true until the alpha reaches 0.
bool BaseHUD::IsShowing() const { return GetNode().ActiveSelf() && _canvasGroup && _canvasGroup->Alpha() > 0; }

void BaseHUD::CheckApplySafeArea() {
    if (_panelRect) ScreenUIExtensions::ApplySafeArea(_panelRect.Get(), _canvas.Get());
}

void BaseHUD::SetupSoundHandler() {
    if (HasSoundHandler()) return;
    // Built together, so that its Awake binds it as the screen kind and not as the default (button) kind.
    GetWorld().BuildTogether([this] {
        auto& handler = GetNode().Add<SoundHandler>();
        handler.componentType = SoundHandler::ComponentType::BaseHUD;
        handler.targetHUD = engine::Ref<BaseHUD>(this);
    });
}

bool BaseHUD::HasSoundHandler() const {
    std::vector<SoundHandler*> handlers;
    // A node can carry several handlers, so all are checked and only one of the screen kind
    // counts.
    GetNode().GetAll(handlers);
    for (auto* handler : handlers)
        if (handler->componentType == SoundHandler::ComponentType::BaseHUD) return true;
    return false;
}

void BaseHUD::StretchOverParent() {
    auto* rect = _rectTransform.Get();
    if (!rect) return;
    // With the anchors on the parent's corners, a size delta of zero means exactly the parent's
    // size, whatever placement the template had.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    GetNode().SetLocalPosition({0, 0, 0});
    GetNode().SetLocalScale({1, 1, 1});
}

} // namespace marlow
