/*
 * Checks the tween system by stepping a world in fixed frames and comparing values with ones
 * worked out by hand. The tests start tweens on nodes, plain getters and setters, or small
 * components, and then follow them through easing, delays, loops, sequences, killing and awaiting.
 * The world's frames drive the tweens, so nothing moves between calls to Frames except where a
 * handle is told to jump. Callbacks report through a shared log or local variables, which have to
 * outlive the tweens that capture them.
 */
#include <gtest/gtest.h>

#include "engine/anim/tween.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "support/expect_log.h"

namespace tween = engine::tween;
using tween::Ease;

namespace {

constexpr float Near = 1e-4f;

// A stand-in for a UI group: the adapters only need Alpha and SetAlpha.
struct FadingGroup : engine::Component {
    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    float alpha = 0;
};

struct Host : engine::Component {};

// Stand-ins for UI images that keep their style in public fields, and for a rectangle with a property pair.
struct FieldImage : engine::Component {
    glm::vec4 Color{1, 1, 1, 1};
    float FillAmount = 1;
};
// The adapter reads and writes the position through the two methods; the field is public so that a
// test can look at it.
struct Rectangle : engine::Component {
    glm::vec2 AnchoredPosition() const { return at; }
    void SetAnchoredPosition(glm::vec2 p) { at = p; }
    glm::vec2 at{0, 0};
};

// One world with one node to move. The default frame of 0.1 s makes ten frames a second of game
// time while the clock's scale is 1.
class Tweens : public testing::Test {
protected:
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i)
            world.Frame(seconds, false);
    }
    float X() const { return node.LocalPosition().x; }

    engine::World world;
    engine::Node& node = world.ActiveScene().CreateNode("Mover");
    std::vector<std::string> log;
};

} // namespace

// Checks the listed curves against known half-way values, such as 0.5 * 0.5 = 0.25 for in-quad,
// and then walks the whole range of curves for the rules they share: ends at 0 and 1, no jump near
// the ends, and a name that parses back to the same curve.
TEST(Ease, EndsAndMidpoints) {
    struct Case {
        Ease ease;
        float mid;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},         {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
        {Ease::InQuart, 0.0625f},     {Ease::OutQuart, 0.9375f},   {Ease::InQuint, 0.03125f},
        {Ease::OutQuint, 0.96875f},   {Ease::InSine, 0.29289f},    {Ease::OutSine, 0.70711f},
        {Ease::InExpo, 0.03125f},     {Ease::OutExpo, 0.96875f},   {Ease::InCirc, 0.13397f},
        {Ease::OutCirc, 0.86603f},    {Ease::InBack, -0.08770f},   {Ease::OutBack, 1.08770f},
        {Ease::OutBounce, 0.765625f}, {Ease::InBounce, 0.234375f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(tween::EaseName(c.ease));
        EXPECT_EQ(tween::Evaluate(c.ease, 0), 0);
        EXPECT_EQ(tween::Evaluate(c.ease, 1), 1);
        EXPECT_NEAR(tween::Evaluate(c.ease, 0.5f), c.mid, Near);
    }
    // The loop relies on InOutBounce being the last value of the enum; a curve added after it
    // would not be visited.
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        auto ease = Ease(i);
        SCOPED_TRACE(tween::EaseName(ease));
        EXPECT_EQ(tween::Evaluate(ease, 0), 0);
        EXPECT_NEAR(tween::Evaluate(ease, 1), 1, Near);
        // The tolerance is wider here because some curves are steep at an end: out-circ at 1e-6 is
        // already about 0.0014.
        EXPECT_NEAR(tween::Evaluate(ease, 1e-6f), 0, 5e-3f); // continuous at the ends
        EXPECT_NEAR(tween::Evaluate(ease, 1 - 1e-6f), 1, 5e-3f);
        Ease parsed;
        ASSERT_TRUE(tween::ParseEase(tween::EaseName(ease), parsed));
        EXPECT_EQ(parsed, ease);
        // The third letter tells the groups apart: InOutQuad has an O there, InQuad a Q and
        // OutQuad a t.
        if (tween::EaseName(ease)[2] == 'O') EXPECT_NEAR(tween::Evaluate(ease, 0.5f), 0.5f, Near); // InOut*
    }
    // Input outside 0..1 is clamped before the curve applies, so even an overshooting curve gives
    // its plain end values.
    EXPECT_EQ(tween::Evaluate(Ease::OutBack, -3), 0);
    EXPECT_EQ(tween::Evaluate(Ease::OutBack, 7), 1);
}

