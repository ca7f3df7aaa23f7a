// The notification badge. Every badge pulses in step with one shared one-second cycle, however late it was shown,
// so that two badges on one screen never beat against each other.
#pragma once

#include "engine/anim/tween.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace marlow {

// A badge's pulse: a scale that swells and settles, on real time, looping until stopped. The badge jumps it to
// the shared phase before it plays.
class UIPulseTween : public engine::Component {
public:
    float scaleTo = 1.15f;
    // Seconds of one swell (the settle takes as long): a whole pulse is one badge cycle.
    float halfCycleSeconds = 0.5f;

    // True while the pulse exists and plays.
    bool IsActive() const { return tween_.Valid(); }
    engine::tween::Tween& Tween() { return tween_; }
    // A new looping pulse from the resting scale, paused at its start.
    void CreateTween();

protected:
    void OnDisable() override;

private:
    engine::tween::Tween tween_;
};

class NotiIconView : public engine::Component {
public:
    static constexpr float CycleDuration = 1.0f; // seconds

    // The pulse: the first one on the badge or among its children, found when the badge is created.
    engine::Ref<UIPulseTween> tweenAnimation;

    // Nothing for no object; a badge's own SetVisible; any other object is simply switched on or off.
    static void SetVisible(engine::Node* notiIcon, bool show);
    // Switches the badge's object on or off; when shown, its pulse joins the shared cycle.
    void SetVisible(bool show);
    // Forgets the moment the cycle counts from (the next badge shown starts it again).
    static void ResetSyncOrigin() { s_syncOrigin = -1; }
    // The real-time moment every badge counts its cycle from; -1 before the first badge showed.
    static float SyncOrigin() { return s_syncOrigin; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void FindTween();
    void SyncPulse();

    inline static float s_syncOrigin = -1;
};

} // namespace marlow
