/*
 * Checks how the two config controllers load their file on the first read, keep the outcome,
 * validate it and log the issues. The controllers hold static state, so the fixture resets both
 * around each test. A test writes its JSON to the scoped store before the first read, then looks
 * at the returned document, the validation and the log. A later write has no effect until a reset,
 * which stands for a new start of the game.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "foundation/config/config_test_support.h"
#include "publisher_sdk/core/config/ks_config_controller.h"
#include "support/expect_log.h"

namespace KestrelSDK::Config {
namespace {

using engine::LogLevel;
using testsupport::Logged;

// Each test starts with nothing loaded and, unless it writes its own files, an empty resource store.
class KSConfigControllerTest : public testing::Test {
protected:
    // The store member is built before this body runs, so the controllers start empty with the
    // scoped store already in place.
    KSConfigControllerTest() { Reset(); }
    // Runs while the store still exists, so no document read from it stays cached for the next
    // test.
    ~KSConfigControllerTest() override { Reset(); }
    static void Reset() {
        KSConfigController::ResetForTests();
        KSAdsConfigController::ResetForTests();
    }
    // Counts entries at the given level or a more severe one, which relies on the levels being
    // ordered by severity.
    static size_t LoggedAtLeast(LogLevel level) {
        size_t count = 0;
        for (const auto& entry : engine::Log::History())
            if (entry.Level >= level) ++count;
        return count;
    }
    testsupport::ScopedResourceStore store;
};

// Passes validation without a single issue. A package name for one platform is enough.
constexpr const char* ValidMain = R"({"configVersion": 2, "app": {"gameCode": "g", "appKey": "k",
    "packageName": {"android": "p"}}, "appsflyer": {"devKey": "d"}})";

TEST_F(KSConfigControllerTest, MissingOrEmptyFilesGiveNothingAndLogNothing) {
    // The ads file is present but empty and the main file was never written; both cases end the
    // same way. A missing ads file has no validation and so no blocking issue, unlike one that is
    // there but can't be read.
    store.Write("ks_ads_config.json", "");
    EXPECT_FALSE(KSConfigController::MainConfig());
    EXPECT_FALSE(KSConfigController::Validation());
    EXPECT_FALSE(KSAdsConfigController::Config());
    EXPECT_FALSE(KSAdsConfigController::Validation());
    EXPECT_FALSE(KSAdsConfigController::HasBlockingIssue());
    EXPECT_EQ(LoggedAtLeast(LogLevel::Warning), 0u);
}

TEST_F(KSConfigControllerTest, TheFirstReadLoadsOnceWhateverItsOutcome) {
    // A main file that can't be parsed is logged but leaves no validation result behind.
    store.Write("ks_main_config.json", "{ not json");
    EXPECT_FALSE(KSConfigController::MainConfig());
    EXPECT_TRUE(Logged(LogLevel::Error, "[KSSDK][Config] ks_main_config.json không parse được: ks_main_config.json"));
    EXPECT_FALSE(KSConfigController::Validation());

    store.Write("ks_main_config.json", ValidMain);
    EXPECT_FALSE(KSConfigController::MainConfig()); // fixed too late: seen at the next start only
    KSConfigController::ResetForTests();
    auto main = KSConfigController::MainConfig();
    ASSERT_TRUE(main);
    // Later reads hand out the same object, not an equal copy.
    EXPECT_EQ(main, KSConfigController::MainConfig());
    EXPECT_EQ(main->app->gameCode, "g");
    ASSERT_TRUE(KSConfigController::Validation());
    EXPECT_TRUE(KSConfigController::Validation()->Issues().empty());
}

TEST_F(KSConfigControllerTest, AMainDocumentOfAnotherVersionIsStillUsedAndLoggedAsAnError) {
    store.Write("ks_main_config.json", R"({"configVersion": 1, "appsflyer": {"devKey": "d"}})");
    auto main = KSConfigController::MainConfig();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->appsflyer->devKey, "d");
    // The expected text stops in the middle of the message, so Logged is given a part of it and
    // not the whole entry.
    EXPECT_TRUE(Logged(LogLevel::Error, "[KSSDK][Config] ks_main_config.json:\n  [Blocking] configVersion: Cần 2, "
                                        "đang là 1. "));
    // The closing line about ads staying off belongs to the ads document and must not appear for
    // the main one.
    EXPECT_FALSE(Logged(LogLevel::Error, "Ads sẽ KHÔNG init"));
}

TEST_F(KSConfigControllerTest, WarningsAloneGoToTheWarningLog) {
    // Only the app key is missing, which is a warning. With no blocking issue the whole report
    // goes out at warning level.
    store.Write("ks_main_config.json", R"({"configVersion": 2, "app": {"gameCode": "g", "packageName": {"ios": "p"}},
                                          "appsflyer": {"devKey": "d"}})");
    ASSERT_TRUE(KSConfigController::MainConfig());
    EXPECT_TRUE(Logged(LogLevel::Warning, "[KSSDK][Config] ks_main_config.json:\n  [Warning] app.appKey: rỗng — các "
                                          "API cần ký sẽ fail.\n"));
    EXPECT_EQ(LoggedAtLeast(LogLevel::Error), 0u);
}

TEST_F(KSConfigControllerTest, ABlockingAdsDocumentIsLoggedAndKeepsAdsOff) {
    // An empty object can be read, but its version stays 0, and that blocks.
    store.Write("ks_ads_config.json", "{}");
    auto config = KSAdsConfigController::Config();
    ASSERT_TRUE(config); // still built, so readers can look; the blocking flag is what stops ads
    EXPECT_EQ(config, KSAdsConfigController::Config());
    EXPECT_TRUE(KSAdsConfigController::HasBlockingIssue());
    EXPECT_TRUE(Logged(LogLevel::Error, "[KSSDK][Config] ks_ads_config.json:\n  [Blocking] configVersion: Cần 2, "
                                        "đang là 0. "));
    EXPECT_TRUE(Logged(LogLevel::Error, "v2.\n\n→ Ads sẽ KHÔNG init cho tới khi sửa xong các dòng [Blocking]."));
}

TEST_F(KSConfigControllerTest, AnUnreadableAdsDocumentCountsAsMissingAndBlocks) {
    // This is well-formed JSON with a wrong type, so the read fails. It leaves two log entries:
    // the reader's own message, and the blocking issue the validator gives for a document that
    // isn't there.
    store.Write("ks_ads_config.json", R"({"configVersion": 2, "enabled": "sometimes"})");
    EXPECT_FALSE(KSAdsConfigController::Config());
    EXPECT_TRUE(KSAdsConfigController::HasBlockingIssue());
    EXPECT_TRUE(Logged(LogLevel::Error, "[KSSDK][Config] ks_ads_config.json không parse được: ks_ads_config.json: "
                                        "enabled: expected a boolean"));
    EXPECT_TRUE(Logged(LogLevel::Error, "[Blocking] ks_ads_config.json: Không đọc được file (thiếu, hoặc JSON sai "
                                        "cú pháp)."));
}

TEST_F(KSConfigControllerTest, AValidAdsDocumentLogsNothing) {
    // The enabled format has a unit for one platform only, and that is enough to raise no warning.
    store.Write("ks_ads_config.json", R"({"configVersion": 2, "providers": {"android": ["max"], "ios": ["max"]},
                                         "maxSdkKey": "k", "formats": {"rewarded": {"enabled": true}},
                                         "max": {"rewarded": {"android": "r"}}})");
    auto config = KSAdsConfigController::Config();
    ASSERT_TRUE(config);
    EXPECT_FALSE(KSAdsConfigController::HasBlockingIssue());
    EXPECT_EQ(config->Resolve(KSAdProvider::Max, KSAdFormat::Rewarded, "").AdUnitId, "r");
    EXPECT_EQ(KSAdsConfigController::Validation()->Format(), "Config hợp lệ.");
    EXPECT_EQ(LoggedAtLeast(LogLevel::Warning), 0u);
}

} // namespace
} // namespace KestrelSDK::Config