TEST_F(Tweens, MoveWithTheDefaultEaseReadsItsStartWhenItStarts) {
    node.SetLocalPosition({2, 0, 0});
    auto move = tween::Move(node, {4, 0, 0}, 1).SetDelay(0.5f);
    node.SetLocalPosition({0, 0, 0}); // moved before the delay ends: the tween starts from here
    // These frames use up the delay of 0.5 s exactly, so the tween has only just started.
    Frames(5);
    EXPECT_FLOAT_EQ(X(), 0);
    // The start was read as 0, not 2, so out-quad gives 4 * 0.75 = 3.
    Frames(5); // half way, out-quad
    EXPECT_NEAR(X(), 3, Near);
    EXPECT_FALSE(move.Done());
    Frames(5);
    EXPECT_NEAR(X(), 4, Near);
    EXPECT_TRUE(move.Done());
}

// Runs one tween for each value type that the getter and setter form is tested with. The returned
// handles are dropped at once, which does not stop the tweens, and the lambdas refer to the locals
// above, so all of them must end before the test returns.
TEST_F(Tweens, GetterSetterValuesOfEveryKind) {
    float number = 0;
    glm::vec2 v2(0);
    glm::vec4 colour(1, 1, 1, 0);
    // The quaternion constructor takes w first, so this is no rotation.
    glm::quat rotation(1, 0, 0, 0);
    glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    tween::To([&] { return number; }, [&](float v) { number = v; }, 10.0f, 1).SetEase(Ease::Linear);
    tween::To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2, 4), 1).SetEase(Ease::Linear);
    tween::To([&] { return colour; }, [&](glm::vec4 v) { colour = v; }, glm::vec4(0, 0, 0, 1), 1).SetEase(Ease::Linear);
    tween::To([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, quarter, 1).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(number, 5, Near);
    EXPECT_NEAR(v2.y, 2, Near);
    EXPECT_NEAR(colour.a, 0.5f, Near);
    EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45, 0.01f); // the shortest way, at constant speed
    Frames(5);
    EXPECT_NEAR(number, 10, Near);
    EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 90, 0.01f);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(Tweens, RotationKeepsWholeTurnsAndScalesTakeAFloat) {
    // The angles themselves are eased, not the rotations. 720 degrees ends where it began, so a
    // shortest-way blend would not move at all, while here 0.3 s gives 216 degrees.
    tween::Rotate(node, {0, 0, 720}, 1).SetEase(Ease::Linear);
    tween::Scale(node, 3.0f, 1).SetEase(Ease::Linear);
    Frames(3);
    glm::quat expected = glm::angleAxis(glm::radians(216.0f), glm::vec3(0, 0, 1));
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(node.LocalRotation(), expected)), 1, 1e-5f);
    Frames(7);
    EXPECT_NEAR(node.LocalScale().y, 3, Near);
    EXPECT_NEAR(glm::angle(node.LocalRotation()), 0, 1e-3f);
}

