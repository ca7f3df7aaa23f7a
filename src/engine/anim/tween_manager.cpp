/*
 * Keeps a pool of tween slots for each world and, once a frame, moves the running tweens on and
 * shows their values at the new time. Step advances a top-level tween's position, Render turns
 * that position into a loop and an eased fraction, and then either a setter gets the value or
 * RenderSequence plays the nested tweens the same way. Ending goes through Finish or KillSlot to
 * Release, which returns the slot to the pool. Setters and callbacks may start or end tweens
 * midway, so code that carries on after one looks its slot up again by index instead of relying on
 * what it knew before.
 */
#include "engine/anim/tween_manager.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine::tween {

namespace detail {

namespace {

constexpr double Forever = std::numeric_limits<double>::infinity();

// Stirs the bits so that neighbouring inputs give unrelated outputs. The multiplications are meant
// to wrap, which unsigned arithmetic allows.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A number in [-1, 1] fixed by the seed and the index: the shake's path is the same every time it is replayed.
float Noise(uint64_t seed, uint64_t index, uint64_t axis) {
    // Four numbers are set aside per index so the axes never share an input: index 1 uses 4, 5 and
    // 6, index 2 starts at 8. The next line keeps 53 bits, as many as a double holds exactly.
    uint64_t bits = Mix(seed * 0x100000001b3ull + index * 4 + axis);
    return float(double(bits >> 11) / double(1ull << 53)) * 2 - 1;
}

} // namespace

// ---- the pool

std::vector<std::pair<World*, std::weak_ptr<Manager>>>& Registry() {
    // Weak pointers, so that an entry cannot keep a manager alive beyond its world, to which it
    // holds only a plain pointer.
    static std::vector<std::pair<World*, std::weak_ptr<Manager>>> managers;
    return managers;
}

Manager::Manager(World& world) : world_(&world) {}

std::shared_ptr<Manager> Manager::For(World& world) {
    auto& registry = Registry();
    // Nearly every call is for the same world as the last one.
    if (!registry.empty() && registry.back().first == &world)
        if (auto live = registry.back().second.lock()) return live;
    // Reached only when the world differs from the last one registered or its manager is gone.
    // Dead entries go first, as a new world may lie at the address of an old one.
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    for (auto& [owner, manager] : registry)
        if (owner == &world)
            if (auto live = manager.lock()) return live;
    auto manager = std::make_shared<Manager>(world);
    registry.emplace_back(&world, manager);
    // The world keeps the manager through its system; the manager goes when the world does.
    world.AddSystem(FramePhase::Animate, [manager] { manager->Step(); });
    return manager;
}

std::shared_ptr<Manager> Manager::Current() { return For(World::Require()); }

// Null for a slot that was released, even if another tween uses it by now: Release raises the
// generation, so older handles no longer match.
Data* Manager::Find(const Slot& slot) {
    if (slot.Index >= slots_.size()) return nullptr;
    Data& data = slots_[slot.Index];
    return data.InUse && data.Generation == slot.Generation ? &data : nullptr;
}

Slot Manager::Acquire() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Data& data = slots_[index];
    data.Reset();
    data.InUse = true;
    // Only ever appended here, so Step can walk the list by position while callbacks start new
    // tweens.
    run_.push_back({index, data.Generation});
    ++activeCount_;
    return Slot{weak_from_this(), index, data.Generation};
}

// Ends a tween and everything nested in it. The generation rises before any user code runs, so a
// second Release, or a kill from inside a callback, finds nothing left to end.
void Manager::Release(uint32_t index, bool runOnKill) {
    Data& data = slots_[index];
    if (!data.InUse) return;
    // A handle is Done() from here on, also inside the on-kill callback.
    data.InUse = false;
    ++data.Generation;
    if (data.Parent == NoParent) --activeCount_;
    auto onKill = std::move(data.Killed);
    // Nested tweens end with their sequence but without their own on-kill callbacks. Those already
    // ended, whose slot may serve another tween, are told apart by generation.
    for (size_t i = 0; i < data.Entries.size(); ++i) {
        Entry entry = data.Entries[i];
        if (!entry.IsCallback && slots_[entry.Index].InUse && slots_[entry.Index].Generation == entry.Generation)
            Release(entry.Index, false);
    }
    Data& same = slots_[index];
    same.Completed = nullptr;
    // A std::function must not be destroyed while it is running. When the setter itself caused
    // this release, EndSetter clears the functions and frees the slot later.
    if (!same.InSetter) {
        same.Get = nullptr;
        same.Set = nullptr;
    }
    same.Link.reset();
    same.Entries.clear();
    same.Callbacks.clear();
    if (!same.InSetter) free_.push_back(index); // else once its setter has returned

    // Comes last because the slot may already be on the free list: a tween started by the callback
    // can take it, so nothing here may touch the slot afterwards.
    if (runOnKill && onKill) Guard(onKill, "on-kill");
}

