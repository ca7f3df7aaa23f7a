/*
 * Covers rigs from document to playback: parsing and its error messages, sampling poses through
 * the part hierarchy, merging skins, measuring bounds, and caching in the library. The player
 * tests use a fixture that steps a world and records event and completion callbacks in one log, so
 * both timing and order can be checked. Most numbers come from a two-part rig defined in the text
 * below. One further test reads the squad rig from the resource store and checks its content and
 * proportions.
 */
#include <gtest/gtest.h>

#include "engine/anim/rig.h"
#include "engine/anim/rig_player.h"
#include "engine/anim/rig_renderer.h"
#include "engine/scene/scene.h"
#include "platform/resource_store.h"
#include "support/expect_log.h"

using namespace engine;

namespace {

constexpr float Near = 1e-3f;

// Two parts: a body at the origin and an arm on its shoulder, 10 units up.
constexpr const char* SmallRig = R"({
  "name": "small",
  "pixelsPerUnit": 10,
  "parts": [
    { "name": "body" },
    { "name": "arm", "parent": "body", "position": [0, 10], "order": -1 }
  ],
  "skins": {
    "base": {
      "body": { "picture": "body.svg", "size": [20, 10], "pivot": [0.5, 0] },
      "arm": { "picture": "arm.svg", "size": [2, 8], "pivot": [0.5, 1] }
    },
    "armless": { "arm": null },
    "sword": { "arm": { "picture": "sword.svg", "size": [2, 20], "pivot": [0.5, 1] } }
  },
  "animations": {
    "wave": {
      "duration": 1, "loop": true,
      "parts": { "arm": { "rotation": [[0, 0], [0.5, 90, "InQuad"], [1, 0]] } },
      "events": [{ "time": 0, "name": "start" }, { "time": 0.5, "name": "top" }]
    },
    "hop": {
      "duration": 0.4,
      "parts": {
        "body": { "position": [[0, [0, 0]], [0.2, [0, 4]], [0.4, [0, 0]]], "alpha": [[0, 1], [0.4, 0.5]] }
      },
      "events": [{ "time": 0.2, "name": "peak" }]
    },
    "grow": { "duration": 0.5, "parts": { "body": { "scale": [[0, 1], [0.5, [2, 3]]] } } }
  }
})";

// A parse failure is reported here but null is still returned, so a test that goes on to use the
// rig should assert on it first.
std::shared_ptr<RigDefinition> Small() {
    std::string error;
    auto rig = ReadRig(SmallRig, "small.json", error);
    EXPECT_TRUE(rig) << error;
    return rig;
}

// Puts a player with the small rig on a node and logs what its listeners hear, as "event x" or
// "complete x". No skin is set, so tests that need a certain one choose it themselves.
class RigPlaying : public testing::Test {
protected:
    RigPlaying() {
        player.SetRig(Small());
        player.OnEvent.Add([this](const std::string& name) { log.push_back("event " + name); });
        player.OnComplete.Add([this](const std::string& name) { log.push_back("complete " + name); });
    }
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i)
            world.Frame(seconds, false);
    }
    // Parts keep the order of the document, so index 0 is the body and index 1 is the arm.
    float ArmRotation() const { return player.Pose().Parts[1].Rotation; }
    float BodyY() const { return player.Pose().Parts[0].Position.y; }

    // Must be declared before the player, whose initialiser creates a node in this world.
    World world;
    RigPlayer& player = world.ActiveScene().CreateNode("Figure").Add<RigPlayer>();
    std::vector<std::string> log;
};

} // namespace

