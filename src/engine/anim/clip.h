// Keyframe clips for ordinary nodes: tracks of the local position, rotation or scale of a node or of its
// descendants over time (a chest's wobble, a door swinging open), read from a small document or built in code,
// and the component that plays them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/rig.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace engine {

class Node;

enum class ClipProperty : uint8_t {
    Position, // local position
    Rotation, // local Euler degrees (turns past 360 are kept)
    Scale,    // local scale
};

struct ClipTrack {
    std::string Path; // the node, by a path of names below the player's node ("Lid", "Body/Lid"); empty: that node
    ClipProperty Property = ClipProperty::Position;
    std::vector<RigKey> Keys; // values are absolute: x, y, z

    // Adds a key (keys must come in time order) and returns the track, for building clips in code.
    ClipTrack& Key(float time, glm::vec3 value, tween::Ease curve = tween::Ease::Linear);
};

struct NodeClip {
    std::string Name;
    float Duration = 0; // seconds
    bool Loop = false;
    std::vector<ClipTrack> Tracks;
    std::vector<RigEventKey> Events; // sorted by time

    ClipTrack& Track(std::string path, ClipProperty property);
    // Poses the nodes at a time (looping clips wrap, others hold their ends). A track whose node is missing is
    // skipped.
    void Apply(Node& root, float time) const;
};

// Reads a clip document (docs/engine-anim.md). Errors name the source and the member.
std::shared_ptr<NodeClip> ReadClip(std::string_view text, std::string_view source, std::string& error);

// The game's clips by resource path, read once and shared.
class ClipLibrary : public DocumentLibrary<NodeClip> {
public:
    ClipLibrary() : DocumentLibrary("Clip", "clip", &ReadClip) {}
    static ClipLibrary& Main();
};

// Plays one clip on its node, on game time (or real time), at a speed. Awaitable: `co_await player` waits until
// the clip has ended (a looping clip ends only when stopped).
class ClipPlayer : public Component {
public:
    void Play(std::shared_ptr<const NodeClip> clip);
    void Play(std::shared_ptr<const NodeClip> clip, bool loop);
    // By resource path through the clip library; false when it cannot be read.
    bool Play(const std::string& path);
    // Stops where it is: the nodes keep their current pose.
    void Stop();
    bool Playing() const { return clip_ != nullptr; }
    bool Done() const { return !Playing(); }
    const NodeClip* Clip() const { return clip_.get(); }

    float Time() const { return time_; }
    // Jumps to a time in seconds and poses the nodes there.
    void SetTime(float seconds);
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = std::max(0.0f, speed); }
    bool RealTime() const { return realTime_; }
    void SetRealTime(bool real) { realTime_ = real; }

    // An event key was passed (its name).
    Event<const std::string&> OnEvent;
    // The clip reached its end (a looping one: each loop's end).
    Event<> OnComplete;

    // Plays on by this many seconds (before the speed); the frame calls it in LateUpdate.
    void Advance(float seconds);

protected:
    void LateUpdate() override;

private:
    std::shared_ptr<const NodeClip> clip_;
    bool loop_ = false;
    bool fresh_ = false;
    float time_ = 0;
    float speed_ = 1;
    bool realTime_ = false;
    uint64_t serial_ = 0;
};

} // namespace engine
