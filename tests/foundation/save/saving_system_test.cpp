#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/random.h"
#include "foundation/save/saving_system.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "support/expect_log.h"

namespace fs = std::filesystem;

namespace marlow {
namespace {

// A small module: a counter, a list with a constructor default, and a payload that can make the file large.
struct Counter : ISaveable {
    int Count = 0;
    std::vector<int> List{1, 2};
    std::string Payload;
    RECORD(Count, List, Payload)

    std::string name = "Counter";
    int restores = 0;

    std::string_view SaveName() const override { return name; }
    std::string_view CapturedTypeName() const override { return "marlow::Counter"; }
    engine::json::Value CaptureState() override { return engine::json::ToValue(*this); }
    engine::json::Status PopulateState(engine::json::View stored, std::string_view source) override {
        return engine::json::Populate(*this, stored, source);
    }
    void RestoreState() override { ++restores; }
};

fs::path SavePath() { return SavingSystem::GetGameSavePath(); }

std::string FileText(const fs::path& path) { return platform::ReadFile(path).value_or("<missing>"); }

std::vector<fs::path> UnreadableCopies() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(platform::DataFolder::Path()))
        if (entry.path().filename().string().starts_with("marlow_save.unreadable-")) found.push_back(entry.path());
    return found;
}

// Loads the file into fresh modules as the game does at start-up.
struct Loaded {
    Counter first, second;
    SavingSystem saving;
    Loaded() {
        second.name = "Second";
        saving.AddSaveAble(first);
        saving.AddSaveAble(second);
        saving.RestoreState(saving.LoadFile());
    }
};

TEST(SavingSystem, WritesEveryModuleInOrderAndRestoresThemInPlace) {
    EXPECT_EQ(fs::path(SavingSystem::GetGameSavePath()), platform::DataFolder::Path() / "marlow_save.json");
    {
        Counter first, second;
        second.name = "Second";
        SavingSystem saving;
        saving.AddSaveAble(first);
        saving.AddSaveAble(second);
        saving.AddSaveAble(first); // the same object again is ignored
        EXPECT_EQ(saving.Modules().size(), 2u);
        first.Count = 7;
        first.List = {5};
        second.Count = 9;
        saving.Save();
        const std::string once = FileText(SavePath());
        saving.Save();
        EXPECT_EQ(FileText(SavePath()), once);
        EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "---------Saved--------"));
    }
    const std::string text = FileText(SavePath());
    EXPECT_LT(text.find("\"Counter\""), text.find("\"Second\""));
    EXPECT_NE(text.find("\"TypeObj\": \"marlow::Counter\""), std::string::npos);
    EXPECT_NE(text.find("\n  \"Counter\": {\n    \"TypeObj\""), std::string::npos) << text; // indented

    Loaded loaded;
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "---------Loaded--------"));
    EXPECT_EQ(loaded.first.Count, 7);
    EXPECT_EQ(loaded.first.List, std::vector<int>{5}); // replaced, not merged with the constructor's {1, 2}
    EXPECT_EQ(loaded.second.Count, 9);
    EXPECT_EQ(loaded.first.restores, 1);
    EXPECT_EQ(loaded.second.restores, 1);
    EXPECT_FALSE(loaded.saving.SetAsideFile());
}

TEST(SavingSystem, TheFileIsEachModuleInItsEnvelopeInRegistrationOrderIndentedByTwoSpaces) {
    Counter first, second;
    second.name = "Second";
    first.Count = 7;
    second.List = {};
    second.Payload = "a \"quoted\" line\n";
    SavingSystem saving;
    saving.AddSaveAble(first);
    saving.AddSaveAble(second);
    saving.Save();
    EXPECT_EQ(FileText(SavePath()), R"({
  "Counter": {
    "TypeObj": "marlow::Counter",
    "Obj": {
      "Count": 7,
      "List": [
        1,
        2
      ],
      "Payload": ""
    }
  },
  "Second": {
    "TypeObj": "marlow::Counter",
    "Obj": {
      "Count": 0,
      "List": [],
      "Payload": "a \"quoted\" line\n"
    }
  }
})");
}