TEST(Rig, SamplesPosesAtTimesThroughTheHierarchy) {
    auto rig = Small();
    ASSERT_TRUE(rig);
    // The arm's order of -1 sorts it ahead of the body, and what is drawn first ends up behind.
    EXPECT_EQ(rig->DrawOrder(), (std::vector<int>{1, 0})); // the arm behind the body
    RigPose pose;
    const RigAnimation& wave = *rig->FindAnimation("wave");
    // Half way from 0 at 0 s to 90 at 0.5 s. The first key names no curve, so the value runs in a
    // straight line to 45.
    rig->Sample(wave, 0.25f, pose);
    EXPECT_NEAR(pose.Parts[1].Rotation, 45, Near);
    // The curve written on a key shapes the stretch after that key, here from 0.5 to 1.
    rig->Sample(wave, 0.75f, pose); // in-quad from the top back down: 90 - 90 * 0.25
    EXPECT_NEAR(pose.Parts[1].Rotation, 67.5f, Near);
    // The time is wrapped by the duration of 1 s, so 1.25 gives the same pose as 0.25.
    rig->Sample(wave, 1.25f, pose); // loops
    EXPECT_NEAR(pose.Parts[1].Rotation, 45, Near);

    const RigAnimation& hop = *rig->FindAnimation("hop");
    rig->Sample(hop, 0.2f, pose);
    EXPECT_NEAR(pose.Parts[0].Position.y, 4, Near);
    // The arm rides on the body: its shoulder is 10 up from the body's pivot.
    EXPECT_NEAR((pose.Parts[1].World * glm::vec3(0, 0, 1)).y, 14, Near);
    // An animation that does not loop clamps the time, so 9 s shows the last keys at 0.4 s. The
    // arm has no alpha track; its 0.5 comes from the body alone.
    rig->Sample(hop, 9, pose); // held at the end
    EXPECT_NEAR(pose.Parts[0].WorldColor.a, 0.5f, Near);
    EXPECT_NEAR(pose.Parts[1].WorldColor.a, 0.5f, Near); // colours multiply down the hierarchy

    const RigAnimation& grow = *rig->FindAnimation("grow");
    // The key [2, 3] scales x and y separately. The arm's shoulder sits 10 up in the body's space,
    // so the body's y scale of 3 lifts it to 30, although the arm itself has no scale track.
    rig->Sample(grow, 0.5f, pose);
    EXPECT_NEAR(pose.Parts[0].Scale.y, 3, Near);
    EXPECT_NEAR((pose.Parts[1].World * glm::vec3(0, 0, 1)).y, 30, Near);
}

TEST(Rig, SkinsMergeWithTheOverridesWinning) {
    auto rig = Small();
    // Merging works part by part: the sword replaces the arm's picture, and the body, which the
    // second skin does not mention, keeps its own.
    RigSkin armed = RigSkin::Merge(*rig->FindSkin("base"), *rig->FindSkin("sword"));
    EXPECT_EQ(armed.Name(), "base+sword");
    EXPECT_EQ(armed.Find("arm")->Path, "sword.svg");
    EXPECT_EQ(armed.Find("body")->Path, "body.svg");
    RigSkin bare = RigSkin::Merge(*rig->FindSkin("base"), *rig->FindSkin("armless"));
    // A null in the document hides a part by storing an entry with an empty path. The entry has to
    // exist, because a part left out of the overriding skin would keep the base picture.
    EXPECT_TRUE(bare.Find("arm")->Path.empty());

    RigPose pose;
    rig->SetupPose(pose);
    // The body spans x -10..10, y 0..10; the sword hangs 20 down from the shoulder at y 10.
    auto box = rig->Bounds(pose, armed);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->Min.x, -10, Near);
    EXPECT_NEAR(box->Min.y, -10, Near);
    EXPECT_NEAR(box->Max.y, 10, Near);
    // The hidden arm adds nothing, so the box shrinks to the body, whose pivot is at its bottom
    // edge at y 0.
    box = rig->Bounds(pose, bare);
    EXPECT_NEAR(box->Min.y, 0, Near);
    // With no picture to measure there is no box at all, rather than one of zero size.
    EXPECT_FALSE(rig->Bounds(pose, RigSkin("empty")));
}

