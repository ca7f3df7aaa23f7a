/*
 * Plays a rig's animations over time and turns the result into a pose and bounds. LateUpdate hands
 * the clock's time to Advance, which scales it, lets PlayCurrent run the current entry, passes
 * leftover time on to queued entries, and poses the figure once at the end. Events are raised in
 * the middle of this, and a listener may call back in and replace what is playing. playSerial_
 * changes with each such replacement, so the code compares it after raising and stops if it
 * differs.
 */
#include "engine/anim/rig_player.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
float globalTimeScale = 1;
// More loops than this in one step are skipped over (a stalled frame), not replayed one by one.
constexpr int MaxLoopsPerStep = 64;
} // namespace

float RigTrackEntry::Remaining() const {
    float duration = Duration();
    if (duration <= 0) return 0;
    // A looping entry's time is not wrapped but keeps growing. With a duration of 2 and a time of
    // 5, 1 is left.
    if (Loop) return duration - std::fmod(Time, duration);
    return std::max(0.0f, duration - Time);
}

float RigPlayer::GlobalTimeScale() { return globalTimeScale; }
void RigPlayer::SetGlobalTimeScale(float scale) { globalTimeScale = std::max(0.0f, scale); }

void RigPlayer::SetRig(std::shared_ptr<const RigDefinition> rig) {
    rig_ = std::move(rig);
    // Entries point at animations inside the old rig, so they must go with it.
    current_.reset();
    queue_.clear();
    skin_ = rig_ && !rig_->Skins.empty() ? rig_->Skins.front() : RigSkin();
    ++skinVersion_;
    ++playSerial_;
    if (rig_) rig_->SetupPose(pose_);
}

bool RigPlayer::SetRig(const std::string& path) {
    auto rig = RigLibrary::Main().Get(path);
    if (!rig) return false;
    SetRig(std::move(rig));
    return true;
}

bool RigPlayer::SetSkin(std::string_view name) {
    const RigSkin* skin = rig_ ? rig_->FindSkin(name) : nullptr;
    if (!skin) {
        Log::Warning("[Rig] {} has no skin '{}'", rig_ ? rig_->Name : "(no rig)", name);
        return false;
    }
    SetSkin(*skin);
    return true;
}

bool RigPlayer::SetSkin(std::string_view base, std::string_view overrides) {
    if (overrides.empty()) return SetSkin(base);
    const RigSkin* first = rig_ ? rig_->FindSkin(base) : nullptr;
    const RigSkin* second = rig_ ? rig_->FindSkin(overrides) : nullptr;
    if (!first || !second) {
        Log::Warning("[Rig] {} has no skin '{}'", rig_ ? rig_->Name : "(no rig)", first ? overrides : base);
        // When only the second skin is missing, the base is still put on, though the result is
        // false.
        if (first) SetSkin(*first);
        return false;
    }
    SetSkin(RigSkin::Merge(*first, *second));
    return true;
}

void RigPlayer::SetSkin(RigSkin skin) {
    skin_ = std::move(skin);
    ++skinVersion_;
}

bool RigPlayer::HasAnimation(std::string_view name) const { return rig_ && rig_->FindAnimation(name); }

const RigAnimation* RigPlayer::Find(std::string_view name, const char* what) const {
    const RigAnimation* animation = rig_ ? rig_->FindAnimation(name) : nullptr;
    if (!animation)
        Log::Warning("[Rig] cannot {} '{}': {} has no such animation", what, name, rig_ ? rig_->Name : "(no rig)");
    return animation;
}

RigTrackEntry* RigPlayer::SetAnimation(std::string_view name, bool loop) {
    const RigAnimation* animation = Find(name, "play");
    if (!animation) return nullptr;
    // Whatever was queued is dropped, and an animation that is already playing starts again from
    // 0. The pose itself changes at the next Advance.
    queue_.clear();
    current_ = RigTrackEntry{animation, loop};
    heldAfterEnd_ = 0;
    completed_ = false;
    freshStart_ = true;
    ++playSerial_;
    return &*current_;
}

RigTrackEntry* RigPlayer::SetAnimation(std::string_view name) {
    const RigAnimation* animation = rig_ ? rig_->FindAnimation(name) : nullptr;
    return SetAnimation(name, animation && animation->Loop);
}

RigTrackEntry* RigPlayer::QueueAnimation(std::string_view name, bool loop, float delay) {
    const RigAnimation* animation = Find(name, "queue");
    if (!animation) return nullptr;
    // With nothing playing there is no end to wait for, so the entry starts at once and the delay
    // is not used.
    if (!current_ && queue_.empty()) return SetAnimation(name, loop);
    queue_.push_back(RigTrackEntry{animation, loop, 0, 1, std::max(0.0f, delay)});
    return &queue_.back();
}

void RigPlayer::Stop() {
    current_.reset();
    queue_.clear();
    ++playSerial_;
    if (rig_) rig_->SetupPose(pose_);
}

void RigPlayer::SetToSetupPose() {
    if (rig_) rig_->SetupPose(pose_);
}

void RigPlayer::StartNext(float carried) {
    // The time left over was measured in the ending entry's speed; the next entry applies its own.
    float raw = current_ && current_->TimeScale > 0 ? carried / current_->TimeScale : carried;
    // The queue must not be empty. The entry is copied out before it is removed, so a pointer from
    // QueueAnimation is no longer valid once its entry starts.
    current_ = queue_.front();
    queue_.pop_front();
    current_->Time = 0;
    heldAfterEnd_ = 0;
    completed_ = false;
    freshStart_ = true;
    ++playSerial_;
    // With 0.4 left over at speed 2, this is 0.2 seconds; a next entry at speed 0.5 plays 0.1 of
    // it.
    carried_ = raw;
}