TEST(SavingSystem, RestoresOnlyModulesWithAStoredObject) {
    ASSERT_TRUE(platform::WriteFileAtomic(SavePath(), R"({
        "Counter": {"TypeObj": "something else entirely", "Obj": {"Count": 3}},
        "Second": {"TypeObj": "marlow::Counter"},
        "Retired": {"TypeObj": "marlow::Retired", "Obj": {"Count": 1}}
    })"));
    Loaded loaded;
    EXPECT_EQ(loaded.first.Count, 3);
    EXPECT_EQ(loaded.first.List, (std::vector<int>{1, 2})); // absent from the file: as constructed
    EXPECT_EQ(loaded.first.restores, 1);
    EXPECT_EQ(loaded.second.restores, 0); // no "Obj": left as constructed, not restored

    loaded.saving.Save();
    EXPECT_EQ(FileText(SavePath()).find("Retired"), std::string::npos); // modules no longer registered are dropped
}

TEST(SavingSystem, WithoutAFileEveryModuleStaysAsConstructed) {
    Loaded loaded;
    EXPECT_EQ(loaded.first.restores + loaded.second.restores, 0);
    EXPECT_FALSE(loaded.saving.SetAsideFile());
    EXPECT_FALSE(fs::exists(SavePath()));
}

TEST(SavingSystem, AnUnreadableFileIsKeptAsideAndTheGameStartsFresh) {
    for (const std::string& broken : {std::string(R"({"Counter": {"TypeObj": "x", "Obj": {"Cou)"),
                                      std::string("[1, 2]"), std::string("\x89PNG garbage")}) {
        ASSERT_TRUE(platform::WriteFileAtomic(SavePath(), broken));
        {
            Loaded loaded;
            EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "The save file could not be read"));
            EXPECT_EQ(loaded.first.restores + loaded.second.restores, 0);
            EXPECT_EQ(loaded.first.Count, 0);
            ASSERT_TRUE(loaded.saving.SetAsideFile());
            EXPECT_EQ(FileText(*loaded.saving.SetAsideFile()), broken);
            EXPECT_FALSE(fs::exists(SavePath()));
            loaded.first.Count = 4;
            loaded.saving.Save(); // the fresh profile does not overwrite the kept one
            EXPECT_EQ(FileText(*loaded.saving.SetAsideFile()), broken);
        }
        Loaded again;
        EXPECT_EQ(again.first.Count, 4);
        EXPECT_FALSE(again.saving.SetAsideFile());
        fs::remove(SavePath());
    }
    EXPECT_EQ(UnreadableCopies().size(), 3u);
}

TEST(SavingSystem, AMemberThatCannotBeReadKeepsACopyAndReadsTheRest) {
    const std::string text = R"({"Counter": {"TypeObj": "x", "Obj": {"Count": "lots", "List": [8]}},
                                 "Second": {"TypeObj": "x", "Obj": {"Count": 2}}})";
    ASSERT_TRUE(platform::WriteFileAtomic(SavePath(), text));
    Loaded loaded;
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Parts of Counter could not be read"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Count: expected"));
    EXPECT_EQ(loaded.first.Count, 0);
    EXPECT_EQ(loaded.first.List, std::vector<int>{8});
    EXPECT_EQ(loaded.second.Count, 2);
    EXPECT_EQ(loaded.first.restores, 1);
    ASSERT_EQ(UnreadableCopies().size(), 1u);
    EXPECT_EQ(FileText(UnreadableCopies()[0]), text);
    EXPECT_EQ(FileText(SavePath()), text);
    EXPECT_FALSE(loaded.saving.SetAsideFile()); // the profile itself was read
}

