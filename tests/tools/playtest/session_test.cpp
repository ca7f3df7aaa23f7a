// The playtest tool driving the real app: scripts pass and fail, the clock, background and restarts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/input/event_system.h"
#include "engine/input/world_raycaster.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/text_input.h"
#include "platform/preferences.h"
#include "playtest/session.h"
#include "support/expect_log.h"

using namespace playtest;

namespace {

struct Counts {
    int Quits = 0;
    int Pauses = 0;
    int Focus = 0;
    int Updates = 0;
};
Counts counts;

// Put into the running game by the test, to watch what the game goes through.
class Watcher : public engine::Component {
protected:
    void Update() override { ++counts.Updates; }
    void OnApplicationQuit() override { ++counts.Quits; }
    void OnApplicationPause(bool) override { ++counts.Pauses; }
    void OnApplicationFocus(bool) override { ++counts.Focus; }
};

class PlaytestSession : public testing::Test {
protected:
    void SetUp() override {
        counts = {};
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        Watch();
    }
    // Test objects live in the persistent scene, so that the loader opening the main scene keeps them.
    engine::Node& Persistent(std::string name) {
        engine::World& world = session.Game().World();
        engine::Node& node = world.ActiveScene().CreateNode(std::move(name));
        world.DontDestroyOnLoad(node);
        return node;
    }
    void Watch() { Persistent("Watcher").Add<Watcher>(); }
    // A screen canvas scaled to the design size, as the game's screens have, in front of the game's own screens
    // (the home screen opens under it while a test runs).
    engine::Node& Screen() {
        engine::Node& canvas = Persistent("Canvas");
        canvas.Add<engine::ui::Canvas>().SetSortOrder(30000);
        canvas.Add<engine::ui::CanvasScaler>();
        return canvas;
    }
    // A label of its own over the whole screen's top.
    engine::Node& Title(engine::Node& canvas, std::string text) {
        engine::Node& node = canvas.AddChild("Title");
        engine::ui::RectTransform::Of(node).Place({0.5f, 1}, {0, -200}, {800, 160});
        node.Add<engine::ui::Label>().SetText(std::move(text));
        return node;
    }
    bool Run(std::string_view line) {
        std::string error;
        auto command = ParseLine(line, 1, error);
        EXPECT_TRUE(command) << error;
        last = "";
        return command && session.Execute(*command, last);
    }
    int RunScript(const std::string& text) {
        std::istringstream script(text);
        return session.Run(script, "test.play");
    }

    // A returning player: the game opens on the home screen.
    Session session{Options{.Size = {270, 480}, .FirstRunDone = true}};
    std::string last; // the last command's error
};

} // namespace

TEST_F(PlaytestSession, StartsTheGameInItsLoader) {
    EXPECT_EQ(session.Game().World().ActiveScene().Name(), "InitScene");
    EXPECT_TRUE(Run("wait-for GameManager 25"));
    EXPECT_EQ(session.Game().World().ActiveScene().Name(), "MainScene");
}

TEST_F(PlaytestSession, SeesWhatIsShownAndFailsOnWhatIsNotThere) {
    Title(Screen(), "Marlow");
    EXPECT_TRUE(Run(R"(expect "Marlow")"));
    EXPECT_TRUE(Run("expect Title"));
    EXPECT_TRUE(Run(R"(expect-no "Go Battle")"));
    EXPECT_FALSE(Run(R"(expect "Go Battle")"));
    EXPECT_EQ(last, "no text \"Go Battle\" on screen");
    EXPECT_FALSE(Run(R"(expect-no "Marlow")"));
    EXPECT_FALSE(Run(R"(wait-for "Go Battle" 0.5)"));
    EXPECT_NE(last.find("did not appear within 0.5 s"), std::string::npos);
    EXPECT_FALSE(Run("tap Nowhere"));
    EXPECT_EQ(last, "no active node Nowhere");
}

TEST_F(PlaytestSession, WaitsInFramesOfASixtiethAndMovesTheCalendar) {
    engine::Clock& clock = session.Game().World().GetClock();
    ASSERT_TRUE(clock.IsVirtual());
    const auto start = clock.UtcNow();
    const uint64_t frames = clock.FrameCount();
    EXPECT_TRUE(Run("wait 2"));
    EXPECT_EQ(clock.FrameCount() - frames, 120u);
    EXPECT_NEAR(clock.RealTime(), 2.0, 0.02);
    EXPECT_TRUE(Run("clock +9h"));
    EXPECT_NEAR(std::chrono::duration<double>(clock.UtcNow() - start).count(), 9 * 3600 + 2, 0.01);
}

