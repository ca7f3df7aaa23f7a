/*
 * Turns a definition, an animation and a time into a pose, and a pose with a skin into picture
 * corners and a box. A pose is built afresh each time: set-up values are copied in, track values
 * are laid over them, and only then are world matrices and colours derived from parent to child.
 * Nothing carries over from the previous pose, so times can be sampled in any order.
 */
#include "engine/anim/rig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

// ---- skins

const RigPicture* RigSkin::Find(std::string_view part) const {
    auto found = pictures_.find(part);
    return found == pictures_.end() ? nullptr : &found->second;
}

RigSkin RigSkin::Merge(const RigSkin& base, const RigSkin& overrides) {
    RigSkin merged(base.name_ + "+" + overrides.name_);
    merged.pictures_ = base.pictures_;
    // An override replaces the whole picture, not single fields. One with an empty path counts too
    // and hides what the base shows on that part.
    for (const auto& [part, picture] : overrides.pictures_)
        merged.pictures_[part] = picture;
    return merged;
}

// ---- tracks

glm::vec4 RigTrack::Sample(float time) const {
    // A track without keys falls back to the value that changes nothing: 1 where the pose is
    // multiplied, 0 where it is added to.
    return SampleKeys(Keys, time,
                      Property == RigProperty::Scale || Property == RigProperty::Color ? glm::vec4(1) : glm::vec4(0));
}

glm::vec4 SampleKeys(const std::vector<RigKey>& keys, float time, glm::vec4 none) {
    if (keys.empty()) return none;
    if (time <= keys.front().Time) return keys.front().Value;
    if (time >= keys.back().Time) return keys.back().Value;
    // The early returns leave a time strictly between the first and last key, so the key found has
    // one before it. With keys at 0, 1, 1 and 2, time 1 takes the second key at 1, which is how a
    // value can jump.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const RigKey& key) { return t < key.Time; });
    const RigKey& b = *next;
    const RigKey& a = *(next - 1);
    float span = b.Time - a.Time;
    float t = span > 0 ? (time - a.Time) / span : 1;
    // The earlier key's curve shapes the span. For keys at 1 and 3, time 2.5 gives t = 0.75.
    return a.Value + (b.Value - a.Value) * tween::Evaluate(a.Curve, t);
}

// ---- the definition

int RigDefinition::FindPart(std::string_view name) const {
    for (size_t i = 0; i < Parts.size(); ++i)
        if (Parts[i].Name == name) return int(i);
    return -1;
}

const RigAnimation* RigDefinition::FindAnimation(std::string_view name) const {
    for (const auto& animation : Animations)
        if (animation.Name == name) return &animation;
    return nullptr;
}

const RigSkin* RigDefinition::FindSkin(std::string_view name) const {
    for (const auto& skin : Skins)
        if (skin.Name() == name) return &skin;
    return nullptr;
}

void RigDefinition::Finish() {
    drawOrder_.resize(Parts.size());
    for (size_t i = 0; i < Parts.size(); ++i)
        drawOrder_[i] = int(i);
    // Indices are sorted rather than the parts, because parents and tracks refer to places in
    // Parts. Orders 2, 0, 0 give 1, 2, 0.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [this](int a, int b) { return Parts[size_t(a)].DrawOrder < Parts[size_t(b)].DrawOrder; });
}

void RigDefinition::ResetLocals(RigPose& pose) const {
    pose.Parts.resize(Parts.size());
    for (size_t i = 0; i < Parts.size(); ++i) {
        const RigPart& part = Parts[i];
        auto& out = pose.Parts[i];
        out.Position = part.Position;
        out.Rotation = part.Rotation;
        out.Scale = part.Scale;
        out.Color = part.Color;
    }
}

void RigDefinition::SetupPose(RigPose& pose) const {
    ResetLocals(pose);
    ComputeWorld(pose);
}

void RigDefinition::Sample(const RigAnimation& animation, float time, RigPose& pose) const {
    if (animation.Loop && animation.Duration > 0) {
        // fmod keeps the sign of the time: with a duration of 2, -0.5 stays -0.5 and the next line
        // makes it 1.5.
        time = std::fmod(time, animation.Duration);
        if (time < 0) time += animation.Duration;
    } else {
        time = std::clamp(time, 0.0f, animation.Duration);
    }
    ResetLocals(pose);
    for (const RigTrack& track : animation.Tracks) {
        if (track.Part < 0 || size_t(track.Part) >= Parts.size()) continue;
        auto& out = pose.Parts[size_t(track.Part)];
        glm::vec4 value = track.Sample(time);
        switch (track.Property) {
        case RigProperty::Position:
            out.Position += glm::vec2(value);
            break;
        case RigProperty::Rotation:
            out.Rotation += value.x;
            break;
        case RigProperty::Scale:
            out.Scale *= glm::vec2(value);
            break;
        case RigProperty::Color:
            out.Color *= value;
            break;
        }
    }
    ComputeWorld(pose);
}

void RigDefinition::ComputeWorld(RigPose& pose) const {
    for (size_t i = 0; i < Parts.size(); ++i) {
        auto& out = pose.Parts[i];
        float radians = glm::radians(out.Rotation);
        float c = std::cos(radians);
        float s = std::sin(radians);
        // Translate * rotate * scale, column-major.
        glm::mat3 local(c * out.Scale.x, s * out.Scale.x, 0, -s * out.Scale.y, c * out.Scale.y, 0, out.Position.x,
                        out.Position.y, 1);
        int parent = Parts[i].Parent;
        if (parent >= 0) {
            // One forward pass is enough because the parent's World is already done. With a parent
            // at (10, 0) turned by 90 degrees, a child at (5, 0) lands at (10, 5).
            out.World = pose.Parts[size_t(parent)].World * local;
            out.WorldColor = pose.Parts[size_t(parent)].WorldColor * out.Color;
        } else {
            out.World = local;
            out.WorldColor = out.Color;
        }
    }
}

std::array<glm::vec2, 4> RigPictureCorners(const RigPose::Part& part, const RigPicture& picture) {
    // A 40 by 100 picture with pivot (0.5, 0) spans x from -20 to 20 and y from 0 to 100 around
    // the part's pivot.
    glm::vec2 min = -picture.Pivot * picture.Size;
    glm::vec2 max = min + picture.Size;
    const glm::vec2 local[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    std::array<glm::vec2, 4> corners;
    for (int i = 0; i < 4; ++i)
        corners[size_t(i)] = glm::vec2(part.World * glm::vec3(local[i], 1));
    return corners;
}

std::optional<RigRect> RigDefinition::Bounds(const RigPose& pose, const RigSkin& skin) const {
    std::optional<RigRect> box;
    for (size_t i = 0; i < Parts.size() && i < pose.Parts.size(); ++i) {
        const RigPicture* picture = skin.Find(Parts[i].Name);
        if (!picture || picture->Path.empty() || pose.Parts[i].WorldColor.a <= 0) continue;
        for (glm::vec2 corner : RigPictureCorners(pose.Parts[i], *picture)) {
            if (!box) box = RigRect{corner, corner};
            box->Min = glm::min(box->Min, corner);
            box->Max = glm::max(box->Max, corner);
        }
    }
    return box;
}

// ---- the library

RigLibrary& RigLibrary::Main() {
    static RigLibrary library;
    return library;
}

} // namespace engine
