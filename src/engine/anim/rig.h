// Cut-out figures: a hierarchy of flat parts (head, arms, legs...) turned about their pivots, the pictures each
// skin puts on them, and named animations keyed per part. The definition is read from a rig document (see
// docs/engine-anim.md) and shared by every figure that uses it; a pose is one figure's parts at one moment.
//
// Units: rig units (design pixels of the figure's pictures), y up, angles in degrees counter-clockwise.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/document_library.h"
#include "engine/anim/ease.h"

namespace engine {

// What a skin shows on one part: an SVG picture of a size, placed so that its pivot point sits on the part's pivot.
struct RigPicture {
    std::string Path; // resource path of the SVG; empty: the part shows nothing in this skin
    glm::vec2 Size{0, 0};
    glm::vec2 Pivot{0.5f, 0.5f}; // on the picture, 0..1 from its bottom-left
};

// One part of the figure in its set-up pose.
struct RigPart {
    std::string Name;
    int Parent = -1;          // index of the parent part (always before this one), -1 for a root
    glm::vec2 Position{0, 0}; // of the pivot, in the parent's space
    float Rotation = 0;
    glm::vec2 Scale{1, 1};
    glm::vec4 Color{1, 1, 1, 1};
    int DrawOrder = 0; // lower is drawn first (further back); ties keep the document's order
};

// A named set of pictures by part name. Skins for one skeleton can be merged: a base plus a weapon or a hat.
class RigSkin {
public:
    RigSkin() = default;
    explicit RigSkin(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void Set(const std::string& part, RigPicture picture) { pictures_[part] = std::move(picture); }
    const RigPicture* Find(std::string_view part) const;
    const std::map<std::string, RigPicture, std::less<>>& Pictures() const { return pictures_; }
    bool Empty() const { return pictures_.empty(); }

    // Everything of `base`, then everything of `overrides` (which wins where both name a part), named
    // "base+overrides".
    static RigSkin Merge(const RigSkin& base, const RigSkin& overrides);

private:
    std::string name_;
    std::map<std::string, RigPicture, std::less<>> pictures_;
};

enum class RigProperty : uint8_t {
    Position, // added to the set-up position
    Rotation, // added to the set-up rotation (degrees)
    Scale,    // multiplies the set-up scale
    Color,    // multiplies the set-up colour (alpha included)
};

// A value at a time; `Curve` shapes the way to the next key.
struct RigKey {
    float Time = 0;
    glm::vec4 Value{0};
    tween::Ease Curve = tween::Ease::Linear;
};

// The keyed value at a time, keys sorted by time (held before the first key and after the last; `none` when there
// are no keys).
glm::vec4 SampleKeys(const std::vector<RigKey>& keys, float time, glm::vec4 none);

// The keys of one property of one part, sorted by time.
struct RigTrack {
    int Part = 0;
    RigProperty Property = RigProperty::Position;
    std::vector<RigKey> Keys;

    // The keyed value at a time (held before the first key and after the last).
    glm::vec4 Sample(float time) const;
};

// A named moment of an animation that the game hears (a strike landing, a footstep).
struct RigEventKey {
    float Time = 0;
    std::string Name;
};

struct RigAnimation {
    std::string Name;
    float Duration = 0; // seconds
    bool Loop = false;  // whether it loops when played without saying
    std::vector<RigTrack> Tracks;
    std::vector<RigEventKey> Events; // sorted by time
};

// A figure's parts at one moment: local values and the resulting placement of each part in the figure's space.
struct RigPose {
    struct Part {
        glm::vec2 Position{0, 0};
        float Rotation = 0;
        glm::vec2 Scale{1, 1};
        glm::vec4 Color{1, 1, 1, 1};
        glm::mat3 World{1};               // the part's space to the figure's space
        glm::vec4 WorldColor{1, 1, 1, 1}; // its colour times its parents'
    };
    std::vector<Part> Parts;
};

// An axis-aligned rectangle.
struct RigRect {
    glm::vec2 Min{0, 0};
    glm::vec2 Max{0, 0};
    glm::vec2 Size() const { return Max - Min; }
    glm::vec2 Centre() const { return (Min + Max) * 0.5f; }
};

class RigDefinition {
public:
    std::string Name;
    // World units per rig unit are 1 / PixelsPerUnit.
    float PixelsPerUnit = 100;
    std::vector<RigPart> Parts;
    std::vector<RigAnimation> Animations;
    std::vector<RigSkin> Skins;

    int FindPart(std::string_view name) const;
    const RigAnimation* FindAnimation(std::string_view name) const;
    const RigSkin* FindSkin(std::string_view name) const;
    // Part indices back to front. Call Finish after changing the parts.
    const std::vector<int>& DrawOrder() const { return drawOrder_; }
    void Finish();

    // Poses: the set-up pose, or an animation at a time in seconds (looping animations wrap, others hold their
    // last frame). World matrices and colours are filled in.
    void SetupPose(RigPose& pose) const;
    void Sample(const RigAnimation& animation, float time, RigPose& pose) const;

    // The box around the pictures the skin shows in the pose (parts with no picture or fully transparent ones
    // left out); none when nothing shows.
    std::optional<RigRect> Bounds(const RigPose& pose, const RigSkin& skin) const;

private:
    void ResetLocals(RigPose& pose) const;
    void ComputeWorld(RigPose& pose) const;
    std::vector<int> drawOrder_;
};

// Reads a rig document. Errors name the source and the member ("rigs/squad.json: parts[2].parent: ...").
std::shared_ptr<RigDefinition> ReadRig(std::string_view text, std::string_view source, std::string& error);

// The game's rigs by resource path, read once and shared.
class RigLibrary : public DocumentLibrary<RigDefinition> {
public:
    RigLibrary() : DocumentLibrary("Rig", "rig", &ReadRig) {}
    static RigLibrary& Main();
};

// The placement of a part's picture corners in the figure's space: bottom-left, bottom-right, top-right, top-left.
std::array<glm::vec2, 4> RigPictureCorners(const RigPose::Part& part, const RigPicture& picture);

} // namespace engine