// A std::exception from a callback is logged and goes no further, so the bookkeeping after the
// call still happens and other tweens keep running.
void Manager::Guard(const std::function<void()>& callback, const char* what) {
    try {
        callback();
    } catch (const std::exception& error) { Log::Error("[Tween] {} callback failed: {}", what, error.what()); }
}

// ---- time

double Manager::TotalLength(const Data& data) {
    if (data.Loops == Infinite) return Forever;
    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5 seconds. A
    // loop count of 0 is treated as 1.
    return double(data.Delay) + double(data.Duration) * std::max(data.Loops, 1);
}

// Like TotalLength but always finite, since a sequence needs an end to place the next entry after.
double Manager::SpanInSequence(const Data& data) {
    return double(data.Delay) + double(data.Duration) * std::max(data.Loops == Infinite ? 1 : data.Loops, 1);
}

bool Manager::LinkDead(const Data& data) {
    if (!data.HasLink) return false;
    // Must come before the switch: once the object is gone LinkObject points at nothing usable,
    // and only the shared link can still be asked.
    if (!data.Link || !data.Link->Alive) return true;
    switch (data.LinkKind) {
    case LinkType::Node:
        return static_cast<const Node*>(data.LinkObject)->IsDestroying();
    case LinkType::Component: {
        auto* component = static_cast<const Component*>(data.LinkObject);
        return component->IsDestroying() || component->GetNode().IsDestroying();
    }
    case LinkType::Other:
        return false;
    }
    return false;
}

void Manager::Step() {
    const Clock& clock = world_->GetClock();
    // Taken before the loop, so tweens started by callbacks during this step get their first
    // advance in the next one.
    size_t count = run_.size();
    for (size_t i = 0; i < count; ++i) {
        auto [index, generation] = run_[i];
        Data& data = slots_[index];
        if (!data.InUse || data.Generation != generation || data.Parent != NoParent) continue;
        // Checked before Paused, so a paused tween also ends when its object goes.
        if (LinkDead(data)) {
            Release(index, true);
            continue;
        }
        if (data.Paused) continue;
        float dt = data.RealTimed ? clock.UnscaledDeltaTime() : clock.DeltaTime();
        // Position includes the delay, so speed shortens that too: at speed 2 a delay of 1 second
        // is over after half a second.
        data.Position += double(dt) * data.Speed;
        try {
            Render(index, data.Position);
        } catch (const std::exception& error) {
            // A setter that throws (a dead handle followed, say) ends its tween; the others carry on.
            Log::Error("[Tween] a tween failed and was killed: {}", error.what());
            // The setter may have killed the tween before it threw; without the generation check a
            // slot could be released for a different tween.
            if (slots_[index].InUse && slots_[index].Generation == generation) Release(index, true);
            continue;
        }
        Data& after = slots_[index];
        if (after.InUse && after.Generation == generation && after.Position >= TotalLength(after)) Finish(index);
    }
    // Stale entries are dropped only after the walk, as removing them earlier would shift the
    // positions being walked. Tweens that joined a sequence leave here too, since their parent
    // plays them now.
    std::erase_if(run_, [this](const std::pair<uint32_t, uint32_t>& entry) {
        const Data& data = slots_[entry.first];
        return !data.InUse || data.Generation != entry.second || data.Parent != NoParent;
    });
}

void Manager::Finish(uint32_t index) {
    Data& data = slots_[index];
    uint32_t generation = data.Generation;
    if (data.Completed) {
        // Moved out first, so the callback runs once even if it completes its own tween again. If
        // it kills the tween, the generation check below prevents a second release.
        auto onComplete = std::move(data.Completed);
        Guard(onComplete, "on-complete");
    }
    Data& after = slots_[index];
    if (after.InUse && after.Generation == generation) Release(index, true);
}

