// The test runner: every test starts with a clean log, and an error that the test did not expect fails it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "engine/anim/rig.h"
#include "engine/core/log.h"
#include "engine/render/atlas.h"
#include "platform/data_folder.h"
#include "platform/links.h"
#include "platform/resource_store.h"
#include "support/expect_log.h"

namespace {

std::vector<std::string>& Allowed() {
    static std::vector<std::string> allowed;
    return allowed;
}

class LogGuard : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        engine::Log::ClearHistory();
        Allowed().clear();
        // Each test writes into a data folder of its own, and never opens a link on the desktop.
        std::string folder = (std::filesystem::temp_directory_path() / "marlow-test-XXXXXX").string();
        if (mkdtemp(folder.data())) {
            dataFolder_ = folder;
            platform::DataFolder::Use(dataFolder_);
        }
        platform::Links::SetOpener([](const std::string&) { return true; });
    }
    void OnTestEnd(const testing::TestInfo&) override {
        std::error_code ignored;
        if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_, ignored);
        dataFolder_.clear();
        for (const auto& entry : engine::Log::History()) {
            if (entry.Level != engine::LogLevel::Error) continue;
            bool allowed = false;
            for (const auto& text : Allowed())
                if (entry.Message.find(text) != std::string::npos) allowed = true;
            if (!allowed) ADD_FAILURE() << "unexpected logged error: " << entry.Message;
        }
    }

    std::filesystem::path dataFolder_;
};

} // namespace

namespace testsupport {
void AllowLoggedError(std::string text) { Allowed().push_back(std::move(text)); }
} // namespace testsupport

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    testing::UnitTest::GetInstance()->listeners().Append(new LogGuard);
    // Pictures and figures come from the resource store, as in the game; a test may set readers of its own. Any
    // test that opens the main scene draws the home screen's pictures and its boss.
    const auto readResource = [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); };
    engine::render::PictureStore::Main().SetReader(readResource);
    engine::RigLibrary::Main().SetReader(readResource);
    return RUN_ALL_TESTS();
}
