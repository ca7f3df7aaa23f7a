// Tweens: a value moved from where it is to where it should be over a few seconds, stepped by the world once a
// frame (after routines). A tween is started by one of the functions below and shaped through its handle:
//
//     co_await tween::Fade(group, 1, 0.2f).RealTime();
//     tween::Move(node, target, 0.3f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//     auto seq = tween::Sequence();
//     seq.Append(tween::Scale(node, 1.2f, 0.1f)).Join(tween::Fade(group, 0, 0.1f)).AppendCallback([&] { ... });
//
// A tween reads its start value when it starts (after its delay), so tweens queued one after another chain.
// A tween on a scene object ends (with its on-kill callback) once that object is destroyed, and never touches it
// afterwards. Tweens run on scaled game time unless RealTime() is asked for (then a time scale of 0 does not stop
// them). Handles are weak: a handle to a finished tween is Done() and ignores what it is told. Tweens are pooled,
// so starting one allocates nothing once the pool has grown (getters and setters that capture more than two
// pointers excepted).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/anim/ease.h"
#include "engine/core/object.h"

namespace engine {
class Node;
class World;
} // namespace engine

namespace engine::tween {

enum class LoopType : uint8_t {
    Restart, // each loop starts again from the start value
    Yoyo,    // every second loop runs backwards
};
// For SetLoops: loop until killed.
inline constexpr int Infinite = -1;

// Names a group of tweens so they can be killed together. Made from a text (hashed) or a number.
class TweenId {
public:
    constexpr TweenId() = default;
    TweenId(std::string_view name);
    TweenId(const char* name) : TweenId(std::string_view(name)) {}
    static constexpr TweenId Number(uint64_t number) {
        TweenId id;
        id.value_ = number * 0x9E3779B97F4A7C15ull + 1;
        return id;
    }
    bool Empty() const { return value_ == 0; }
    friend bool operator==(TweenId, TweenId) = default;

private:
    uint64_t value_ = 0;
};

namespace detail {

class Manager;

// Where a tween lives in its world's pool; the generation tells a reused slot from the one a handle meant.
struct Slot {
    std::weak_ptr<Manager> Owner;
    uint32_t Index = 0;
    uint32_t Generation = 0;
};

bool Valid(const Slot& slot);
bool IsPlaying(const Slot& slot);
float Elapsed(const Slot& slot);
float Duration(const Slot& slot);
int CompletedLoops(const Slot& slot);
void SetEase(const Slot& slot, Ease ease);
void SetDelay(const Slot& slot, float seconds);
void SetLoops(const Slot& slot, int loops, LoopType type);
void SetRealTime(const Slot& slot, bool real);
void SetSpeed(const Slot& slot, float speed);
void SetId(const Slot& slot, TweenId id);
void SetTarget(const Slot& slot, const void* target);
void SetLink(const Slot& slot, const Object& object);
void SetOnComplete(const Slot& slot, std::function<void()> callback);
void SetOnKill(const Slot& slot, std::function<void()> callback);
void SetPaused(const Slot& slot, bool paused);
void Goto(const Slot& slot, float seconds);
void Kill(const Slot& slot, bool complete);

} // namespace detail

// What every tween handle can do; each setter returns the handle for chaining.
template <class Self>
class Handle {
public:
    // True while the tween exists (neither completed nor killed).
    bool Valid() const { return detail::Valid(slot_); }
    // Completed or killed: what `co_await tween` waits for.
    bool Done() const { return !Valid(); }
    bool IsPlaying() const { return detail::IsPlaying(slot_); }
    // Seconds played, the delay excluded and every loop counted.
    float Elapsed() const { return detail::Elapsed(slot_); }
    // Seconds of one loop.
    float Duration() const { return detail::Duration(slot_); }
    int CompletedLoops() const { return detail::CompletedLoops(slot_); }

