/*
 * Starts tweens and passes operations on a handle to the manager that owns its slot. A handle
 * doesn't keep the manager alive: when the manager is gone or no longer finds the slot, setters do
 * nothing and queries give zero or false. Starting a tween means acquiring a slot, filling its
 * data and wrapping the slot in a handle; node tweens also take the node as target and link.
 * Sequences gather other tweens through the same manager. The functions that end tweens in bulk
 * work on the current world's manager.
 */
#include "engine/anim/tween.h"

#include "engine/anim/tween_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine::tween {

TweenId::TweenId(std::string_view name) {
    // FNV-1a: ids are compared often and never shown.
    uint64_t hash = 0xcbf29ce484222325ull;
    // Bytes are taken as unsigned, so characters above 127 hash alike whether or not the
    // platform's char is signed.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    // Zero is kept for the empty name: setting the lowest bit means no other name can hash to it.
    // Two names whose hashes differ in that bit alone share an id.
    value_ = name.empty() ? 0 : (hash | 1);
}

namespace detail {

// ---- handle operations

namespace {
// Runs `f` only when both the manager and the tween are still there. The locked pointer keeps the
// manager alive until `f` returns, and callers that give a result set its default beforehand.
template <class F>
void With(const Slot& slot, F&& f) {
    if (auto manager = slot.Owner.lock())
        if (Data* data = manager->Find(slot)) f(*manager, *data);
}
} // namespace

bool Valid(const Slot& slot) {
    auto manager = slot.Owner.lock();
    return manager && manager->Find(slot);
}
// Reads nothing but the tween's own pause flag, so one still waiting out its delay counts as
// playing.
bool IsPlaying(const Slot& slot) {
    bool playing = false;
    With(slot, [&](Manager&, Data& d) { playing = !d.Paused; });
    return playing;
}
float Elapsed(const Slot& slot) {
    float elapsed = 0;
    // Position counts the delay too: with a delay of 0.5, position 0.3 gives 0 and position 2
    // gives 1.5.
    With(slot, [&](Manager&, Data& d) { elapsed = float(std::max(0.0, d.Position - d.Delay)); });
    return elapsed;
}
float Duration(const Slot& slot) {
    float duration = 0;
    With(slot, [&](Manager&, Data& d) { duration = d.Duration; });
    return duration;
}
int CompletedLoops(const Slot& slot) {
    int loops = 0;
    With(slot, [&](Manager&, Data& d) { loops = d.CompletedLoopCount; });
    return loops;
}
void SetEase(const Slot& slot, Ease ease) {
    With(slot, [&](Manager&, Data& d) { d.EaseKind = ease; });
}
void SetDelay(const Slot& slot, float seconds) {
    With(slot, [&](Manager& m, Data& d) {
        d.Delay = std::max(0.0f, seconds);
        // A tween's delay is part of the room it takes in its sequence, so the sequence has to
        // work out its times again.
        if (d.Parent != NoParent) m.Recompute(d.Parent);
    });
}
void SetLoops(const Slot& slot, int loops, LoopType type) {
    With(slot, [&](Manager& m, Data& d) {
        // Any negative count means endless, and 0 is raised to 1, so a tween plays at least once.
        d.Loops = loops < 0 ? Infinite : std::max(loops, 1);
        d.Loop = type;
        if (d.Parent != NoParent) m.Recompute(d.Parent);
    });
}
void SetRealTime(const Slot& slot, bool real) {
    With(slot, [&](Manager&, Data& d) { d.RealTimed = real; });
}
void SetSpeed(const Slot& slot, float speed) {
    With(slot, [&](Manager&, Data& d) { d.Speed = std::max(0.0f, speed); });
}
void SetId(const Slot& slot, TweenId id) {
    With(slot, [&](Manager&, Data& d) { d.Id = id; });
}
void SetTarget(const Slot& slot, const void* target) {
    With(slot, [&](Manager&, Data& d) { d.Target = target; });
}
// The raw pointer alone can't tell whether the object still lives, so its life handle is stored
// beside it. The kind is settled here, while the object is certainly alive, because a dynamic_cast
// on a destroyed one would be undefined.
void SetLink(const Slot& slot, const Object& object) {
    With(slot, [&](Manager&, Data& d) {
        d.HasLink = true;
        d.Link = object.LifeHandle();
        d.LinkObject = &object;
        if (dynamic_cast<const Node*>(&object))
            d.LinkKind = LinkType::Node;
        else if (dynamic_cast<const Component*>(&object))
            d.LinkKind = LinkType::Component;
        else
            d.LinkKind = LinkType::Other;
    });
}
void SetOnComplete(const Slot& slot, std::function<void()> callback) {
    With(slot, [&](Manager&, Data& d) { d.Completed = std::move(callback); });
}
void SetOnKill(const Slot& slot, std::function<void()> callback) {
    With(slot, [&](Manager&, Data& d) { d.Killed = std::move(callback); });
}
void SetPaused(const Slot& slot, bool paused) {
    With(slot, [&](Manager&, Data& d) { d.Paused = paused; });
}
void Goto(const Slot& slot, float seconds) {
    With(slot, [&](Manager& m, Data& d) {
        if (d.Parent != NoParent) return; // a sequence plays its own tweens
        // The delay is added because Position includes it, so the seconds count from the end of
        // the delay: Goto(2) with a delay of 0.5 sets 2.5. The tween is rendered at once, without
        // waiting for the next update.
        d.Position = double(d.Delay) + std::max(0.0f, seconds);
        m.Render(slot.Index, d.Position);
    });
}
// `complete` matters only for a tween that stands on its own; one inside a sequence is simply
// removed.
void Kill(const Slot& slot, bool complete) {
    With(slot, [&](Manager& m, Data& d) {
        if (d.Parent != NoParent) {
            // Taken out of its sequence, which carries on without it.
            uint32_t parent = d.Parent;
            d.Parent = NoParent;
            ++m.activeCount_;
            m.Release(slot.Index, true);
            m.Recompute(parent);
            return;
        }
        m.KillSlot(slot.Index, complete);
    });
}

// The getter is stored and not called here, so the starting value isn't read at this point. A
// negative duration becomes 0.
Tween Start(Getter get, Setter set, glm::vec4 end, Space space, float duration) {
    auto manager = Manager::Current();
    Slot slot = manager->Acquire();
    Data& data = *manager->Find(slot);
    data.Kind = Shape::Lerp;
    data.ValueSpace = space;
    data.Get = std::move(get);
    data.Set = std::move(set);
    data.To = end;
    data.Duration = std::max(0.0f, duration);
    return Tween(slot);
}

} // namespace detail