void Manager::KillSlot(uint32_t index, bool complete) {
    Data& data = slots_[index];
    // Completing renders the end before the callbacks run. That also holds for a tween still in
    // its delay: its start value is read now and its end shown at once.
    if (complete) {
        double end = TotalLength(data);
        if (end == Forever) {
            // An endless tween completes at the end of the loop it is in.
            double loop = data.Duration > 0 ? std::floor(std::max(0.0, data.Position - data.Delay) / data.Duration) : 0;
            end = data.Delay + (loop + 1) * data.Duration;
        }
        data.Position = end;
        Render(index, end);
        if (slots_[index].InUse) Finish(index);
        return;
    }
    Release(index, true);
}

// ---- showing a tween at a time

void Manager::Render(uint32_t index, double position) {
    Data& data = slots_[index];
    // Nothing is shown or read during the delay, so the start value is the one found when the
    // delay is over.
    if (position < data.Delay) return;
    uint32_t generation = data.Generation;
    double played = position - data.Delay;
    int loop = 0;
    double local = 0;
    // Without a duration the tween is at once in its last loop with t = 1. With Yoyo and 2 loops
    // that last loop runs backwards, so t becomes 0 and the start value is shown.
    if (data.Duration <= 0) {
        loop = data.Loops == Infinite ? 0 : std::max(data.Loops, 1) - 1;
        local = 0;
    } else {
        // Limited before the cast, because converting a double too large for an int is undefined.
        loop = int(std::min(std::floor(played / data.Duration), double(std::numeric_limits<int>::max() - 1)));
        // The exact end belongs to the last loop, not to a new one. With duration 2 and 3 loops, 6
        // seconds played gives loop 3, which is turned into loop 2 at local time 2, so t is 1
        // instead of 0.
        if (data.Loops != Infinite && loop >= std::max(data.Loops, 1)) {
            loop = std::max(data.Loops, 1) - 1;
            local = data.Duration;
        } else {
            local = played - double(loop) * data.Duration;
        }
    }
    data.CompletedLoopCount = data.Duration <= 0 ? loop + 1 : int(std::floor(played / data.Duration));
    bool backward = data.Loop == LoopType::Yoyo && (loop % 2) == 1;
    double t = data.Duration > 0 ? local / data.Duration : 1.0;
    // Reversed before easing, so the way back retraces the same curve.
    if (backward) t = 1 - t;
    float eased = Evaluate(data.EaseKind, float(t));

    if (data.Kind == Shape::Sequence) {
        // The ease bends the sequence's whole time line: an eased value of 0.75 on a 2 second
        // sequence puts the play head at 1.5 seconds.
        RenderSequence(index, loop, eased * data.Duration);
        return;
    }
    // A tween without a setter shows nothing, but its time and loops still count, so it can serve
    // as a timer for its on-complete callback.
    if (!data.Set) return;
    // Read once only: later loops start from the same value, not from where the last loop left the
    // target.
    if (!data.FromCaptured) {
        data.FromCaptured = true;
        if (data.Get) data.From = data.Get();
    }
    glm::vec4 value = ValueAt(data, eased);
    // The setter may kill its own tween; it must outlive its own call, so Release leaves it to us then.
    data.InSetter = true;
    try {
        data.Set(value);
    } catch (...) {
        EndSetter(index, generation);
        throw;
    }
    EndSetter(index, generation);
}

// Completes what Release put off. Until this point the slot was kept off the free list, so no new
// tween could have taken it while the setter ran.
void Manager::EndSetter(uint32_t index, uint32_t generation) {
    Data& data = slots_[index];
    data.InSetter = false;
    if (!data.InUse || data.Generation != generation) {
        data.Get = nullptr;
        data.Set = nullptr;
        free_.push_back(index);
    }
}