    Self& SetEase(Ease ease) { return Apply(detail::SetEase, ease); }
    // Seconds to wait before starting (the start value is read when the delay is over).
    Self& SetDelay(float seconds) { return Apply(detail::SetDelay, seconds); }
    // Plays `loops` times in all (Infinite: until killed).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        detail::SetLoops(slot_, loops, type);
        return Me();
    }
    // Runs on real time: unaffected by the game's time scale (popups, fades under a frozen game).
    Self& RealTime(bool real = true) { return Apply(detail::SetRealTime, real); }
    // This tween's own speed, multiplied with the clock's.
    Self& SetSpeed(float speed) { return Apply(detail::SetSpeed, speed); }
    Self& SetId(TweenId id) { return Apply(detail::SetId, id); }
    // What Kill(target) and Complete(target) find it by. Tweens on nodes and components target those already.
    Self& SetTarget(const void* target) { return Apply(detail::SetTarget, target); }
    // Ends the tween (on-kill runs, on-complete does not) once the object is destroyed.
    Self& SetLink(const Object& object) {
        detail::SetLink(slot_, object);
        return Me();
    }
    Self& OnComplete(std::function<void()> callback) { return Apply(detail::SetOnComplete, std::move(callback)); }
    // Runs whenever the tween ends: completed, killed, or its object destroyed.
    Self& OnKill(std::function<void()> callback) { return Apply(detail::SetOnKill, std::move(callback)); }
    Self& Pause() { return Apply(detail::SetPaused, true); }
    Self& Play() { return Apply(detail::SetPaused, false); }
    // Jumps to a time (seconds after the delay, loops counted) and shows the value there. A tween that is playing
    // and sent past its end completes on its next step.
    Self& Goto(float seconds) { return Apply(detail::Goto, seconds); }

    // Ends it now; with `complete` it first jumps to its end and runs on-complete.
    void Kill(bool complete = false) { detail::Kill(slot_, complete); }
    void Complete() { detail::Kill(slot_, true); }

    const detail::Slot& Raw() const { return slot_; }

protected:
    Handle() = default;
    explicit Handle(detail::Slot slot) : slot_(std::move(slot)) {}
    Self& Me() { return static_cast<Self&>(*this); }
    template <class F, class A>
    Self& Apply(F f, A&& argument) {
        f(slot_, std::forward<A>(argument));
        return Me();
    }

    detail::Slot slot_;
};

// A handle to any tween (a sequence included).
class Tween : public Handle<Tween> {
public:
    Tween() = default;
    explicit Tween(detail::Slot slot) : Handle(std::move(slot)) {}
};

// Tweens laid out on one time line and played as one tween. A tween added here is played by the sequence
// (its own delay and loops count inside it; infinite loops count once) and no longer on its own.
// Build a sequence in the frame that creates it: an empty one completes on its first step.
class SequenceTween : public Handle<SequenceTween> {
public:
    SequenceTween() = default;
    explicit SequenceTween(detail::Slot slot) : Handle(std::move(slot)) {}
    operator Tween() const { return Tween(slot_); }

    // After everything so far.
    SequenceTween& Append(const Tween& tween);
    // At the same time as the last tween, interval or callback placed.
    SequenceTween& Join(const Tween& tween);
    // At a time in seconds from the sequence's start.
    SequenceTween& Insert(float seconds, const Tween& tween);
    SequenceTween& AppendInterval(float seconds);
    // Moves everything already added later by this much.
    SequenceTween& PrependInterval(float seconds);
    SequenceTween& AppendCallback(std::function<void()> callback);
    // Runs whenever the sequence's play head passes the time, forwards or (in a yoyo loop) backwards.
    SequenceTween& InsertCallback(float seconds, std::function<void()> callback);
};

// ---- starting tweens

// An empty sequence (linear ease, unlike single tweens).
SequenceTween Sequence();