TEST_F(PlaytestSession, TheBackgroundPausesAndGetsNoFrames) {
    engine::World& world = session.Game().World();
    EXPECT_TRUE(Run("background"));
    EXPECT_TRUE(world.Paused());
    EXPECT_FALSE(world.Focused());
    const int updates = counts.Updates;
    const auto utc = world.GetClock().UtcNow();
    EXPECT_TRUE(Run("wait 60"));
    EXPECT_EQ(counts.Updates, updates);
    EXPECT_EQ(world.GetClock().UtcNow() - utc, std::chrono::seconds(60));
    EXPECT_TRUE(Run("foreground"));
    EXPECT_FALSE(world.Paused());
    EXPECT_TRUE(world.Focused());
    EXPECT_EQ(counts.Pauses, 2);
    EXPECT_EQ(counts.Focus, 2);
    EXPECT_GT(counts.Updates, updates);
}

TEST_F(PlaytestSession, RestartRunsTheQuitHandlersAndKillDoesNot) {
    const auto data = session.DataDir();
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_TRUE(Run("wait 1"));
    const auto utc = session.Game().World().GetClock().UtcNow();
    EXPECT_TRUE(Run("restart"));
    EXPECT_EQ(counts.Quits, 1);
    // The calendar goes on from where it was, in the same data folder.
    EXPECT_EQ(session.Game().World().GetClock().UtcNow(), utc);
    EXPECT_EQ(session.DataDir(), data);
    EXPECT_EQ(session.Game().World().ActiveScene().Name(), "InitScene");
    Watch();
    EXPECT_TRUE(Run("kill"));
    EXPECT_EQ(counts.Quits, 1);
    EXPECT_EQ(session.Game().World().ActiveScene().Name(), "InitScene");
    EXPECT_TRUE(Run("wait-for GameManager 25"));
}

TEST_F(PlaytestSession, AnErrorTheGameLogsFailsTheCommand) {
    engine::Log::Error("[Test] the save went missing");
    EXPECT_FALSE(Run("wait 0.1"));
    EXPECT_EQ(last, "the game logged errors: [Test] the save went missing");
    testsupport::AllowLoggedError("the save went missing");
    EXPECT_TRUE(Run("wait 0.1"));
}

TEST_F(PlaytestSession, APassingScriptExitsZero) {
    Title(Screen(), "Marlow");
    EXPECT_EQ(RunScript("# the title\nwait 0.5\nexpect \"Marlow\"\nui\n"), 0);
}

TEST_F(PlaytestSession, AFailedScriptExitsNonZero) {
    Title(Screen(), "Marlow");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunScript("expect \"Marlow\"\nexpect \"Shop\"\ntap Marlow\n"), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("test.play:2: expect \"Shop\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"Marlow\"  Canvas/Title"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Screenshot: "), std::string::npos) << printed;
    EXPECT_EQ(RunScript("jump\n"), 1);
}

TEST_F(PlaytestSession, TapsReachControlsThroughTheInputAndNotThroughACover) {
    using namespace engine::ui;
    engine::Node& canvas = Screen();
    engine::Node& go = canvas.AddChild("GoButton");
    RectTransform::Of(go).Place({0.5f, 0.5f}, {0, -400}, {400, 160});
    go.Add<Image>();
    int clicks = 0;
    go.Add<Button>().OnClick.Bind([&] { ++clicks; });
    engine::Node& label = go.AddChild("Label");
    RectTransform::Of(label).Stretch();
    label.Add<Label>().SetText("<b>Go</b>");

    testing::internal::CaptureStdout();
    EXPECT_TRUE(Run("ui"));
    const std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("[tap]    340,480    400x160  \"Go\"  Canvas/GoButton"), std::string::npos) << shown;
    EXPECT_TRUE(Run(R"(tap "Go")"));
    EXPECT_TRUE(Run("tap GoButton"));
    EXPECT_TRUE(Run("tap 540,600"));
    EXPECT_EQ(clicks, 3);
    // A drag that starts on the button is no tap.
    EXPECT_TRUE(Run("drag GoButton 540,1500"));
    EXPECT_EQ(clicks, 3);

    engine::Node& cover = canvas.AddChild("Cover");
    RectTransform::Of(cover).Stretch();
    cover.Add<Image>().Color = {0, 0, 0, 0.5f};
    EXPECT_FALSE(Run(R"(tap "Go")"));
    EXPECT_EQ(last, "cannot tap \"Go\": it is covered by Canvas/Cover");
    // A point is tapped as it stands: the cover takes it.
    EXPECT_TRUE(Run("tap 540,560"));
    EXPECT_EQ(clicks, 3);
    cover.Destroy();
    go.Get<Button>()->SetInteractable(false);
    EXPECT_FALSE(Run("tap GoButton"));
    EXPECT_EQ(last, "cannot tap Canvas/GoButton: it is not interactable");
    EXPECT_TRUE(Run("expect \"Go\""));
}

