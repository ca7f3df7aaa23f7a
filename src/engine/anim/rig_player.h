// Plays a rig's animations on one figure: one animation at a time, the next ones queued behind it, on game time
// (or real time) scaled by the entry's, the player's and a global speed; wears a skin; knows the figure's
// current pose and bounds. A RigRenderer beside it draws the pose in the world.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/rig.h"
#include "engine/core/event.h"
#include "engine/render/drawable.h"
#include "engine/scene/component.h"

namespace engine {

// One animation on the player's track: playing now, or queued.
struct RigTrackEntry {
    const RigAnimation* Animation = nullptr; // owned by the player's rig
    bool Loop = false;
    float Time = 0;      // seconds played (loops counted), in the animation's time
    float TimeScale = 1; // this entry's own speed
    float Delay = 0;     // queued: seconds to hold the previous animation's end before starting

    const std::string& Name() const { return Animation->Name; }
    float Duration() const { return Animation->Duration; }
    // Seconds of the animation still to play (0 for a looping one only at a loop's end).
    float Remaining() const;
};

class RigPlayer : public Component {
public:
    // ---- the figure
    void SetRig(std::shared_ptr<const RigDefinition> rig);
    // Loads by resource path through the rig library; false (and an error logged once) when it cannot.
    bool SetRig(const std::string& path);
    const RigDefinition* Rig() const { return rig_.get(); }
    // The same, shared, for another player that shows this figure.
    const std::shared_ptr<const RigDefinition>& SharedRig() const { return rig_; }

    // One of the rig's skins, or a base skin with another merged over it ("hero" + "sword").
    // False (and a warning) when the rig has no such skin; the current skin stays.
    bool SetSkin(std::string_view name);
    bool SetSkin(std::string_view base, std::string_view overrides);
    void SetSkin(RigSkin skin);
    const RigSkin& Skin() const { return skin_; }
    // Grows whenever the skin changes, so that drawers know to fetch pictures again.
    uint64_t SkinVersion() const { return skinVersion_; }

    // ---- animations
    bool HasAnimation(std::string_view name) const;
    // Plays an animation now, from its start, dropping the queue. Null (and a warning) when the rig has none.
    // The entry stays valid until the animation changes.
    RigTrackEntry* SetAnimation(std::string_view name, bool loop);
    RigTrackEntry* SetAnimation(std::string_view name);
    // Plays it after the current one ends (for a looping one: at the end of its current loop), plus `delay`.
    RigTrackEntry* QueueAnimation(std::string_view name, bool loop, float delay = 0);
    void ClearQueue() { queue_.clear(); }
    // Back to the set-up pose with nothing playing.
    void Stop();
    RigTrackEntry* Current() { return current_ ? &*current_ : nullptr; }
    const RigTrackEntry* Current() const { return current_ ? &*current_ : nullptr; }
    size_t QueuedCount() const { return queue_.size(); }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
    // Every player's speed at once (slow motion, a paused battle).
    static float GlobalTimeScale();
    static void SetGlobalTimeScale(float scale);
    // On real time the figure moves while the game's time scale is 0 (portraits in popups).
    bool RealTime() const { return realTime_; }
    void SetRealTime(bool real) { realTime_ = real; }

    // An event key of the playing animation was passed (its name; the animation's is Current()->Name()).
    Event<const std::string&> OnEvent;
    // An animation reached its end (a looping one: each loop's end); the animation's name.
    Event<const std::string&> OnComplete;

    // ---- the pose
    // Plays on by this many seconds (before the speeds are applied) and poses the figure. The frame calls it in
    // LateUpdate; call Advance(0) to pose at once after a change.
    void Advance(float seconds);
    const RigPose& Pose() const { return pose_; }
    // Shows the set-up pose now (after a change of skin, say); a playing animation poses the figure again on the
    // next Advance.
    void SetToSetupPose();
    // The pictures' box in the node's space (world units, before the node's transform); none when nothing shows.
    std::optional<RigRect> LocalBounds() const;
    // The same box in the world (axis-aligned around the transformed corners).
    std::optional<render::Bounds> WorldBounds() const;

protected:
    void LateUpdate() override;

private:
    const RigAnimation* Find(std::string_view name, const char* what) const;
    void StartNext(float carried);
    bool PlayCurrent(float step);
    void FireEvents(const RigAnimation& animation, float from, float to, bool inclusive);

    std::shared_ptr<const RigDefinition> rig_;
    RigSkin skin_;
    uint64_t skinVersion_ = 0;
    std::optional<RigTrackEntry> current_;
    std::deque<RigTrackEntry> queue_;
    float timeScale_ = 1;
    float heldAfterEnd_ = 0;  // seconds the current, non-looping animation has held its last frame
    float carried_ = 0;       // time left over for the entry that just started
    uint64_t playSerial_ = 0; // changes whenever another animation starts, so loops notice a listener's change
    bool completed_ = false;
    bool freshStart_ = false; // events at the very start still to fire
    bool realTime_ = false;
    RigPose pose_;
};

} // namespace engine
