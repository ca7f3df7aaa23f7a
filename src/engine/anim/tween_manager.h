// The pool of one world's tweens and the system that steps them in the world's Animate phase. Internal to the
// tween functions; tests and the bench read the counts through tween::ActiveCount.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/tween.h"

namespace engine::tween::detail {

inline constexpr uint32_t NoParent = UINT32_MAX;

enum class Shape : uint8_t { None, Lerp, Jump, Punch, Shake, Sequence };
enum class LinkType : uint8_t { Node, Component, Other };
enum class EntryPlace : uint8_t { Append, Join, Insert, Interval, Prepend };

// One thing placed on a sequence's time line: a tween (slot index and generation) or a callback (its index).
struct Entry {
    uint32_t Index = 0;
    uint32_t Generation = 0;
    double At = 0;
    bool IsCallback = false;
};

struct Data {
    uint32_t Generation = 1;
    bool InUse = false;
    bool FromCaptured = false;
    bool Paused = false;
    bool RealTimed = false;
    bool HasLink = false;
    bool CompletedInSequence = false;
    bool InSetter = false;
    Shape Kind = Shape::None;
    Space ValueSpace = Space::Vector;
    Ease EaseKind = DefaultEase;
    LoopType Loop = LoopType::Restart;
    LinkType LinkKind = LinkType::Other;
    int Loops = 1;
    int CompletedLoopCount = 0;
    int LastLoop = -1; // sequences: the loop shown last
    float Delay = 0;
    float Duration = 0; // one loop, seconds
    float Speed = 1;
    double Position = 0;    // seconds since it began playing, delay included
    double LastLocal = 0;   // sequences: where the play head was shown last
    double LastStart = 0;   // sequences: where the last tween was placed (for Join)
    double ExplicitEnd = 0; // sequences: length set by intervals and callbacks
    uint32_t Parent = NoParent;
    glm::vec4 From{0};
    glm::vec4 To{0};
    glm::vec4 Params{0}; // jump: height, count; punch: vibrato, elasticity; shake: vibrato, randomness, fade
    uint64_t Seed = 0;
    Getter Get;
    Setter Set;
    const void* Target = nullptr;
    TweenId Id;
    std::shared_ptr<Object::Life> Link;
    const Object* LinkObject = nullptr; // followed only while Link says it is alive
    std::function<void()> Completed;
    std::function<void()> Killed;
    std::vector<Entry> Entries;
    std::vector<std::function<void()>> Callbacks;

    // Back to a fresh tween, keeping the generation and the storage of the vectors.
    void Reset();
};

class Manager : public std::enable_shared_from_this<Manager> {
public:
    explicit Manager(World& world);

    // The manager of a world, made (and hooked into its frame) on first use.
    static std::shared_ptr<Manager> For(World& world);
    static std::shared_ptr<Manager> Current();

    Slot Acquire();
    Data* Find(const Slot& slot);
    void Step();

    void Render(uint32_t index, double position);
    void KillSlot(uint32_t index, bool complete);
    void Release(uint32_t index, bool runOnKill);
    void Recompute(uint32_t index);
    void AddToSequence(const Slot& sequence, const Slot& tween, EntryPlace place, double at);
    void AddCallback(const Slot& sequence, std::function<void()> callback, std::optional<double> at);
    int KillMatching(const void* target, bool byTarget, TweenId id, bool byId, bool complete);
    bool Tweening(const void* target) const;
    int ActiveCount() const { return activeCount_; }
    uint64_t NextSeed() { return ++seed_; }

    int activeCount_ = 0; // top-level tweens in use

private:
    static double TotalLength(const Data& data);
    static double SpanInSequence(const Data& data);
    static bool LinkDead(const Data& data);
    static glm::vec4 ValueAt(const Data& data, float eased);
    static glm::vec4 ShakeOffset(const Data& data, int knot, int knots);
    static void Guard(const std::function<void()>& callback, const char* what);
    void Finish(uint32_t index);
    void EndSetter(uint32_t index, uint32_t generation);
    void RenderSequence(uint32_t index, int loop, double local);
    void RenderEntries(uint32_t index, double from, double to, bool includeStart);
    void ResetNested(uint32_t index);
    bool IsAncestor(uint32_t candidate, uint32_t index);

    World* world_;
    std::deque<Data> slots_; // a deque: adding a tween inside a callback never moves the others
    std::vector<uint32_t> free_;
    std::vector<std::pair<uint32_t, uint32_t>> run_; // (index, generation) of top-level tweens, oldest first
    uint64_t seed_ = 0;
};

} // namespace engine::tween::detail