namespace detail {
enum class Space : uint8_t { Vector, Rotation };
using Getter = std::function<glm::vec4()>;
using Setter = std::function<void(const glm::vec4&)>;
Tween Start(Getter get, Setter set, glm::vec4 end, Space space, float duration);

template <class T>
struct ValueTraits;
template <>
struct ValueTraits<float> {
    static glm::vec4 Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const glm::vec4& v) { return v.x; }
    static constexpr Space Kind = Space::Vector;
};
template <>
struct ValueTraits<glm::vec2> {
    static glm::vec4 Pack(glm::vec2 v) { return {v, 0, 0}; }
    static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
    static constexpr Space Kind = Space::Vector;
};
template <>
struct ValueTraits<glm::vec3> {
    static glm::vec4 Pack(glm::vec3 v) { return {v, 0}; }
    static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
    static constexpr Space Kind = Space::Vector;
};
template <>
struct ValueTraits<glm::vec4> {
    static glm::vec4 Pack(glm::vec4 v) { return v; }
    static glm::vec4 Unpack(const glm::vec4& v) { return v; }
    static constexpr Space Kind = Space::Vector;
};
template <>
struct ValueTraits<glm::quat> {
    static glm::vec4 Pack(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat Unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
    static constexpr Space Kind = Space::Rotation;
};
} // namespace detail

// A value that can be tweened: float, 2, 3 and 4 component vectors (colours are vec4) and quaternions
// (the shortest way round).
template <class T>
concept Tweenable = requires { detail::ValueTraits<T>::Kind; };

// Moves whatever `getter` reads to `end` through `setter`. Link it to the object the setter touches.
template <Tweenable T, class Get, class Set>
    requires std::convertible_to<std::invoke_result_t<Get>, T> && std::invocable<Set, T>
Tween To(Get getter, Set setter, T end, float duration) {
    using Traits = detail::ValueTraits<T>;
    return detail::Start([getter]() { return Traits::Pack(T(getter())); },
                         [setter](const glm::vec4& v) { setter(Traits::Unpack(v)); }, Traits::Pack(end), Traits::Kind,
                         duration);
}

// Calls `callback` after the delay (game seconds, or real ones with RealTime()).
Tween DelayedCall(float seconds, std::function<void()> callback);