glm::vec4 Manager::ValueAt(const Data& data, float e) {
    switch (data.Kind) {
    case Shape::Lerp:
        if (data.ValueSpace == Space::Rotation) {
            // Values are packed as x, y, z, w while the quaternion constructor takes w first. The
            // slerp picks the shorter way round.
            glm::quat a(data.From.w, data.From.x, data.From.y, data.From.z);
            glm::quat b(data.To.w, data.To.x, data.To.y, data.To.z);
            glm::quat q = glm::slerp(a, b, e);
            return {q.x, q.y, q.z, q.w};
        }
        return data.From + (data.To - data.From) * e;
    case Shape::Jump: {
        glm::vec4 value = data.From + (data.To - data.From) * e;
        float jumps = std::max(1.0f, data.Params.y);
        float hop = e * jumps;
        // The arc 4p(1 - p) is 0 at both ends and 1 in the middle: with 2 jumps of height 3, e =
        // 0.25 gives phase 0.5 and adds 3. From e = 1 on the phase stays 1, so an overshooting
        // ease starts no further arc.
        float phase = e >= 1 ? 1.0f : hop - std::floor(hop);
        value.y += data.Params.x * 4 * phase * (1 - phase);
        return value;
    }
    case Shape::Punch: {
        float swings = std::max(1.0f, data.Params.x);
        // To holds the kick as an offset here, not an end value. With 10 swings, e = 0.05 gives
        // 0.95 of the kick and e = 0.15 gives -0.85, which elasticity 0.5 halves to -0.425. The
        // factor (1 - e) brings it back to the start.
        float wave = std::sin(e * swings * std::numbers::pi_v<float>) * (1 - e);
        if (wave < 0) wave *= std::clamp(data.Params.y, 0.0f, 1.0f);
        return data.From + data.To * wave;
    }
    case Shape::Shake: {
        // Knots of random offsets joined by straight lines; the first and last are the start itself.
        int knots = std::max(2, int(std::lround(data.Params.x * data.Duration)) + 1);
        // At 10 shakes a second over 0.5 seconds there are 6 segments. Then e = 0.25 gives 1.5,
        // half way between the offsets of knots 1 and 2.
        float at = e * float(knots);
        int k = std::min(int(at), knots);
        float frac = at - float(k);
        glm::vec4 a = ShakeOffset(data, k, knots);
        glm::vec4 b = ShakeOffset(data, k + 1, knots);
        return data.From + a + (b - a) * frac;
    }
    case Shape::None:
    case Shape::Sequence:
        break;
    }
    return data.From;
}

// Depends only on the seed and the knot and stores nothing, so jumping or playing backwards finds
// the same offsets. The price is walking from the first knot on each call.
glm::vec4 Manager::ShakeOffset(const Data& data, int knot, int knots) {
    if (knot <= 0 || knot >= knots) return glm::vec4(0);
    // Axes without strength are taken out before the direction is normalized; otherwise they would
    // use up part of its length and weaken the others.
    glm::vec3 mask(data.To.x != 0, data.To.y != 0, data.To.z != 0);
    // At 0 each knot points straight back from the one before; at 90 the jitter weighs as much as
    // the way back.
    float spread = std::clamp(data.Params.y, 0.0f, 180.0f) / 90.0f;
    // Walk the directions from the first: each is the previous one turned back, bent by up to `randomness`.
    glm::vec3 direction(0);
    for (int i = 1; i <= knot; ++i) {
        glm::vec3 jitter(Noise(data.Seed, i, 0), Noise(data.Seed, i, 1), Noise(data.Seed, i, 2));
        glm::vec3 next = (i == 1 ? jitter : -direction + jitter * spread) * mask;
        float length = glm::length(next);
        direction = length > 1e-5f ? next / length : mask;
    }
    // Knot 3 of 6 keeps half the strength.
    float fade = data.Params.z > 0 ? 1 - float(knot) / float(knots) : 1;
    return glm::vec4(direction * glm::vec3(data.To) * fade, 0);
}

// Moves the play head from where it was last shown to `local`, first closing the old loop when a
// new one has begun. LastLoop is -1 before the first showing, so there is then no loop to close.
void Manager::RenderSequence(uint32_t index, int loop, double local) {
    Data& data = slots_[index];
    bool first = false;
    if (data.LastLoop != loop) {
        bool backward = data.Loop == LoopType::Yoyo && (loop % 2) == 1;
        if (data.LastLoop >= 0) {
            bool wasBackward = data.Loop == LoopType::Yoyo && (data.LastLoop % 2) == 1;
            // Finish the loop that ended, so every tween in it shows its last value.
            RenderEntries(index, data.LastLocal, wasBackward ? 0.0 : double(slots_[index].Duration), false);
            if (!slots_[index].InUse) return;
            if (slots_[index].Loop == LoopType::Restart) ResetNested(index);
        }
        Data& again = slots_[index];
        again.LastLoop = loop;
        // A backward loop starts at the far end. Together with `first`, this lets callbacks placed
        // exactly at the loop's starting edge run.
        again.LastLocal = backward ? again.Duration : 0.0;
        first = true;
    }
    RenderEntries(index, slots_[index].LastLocal, local, first);
    if (slots_[index].InUse) slots_[index].LastLocal = local;
}

