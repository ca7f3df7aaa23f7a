/*
 * Checks how the game keeps data on disk: files replaced as a whole, the folder they live in, and
 * the preferences stored there as JSON. The tests write real files below
 * platform::DataFolder::Path() and compare its full listing, so that folder has to be empty when
 * such a test starts. The preference tests read values back through a second store, which shows
 * that they came from the file and not from memory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/preferences.h"
#include "support/expect_log.h"

namespace fs = std::filesystem;

namespace {

// Lists the names directly inside the folder, without their paths. They are sorted because
// directory_iterator promises no order and the tests compare whole lists.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(AtomicFile, ReplacesWholeFilesAndLeavesNothingBehind) {
    const fs::path file = platform::DataFolder::Path() / "save.json";
    ASSERT_TRUE(platform::WriteFileAtomic(file, "first"));
    ASSERT_TRUE(platform::WriteFileAtomic(file, "second"));
    EXPECT_EQ(platform::ReadFile(file), "second");
    EXPECT_EQ(FilesIn(platform::DataFolder::Path()), std::vector<fs::path>{"save.json"});

    // The folder "missing" is not created on the way: the write returns false and logs an error.
    EXPECT_FALSE(platform::WriteFileAtomic(platform::DataFolder::Path() / "missing" / "save.json", "x"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Cannot write"));
}

TEST(AtomicFile, ACrashMidWriteKeepsTheOldContent) {
    const fs::path file = platform::DataFolder::Path() / "save.json";
    ASSERT_TRUE(platform::WriteFileAtomic(file, "the old save"));
    // The crash below is staged in the child process of EXPECT_EXIT, and the probe is set there
    // only. _exit runs no destructors, so nothing tidies up the temporary file, just as in a real
    // crash.
    const std::string big(300 * 1024, 'n');
    // The child process dies abruptly after the first piece of the new content reached its temporary file.
    EXPECT_EXIT(
        {
            platform::SetAtomicWriteProbe([](std::size_t) { _exit(3); });
            platform::WriteFileAtomic(file, big);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(platform::ReadFile(file), "the old save");
    EXPECT_EQ(FilesIn(platform::DataFolder::Path()).size(), 2u); // the crash left its temporary file

    // The parent has no probe, so this write runs to its end. It must succeed despite the leftover
    // file and also clear it away.
    ASSERT_TRUE(platform::WriteFileAtomic(file, big));
    EXPECT_EQ(platform::ReadFile(file), big);
    EXPECT_EQ(FilesIn(platform::DataFolder::Path()), std::vector<fs::path>{"save.json"});
}

TEST(DataFolder, FollowsXdgAndTheCommandLine) {
    const fs::path folder = platform::DataFolder::Path() / "chosen" / "deeper";
    // Creates both missing levels, "chosen" and "deeper".
    ASSERT_TRUE(platform::DataFolder::Use(folder));
    EXPECT_EQ(platform::DataFolder::Path(), folder);
    EXPECT_TRUE(fs::is_directory(folder));

    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer from getenv. After that savedXdg
    // only tells whether the variable was set.
    const std::string saved = savedXdg ? savedXdg : "";
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(platform::DataFolder::Default(), fs::path("/xdg/data/marlow"));
    // The XDG rules have relative paths ignored, so the default under "share" is used. Only the
    // last two parts are compared, as the rest depends on the user's home.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(platform::DataFolder::Default().filename(), "marlow");
    EXPECT_EQ(platform::DataFolder::Default().parent_path().filename(), "share");
    if (savedXdg)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(Preferences, RoundTripThroughTheFile) {
    const fs::path file = platform::DataFolder::Path() / "prefs.json";
    {
        platform::PreferenceStore store(file);
        store.SetInt("MusicEnable", 1);
        // The smallest int. It is written as a subtraction because 2147483648 does not fit an int,
        // so the plain negative literal would have a wider type.
        store.SetInt("Big", -2147483647 - 1);
        store.SetFloat("MusicVolume", 0.3f);
        // A whole number must still come back as a float; if it were written as a plain 1 and
        // taken for an int, GetFloat would give its fallback.
        store.SetFloat("Whole", 1.0f);
        // Quotes, a line break and letters outside ASCII all need correct escaping or encoding to
        // survive the file.
        store.SetString("LanguageCode", "ru \"Русский\"\n");
        store.SetString("Gone", "x");
        store.DeleteKey("Gone");
        EXPECT_FALSE(platform::ReadFile(file)); // nothing reaches the disk before Save
        ASSERT_TRUE(store.Save());
    }
    platform::PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("MusicEnable"), 1);
    EXPECT_EQ(store.GetInt("Big"), -2147483647 - 1);
    EXPECT_EQ(store.GetFloat("MusicVolume"), 0.3f);
    EXPECT_EQ(store.GetFloat("Whole"), 1.0f);
    EXPECT_EQ(store.GetString("LanguageCode"), "ru \"Русский\"\n");
    EXPECT_FALSE(store.HasKey("Gone"));
    // A key read as another kind than it holds, or absent, gives the fallback.
    EXPECT_EQ(store.GetInt("MusicVolume", 7), 7);
    EXPECT_EQ(store.GetFloat("MusicEnable", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("Missing", "fallback"), "fallback");
    EXPECT_NE(platform::ReadFile(file)->find("0.3"), std::string::npos);
}

TEST(Preferences, DamagedFileStartsEmptyAndTheGameStoreFollowsTheDataFolder) {
    ASSERT_TRUE(platform::WriteFileAtomic(platform::DataFolder::Path() / platform::Preferences::FileName, "{oops"));
    // A file that cannot be parsed counts as empty, and the store can still be written and saved
    // afterwards.
    EXPECT_FALSE(platform::Preferences::HasKey("SoundFXEnable"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "is damaged"));
    platform::Preferences::SetInt("SoundFXEnable", 0);
    ASSERT_TRUE(platform::Preferences::Save());
    // The fallback is 1, so the 0 can only have come from the file.
    EXPECT_EQ(platform::PreferenceStore(platform::DataFolder::Path() / "preferences.json").GetInt("SoundFXEnable", 1),
              0);

    // Once the data folder changes, the shared preferences read from the new folder, where the key
    // was never saved.
    ASSERT_TRUE(platform::DataFolder::Use(platform::DataFolder::Path() / "other"));
    EXPECT_FALSE(platform::Preferences::HasKey("SoundFXEnable"));

    // A number beyond a float's range is no volume: that key keeps its fallback, the others are read.
    const fs::path huge = platform::DataFolder::Path() / "huge.json";
    // The largest float is about 3.4e38, so -1e39 is valid JSON but has no finite float value.
    ASSERT_TRUE(platform::WriteFileAtomic(huge, R"({"MusicVolume": -1e39, "SoundVolume": 0.5})"));
    const platform::PreferenceStore store(huge);
    EXPECT_EQ(store.GetFloat("MusicVolume", 0.7f), 0.7f);
    EXPECT_EQ(store.GetFloat("SoundVolume"), 0.5f);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Ignored 'MusicVolume'"));
}