// Feeds the reader one broken document at a time and expects no rig and a message that leads with
// the file and the path of the faulty member.
TEST(Rig, DocumentErrorsNameTheMember) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"parts": []})", "bad.json: parts: expected a list of parts"},
        {R"({"parts": [{"name": "a", "parent": "b"}]})", "bad.json: parts[0].parent: no part named 'b'"},
        {R"({"parts": [{"name": "a"}, {"name": "a"}]})", "bad.json: parts[1].name: a second part named 'a'"},
        {R"({"parts": [{"name": "a"}], "skins": {"s": {"b": {"picture": "x.svg", "size": [1, 1]}}}})",
         "bad.json: skins.s.b: no part named 'b'"},
        {R"({"parts": [{"name": "a"}], "skins": {"s": {"a": {"picture": "x.svg"}}}})",
         "bad.json: skins.s.a.size: a picture needs a size above zero"},
        {R"({"parts": [{"name": "a"}], "animations": {"m": {"parts": {"a": {"spin": [[0, 1]]}}}}})",
         "bad.json: animations.m.parts.a.spin: expected position, rotation, scale, color or alpha"},
        {R"({"parts": [{"name": "a"}], "animations": {"m": {"parts": {"a": {"rotation": [[1, 0], [0, 1]]}}}}})",
         "bad.json: animations.m.parts.a.rotation[1]: keys must be in time order"},
        {R"({"parts": [{"name": "a"}], "animations": {"m": {"parts": {"a": {"rotation": [[0, 0, "Wobbly"]]}}}}})",
         "bad.json: animations.m.parts.a.rotation[0]: unknown curve 'Wobbly'"},
        {R"({"parts": [{"name": "a", "color": "#12"}]})", "bad.json: parts[0].color: expected a colour"},
        {R"({"parts": )", "bad.json"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadRig(c.text, "bad.json", error)) << c.text;
        // Matching a part of the message leaves room for extra detail, such as the parser's own
        // words after the file name in the last case.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Counts calls to the reader to show that the library remembers failures as well as rigs: four
// lookups of two paths cost two reads.
TEST(Rig, TheLibraryReadsOnceAndReportsAMissingRigOnce) {
    RigLibrary library;
    int reads = 0;
    library.SetReader([&](const std::string& path) -> std::optional<std::string> {
        ++reads;
        if (path == "rigs/small.json") return std::string(SmallRig);
        return std::nullopt;
    });
    auto first = library.Get("rigs/small.json");
    ASSERT_TRUE(first);
    EXPECT_EQ(library.Get("rigs/small.json"), first);
    EXPECT_FALSE(library.Get("rigs/none.json"));
    EXPECT_FALSE(library.Get("rigs/none.json"));
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(testsupport::Logged(LogLevel::Error, "missing rig rigs/none.json"));
}

TEST_F(RigPlaying, LoopsFireEventsAndCompletionsEachLoop) {
    ASSERT_TRUE(player.SetAnimation("wave"));
    // Advancing by zero still fires an event placed at time 0, and the frames that follow do not
    // fire it again in the same loop.
    player.Advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"event start"}));
    Frames(5);
    EXPECT_NEAR(ArmRotation(), 90, Near);
    // At 1.1 s the loop has wrapped. Completion is reported before the events of the next loop,
    // and 0.1 s into it the arm is at 90 * 0.1 / 0.5 = 18.
    Frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"event start", "event top", "complete wave", "event start"}));
    EXPECT_NEAR(ArmRotation(), 18, 0.01f); // 0.1 s into the second loop
}