// Lets nested tweens run their on-complete, and nested sequences their first callbacks, again in
// the next loop. Captured start values are kept, so the loop repeats the same movement.
void Manager::ResetNested(uint32_t index) {
    for (size_t i = 0; i < slots_[index].Entries.size(); ++i) {
        Entry entry = slots_[index].Entries[i];
        if (entry.IsCallback) continue;
        Data& child = slots_[entry.Index];
        if (!child.InUse || child.Generation != entry.Generation) continue;
        child.LastLoop = -1;
        child.CompletedInSequence = false;
        if (child.Kind == Shape::Sequence) ResetNested(entry.Index);
    }
}

// Plays the stretch between two times. Entries are taken in the order they were added, and in
// reverse when going backwards. Going forwards, an appended tween therefore reads its start value
// after the one before it has shown its end, even if one step covers both.
void Manager::RenderEntries(uint32_t index, double from, double to, bool includeStart) {
    uint32_t generation = slots_[index].Generation;
    bool forward = to >= from;
    double lo = std::min(from, to);
    double hi = std::max(from, to);
    size_t count = slots_[index].Entries.size();
    for (size_t step = 0; step < count; ++step) {
        Data& sequence = slots_[index];
        if (!sequence.InUse || sequence.Generation != generation) return;
        if (step >= sequence.Entries.size()) break;
        size_t k = forward ? step : count - 1 - step;
        Entry entry = sequence.Entries[k];
        if (entry.IsCallback) {
            // The starting edge is left out unless asked for, so a callback on a step boundary
            // runs once: one at 0.5 runs in the step from 0.4 to 0.5, not in the step from 0.5 to
            // 0.6.
            bool passed = forward ? (entry.At > from || (includeStart && entry.At == from)) && entry.At <= to
                                  : (entry.At < from || (includeStart && entry.At == from)) && entry.At >= to;
            if (passed) {
                // A copy, because the callback may kill the sequence, which clears Callbacks while
                // it is still running.
                auto callback = sequence.Callbacks[entry.Index];
                Guard(callback, "sequence");
            }
            continue;
        }
        Data& child = slots_[entry.Index];
        if (!child.InUse || child.Generation != entry.Generation) continue;
        // A tween of a sequence whose node or component went meanwhile shows nothing; the rest plays on.
        if (LinkDead(child)) continue;
        double start = entry.At;
        double end = entry.At + SpanInSequence(child);
        // A child is shown if the stretch touches its span, even when the play head jumps right
        // over it. For a child from 1 to 1.5, a step from 0.9 to 1.6 is clamped to 0.5, its end.
        if (hi < start || lo > end) continue;
        double position = std::clamp(to - start, 0.0, end - start);
        child.Position = position;
        Render(entry.Index, position);
        Data& after = slots_[entry.Index];
        if (forward && after.InUse && after.Generation == entry.Generation && position >= end - start &&
            !after.CompletedInSequence) {
            after.CompletedInSequence = true;
            if (after.Completed) {
                // Copied rather than moved as in Finish, since a restarting sequence runs it again
                // in each loop. The flag set above keeps it to once per loop.
                auto onComplete = after.Completed;
                Guard(onComplete, "on-complete");
            }
        }
    }
}

// ---- building sequences

void Manager::AddToSequence(const Slot& sequence, const Slot& tween, EntryPlace place, double at) {
    Data* seq = Find(sequence);
    if (!seq) return;
    uint32_t seqIndex = sequence.Index;
    if (place == EntryPlace::Interval) {
        seq->LastStart = seq->Duration; // a Join after an interval starts with it
        // Empty time has no entry to hold it, so it is kept in ExplicitEnd, which Recompute never
        // goes below. A length of 0.3 plus an interval of 0.5 gives 0.8, where the next Append
        // starts.
        seq->ExplicitEnd = std::max(seq->ExplicitEnd, double(seq->Duration)) + at;
        Recompute(seqIndex);
        return;
    }
    if (place == EntryPlace::Prepend) {
        for (auto& entry : seq->Entries)
            entry.At += at;
        seq->LastStart += at;
        seq->ExplicitEnd += at;
        Recompute(seqIndex);
        return;
    }
    Data* child = Find(tween);
    if (!child) {
        Log::Warning("[Tween] a finished tween cannot join a sequence");
        return;
    }
    // Putting a sequence inside itself, directly or further down, would make the walk up through
    // the parents in Recompute and IsAncestor endless.
    if (tween.Index == seqIndex || child->Parent != NoParent || IsAncestor(tween.Index, seqIndex)) {
        Log::Error("[Tween] a tween can be in one sequence only, once");
        return;
    }
    // Append goes by the longest entry, not the last one: after a tween of 0.1 joined by one of
    // 0.3, the next starts at 0.3, while another Join would still start at 0.
    double start = place == EntryPlace::Append ? double(seq->Duration)
                   : place == EntryPlace::Join ? seq->LastStart
                                               : at;
    child->Parent = seqIndex;
    child->Position = 0;
    // The child is now counted through its sequence. Release skips the count for tweens with a
    // parent, so it is not subtracted twice.
    --activeCount_;
    seq->Entries.push_back(Entry{tween.Index, tween.Generation, start, false});
    seq->LastStart = start;
    Recompute(seqIndex);
}