TEST(SavingSystem, AModuleSavedAsNullOrAsAnotherTypeIsReportedAndTheFileKept) {
    // Reading a null into a module would quietly give it its defaults, and the next save would write them over it.
    const std::string text = R"({"Counter": {"TypeObj": "x", "Obj": null}, "Second": 5})";
    ASSERT_TRUE(platform::WriteFileAtomic(SavePath(), text));
    Loaded loaded;
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Parts of Counter could not be read"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Counter: null where its saved state should be"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Second: 5 where its saved state should be"));
    EXPECT_EQ(loaded.first.restores + loaded.second.restores, 0);
    EXPECT_EQ(loaded.first.List, (std::vector<int>{1, 2}));
    ASSERT_EQ(UnreadableCopies().size(), 1u);
    EXPECT_EQ(FileText(UnreadableCopies()[0]), text);
}

TEST(SavingSystem, AFailedWriteLeavesTheOldFileWhole) {
    Counter counter;
    SavingSystem saving;
    saving.AddSaveAble(counter);
    counter.Count = 1;
    saving.Save();
    const std::string before = FileText(SavePath());

    // A full disk: files may not grow past a few kilobytes while this save runs.
    counter.Count = 2;
    counter.Payload.assign(64 * 1024, 'x');
    struct rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(saving.Save(), SaveWriteError);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Cannot write"));

    EXPECT_EQ(FileText(SavePath()), before);
    Loaded loaded;
    EXPECT_EQ(loaded.first.Count, 1);
}

// A payload of one repeated letter per save, large enough that each save is written in two pieces.
std::string PayloadFor(int count) { return std::string(70 * 1024, static_cast<char>('a' + count % 26)); }

TEST(SavingSystem, AProcessKilledWhileSavingAlwaysLeavesALoadableProfile) {
    engine::Random::Seed(20240105);
    int saved = 0;
    {
        Counter counter;
        SavingSystem saving;
        saving.AddSaveAble(counter);
        counter.Payload = PayloadFor(0);
        saving.Save();
    }
    constexpr int BaseKillWindowMicroseconds = 30000;
    int roundsWithFinishedSaves = 0;
    for (int round = 0; round < 200; ++round) {
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        // On a busy machine a child may need longer than the usual window to finish its first save: until one
        // round has seen a finished save, the window widens a little each round.
        const int window =
            roundsWithFinishedSaves == 0 ? BaseKillWindowMicroseconds + round * 1000 : BaseKillWindowMicroseconds;
        const int killAfterMicroseconds = engine::Random::Range(0, window);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(acks[0]);
            Counter counter;
            SavingSystem saving;
            saving.AddSaveAble(counter);
            for (int count = saved + 1;; ++count) {
                counter.Count = count;
                counter.Payload = PayloadFor(count);
                saving.Save();
                if (write(acks[1], &count, sizeof count) != sizeof count) _exit(1);
            }
        }
        close(acks[1]);
        usleep(static_cast<useconds_t>(killAfterMicroseconds));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        int lastAck = saved, value = 0;
        while (read(acks[0], &value, sizeof value) == sizeof value)
            lastAck = value;
        close(acks[0]);

        Loaded loaded;
        ASSERT_FALSE(loaded.saving.SetAsideFile()) << "round " << round;
        const int count = loaded.first.Count;
        // Either the last save that finished, or the one that was being written when the process died.
        ASSERT_TRUE(count == lastAck || count == lastAck + 1)
            << "round " << round << ": " << count << " after " << lastAck;
        ASSERT_EQ(loaded.first.Payload, PayloadFor(count)) << "round " << round;
        if (lastAck > saved) ++roundsWithFinishedSaves;
        saved = count;
    }
    // Kills landed both after finished saves and before the first save of a round could finish (how often each
    // happens depends on how busy the machine is).
    EXPECT_GT(roundsWithFinishedSaves, 0);
    EXPECT_LT(roundsWithFinishedSaves, 200);
}

} // namespace
} // namespace marlow
