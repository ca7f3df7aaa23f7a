/*
 * Checks clip playback on a small door and hinge scene, with clips read from JSON, built in code
 * and fetched by path through the shared library. The fixture steps a world in fixed frames, so
 * the expected poses follow from the frame count times the frame length. Listeners and a routine
 * that awaits the player append to one log, which proves the order in which they ran.
 */
#include <gtest/gtest.h>

#include "engine/anim/clip.h"
#include "engine/scene/scene.h"
#include "support/expect_log.h"

using namespace engine;

namespace {

constexpr float Near = 1e-3f;

// A door that swings open on its hinge and bumps the frame once it is open.
constexpr const char* DoorClip = R"({
  "name": "open",
  "tracks": {
    "Hinge": { "rotation": [[0, 0, "OutQuad"], [0.5, [0, -90, 0]]] },
    "": { "scale": [[0.5, 1], [0.6, [1.05, 1, 1]], [0.7, 1]] }
  },
  "events": [{ "time": 0.5, "name": "bump" }]
})";

struct Chest : Component {};

// Euler angles come back in 0..360.
float Turn(float degrees) { return std::remainder(degrees, 360.0f); }

// The coroutine keeps copies of its arguments, so the player and the log behind the pointers must
// outlive the wait. Play comes first so that there is a running clip to wait for.
engine::Routine OpenThenLog(ClipPlayer* player, std::shared_ptr<NodeClip> clip, std::vector<std::string>* log) {
    player->Play(clip);
    co_await *player;
    log->push_back("opened");
}

class Clips : public testing::Test {
protected:
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i)
            world.Frame(seconds, false);
    }
    std::shared_ptr<NodeClip> Door() {
        std::string error;
        auto clip = ReadClip(DoorClip, "door.json", error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }

    World world;
    Node& door = world.ActiveScene().CreateNode("Door");
    Node& hinge = door.AddChild("Hinge");
    ClipPlayer& player = door.Add<ClipPlayer>();
    std::vector<std::string> log;
};

} // namespace

TEST_F(Clips, ADocumentClipPosesChildNodesAndFiresEvents) {
    auto clip = Door();
    // The document gives no duration, so it comes from the latest key, the scale key at 0.7.
    EXPECT_FLOAT_EQ(clip->Duration, 0.7f);
    player.OnEvent.Add([this](const std::string& name) { log.push_back(name); });
    player.OnComplete.Add([this] { log.push_back("complete"); });
    auto& chest = door.Add<Chest>();
    chest.StartRoutine(OpenThenLog(&player, clip, &log));
    // Two frames reach 0.2 s of the 0.5 s turn: t is 0.4, and out-quad gives 1 - 0.6 * 0.6 = 0.64.
    Frames(2);
    EXPECT_NEAR(Turn(hinge.LocalEuler().y), -90 * 0.64f, 0.01f); // out-quad, 0.4 of the way
    Frames(4);
    EXPECT_NEAR(Turn(hinge.LocalEuler().y), -90, 0.01f);
    EXPECT_NEAR(door.LocalScale().x, 1.05f, Near);
    Frames(2);
    EXPECT_FALSE(player.Playing());
    EXPECT_NEAR(door.LocalScale().x, 1, Near);
    EXPECT_EQ(log, (std::vector<std::string>{"bump", "complete", "opened"}));
}

TEST_F(Clips, ClipsBuiltInCodeLoopSeekAndSkipMissingNodes) {
    auto wobble = std::make_shared<NodeClip>();
    wobble->Duration = 0.4f;
    wobble->Loop = true;
    wobble->Track("", ClipProperty::Rotation).Key(0, {0, 0, 0}).Key(0.2f, {0, 0, 10}).Key(0.4f, {0, 0, 0});
    // The door has no child with this name, yet the rotation track must still play.
    wobble->Track("Lid", ClipProperty::Position).Key(0, {0, 0, 0}).Key(0.4f, {0, 1, 0});
    int loops = 0;
    player.OnComplete.Add([&] { ++loops; });
    player.Play(wobble);
    // 0.5 s is one loop of 0.4 s plus 0.1 s, half way to the key of 10 degrees at 0.2 s.
    Frames(5);
    EXPECT_EQ(loops, 1);
    EXPECT_NEAR(door.LocalEuler().z, 5, 0.01f);
    // Seeking poses the node at once, without a frame in between.
    player.SetTime(0.2f);
    EXPECT_NEAR(door.LocalEuler().z, 10, 0.01f);
    player.SetSpeed(0);
    Frames(3);
    EXPECT_NEAR(door.LocalEuler().z, 10, 0.01f);
    player.Stop();
    EXPECT_TRUE(player.Done());

    // With the game clock frozen, only real time can carry this clip through its 0.7 s.
    world.GetClock().SetTimeScale(0);
    player.SetSpeed(1);
    player.SetRealTime(true);
    player.Play(Door(), false);
    Frames(10);
    EXPECT_TRUE(player.Done());
}

TEST_F(Clips, DocumentErrorsAndTheLibrary) {
    std::string error;
    EXPECT_FALSE(ReadClip(R"({"tracks": {"Lid": {"spin": [[0, 1]]}}})", "bad.json", error));
    EXPECT_EQ(error, "bad.json: tracks.Lid.spin: expected position, rotation or scale");
    EXPECT_FALSE(ReadClip(R"({"tracks": {"Lid": {"position": [[0, 1]]}}})", "bad.json", error));
    EXPECT_NE(error.find("tracks.Lid.position[0]: expected [time, [x, y, z]]"), std::string::npos);
    EXPECT_FALSE(ReadClip(R"({"tracks": {"": {"scale": [[1, 1], [0, 2]]}}})", "bad.json", error));
    EXPECT_NE(error.find("keys must be in time order"), std::string::npos);

    ClipLibrary::Main().SetReader([](const std::string& path) -> std::optional<std::string> {
        if (path == "clips/door.json") return std::string(DoorClip);
        return std::nullopt;
    });
    EXPECT_TRUE(player.Play(std::string("clips/door.json")));
    EXPECT_FALSE(player.Play(std::string("clips/none.json")));
    EXPECT_TRUE(testsupport::Logged(LogLevel::Error, "missing clip clips/none.json"));
    // The main library is shared across the process, so the test's clip and reader must not stay
    // behind.
    ClipLibrary::Main().Clear();
    ClipLibrary::Main().SetReader(nullptr);
}
