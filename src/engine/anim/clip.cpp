/*
 * Reads keyframe clips from JSON text, poses a node and its descendants from them, and plays them
 * frame by frame. ReadClip checks the document and builds a NodeClip, which ClipLibrary shares by
 * path. ClipPlayer moves its time forward in LateUpdate, poses the nodes through NodeClip::Apply,
 * and only then raises the events it passed. Listeners may call Play or Stop in the middle of
 * this; both raise serial_, which tells Advance to give up the old clip.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

// ---- clips

ClipTrack& ClipTrack::Key(float time, glm::vec3 value, tween::Ease curve) {
    Keys.push_back(RigKey{time, glm::vec4(value, 0), curve});
    return *this;
}

// The reference points into the Tracks vector, so the next call to Track may invalidate it. Add
// all keys of one track before starting another.
ClipTrack& NodeClip::Track(std::string path, ClipProperty property) {
    Tracks.push_back(ClipTrack{std::move(path), property, {}});
    return Tracks.back();
}

void NodeClip::Apply(Node& root, float time) const {
    if (Loop && Duration > 0) {
        // fmod keeps the sign, so a negative time is shifted up by one loop: with Duration 1,
        // -0.25 becomes 0.75. Exactly Duration wraps to 0 and shows the first pose.
        time = std::fmod(time, Duration);
        if (time < 0) time += Duration;
    } else {
        // std::clamp needs Duration >= 0, which ReadClip enforces for documents. A looping clip of
        // zero length also ends up here, at time 0.
        time = std::clamp(time, 0.0f, Duration);
    }
    for (const ClipTrack& track : Tracks) {
        if (track.Keys.empty()) continue;
        // The path is looked up on every call, so the clip keeps no node pointers and one clip can
        // pose many roots.
        Node* node = track.Path.empty() ? &root : root.Find(track.Path);
        if (!node || node->IsDestroying()) continue;
        glm::vec3 value(SampleKeys(track.Keys, time, glm::vec4(0)));
        switch (track.Property) {
        case ClipProperty::Position:
            node->SetLocalPosition(value);
            break;
        case ClipProperty::Rotation:
            node->SetLocalEuler(value);
            break;
        case ClipProperty::Scale:
            node->SetLocalScale(value);
            break;
        }
    }
}

// ---- documents

namespace {

// Reads a vector of two or three numbers; a single number is accepted for rotation and scale but
// not for position. On false, out may be partly written.
bool ReadVector(json::View value, ClipProperty property, glm::vec3& out) {
    if (value.IsNumber() && property != ClipProperty::Position) {
        float v = float(value.Number());
        // One number: a turn in the picture's plane, or an even scale.
        out = property == ClipProperty::Rotation ? glm::vec3(0, 0, v) : glm::vec3(v);
        return true;
    }
    if (!value.IsArray() || (value.Size() != 2 && value.Size() != 3)) return false;
    // Fills the z that a two-number list leaves out: the scale [2, 3] becomes (2, 3, 1), the
    // position [2, 3] becomes (2, 3, 0).
    out = property == ClipProperty::Scale ? glm::vec3(1) : glm::vec3(0);
    for (size_t i = 0; i < value.Size(); ++i) {
        if (!value.At(i).IsNumber()) return false;
        out[int(i)] = float(value.At(i).Number());
    }
    return true;
}

// Returns an empty string on success, otherwise the message for the first bad key. It also raises
// latest, shared by all tracks, from which ReadClip takes a default duration.
std::string ReadTrack(json::View keys, ClipTrack& track, const std::string& path, float& latest) {
    if (!keys.IsArray() || keys.Size() == 0) return path + ": expected a list of keys";
    for (size_t k = 0; k < keys.Size(); ++k) {
        json::View key = keys.At(k);
        std::string keyPath = fmt::format("{}[{}]", path, k);
        RigKey out;
        glm::vec3 value;
        // The size checks must come before ReadVector, which fills value as a side effect of this
        // condition.
        if (!key.IsArray() || key.Size() < 2 || key.Size() > 3 || !key.At(0).IsNumber() ||
            !ReadVector(key.At(1), track.Property, value))
            return keyPath + ": expected [time, [x, y, z]] or [time, [x, y, z], \"Curve\"]";
        out.Time = float(key.At(0).Number());
        out.Value = glm::vec4(value, 0);
        if (key.Size() == 3) {
            std::string curve(key.At(2).String());
            if (!tween::ParseEase(curve.c_str(), out.Curve))
                return fmt::format("{}: unknown curve '{}'", keyPath, curve);
        }
        // Equal times are accepted; only a step back in time is refused.
        if (!track.Keys.empty() && out.Time < track.Keys.back().Time) return keyPath + ": keys must be in time order";
        latest = std::max(latest, out.Time);
        track.Keys.push_back(out);
    }
    return {};
}

} // namespace

// Stops at the first problem, sets error and returns null, so a partly built clip never gets out.
// On success error is left untouched.
std::shared_ptr<NodeClip> ReadClip(std::string_view text, std::string_view source, std::string& error) {
    json::Value document;
    if (auto status = json::Parse(text, document, source); !status) {
        error = status.Message();
        return nullptr;
    }
    json::View root = document;
    auto fail = [&](const std::string& what) {
        error = fmt::format("{}: {}", source, what);
        return nullptr;
    };
    if (!root.IsObject()) return fail("(document): expected an object");
    auto clip = std::make_shared<NodeClip>();
    clip->Name = std::string(root.Find("name").String());
    clip->Loop = root.Find("loop").Bool();
    float latest = 0;
    json::View nodes = root.Find("tracks");
    if (!nodes.IsObject()) return fail("tracks: expected keys by node path and property");
    for (size_t n = 0; n < nodes.Size(); ++n) {
        std::string nodePath(nodes.Key(n));
        json::View properties = nodes.At(n);
        std::string where = fmt::format("tracks.{}", nodePath.empty() ? "\"\"" : nodePath);
        if (!properties.IsObject()) return fail(where + ": expected keys by property");
        for (size_t p = 0; p < properties.Size(); ++p) {
            std::string_view name = properties.Key(p);
            ClipTrack track;
            track.Path = nodePath;
            if (name == "position")
                track.Property = ClipProperty::Position;
            else if (name == "rotation")
                track.Property = ClipProperty::Rotation;
            else if (name == "scale")
                track.Property = ClipProperty::Scale;
            else
                return fail(fmt::format("{}.{}: expected position, rotation or scale", where, name));
            if (auto problem = ReadTrack(properties.At(p), track, where + "." + std::string(name), latest);
                !problem.empty())
                return fail(problem);
            clip->Tracks.push_back(std::move(track));
        }
    }
    json::View events = root.Find("events");
    for (size_t e = 0; e < events.Size(); ++e) {
        RigEventKey event{float(events.At(e).Find("time").Number()), std::string(events.At(e).Find("name").String())};
        if (event.Name.empty()) return fail(fmt::format("events[{}].name: an event needs a name", e));
        latest = std::max(latest, event.Time);
        clip->Events.push_back(std::move(event));
    }
    // Advance stops scanning at the first event past its range, so the list must be sorted. The
    // stable sort keeps events of equal time in document order.
    std::stable_sort(clip->Events.begin(), clip->Events.end(),
                     [](const RigEventKey& a, const RigEventKey& b) { return a.Time < b.Time; });
    json::View duration = root.Find("duration");
    // Without a duration the clip lasts until its latest key or event: a last key at 1.2 and an
    // event at 1.5 give 1.5. An explicit duration may be shorter, and events beyond it are then
    // not raised.
    clip->Duration = duration.IsNumber() ? float(duration.Number()) : latest;
    if (clip->Duration < 0) return fail("duration: a duration cannot be negative");
    return clip;
}

ClipLibrary& ClipLibrary::Main() {
    static ClipLibrary library;
    return library;
}

// ---- the player

void ClipPlayer::Play(std::shared_ptr<const NodeClip> clip) {
    // Read before the move below, which may leave clip empty. A null clip is allowed and leaves
    // the player not playing.
    bool loop = clip && clip->Loop;
    Play(std::move(clip), loop);
}

// The loop argument overrides the clip's own flag. Nothing is posed until the next Advance or
// SetTime; fresh_ lets that first Advance include an event at time 0.
void ClipPlayer::Play(std::shared_ptr<const NodeClip> clip, bool loop) {
    clip_ = std::move(clip);
    loop_ = loop;
    time_ = 0;
    fresh_ = true;
    ++serial_;
}

// On failure the clip already playing carries on.
bool ClipPlayer::Play(const std::string& path) {
    auto clip = ClipLibrary::Main().Get(path);
    if (!clip) return false;
    Play(std::move(clip));
    return true;
}

// Does not raise OnComplete. The new serial ends an Advance that is still raising events.
void ClipPlayer::Stop() {
    clip_.reset();
    ++serial_;
}

// Events jumped over are not raised, nor is one exactly at the new time. Going past the end of a
// clip that does not loop shows its last pose, but completion waits for the next Advance.
void ClipPlayer::SetTime(float seconds) {
    time_ = std::max(0.0f, seconds);
    fresh_ = false;
    if (clip_) clip_->Apply(GetNode(), loop_ ? time_ : std::min(time_, clip_->Duration));
}

void ClipPlayer::LateUpdate() {
    const Clock& clock = GetWorld().GetClock();
    Advance(realTime_ ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void ClipPlayer::Advance(float seconds) {
    if (!clip_) return;
    // Kept alive through the callbacks, which may play another clip or stop this one.
    std::shared_ptr<const NodeClip> clip = clip_;
    uint64_t serial = serial_;
    float duration = clip->Duration;
    float from = time_;
    // Negative steps count as zero, so time never runs backwards; 0.5 seconds at speed 2 moves the
    // clip by 1.
    float to = from + std::max(0.0f, seconds) * speed_;
    bool inclusive = fresh_;
    fresh_ = false;
    time_ = to;
    // Pose first, so that listeners see the nodes where this frame puts them.
    clip->Apply(GetNode(), loop_ ? to : std::min(to, duration));

    // Raises the events in (a, b], or [a, b] with withStart, so that an event on the border of two
    // frames is not raised twice. Returns false once a listener has called Play or Stop, and the
    // caller must then leave at once.
    auto fire = [&](float a, float b, bool withStart) {
        for (const RigEventKey& event : clip->Events) {
            if (event.Time > b) break;
            if (event.Time < a || (event.Time == a && !withStart)) continue;
            OnEvent.Raise(event.Name);
            if (serial != serial_) return false;
        }
        return true;
    };
    if (loop_ && duration > 0) {
        // Splits the step at loop ends: with duration 1, going from 0.75 to 2.25 covers (0.75, 1],
        // [0, 1] and [0, 0.25], with OnComplete after the first two. At most 64 loops are reported
        // per call, which bounds the work for a tiny duration; time_ has moved on in full
        // regardless.
        for (int loops = 0; loops < 64 && from < to; ++loops) {
            float start = std::floor(from / duration) * duration;
            float end = std::min(to, start + duration);
            if (!fire(from - start, end - start, inclusive)) return;
            if (end < start + duration) return;
            OnComplete.Raise();
            if (serial != serial_) return;
            from = end;
            // The next pass begins at time 0 of a new loop, whose events have not been raised yet.
            inclusive = true;
        }
        return;
    }
    if (!fire(from, std::min(to, duration), inclusive)) return;
    if (to >= duration) {
        // Cleared before OnComplete, so that listeners see Playing() as false and a clip they
        // start there is not wiped out afterwards.
        clip_.reset(); // done: the nodes hold the last pose
        OnComplete.Raise();
    }
}

} // namespace engine