// ---- sequences

SequenceTween Sequence() {
    auto manager = detail::Manager::Current();
    detail::Slot slot = manager->Acquire();
    detail::Data& data = *manager->Find(slot);
    data.Kind = detail::Shape::Sequence;
    // Easing the sequence as a whole would bend the timing of the tweens inside it, so it runs
    // linearly unless the caller sets an ease.
    data.EaseKind = Ease::Linear;
    return SequenceTween(slot);
}

namespace {
// Checks the manager alone, unlike With: the slot is handed on as it is, for the manager to look
// up.
template <class F>
void WithManager(const detail::Slot& slot, F&& f) {
    if (auto manager = slot.Owner.lock()) f(*manager);
}
} // namespace

// Like the other building calls, returns the sequence itself, so that calls can be chained; their
// order matters, as an appended tween goes after what is already there.
SequenceTween& SequenceTween::Append(const Tween& tween) {
    WithManager(slot_, [&](detail::Manager& m) { m.AddToSequence(slot_, tween.Raw(), detail::EntryPlace::Append, 0); });
    return *this;
}
SequenceTween& SequenceTween::Join(const Tween& tween) {
    WithManager(slot_, [&](detail::Manager& m) { m.AddToSequence(slot_, tween.Raw(), detail::EntryPlace::Join, 0); });
    return *this;
}
SequenceTween& SequenceTween::Insert(float seconds, const Tween& tween) {
    WithManager(slot_, [&](detail::Manager& m) {
        m.AddToSequence(slot_, tween.Raw(), detail::EntryPlace::Insert, std::max(0.0f, seconds));
    });
    return *this;
}
SequenceTween& SequenceTween::AppendInterval(float seconds) {
    WithManager(slot_, [&](detail::Manager& m) {
        // An interval has no tween of its own, so an empty slot goes in its place and only the
        // length counts.
        m.AddToSequence(slot_, {}, detail::EntryPlace::Interval, std::max(0.0f, seconds));
    });
    return *this;
}
SequenceTween& SequenceTween::PrependInterval(float seconds) {
    WithManager(slot_, [&](detail::Manager& m) {
        m.AddToSequence(slot_, {}, detail::EntryPlace::Prepend, std::max(0.0f, seconds));
    });
    return *this;
}
SequenceTween& SequenceTween::AppendCallback(std::function<void()> callback) {
    // No time is given, which sets this apart from InsertCallback, where the time is passed and
    // negative ones become 0.
    WithManager(slot_, [&](detail::Manager& m) { m.AddCallback(slot_, std::move(callback), std::nullopt); });
    return *this;
}
SequenceTween& SequenceTween::InsertCallback(float seconds, std::function<void()> callback) {
    WithManager(
        slot_, [&](detail::Manager& m) { m.AddCallback(slot_, std::move(callback), double(std::max(0.0f, seconds))); });
    return *this;
}