TEST_F(Tweens, SequencesAppendJoinInsertIntervalsAndCallbacks) {
    engine::Node& other = world.ActiveScene().CreateNode("Other");
    auto seq = tween::Sequence();
    // The layout is: first move 0 to 1 with the other node's move joined at 0, callback at 1,
    // interval 1 to 1.5 with a call joined at its start, and second move 1.5 to 2.5. The inserted
    // items go to 0.2 and 2.0 and do not lengthen the sequence.
    seq.Append(tween::MoveLocal(node, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Join(tween::MoveLocal(other, {0, 2, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("after the first move"); })
        .AppendInterval(0.5f)
        .Join(tween::DelayedCall(0, [&] { log.push_back("with the interval"); }))
        .Append(tween::MoveLocal(node, {3, 0, 0}, 1).SetEase(Ease::Linear))
        .Insert(0.2f, tween::DelayedCall(0, [&] { log.push_back("inserted"); }))
        .InsertCallback(2.0f, [&] { log.push_back("at two"); })
        .OnComplete([&] { log.push_back("complete"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    EXPECT_EQ(tween::ActiveCount(), 1); // the sequence plays the others

    Frames(3);
    EXPECT_NEAR(X(), 0.3f, Near);
    EXPECT_NEAR(other.LocalPosition().y, 1.2f, Near);
    EXPECT_EQ(log, (std::vector<std::string>{"inserted"}));
    Frames(7); // t = 1.0
    EXPECT_NEAR(X(), 1, Near);
    EXPECT_NEAR(other.LocalPosition().y, 2, Near);
    Frames(5); // t = 1.5: the interval is over, the second move starts from where the first ended
    EXPECT_NEAR(X(), 1, Near);
    // The second move took 1 as its start, so half way to 3 it is at 2. Had it read its start when
    // it was created, it would have begun at 0.
    Frames(5); // t = 2.0
    EXPECT_NEAR(X(), 2, Near);
    EXPECT_EQ(log, (std::vector<std::string>{"inserted", "after the first move", "with the interval", "at two"}));
    Frames(5);
    EXPECT_NEAR(X(), 3, Near);
    EXPECT_TRUE(seq.Done());
    EXPECT_EQ(log.back(), "complete");
}

TEST_F(Tweens, PrependIntervalAndNestedSequences) {
    auto inner = tween::Sequence();
    inner.Append(tween::MoveLocal(node, {1, 0, 0}, 1).SetEase(Ease::Linear));
    auto outer = tween::Sequence();
    // Prepending shifts the inner sequence to 1..2, so the node rests for the first second.
    outer.Append(inner).PrependInterval(1).SetLoops(2, tween::LoopType::Yoyo);
    // The duration is that of one pass; the two loops together take 4 s.
    EXPECT_FLOAT_EQ(outer.Duration(), 2);
    Frames(15);
    EXPECT_NEAR(X(), 0.5f, Near);
    // 0.3 s into the backward pass the sequence shows its time 1.7, and the inner move is at 0.7.
    Frames(8); // yoyo: 2.3 s in, going back
    EXPECT_NEAR(X(), 0.7f, Near);
    Frames(20);
    EXPECT_TRUE(outer.Done());
    EXPECT_NEAR(X(), 0, Near);
}

TEST_F(Tweens, LoopsRestartYoyoAndInfinite) {
    int completed = 0;
    auto restart =
        tween::MoveLocal(node, {1, 0, 0}, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    Frames(15);
    EXPECT_NEAR(X(), 0.5f, Near); // second loop, started again from 0
    EXPECT_EQ(restart.CompletedLoops(), 1);
    Frames(15);
    EXPECT_TRUE(restart.Done());
    // OnComplete fires once, after the last loop. Finished loops are counted by CompletedLoops.
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(X(), 1, Near);

    float value = 0;
    auto yoyo = tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1)
                    .SetEase(Ease::Linear)
                    .SetLoops(2, tween::LoopType::Yoyo);
    // 0.3 s of the way back from 10 leaves 7.
    Frames(13);
    EXPECT_NEAR(value, 7, 1e-3f);
    Frames(7);
    EXPECT_TRUE(yoyo.Done());
    EXPECT_NEAR(value, 0, 1e-3f);

    auto endless = tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                       .SetLoops(tween::Infinite, tween::LoopType::Yoyo);
    // 10 s at 0.5 s a loop makes exactly 20 loops, and the tween is still running.
    Frames(100);
    EXPECT_FALSE(endless.Done());
    EXPECT_EQ(endless.CompletedLoops(), 20);
    endless.Complete(); // finishes the loop it is in
    EXPECT_TRUE(endless.Done());
}

TEST_F(Tweens, RealTimeRunsWhileTheGameIsFrozen) {
    world.GetClock().SetTimeScale(0);
    auto game = tween::MoveLocal(node, {1, 0, 0}, 1);
    float alpha = 0;
    auto real = tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 1).RealTime();
    bool called = false;
    // Delayed calls follow the game clock as well unless they are set to real time.
    tween::DelayedCall(0.5f, [&] { called = true; }).RealTime();
    Frames(10);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(game.Done());
    EXPECT_TRUE(real.Done());
    EXPECT_FLOAT_EQ(alpha, 1);
    EXPECT_TRUE(called);
    // At double speed five frames give 1 s of game time. The tween made no progress while frozen,
    // so it needs all of it.
    world.GetClock().SetTimeScale(2);
    Frames(5);
    EXPECT_TRUE(game.Done());
}

TEST_F(Tweens, KillAndCompleteByTargetAndId) {
    engine::Node& other = world.ActiveScene().CreateNode("Other");
    // Makes a callback that logs its text. The text is copied into the callback, since the
    // parameter is gone by the time the tween ends.
    auto record = [&](std::string what) { return [this, what] { log.push_back(what); }; };
    tween::MoveLocal(node, {1, 0, 0}, 1).SetId("walk").OnComplete(record("a complete")).OnKill(record("a killed"));
    tween::Scale(node, 2.0f, 1).OnKill(record("b killed"));
    tween::MoveLocal(other, {5, 0, 0}, 1).SetId("walk").OnComplete(record("c complete")).OnKill(record("c killed"));
    auto seq = tween::Sequence();
    // The tween inside scales the other node, but the sequence is given this node as its target,
    // so Kill finds it by that.
    seq.Append(tween::Scale(other, 4.0f, 1)).SetId("pulse").SetTarget(&node).OnKill(record("seq killed"));
    Frames(2);

    // The target and the id must both match; the other node's walk shares the id and stays.
    EXPECT_EQ(tween::Kill(&node, "walk"), 1); // only node's walk
    EXPECT_EQ(log, (std::vector<std::string>{"a killed"}));
    EXPECT_TRUE(tween::IsTweening(&node));
    EXPECT_EQ(tween::CompleteById("walk"), 1); // other's walk, jumping to its end
    EXPECT_NEAR(other.LocalPosition().x, 5, Near);
    EXPECT_EQ(tween::Kill(&node), 2); // the scale and the sequence targeted at it
    // Completing a tween fires its complete callback and then its kill callback, while killing one
    // fires only the latter.
    EXPECT_EQ(log, (std::vector<std::string>{"a killed", "c complete", "c killed", "b killed", "seq killed"}));
    EXPECT_EQ(tween::ActiveCount(), 0);
    EXPECT_EQ(tween::Kill(&node), 0);
}

TEST_F(Tweens, CallbacksMayKillAndStartTweensWhileTheyRun) {
    // Declared ahead of its tween so that the setter can capture it by reference and kill the
    // tween through it.
    tween::Tween first;
    int starts = 0;
    first = tween::To([&] { return 0.0f; },
                      [&](float) {
                          first.Kill(); // a setter that ends its own tween
                          // Starts a tween while the system is stepping another one. The count of
                          // 1 below shows that the setter ran just once, as its tween ended in
                          // that first call.
                          tween::DelayedCall(0, [&] { ++starts; });
                      },
                      1.0f, 1);
    tween::MoveLocal(node, {1, 0, 0}, 0.1f).OnComplete([&] {
        tween::Kill(&node, true); // itself, already finishing
        // Chained from the completion of the previous move, so the two moves of 0.1 s end within
        // the three frames and leave x at 2.
        tween::MoveLocal(node, {2, 0, 0}, 0.1f);
    });
    Frames(3);
    EXPECT_TRUE(first.Done());
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(X(), 2, Near);
}

// Destroying a node or component kills its tweens: the kill callback runs, the complete callback
// does not, and the handles report that they are done.
TEST_F(Tweens, ATweenEndsWithItsNode) {
    bool killed = false;
    bool completed = false;
    auto move =
        tween::MoveLocal(node, {1, 0, 0}, 1).OnKill([&] { killed = true; }).OnComplete([&] { completed = true; });
    auto& group = world.ActiveScene().CreateNode("Group").Add<FadingGroup>();
    auto fade = tween::Fade(group, 1, 1);
    Frames(2);
    node.Destroy();
    group.Destroy();
    world.Frame(0.1, false); // destroyed during this frame: the tweens stop before touching them
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(move.Done());
    EXPECT_TRUE(fade.Done());
    Frames(2);
}

// Inside a sequence, losing a node ends just the part that used it. The sequence keeps its length
// of 1 s, the joined move reaches its end, and completion still fires.
TEST_F(Tweens, ASequencePlaysOnPastATweenWhoseNodeWent) {
    engine::Node& other = world.ActiveScene().CreateNode("Other");
    bool completed = false;
    auto seq = tween::Sequence();
    seq.Append(tween::Scale(other, 4.0f, 1)).Join(tween::MoveLocal(node, {1, 0, 0}, 1)).OnComplete([&] {
        completed = true;
    });
    Frames(2);
    other.Destroy();
    Frames(12); // the scale's node is gone before the sequence ends: only the move goes on showing
    EXPECT_TRUE(completed);
    EXPECT_NEAR(X(), 1, Near);
}

TEST_F(Tweens, UiAdaptersWorkOnAnyComponentWithTheProperties) {
    auto& group = node.Add<FadingGroup>();
    auto fade = tween::Fade(group, 1, 0.2f).RealTime();
    world.GetClock().SetTimeScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    EXPECT_TRUE(fade.Done());
    tween::Fade(group, 0, 1);
    // A fade is filed under the component it changes, so it is killed with the component's address
    // and not the node's.
    EXPECT_EQ(tween::Kill(&group), 1);

    world.GetClock().SetTimeScale(1);
    auto& image = node.Add<FieldImage>();
    auto& rect = node.Add<Rectangle>();
    tween::Fade(image, 0, 1).SetEase(Ease::Linear);
    tween::Fill(image, 0.5f, 1).SetEase(Ease::Linear);
    tween::MoveAnchored(rect, {100, -50}, 1).SetEase(Ease::Linear);
    // Half way, alpha has gone from 1 to 0.5, the fill from 1 to 0.75 and the x position from 0 to
    // 50.
    Frames(5);
    EXPECT_NEAR(image.Color.a, 0.5f, Near);
    EXPECT_NEAR(image.FillAmount, 0.75f, Near);
    EXPECT_NEAR(rect.at.x, 50, Near);
    // Fade and Fill both belong to the image, hence two.
    EXPECT_EQ(tween::Kill(&image), 2);
    EXPECT_EQ(tween::Kill(&node), 1); // the rectangle is the node's transform
    tween::Color(image, {1, 0, 0, 1}, 0.1f);
    Frames(6);
    EXPECT_EQ(image.Color, glm::vec4(1, 0, 0, 1));
}

namespace {
// Waits for a fade and then for a move that gets killed before its end. The coroutine holds plain
// pointers, so the group and the log have to live until it finishes.
engine::Routine FadeThenMark(FadingGroup* group, std::vector<std::string>* log) {
    co_await tween::Fade(*group, 1, 0.2f).RealTime();
    log->push_back("faded");
    auto move = tween::MoveLocal(group->GetNode(), {1, 0, 0}, 5);
    // The lambda holds its own copy of the handle, which still refers to the same tween. It is
    // mutable because Kill is called on that copy.
    tween::DelayedCall(0.3f, [move]() mutable { move.Kill(); });
    co_await move; // a killed tween also ends the wait
    log->push_back("move ended");
}
} // namespace

TEST_F(Tweens, RoutinesAwaitTweens) {
    auto& group = node.Add<FadingGroup>();
    group.StartRoutine(FadeThenMark(&group, &log));
    world.GetClock().SetTimeScale(0);
    // The fade runs in real time and ends although the clock stands still. The move has started by
    // then but waits for game time.
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"faded"}));
    world.GetClock().SetTimeScale(1);
    Frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"faded", "move ended"}));
    // The move was stopped about 0.3 s into its 5 s and stays where it was instead of jumping to
    // its end.
    EXPECT_LT(X(), 1);
}