TEST_F(PlaytestSession, TypedTextGoesToTheFieldThatWasTapped) {
    using namespace engine::ui;
    engine::Node& canvas = Screen();
    engine::Node& field = canvas.AddChild("Name");
    RectTransform::Of(field).Place({0.5f, 0.5f}, {0, 0}, {600, 120});
    field.Add<Image>();
    auto& input = field.Add<TextInput>();
    engine::Node& text = field.AddChild("Text");
    RectTransform::Of(text).Stretch();
    input.TextLabel = engine::Ref<Label>(text.Add<Label>());

    EXPECT_TRUE(Run("tap Name"));
    EXPECT_TRUE(Run(R"(type "Ana Lúcia")"));
    EXPECT_EQ(input.Text(), "Ana Lúcia");
    EXPECT_TRUE(Run(R"(expect "Ana Lúcia")"));
}

namespace {

// Runs `monkey 40` on a row of three buttons and counts the clicks each got.
std::array<int, 3> MonkeyClicks(uint64_t seed) {
    using namespace engine::ui;
    Session session(Options{.Seed = seed, .Size = {270, 480}});
    std::string error;
    EXPECT_TRUE(session.Start(error)) << error;
    // The first game in a process takes more frames to reach its first screen than a later one, which finds the
    // pictures made: the monkey starts once the first run's HUD stands, so that both draw among the same controls.
    auto settle = ParseLine("wait-for HUDBattle 25", 1, error);
    EXPECT_TRUE(settle && session.Execute(*settle, error)) << error;
    engine::World& world = session.Game().World();
    engine::Node& canvas = world.ActiveScene().CreateNode("Canvas");
    world.DontDestroyOnLoad(canvas);
    // Over the game's own screens and popups, covering them, so that only the three buttons are live.
    canvas.Add<Canvas>().SetSortOrder(100);
    canvas.Add<CanvasScaler>();
    engine::Node& cover = canvas.AddChild("Cover");
    RectTransform::Of(cover).Stretch();
    cover.Add<Image>().Color = glm::vec4(0);
    std::array<int, 3> clicks{};
    for (int i = 0; i < 3; ++i) {
        engine::Node& button = canvas.AddChild(fmt::format("Button{}", i));
        RectTransform::Of(button).Place({0.5f, 0.5f}, {float(i - 1) * 300, 0}, {240, 240});
        button.Add<Image>();
        button.Add<Button>().OnClick.Bind([&clicks, i] { ++clicks[size_t(i)]; });
    }
    auto command = ParseLine("monkey 40", 1, error);
    EXPECT_TRUE(command && session.Execute(*command, error)) << error;
    return clicks;
}

} // namespace

// A data folder that does not exist yet is made, with the language saved in it, as for a player's first start; a
// language the game has no texts in is refused.
TEST(PlaytestLanguage, IsSavedInADataFolderThatIsNotMadeYet) {
    std::string folder = (std::filesystem::temp_directory_path() / "playtest-language-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::filesystem::path parent = folder;
    {
        Options options{.Size = {270, 480}, .Language = "ru"};
        options.Game.DataDir = parent / "new" / "marlow";
        Session session(std::move(options));
        std::string error;
        // (A game started earlier in the same process keeps its texts: only the saving is asked of the start.)
        session.Start(error);
        EXPECT_EQ(error.find("cannot save the language"), std::string::npos) << error;
        std::ifstream saved(parent / "new" / "marlow" / platform::Preferences::FileName);
        const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("\"ru\""), std::string::npos) << text;
    }
    {
        // A language the text table has no column for is refused before the game starts, and saved nowhere.
        Options options{.Size = {270, 480}, .Language = "xx"};
        options.Game.DataDir = parent / "other" / "marlow";
        Session session(std::move(options));
        std::string error;
        EXPECT_FALSE(session.Start(error));
        EXPECT_EQ(error, "the game has no texts in 'xx'");
        EXPECT_FALSE(std::filesystem::exists(parent / "other" / "marlow" / platform::Preferences::FileName));
    }
    std::filesystem::remove_all(parent);
}