// ---- ready-made tweens

Tween DelayedCall(float seconds, std::function<void()> callback) {
    // The wait is all delay: no duration, getter or setter is set, and the callback runs as the
    // tween's completion. It has no target or link either, so a caller who may want to cancel it
    // needs the handle, or must set an id or target.
    auto manager = detail::Manager::Current();
    detail::Slot slot = manager->Acquire();
    Tween tween(slot);
    tween.SetDelay(seconds).OnComplete(std::move(callback));
    return tween;
}

namespace {

// The target lets Kill(&node) and IsTweening(&node) find the tween; the link ties it to the node's
// life.
Tween OnNode(Node& node, Tween tween) {
    tween.SetTarget(&node).SetLink(node);
    return tween;
}

// Node tweens are started in the node's own world.
Tween StartOnNode(Node& node, detail::Getter get, detail::Setter set, glm::vec4 end, detail::Space space,
                  float duration, detail::Shape shape = detail::Shape::Lerp, glm::vec4 params = glm::vec4(0)) {
    // Kill and IsTweening look in the current world's manager, so they reach this tween while the
    // node's world is the current one.
    auto manager = detail::Manager::For(node.GetWorld());
    detail::Slot slot = manager->Acquire();
    detail::Data& data = *manager->Find(slot);
    data.Kind = shape;
    data.ValueSpace = space;
    data.Get = std::move(get);
    data.Set = std::move(set);
    data.To = end;
    data.Params = params;
    data.Duration = std::max(0.0f, duration);
    // Punch and shake get their motion from Params, so an ease on top would distort it. This is
    // set before the handle is returned, so a later SetEase by the caller still wins.
    if (shape == detail::Shape::Punch || shape == detail::Shape::Shake) data.EaseKind = Ease::Linear;
    if (shape == detail::Shape::Shake) data.Seed = manager->NextSeed();
    return OnNode(node, Tween(slot));
}

// Getters and setters carry values as a vec4 whatever their real type; three-part values leave w
// at 0, and V3 drops it again.
glm::vec4 V(glm::vec3 v) { return {v, 0}; }
glm::vec3 V3(const glm::vec4& v) { return {v.x, v.y, v.z}; }

} // namespace

// Works on the world position, so the node heads for a fixed point in the world even if its parent
// moves meanwhile. The lambdas hold a bare pointer to the node, which is why the link made in
// OnNode matters.
Tween Move(Node& node, glm::vec3 to, float duration) {
    Node* n = &node;
    return StartOnNode(
        node, [n] { return V(n->WorldPosition()); }, [n](const glm::vec4& v) { n->SetWorldPosition(V3(v)); }, V(to),
        detail::Space::Vector, duration);
}

// The local counterpart of Move: the goal is relative to the parent and travels with it.
Tween MoveLocal(Node& node, glm::vec3 to, float duration) {
    Node* n = &node;
    return StartOnNode(
        node, [n] { return V(n->LocalPosition()); }, [n](const glm::vec4& v) { n->SetLocalPosition(V3(v)); }, V(to),
        detail::Space::Vector, duration);
}

Tween Scale(Node& node, glm::vec3 to, float duration) {
    Node* n = &node;
    return StartOnNode(
        node, [n] { return V(n->LocalScale()); }, [n](const glm::vec4& v) { n->SetLocalScale(V3(v)); }, V(to),
        detail::Space::Vector, duration);
}

Tween Scale(Node& node, float to, float duration) { return Scale(node, glm::vec3(to), duration); }

// The three angles are blended as plain numbers, so going from 0 to 350 turns 350 degrees forward
// and not 10 back. RotateQuaternion blends the rotation itself instead.
Tween Rotate(Node& node, glm::vec3 eulerDegrees, float duration) {
    Node* n = &node;
    return StartOnNode(
        node, [n] { return V(n->LocalEuler()); }, [n](const glm::vec4& v) { n->SetLocalEuler(V3(v)); }, V(eulerDegrees),
        detail::Space::Vector, duration);
}

Tween RotateQuaternion(Node& node, glm::quat to, float duration) {
    Node* n = &node;
    using Traits = detail::ValueTraits<glm::quat>;
    return StartOnNode(
        node, [n] { return Traits::Pack(n->LocalRotation()); },
        [n](const glm::vec4& v) { n->SetLocalRotation(glm::normalize(Traits::Unpack(v))); }, Traits::Pack(to),
        detail::Space::Rotation, duration);
}

