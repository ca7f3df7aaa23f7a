/*
 * Badges stay in step through one static time origin, set by the first pulse that can play. Each
 * showing seeks the badge's own looping tween to the phase counted from that origin, and disabling
 * kills the tween, so the next showing builds and seeks a new one.
 */
#include "ui/widgets/noti_icon_view.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/scene/node.h"

namespace marlow {

void UIPulseTween::CreateTween() {
    tween_.Kill();
    engine::Node& node = GetNode();
    node.SetLocalScale(glm::vec3(1));
    tween_ = engine::tween::Scale(node, scaleTo, halfCycleSeconds)
                 .SetEase(engine::tween::Ease::InOutSine)
                 .SetLoops(engine::tween::Infinite, engine::tween::LoopType::Yoyo)
                 .RealTime()
                 .Pause();
}

void UIPulseTween::OnDisable() {
    tween_.Kill();
    GetNode().SetLocalScale(glm::vec3(1));
}

void NotiIconView::SetVisible(engine::Node* notiIcon, bool show) {
    if (!notiIcon) return;
    if (auto* view = notiIcon->Get<NotiIconView>())
        view->SetVisible(show);
    else
        notiIcon->SetActive(show);
}

void NotiIconView::SetVisible(bool show) {
    GetNode().SetActive(show);
    // Must follow SetActive, because SyncPulse skips a pulse that is inactive in the hierarchy.
    if (show) SyncPulse();
}

void NotiIconView::Awake() { FindTween(); }

void NotiIconView::OnEnable() { SyncPulse(); }

void NotiIconView::FindTween() {
    if (tweenAnimation) return;
    if (auto* pulse = GetNode().GetInChildren<UIPulseTween>(true)) tweenAnimation = engine::Ref<UIPulseTween>(*pulse);
}

void NotiIconView::SyncPulse() {
    FindTween();
    UIPulseTween* pulse = tweenAnimation.Get();
    if (!pulse || !pulse->GetNode().ActiveInHierarchy()) return;
    const auto now = static_cast<float>(engine::Clock::Main().RealTime());
    if (s_syncOrigin < 0) s_syncOrigin = now;
    // With an origin of 10.0 and now at 12.3, the phase is 0.3 s: 60% through the default 0.5 s
    // swell.
    const float phase = std::fmod(now - s_syncOrigin, CycleDuration);
    if (!pulse->IsActive()) pulse->CreateTween();
    pulse->Tween().Goto(phase).Play();
}

} // namespace marlow