TEST(PlaytestMonkey, TapsMostlyOnLiveControlsAndRepeatsWithItsSeed) {
    const auto first = MonkeyClicks(7);
    const int total = first[0] + first[1] + first[2];
    // Most of the 40 actions aim at a control; a few are drags or taps anywhere.
    EXPECT_GE(total, 20);
    EXPECT_LE(total, 40);
    for (int count : first)
        EXPECT_GT(count, 0);
    EXPECT_EQ(MonkeyClicks(7), first);
    EXPECT_NE(MonkeyClicks(8), first);
}

TEST_F(PlaytestSession, TextThatOverflowsItsBoxFailsTheScript) {
    using namespace engine::ui;
    engine::Node& canvas = Screen();
    engine::Node& box = canvas.AddChild("Tiny");
    RectTransform::Of(box).Place({0.5f, 0.5f}, {0, 0}, {120, 50});
    auto& label = box.Add<Label>();
    label.Style.Wrap = false;
    label.SetText("A title far too long for its box");
    Title(canvas, "Marlow");

    testing::internal::CaptureStderr();
    EXPECT_EQ(RunScript("wait 0.1\nexpect \"Marlow\"\n"), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("line 2: "), std::string::npos) << printed;
    EXPECT_NE(printed.find("A title far too long"), std::string::npos) << printed;
}

TEST_F(PlaytestSession, NodesAreFoundWhereTheyAreShownOrOnlyExpected) {
    using namespace engine::ui;
    engine::Node& canvas = Screen();
    engine::Node& panel = canvas.AddChild("Panel");
    RectTransform::Of(panel).Place({0, 0}, {0, 0}, {200, 100}, {0, 0});
    int downs = 0;
    struct Counter : engine::Component, engine::input::PointerDownHandler {
        int* Downs = nullptr;
        void OnPointerDown(engine::input::PointerEvent&) override { ++*Downs; }
    };
    panel.Add<Image>();
    panel.Add<Counter>().Downs = &downs;
    engine::Node& manager = Persistent("Manager");

    // A panel without text or control is tapped at its rectangle's centre (100,50 in design units).
    EXPECT_TRUE(Run("tap Panel"));
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(Run("tap 100,50"));
    EXPECT_EQ(downs, 2);
    EXPECT_TRUE(Run("expect Manager"));
    EXPECT_FALSE(Run("tap Manager"));
    EXPECT_EQ(last, "Manager is active but has no place on screen");
    manager.SetActive(false);
    EXPECT_TRUE(Run("expect-no Manager"));
}

TEST_F(PlaytestSession, WorldObjectsAreTappedThroughTheMainCamera) {
    EXPECT_TRUE(Run("wait-for GameManager 25"));
    // The home screen's tower takes taps of its own (it opens the chapter list): out of the camera's way here.
    EXPECT_TRUE(Run("wait-for HUDMainGame/Tower 5"));
    if (engine::Node* tower = session.Game().World().FindNode("ScreenManagerHUD/HUDMainGame/Tower"))
        tower->SetActive(false);
    EXPECT_TRUE(Run("expect-no HUDMainGame/Tower"));
    // In front of the main scene's camera, which looks along +z from the origin.
    engine::Node& crate = session.Game().World().ActiveScene().CreateNode("Crate");
    crate.SetLocalPosition({0, 0, 10});
    crate.Add<engine::input::BoxCollider>().Size = glm::vec3(2);
    int clicks = 0;
    struct Clicked : engine::Component, engine::input::PointerClickHandler {
        int* Clicks = nullptr;
        void OnPointerClick(engine::input::PointerEvent&) override { ++*Clicks; }
    };
    crate.Add<Clicked>().Clicks = &clicks;
    EXPECT_TRUE(Run("tap Crate"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Run("tap 540,960"));
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(Run("tap 100,100"));
    EXPECT_EQ(clicks, 2);
}