TEST_F(RigPlaying, QueuedAnimationsFollowTheCurrentOne) {
    player.SetAnimation("hop", false);
    player.QueueAnimation("grow", false, 0.05f);
    player.QueueAnimation("wave", true);
    EXPECT_EQ(player.QueuedCount(), 2u);
    // At 0.3 s the body is half way down from 4 to 0.
    Frames(3);
    EXPECT_NEAR(BodyY(), 2, Near);
    Frames(1); // hop ends at 0.4 and holds its last frame through the delay
    EXPECT_EQ(player.Current()->Name(), "hop");
    // At 0.5 s the delay, which ran out at 0.45, is over and grow is 0.05 s in.
    Frames(1);
    EXPECT_EQ(player.Current()->Name(), "grow");
    // Grow ends at 0.95 s and has no delay after it, so at 1.1 s wave is playing and its event at
    // time 0 has fired.
    Frames(6);
    EXPECT_EQ(player.Current()->Name(), "wave");
    EXPECT_TRUE(player.Current()->Loop);
    EXPECT_EQ(log, (std::vector<std::string>{"event peak", "complete hop", "complete grow", "event start"}));
    // Setting an animation drops the queue; a looping current one hands over at the end of its loop.
    player.QueueAnimation("hop", false);
    EXPECT_GT(player.Current()->Remaining(), 0.3f);
    // Wave began at 0.95 s and its first loop ends at 1.95 s, so by 2.1 s hop has taken over.
    Frames(10);
    EXPECT_EQ(player.Current()->Name(), "hop");
    player.QueueAnimation("wave", true);
    player.SetAnimation("grow", false);
    EXPECT_EQ(player.QueuedCount(), 0u);
}

TEST_F(RigPlaying, TimeScalesMultiplyAndRealTimeIgnoresTheGameScale) {
    RigTrackEntry* entry = player.SetAnimation("wave", true);
    entry->TimeScale = 2;
    player.SetTimeScale(0.5f);
    RigPlayer::SetGlobalTimeScale(0.5f);
    Frames(4); // 0.4 s at a quarter... times two: 0.2 s of animation
    EXPECT_NEAR(player.Current()->Time, 0.2f, Near);
    // The global scale is static and would slow the players of later tests if it were left at a
    // half.
    RigPlayer::SetGlobalTimeScale(1);

    world.GetClock().SetTimeScale(0);
    Frames(3);
    EXPECT_NEAR(player.Current()->Time, 0.2f, Near);
    // Real time drops the clock's scale of 0 but keeps the entry's 2 and the player's 0.5, which
    // cancel out, so 0.3 s of frames adds 0.3 s.
    player.SetRealTime(true);
    Frames(3);
    EXPECT_NEAR(player.Current()->Time, 0.5f, Near);
}

TEST_F(RigPlaying, ListenersMayChangeTheAnimationAndMissingOnesWarn) {
    player.OnEvent.Add([this](const std::string& name) {
        // Replaces the animation from inside the callback that the old one is firing. The player
        // has to cope with its current entry changing under it.
        if (name == "peak") player.SetAnimation("wave", true);
    });
    player.SetAnimation("hop", false);
    Frames(3);
    EXPECT_EQ(player.Current()->Name(), "wave");
    // An unknown name gives null, so the result may be dereferenced only for a known animation.
    // What was playing goes on.
    EXPECT_EQ(player.SetAnimation("dance", true), nullptr);
    EXPECT_TRUE(testsupport::Logged(LogLevel::Warning, "no such animation"));
    EXPECT_EQ(player.Current()->Name(), "wave");
    EXPECT_FALSE(player.SetSkin("hat"));
    EXPECT_TRUE(player.SetSkin("base", "sword"));
    EXPECT_EQ(player.Skin().Name(), "base+sword");
    player.SetAnimation("wave", true)->Time = 0.5f;
    player.Advance(0);
    EXPECT_NEAR(ArmRotation(), 90, Near);
    // Resets the pose but not the animation: the next advance, even by zero, applies the entry's
    // time of 0.5 again. Stop, further down, removes the entry too.
    player.SetToSetupPose();
    EXPECT_NEAR(ArmRotation(), 0, Near);
    player.Advance(0);
    EXPECT_NEAR(ArmRotation(), 90, Near);
    player.Stop();
    EXPECT_EQ(player.Current(), nullptr);
    EXPECT_NEAR(ArmRotation(), 0, Near);
}