TEST_F(Tweens, GotoShowsATimeAndPauseHoldsIt) {
    auto move = tween::MoveLocal(node, {10, 0, 0}, 2).SetEase(Ease::Linear).SetLoops(2, tween::LoopType::Yoyo);
    // Goto counts time across loops: 3 s is one loop of 2 s and 1 s of the way back, so 5. The
    // value shows at once, even while paused.
    move.Pause().Goto(3);
    EXPECT_NEAR(X(), 5, Near); // half way back
    Frames(5);
    EXPECT_NEAR(X(), 5, Near);
    EXPECT_FLOAT_EQ(move.Elapsed(), 3);
    move.Play();
    // From 3 to 3.5 s leaves 0.5 s of the way back, which is 10 * 0.5 / 2 = 2.5.
    Frames(5);
    EXPECT_NEAR(X(), 2.5f, Near);
    move.Goto(9); // past the end: completes on the next step
    Frames(1);
    EXPECT_TRUE(move.Done());
    EXPECT_NEAR(X(), 0, Near);
}

TEST_F(Tweens, PunchShakeAndJumpEndWhereTheyShould) {
    node.SetLocalPosition({1, 1, 0});
    auto punch = tween::PunchPosition(node, {2, 0, 0}, 1, 4, 0.5f);
    world.Frame(0.125, false); // a quarter of the first swing of four
    EXPECT_GT(X(), 1.5f);
    float lowest = X();
    // Eight steps of 0.125 s add up to exactly 1 s, as 0.125 has no rounding error in binary, so
    // the punch is done after the last one.
    for (int i = 0; i < 7; ++i) {
        world.Frame(0.125, false);
        lowest = std::min(lowest, X());
    }
    EXPECT_LT(lowest, 1); // swung back past the start, by less than the kick (elasticity 0.5)
    EXPECT_GT(lowest, 0);
    EXPECT_TRUE(punch.Done());
    EXPECT_NEAR(X(), 1, Near);

    std::vector<glm::vec3> path;
    auto shake = tween::ShakePosition(node, {0.5f, 0.5f, 0}, 1, 10);
    for (int i = 0; i < 10; ++i) {
        world.Frame(0.1, false);
        path.push_back(node.LocalPosition());
        // The shake stays within its strength on the x axis, and an axis with strength 0 does not
        // move.
        EXPECT_LE(std::abs(node.LocalPosition().x - 1), 0.5f + Near);
        EXPECT_FLOAT_EQ(node.LocalPosition().z, 0);
    }
    EXPECT_TRUE(shake.Done());
    EXPECT_NEAR(glm::length(node.LocalPosition() - glm::vec3(1, 1, 0)), 0, Near);
    // Without this, a shake that never moved would pass the checks above.
    EXPECT_GT(glm::length(path[3] - glm::vec3(1, 1, 0)), 0.05f);

    // Half way, x is 3, the middle of 1 and 5, and y is the base of 1 plus the jump height of 2.
    auto jump = tween::Jump(node, {5, 1, 0}, 2, 1, 1).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(node.WorldPosition().y, 3, Near); // the top of the arc
    EXPECT_NEAR(X(), 3, Near);
    Frames(5);
    EXPECT_TRUE(jump.Done());
    EXPECT_NEAR(glm::length(node.WorldPosition() - glm::vec3(5, 1, 0)), 0, Near);
}