void RigPlayer::FireEvents(const RigAnimation& animation, float from, float to, bool inclusive) {
    uint64_t serial = playSerial_;
    for (const RigEventKey& event : animation.Events) {
        // Events are sorted by time, so none after this one can fall within the step.
        if (event.Time > to) break;
        // The start is left out unless inclusive, so an event on the border of two steps fires
        // once: at 0.5 it belongs to the step from 0 to 0.5, not to the one from 0.5 to 1.
        if (event.Time < from || (event.Time == from && !inclusive)) continue;
        OnEvent.Raise(event.Name);
        if (serial != playSerial_) return; // a listener changed the animation
    }
}

void RigPlayer::LateUpdate() {
    const Clock& clock = GetWorld().GetClock();
    Advance(realTime_ ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void RigPlayer::Advance(float seconds) {
    if (!rig_) return;
    float step = std::max(0.0f, seconds) * timeScale_ * globalTimeScale;
    carried_ = 0;
    // Each pass plays one entry; a queued entry that starts within the step takes the time left over.
    for (int pass = 0; pass < 8; ++pass) {
        if (!current_ && !queue_.empty()) StartNext(0);
        if (!current_) break;
        // The first pass gets the whole step, later ones only what StartNext left in carried_.
        // After eight passes any rest is dropped, which also ends a long chain of zero-length
        // entries.
        float entryStep = (pass == 0 ? step : carried_) * current_->TimeScale;
        carried_ = 0;
        if (!PlayCurrent(entryStep)) break;
    }
    // Only the entry left at the end is posed; those played through within the step just raise
    // their events.
    if (current_)
        rig_->Sample(*current_->Animation, current_->Time, pose_);
    else
        rig_->SetupPose(pose_);
}

// Plays the current entry on; true when the next queued entry started and should take the time left over.
bool RigPlayer::PlayCurrent(float step) {
    // After a listener has replaced the animation, the references below may point at something
    // gone, so each raise is followed by a check against this value before they are used again.
    uint64_t serial = playSerial_;
    RigTrackEntry& entry = *current_;
    const RigAnimation& animation = *entry.Animation;
    // Copied because a listener may release the rig that owns the original.
    const std::string name = animation.Name;
    float duration = animation.Duration;
    bool inclusive = freshStart_;
    freshStart_ = false;

    if (entry.Loop && duration > 0) {
        float from = entry.Time;
        float to = from + step;
        entry.Time = to;
        for (int loops = 0; loops < MaxLoopsPerStep; ++loops) {
            // The step is cut at loop ends. With a duration of 2, going from 1.5 to 4.5 plays 1.5
            // to 2, 0 to 2 and 0 to 0.5, and raises OnComplete twice.
            float loopStart = std::floor(from / duration) * duration;
            float loopEnd = loopStart + duration;
            float segmentEnd = std::min(to, loopEnd);
            FireEvents(animation, from - loopStart, segmentEnd - loopStart, inclusive);
            if (serial != playSerial_) return false;
            if (segmentEnd < loopEnd) return false;
            OnComplete.Raise(name);
            if (serial != playSerial_) return false;
            if (!queue_.empty() && to - loopEnd >= queue_.front().Delay) {
                StartNext(to - loopEnd - queue_.front().Delay);
                return true;
            }
            from = loopEnd;
            inclusive = true;
            if (from >= to) return false;
        }
        // The loop limit was reached. The entry's time already holds the full step, so only the
        // remaining events and completions are left out.
        return false;
    }

    float from = entry.Time;
    float to = from + step;
    // The second test lets an animation of zero length fire its events at 0 on its first step.
    if (from < duration || (inclusive && from == 0)) {
        entry.Time = std::min(to, duration);
        FireEvents(animation, from, entry.Time, inclusive);
        if (serial != playSerial_) return false;
    }
    // Time stops at the duration, so the hold is counted apart. With a duration of 1, a step from
    // 0.9 to 1.2 adds 0.2.
    heldAfterEnd_ += std::max(0.0f, to - std::max(from, duration));
    // The flag keeps a held last frame from raising OnComplete again on each step.
    if (to >= duration && !completed_) {
        completed_ = true;
        OnComplete.Raise(name);
        if (serial != playSerial_) return false;
    }
    if (completed_ && !queue_.empty() && heldAfterEnd_ >= queue_.front().Delay) {
        StartNext(heldAfterEnd_ - queue_.front().Delay);
        return true;
    }
    return false;
}

std::optional<RigRect> RigPlayer::LocalBounds() const {
    // The sizes differ when the pose was not built for this rig's present parts.
    if (!rig_ || pose_.Parts.size() != rig_->Parts.size()) return std::nullopt;
    auto box = rig_->Bounds(pose_, skin_);
    if (!box) return std::nullopt;
    float units = 1 / rig_->PixelsPerUnit;
    return RigRect{box->Min * units, box->Max * units};
}

std::optional<render::Bounds> RigPlayer::WorldBounds() const {
    auto box = LocalBounds();
    if (!box) return std::nullopt;
    const glm::mat4& toWorld = GetNode().LocalToWorld();
    render::Bounds bounds;
    bool first = true;
    // All four corners are needed: once the node is turned, the extremes may come from any of
    // them, not just from the box's Min and Max.
    for (glm::vec2 corner :
         {box->Min, glm::vec2(box->Max.x, box->Min.y), box->Max, glm::vec2(box->Min.x, box->Max.y)}) {
        glm::vec3 point(toWorld * glm::vec4(corner, 0, 1));
        bounds.Min = first ? point : glm::min(bounds.Min, point);
        bounds.Max = first ? point : glm::max(bounds.Max, point);
        first = false;
    }
    return bounds;
}

} // namespace engine
