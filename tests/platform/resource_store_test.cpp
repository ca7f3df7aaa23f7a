/*
 * Checks how resources are found by a relative path across several root folders, where an earlier
 * root hides the same path in a later one. The fixture builds two small roots on disk, with files
 * and links chosen so that each rule has a case: optional extensions, refused paths, links that
 * lead out, and listings. The last test leaves the fixture and loads a sound from the real
 * resources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data_folder.h"
#include "platform/resource_store.h"
#include "platform/sounds.h"
#include "support/expect_log.h"

namespace fs = std::filesystem;
using platform::ResourceStore;

namespace {

void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read at once.
    std::ofstream(file) << text;
}

// A data root and a generated root, with a secret beside them that links inside try to reach.
class Store : public testing::Test {
protected:
    // The data root comes first, so its "sounds/tap" wins over the generated one. The store is
    // made before any of the files, so it has to find files that appear later.
    Store() : base(platform::DataFolder::Path() / "store"), store({base / "data", base / "generated"}) {
        Put(base / "data/Configs/GameConfig.json", "{\"a\":1}");
        Put(base / "data/HUD/Popup.json", "json");
        Put(base / "data/HUD/Popup.svg", "svg");
        Put(base / "data/HUD/Deep/Panel.json", "panel");
        Put(base / "generated/sounds/tap.wav", "wav");
        Put(base / "generated/HUD/Generated.json", "made");
        Put(base / "data/sounds/tap.wav", "the data root wins");
        Put(base / "secret.txt", "secret");
        Put(base / "outside/file.json", "outside");
        // One link leads to a file outside, one to a folder outside, and the third stays within
        // the data root, so a refusal must depend on the target and not on the file being a link.
        fs::create_symlink(base / "secret.txt", base / "data/Configs/leak.json");
        fs::create_symlink(base / "outside", base / "data/Outside");
        fs::create_symlink(base / "data/HUD/Popup.json", base / "data/Configs/alias.json");
    }

    // Must stay declared before store: members are initialised in this order, and the store's
    // roots are built from base.
    fs::path base;
    ResourceStore store;
};

} // namespace

TEST_F(Store, FindsFilesWithOrWithoutTheirExtension) {
    EXPECT_EQ(store.ReadText("Configs/GameConfig"), "{\"a\":1}");
    EXPECT_EQ(store.ReadText("Configs/GameConfig.json"), "{\"a\":1}");
    // The order of the extensions is the order of preference: ".svg" is tried first here, although
    // ".json" comes first by name.
    EXPECT_EQ(store.ReadText("HUD/Popup", {".svg", ".json"}), "svg");
    EXPECT_EQ(store.ReadText("HUD/Popup", {".json"}), "json");
    EXPECT_EQ(store.ReadText("HUD/Popup"), "json"); // the first by name
    EXPECT_EQ(store.ReadText("sounds/tap"), "the data root wins");
    EXPECT_EQ(store.ReadText("HUD/Generated"), "made");
    EXPECT_EQ(store.ReadText("Configs/alias"), "json"); // a link that stays inside is fine
    EXPECT_FALSE(store.Exists("Configs/Missing"));
    EXPECT_FALSE(store.Exists("HUD/Popup", {".png"}));
    EXPECT_FALSE(store.Exists("HUD")); // a folder is not a file
}

TEST_F(Store, NoPathLeavesTheStore) {
    // A path has to be in one plain form. "Configs/./GameConfig" and "Configs//GameConfig" would
    // lead to a file that exists inside, and are refused all the same. The last entry is the full
    // path of an existing file, so it is not refused merely for being missing.
    const std::string refused[] = {"/etc/passwd",
                                   "../secret.txt",
                                   "Configs/../../secret.txt",
                                   "Configs/./GameConfig",
                                   "Configs//GameConfig",
                                   "Configs\\GameConfig",
                                   "",
                                   "Configs/GameConfig/",
                                   "Configs/Game\nConfig",
                                   (base / "secret.txt").string()};
    for (const auto& path : refused)
        EXPECT_FALSE(store.ReadText(path)) << path;
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Refused the resource path"));
    // Links inside the store that point outside it.
    EXPECT_FALSE(store.ReadText("Configs/leak"));
    // Here the folder is the link and the file itself an ordinary one, so checking only the last
    // part of the path would miss it.
    EXPECT_FALSE(store.ReadText("Outside/file"));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "leads outside the resource store"));
}

TEST_F(Store, ListsEveryFileUnderAFolder) {
    // Both roots are merged into one sorted list that goes into subfolders, with
    // "HUD/Generated.json" from the generated root.
    EXPECT_EQ(store.List("HUD"), (std::vector<std::string>{"HUD/Deep/Panel.json", "HUD/Generated.json",
                                                           "HUD/Popup.json", "HUD/Popup.svg"}));
    // A slash at the end is accepted for a folder, though ReadText refuses it for a file.
    EXPECT_EQ(store.List("HUD/", {".json"}),
              (std::vector<std::string>{"HUD/Deep/Panel.json", "HUD/Generated.json", "HUD/Popup.json"}));
    // The link that stays inside is listed under its own name, not its target's. Capitals sort
    // before small letters, so "GameConfig" precedes "alias".
    EXPECT_EQ(store.List("Configs"), (std::vector<std::string>{"Configs/GameConfig.json", "Configs/alias.json"}));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "leads outside")); // the leak is left out, and said
    EXPECT_TRUE(store.List("Outside").empty());
    EXPECT_TRUE(store.List("../outside").empty());
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Refused the resource folder"));
}

TEST(MainStore, FindsTheSoundsTheBuildSynthesised) {
    // The build renders every recipe of data/sounds into its generated folder, beside data/.
    const auto clip = platform::LoadSound("sounds/button_tap");
    // Everything below reads the clip, so a null ends the test here.
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.02);
    EXPECT_LT(clip->Length(), 0.5);
    EXPECT_EQ(platform::LoadSound("sounds/no_such_sound"), nullptr);
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "No sound at 'sounds/no_such_sound'"));
}