TEST_F(RigPlaying, BoundsFollowThePoseAndTheNode) {
    // An offset node makes local and world bounds differ: x -1 becomes 4, and y 0.4 becomes 1.4.
    player.GetNode().SetLocalPosition({5, 1, 0});
    player.SetAnimation("hop", false);
    Frames(2);
    auto local = player.LocalBounds(); // pixelsPerUnit 10: the body is 2 wide, 1 tall, raised 0.4
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->Min.x, -1, Near);
    EXPECT_NEAR(local->Min.y, 0.4f, Near);
    auto world = player.WorldBounds();
    ASSERT_TRUE(world);
    EXPECT_NEAR(world->Min.x, 4, Near);
    EXPECT_NEAR(world->Min.y, 1.4f, Near);
    EXPECT_NEAR(world->Max.y, 2.4f, Near);
}

TEST(SquadRig, ShipsItsAnimationsAndSkins) {
    auto text = platform::ResourceStore::Main().ReadText("rigs/squad.json");
    ASSERT_TRUE(text);
    std::string error;
    auto rig = ReadRig(*text, "rigs/squad.json", error);
    ASSERT_TRUE(rig) << error;
    for (const char* name : {"idle", "run", "attack", "hit", "die"})
        EXPECT_TRUE(rig->FindAnimation(name)) << name;
    EXPECT_TRUE(rig->FindAnimation("idle")->Loop);
    EXPECT_FALSE(rig->FindAnimation("die")->Loop);
    // Empty paths are skipped because they mean a hidden part, not a file.
    for (const auto& skin : rig->Skins)
        for (const auto& [part, picture] : skin.Pictures())
            if (!picture.Path.empty())
                EXPECT_TRUE(platform::ResourceStore::Main().Exists(picture.Path)) << picture.Path;

    // A big head: the head and cap take up about half of the standing figure.
    RigPose pose;
    rig->SetupPose(pose);
    auto hero = rig->Bounds(pose, *rig->FindSkin("hero"));
    ASSERT_TRUE(hero);
    EXPECT_NEAR(hero->Min.y, -9, 3); // the shadow, a little below the feet
    EXPECT_GT(hero->Max.y, 250);
    EXPECT_LT(hero->Max.y, 300);
    int head = rig->FindPart("head");
    // The origin of the head's own space is its pivot, taken here as the height of the neck. For a
    // figure 280 high it has to lie between 112 and 168.
    float neck = (pose.Parts[size_t(head)].World * glm::vec3(0, 0, 1)).y;
    EXPECT_GT(neck, hero->Max.y * 0.4f);
    EXPECT_LT(neck, hero->Max.y * 0.6f);
}

TEST(Rig, FiguresFitInsideARectangleStandingOnItsBottom) {
    RigRect box{{-10, 0}, {10, 40}};
    // The 20 by 40 box is limited by its height: the scale is 100 / 40 = 2.5, so it is 50 wide and
    // centred, from x 25 to 75.
    glm::mat4 fit = FitRigInRect(box, {0, 0}, {100, 100});
    EXPECT_NEAR(glm::length(glm::vec2(fit * glm::vec4(0, 40, 0, 1)) - glm::vec2(50, 100)), 0, Near);
    EXPECT_NEAR(glm::length(glm::vec2(fit * glm::vec4(-10, 0, 0, 1)) - glm::vec2(25, 0)), 0, Near);
    // Here the width sets the scale, 100 / 40 = 2.5 again. The height becomes 25, which centred
    // leaves 37.5 below and puts the top at 62.5.
    glm::mat4 wide = FitRigInRect(RigRect{{0, 0}, {40, 10}}, {0, 0}, {100, 100}, false); // centred
    EXPECT_NEAR(glm::length(glm::vec2(wide * glm::vec4(40, 10, 0, 1)) - glm::vec2(100, 62.5f)), 0, Near);
}