// Node tweens target and link the node. Positions are world positions unless Local; rotations are local,
// in Euler degrees (z, x, y order; turns past 360 are kept) or as a quaternion.
Tween Move(Node& node, glm::vec3 to, float duration);
Tween MoveLocal(Node& node, glm::vec3 to, float duration);
Tween Scale(Node& node, glm::vec3 to, float duration);
Tween Scale(Node& node, float to, float duration);
Tween Rotate(Node& node, glm::vec3 eulerDegrees, float duration);
Tween RotateQuaternion(Node& node, glm::quat to, float duration);
// Hops to a world position in `jumps` arcs of `height` world units.
Tween Jump(Node& node, glm::vec3 to, float height, int jumps, float duration);
// Kicks the value towards start + punch and lets it spring back to the start, `vibrato` swings in all, each
// weaker; `elasticity` (0..1) scales the swings past the start. Linear ease by default.
Tween PunchPosition(Node& node, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Node& node, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Node& node, glm::vec3 eulerDegrees, float duration, int vibrato = 10, float elasticity = 1);
// Shakes around the start by up to `strength` on each axis, `vibrato` shakes a second, each next direction up to
// `randomness` degrees away from straight back; with fadeOut the shakes die down. Ends at the start.
Tween ShakePosition(Node& node, glm::vec3 strength, float duration, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Node& node, glm::vec3 eulerStrength, float duration, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Node& node, glm::vec3 strength, float duration, float vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

// ---- adapters for any component with the usual properties (UI groups and images, sprites, labels): either a
// property pair (Alpha() and SetAlpha()) or a public field (Alpha).

template <class T>
concept HasAlpha = requires(T& t, float a) {
    { t.Alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept HasAlphaField = requires(T& t) {
    { t.Alpha } -> std::same_as<float&>;
};
template <class T>
concept HasColor = requires(T& t, glm::vec4 c) {
    { t.Color() } -> std::convertible_to<glm::vec4>;
    t.SetColor(c);
};
template <class T>
concept HasColorField = requires(T& t) {
    { t.Color } -> std::same_as<glm::vec4&>;
};
template <class T>
concept HasAnchoredPosition = requires(T& t, glm::vec2 p) {
    { t.AnchoredPosition() } -> std::convertible_to<glm::vec2>;
    t.SetAnchoredPosition(p);
};
template <class T>
concept HasFillAmount = requires(T& t, float f) {
    { t.FillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(f);
};
template <class T>
concept HasFillAmountField = requires(T& t) {
    { t.FillAmount } -> std::same_as<float&>;
};

namespace detail {
template <class T>
Tween Bind(T& target, Tween tween) {
    tween.SetTarget(&target);
    if constexpr (std::derived_from<T, Object>) tween.SetLink(target);
    return tween;
}
template <class T>
glm::vec4 ColorOf(T& t) {
    if constexpr (HasColor<T>)
        return glm::vec4(t.Color());
    else
        return t.Color;
}
template <class T>
void SetColorOf(T& t, glm::vec4 c) {
    if constexpr (HasColor<T>)
        t.SetColor(c);
    else
        t.Color = c;
}
} // namespace detail

// A group's alpha, or the alpha of a colour.
template <class T>
    requires HasAlpha<T> || HasAlphaField<T> || HasColor<T> || HasColorField<T>
Tween Fade(T& target, float to, float duration) {
    T* t = &target;
    if constexpr (HasAlpha<T>)
        return detail::Bind(target,
                            To([t] { return float(t->Alpha()); }, [t](float a) { t->SetAlpha(a); }, to, duration));
    else if constexpr (HasAlphaField<T>)
        return detail::Bind(target, To([t] { return t->Alpha; }, [t](float a) { t->Alpha = a; }, to, duration));
    else
        return detail::Bind(target, To([t] { return detail::ColorOf(*t).a; },
                                       [t](float a) {
                                           glm::vec4 c = detail::ColorOf(*t);
                                           c.a = a;
                                           detail::SetColorOf(*t, c);
                                       },
                                       to, duration));
}

template <class T>
    requires HasColor<T> || HasColorField<T>
Tween Color(T& target, glm::vec4 to, float duration) {
    T* t = &target;
    return detail::Bind(
        target, To([t] { return detail::ColorOf(*t); }, [t](glm::vec4 c) { detail::SetColorOf(*t, c); }, to, duration));
}

// A UI rectangle's anchored position. The rectangle is its node's transform, so the tween targets the node (as the
// node tweens do): Kill(&node) ends it too.
template <HasAnchoredPosition T>
Tween MoveAnchored(T& target, glm::vec2 to, float duration) {
    T* t = &target;
    Tween tween = detail::Bind(target, To([t] { return glm::vec2(t->AnchoredPosition()); },
                                          [t](glm::vec2 p) { t->SetAnchoredPosition(p); }, to, duration));
    if constexpr (requires { target.GetNode(); }) tween.SetTarget(&target.GetNode());
    return tween;
}

template <class T>
    requires HasFillAmount<T> || HasFillAmountField<T>
Tween Fill(T& target, float to, float duration) {
    T* t = &target;
    if constexpr (HasFillAmount<T>)
        return detail::Bind(
            target, To([t] { return float(t->FillAmount()); }, [t](float f) { t->SetFillAmount(f); }, to, duration));
    else
        return detail::Bind(target,
                            To([t] { return t->FillAmount; }, [t](float f) { t->FillAmount = f; }, to, duration));
}

// ---- ending tweens (of the running world); only top-level tweens and sequences are matched, not the tweens
// inside a sequence. Each returns how many it ended.

int Kill(const void* target, bool complete = false);
int Kill(const void* target, TweenId id, bool complete = false);
// (Without this a text id would turn into the `complete` flag.)
inline int Kill(const void* target, const char* id, bool complete = false) {
    return Kill(target, TweenId(id), complete);
}
int KillById(TweenId id, bool complete = false);
inline int Complete(const void* target) { return Kill(target, true); }
inline int CompleteById(TweenId id) { return KillById(id, true); }
int KillAll(bool complete = false);
// How many tweens are playing or waiting (sequences count once), for tests and the bench.
int ActiveCount();
bool IsTweening(const void* target);

} // namespace engine::tween