void Manager::AddCallback(const Slot& sequence, std::function<void()> callback, std::optional<double> at) {
    Data* seq = Find(sequence);
    if (!seq) return;
    double time = at ? *at : double(seq->Duration);
    seq->Callbacks.push_back(std::move(callback));
    // For a callback, Index points into Callbacks rather than the pool, and the generation is
    // unused.
    seq->Entries.push_back(Entry{uint32_t(seq->Callbacks.size() - 1), 0, time, true});
    seq->ExplicitEnd = std::max(seq->ExplicitEnd, time);
    seq->LastStart = time;
    Recompute(sequence.Index);
}

bool Manager::IsAncestor(uint32_t candidate, uint32_t index) {
    for (uint32_t at = slots_[index].Parent; at != NoParent; at = slots_[at].Parent)
        if (at == candidate) return true;
    return false;
}

// Works out the length anew from the entries still alive and ExplicitEnd, then passes the change
// up, as a longer nested sequence can lengthen each one around it.
void Manager::Recompute(uint32_t index) {
    Data& seq = slots_[index];
    double end = seq.ExplicitEnd;
    for (const auto& entry : seq.Entries) {
        if (entry.IsCallback) {
            end = std::max(end, entry.At);
            continue;
        }
        const Data& child = slots_[entry.Index];
        if (child.InUse && child.Generation == entry.Generation) end = std::max(end, entry.At + SpanInSequence(child));
    }
    seq.Duration = float(end);
    if (seq.Parent != NoParent) Recompute(seq.Parent);
}

// ---- queries over many tweens

int Manager::KillMatching(const void* target, bool byTarget, TweenId id, bool byId, bool complete) {
    int count = 0;
    // A snapshot of the top-level tweens: callbacks may start or end others meanwhile.
    std::vector<std::pair<uint32_t, uint32_t>> matches;
    for (auto [index, generation] : run_) {
        const Data& data = slots_[index];
        if (!data.InUse || data.Generation != generation || data.Parent != NoParent) continue;
        if (byTarget && data.Target != target) continue;
        if (byId && !(data.Id == id)) continue;
        matches.emplace_back(index, generation);
    }
    for (auto [index, generation] : matches) {
        Data& data = slots_[index];
        // A callback of an earlier match may have ended this one already; it is then neither
        // killed nor counted.
        if (!data.InUse || data.Generation != generation) continue;
        KillSlot(index, complete);
        ++count;
    }
    return count;
}

// Paused tweens and those still in their delay count as well. The target is compared by address
// only and never followed.
bool Manager::Tweening(const void* target) const {
    for (auto [index, generation] : run_) {
        const Data& data = slots_[index];
        if (data.InUse && data.Generation == generation && data.Parent == NoParent && data.Target == target)
            return true;
    }
    return false;
}

// Leaves Generation alone, since starting it over could make an old handle match the new tween.
// Functions, entries and callbacks are not touched here because Release and EndSetter have already
// emptied them.
void Data::Reset() {
    InUse = false;
    FromCaptured = false;
    Paused = false;
    RealTimed = false;
    HasLink = false;
    CompletedInSequence = false;
    Kind = Shape::None;
    ValueSpace = Space::Vector;
    EaseKind = DefaultEase;
    Loop = LoopType::Restart;
    LinkKind = LinkType::Other;
    Loops = 1;
    CompletedLoopCount = 0;
    LastLoop = -1;
    Delay = 0;
    Duration = 0;
    Speed = 1;
    Position = 0;
    LastLocal = 0;
    LastStart = 0;
    ExplicitEnd = 0;
    Parent = NoParent;
    From = To = Params = glm::vec4(0);
    Seed = 0;
    Target = nullptr;
    Id = {};
    LinkObject = nullptr;
    Link.reset();
}

} // namespace detail
} // namespace engine::tween