// The end point is stored as in Move, while the height and the number of jumps travel in Params; a
// count below 1 becomes 1.
Tween Jump(Node& node, glm::vec3 to, float height, int jumps, float duration) {
    Node* n = &node;
    return StartOnNode(
        node, [n] { return V(n->WorldPosition()); }, [n](const glm::vec4& v) { n->SetWorldPosition(V3(v)); }, V(to),
        detail::Space::Vector, duration, detail::Shape::Jump, glm::vec4(height, float(std::max(jumps, 1)), 0, 0));
}

namespace {
// A getter and setter pair for one local property, so that Punch and Shake are written once for
// position, scale and angles.
struct LocalProperty {
    detail::Getter Get;
    detail::Setter Set;
};
LocalProperty PositionOf(Node* n) {
    return {[n] { return V(n->LocalPosition()); }, [n](const glm::vec4& v) { n->SetLocalPosition(V3(v)); }};
}
LocalProperty ScaleOf(Node* n) {
    return {[n] { return V(n->LocalScale()); }, [n](const glm::vec4& v) { n->SetLocalScale(V3(v)); }};
}
LocalProperty EulerOf(Node* n) {
    return {[n] { return V(n->LocalEuler()); }, [n](const glm::vec4& v) { n->SetLocalEuler(V3(v)); }};
}
// `punch` goes where other tweens keep their end value, but here it is the size of the swing.
// Vibrato is raised to at least 1.
Tween Punch(Node& node, LocalProperty property, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return StartOnNode(node, std::move(property.Get), std::move(property.Set), V(punch), detail::Space::Vector,
                       duration, detail::Shape::Punch, glm::vec4(float(std::max(vibrato, 1)), elasticity, 0, 0));
}
// As in Punch, the end value holds the strength. Params are all floats, so `fadeOut` is passed as
// 1 or 0.
Tween Shake(Node& node, LocalProperty property, glm::vec3 strength, float duration, float vibrato, float randomness,
            bool fadeOut) {
    return StartOnNode(node, std::move(property.Get), std::move(property.Set), V(strength), detail::Space::Vector,
                       duration, detail::Shape::Shake, glm::vec4(vibrato, randomness, fadeOut ? 1 : 0, 0));
}
} // namespace

Tween PunchPosition(Node& node, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(node, PositionOf(&node), punch, duration, vibrato, elasticity);
}
Tween PunchScale(Node& node, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(node, ScaleOf(&node), punch, duration, vibrato, elasticity);
}
Tween PunchRotation(Node& node, glm::vec3 eulerDegrees, float duration, int vibrato, float elasticity) {
    return Punch(node, EulerOf(&node), eulerDegrees, duration, vibrato, elasticity);
}
Tween ShakePosition(Node& node, glm::vec3 strength, float duration, float vibrato, float randomness, bool fadeOut) {
    return Shake(node, PositionOf(&node), strength, duration, vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Node& node, glm::vec3 eulerStrength, float duration, float vibrato, float randomness,
                    bool fadeOut) {
    return Shake(node, EulerOf(&node), eulerStrength, duration, vibrato, randomness, fadeOut);
}
Tween ShakeScale(Node& node, glm::vec3 strength, float duration, float vibrato, float randomness, bool fadeOut) {
    return Shake(node, ScaleOf(&node), strength, duration, vibrato, randomness, fadeOut);
}

// ---- ending tweens

namespace {
// Null when no world is current, which the callers below turn into 0 or false.
std::shared_ptr<detail::Manager> Running() {
    World* world = World::Current();
    return world ? detail::Manager::For(*world) : nullptr;
}
} // namespace

// The flag after each value tells KillMatching whether to compare it: here the target counts and
// the id is ignored.
int Kill(const void* target, bool complete) {
    auto m = Running();
    return m ? m->KillMatching(target, true, {}, false, complete) : 0;
}
int Kill(const void* target, TweenId id, bool complete) {
    auto m = Running();
    return m ? m->KillMatching(target, true, id, true, complete) : 0;
}
// Matches the id on whatever target, so the null target is only a filler.
int KillById(TweenId id, bool complete) {
    auto m = Running();
    return m ? m->KillMatching(nullptr, false, id, true, complete) : 0;
}
// With both comparisons off, nothing narrows the choice and every tween of the current world's
// manager matches.
int KillAll(bool complete) {
    auto m = Running();
    return m ? m->KillMatching(nullptr, false, {}, false, complete) : 0;
}
int ActiveCount() {
    auto m = Running();
    return m ? m->ActiveCount() : 0;
}
bool IsTweening(const void* target) {
    auto m = Running();
    return m && m->Tweening(target);
}

} // namespace engine::tween