// Finished tweens give their slot back for reuse, so an old handle must be able to tell that the
// slot now holds another tween. Killing or delaying through it has no effect on the new one.
TEST_F(Tweens, HandlesOfFinishedTweensIgnoreReusedSlots) {
    auto first = tween::MoveLocal(node, {1, 0, 0}, 0.1f);
    Frames(1);
    ASSERT_TRUE(first.Done());
    auto second = tween::MoveLocal(node, {2, 0, 0}, 1); // takes the pooled slot
    first.Kill();
    first.SetDelay(10);
    EXPECT_TRUE(second.Valid());
    EXPECT_FLOAT_EQ(second.Duration(), 1);

    auto seq = tween::Sequence();
    seq.Append(second);
    auto again = tween::Sequence();
    // A tween can belong to one sequence, so this second append is refused with a logged error.
    again.Append(second); // already in a sequence
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "one sequence only"));
}

// The empty reference makes the setter fail on its first call. The failure is caught and logged,
// that tween is dropped, and the move started after it still runs in the same frame.
TEST_F(Tweens, AFailingSetterEndsOnlyItsTween) {
    engine::Ref<Host> gone;
    tween::To([] { return 0.0f; }, [gone](float) { gone->GetNode(); }, 1.0f, 1);
    auto move = tween::MoveLocal(node, {1, 0, 0}, 1);
    Frames(1);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "a tween failed"));
    EXPECT_EQ(tween::ActiveCount(), 1);
    EXPECT_GT(X(), 0);
}
