/*
 * Checks how the game remembers the versions it has run as and when it demands an update. The
 * tests write the inputs, a version asset, stored history text and remote settings, and then ask
 * the checker and the two histories for their answers. All three classes keep what they have read,
 * so each change of input has to be followed by a Forget, which the fixture's helpers and
 * destructor take care of. One history holds the numeric client version, the other the build's
 * version name.
 */
#include <gtest/gtest.h>

#include "../config/config_test_support.h"
#include "foundation/startup/app_version_checker.h"
#include "foundation/startup/app_version_history.h"
#include "platform/device.h"
#include "platform/preferences.h"
#include "support/expect_log.h"

namespace {

using marlow::AppBuildVersionHistory;
using marlow::AppVersionChecker;
using marlow::AppVersionHistory;
using testsupport::Logged;

// A build whose data asset carries the given client version (none: the asset is missing).
class VersionTest : public testing::Test {
protected:
    // Each call replaces the whole store, so nothing of the former asset remains when no version
    // is given. The checker is told to forget last, so its next read meets the new asset.
    void SetClientVersion(std::optional<int> version) {
        store_.emplace();
        if (version) store_->Write("RemoteConfigVersionConfig.json", "{\"version\": " + std::to_string(*version) + "}");
        AppVersionChecker::Forget();
    }
    // Writes the text straight into the preferences, past the history classes, so a test can plant
    // broken text as well as a valid list.
    void SetStoredHistory(const char* key, const std::string& text) {
        platform::Preferences::SetString(key, text);
        AppVersionHistory::Forget();
        AppBuildVersionHistory::Forget();
    }
    ~VersionTest() override {
        AppVersionChecker::Forget();
        AppVersionHistory::Forget();
        AppBuildVersionHistory::Forget();
    }

    // Optional so that a test can replace the store several times; emplace destroys the former one
    // before it builds the next.
    std::optional<testsupport::ScopedResourceStore> store_;
    testsupport::RemoteScope remoteScope_;
};

TEST_F(VersionTest, AVersionIsRecordedUnlessItIsTheLastOne) {
    SetStoredHistory("AppVersionHistory", "[3,4]");
    SetClientVersion(4);
    // The last entry is already 4, so nothing is added and the previous version stays 3.
    EXPECT_FALSE(AppVersionHistory::RecordCurrentVersion());
    EXPECT_EQ(AppVersionHistory::PreviousVersion(), 3);
    EXPECT_EQ(AppVersionHistory::FirstVersion(), 3);

    SetClientVersion(3);
    // Only the last entry is compared. 3 stands earlier in the list but not at its end, so it is
    // recorded again.
    EXPECT_TRUE(AppVersionHistory::RecordCurrentVersion());
    EXPECT_EQ(AppVersionHistory::History(), (std::vector{3, 4, 3}));
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "AppVersionHistory | Recorded version 3, history [3,4,3]"));
    // Drops the copy in memory, so the next call has to read the list back from the preferences.
    AppVersionHistory::Forget();
    EXPECT_EQ(AppVersionHistory::History(), (std::vector{3, 4, 3})) << "stored in the preferences";
    EXPECT_EQ(platform::Preferences::GetString("AppVersionHistory"), "[3,4,3]");
}

TEST_F(VersionTest, AnEmptyHistoryHasNoFirstOrPreviousVersion) {
    SetClientVersion(std::nullopt);
    EXPECT_FALSE(AppVersionHistory::RecordCurrentVersion()) << "no data asset, no version";
    EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                       "AppVersionChecker | RemoteConfigVersionConfig missing in Resources, skip update check"));
    // An empty history answers -1 for the numeric versions and an empty text for the build name.
    EXPECT_EQ(AppVersionHistory::FirstVersion(), -1);
    EXPECT_EQ(AppVersionHistory::PreviousVersion(), -1);
    EXPECT_EQ(AppBuildVersionHistory::FirstVersion(), "");
}

TEST_F(VersionTest, ACorruptHistoryIsLoggedAndStartsOverAtTheNextRecord) {
    SetStoredHistory("AppVersionHistory", "[3,");
    SetClientVersion(5);
    // Reading broken text gives an empty list and leaves the stored text alone; recording then
    // replaces it with a list of just the new version.
    EXPECT_TRUE(AppVersionHistory::History().empty());
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "AppVersionHistory | Invalid history json: "));
    EXPECT_EQ(platform::Preferences::GetString("AppVersionHistory"), "[3,") << "kept until the next record";
    EXPECT_TRUE(AppVersionHistory::RecordCurrentVersion());
    EXPECT_EQ(platform::Preferences::GetString("AppVersionHistory"), "[5]");
}

TEST_F(VersionTest, TheBuildNameHistoryRecordsThePlatformsVersionName) {
    SetStoredHistory("AppBuildVersionHistory", "[\"0.9.0\"]");
    EXPECT_TRUE(AppBuildVersionHistory::RecordCurrentVersion());
    // A second record of the same build adds nothing.
    EXPECT_FALSE(AppBuildVersionHistory::RecordCurrentVersion());
    EXPECT_EQ(AppBuildVersionHistory::History(), (std::vector<std::string>{"0.9.0", platform::Device::AppVersion()}));
    EXPECT_EQ(AppBuildVersionHistory::PreviousVersion(), "0.9.0");
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "AppBuildVersionHistory | Recorded build " +
                                                   platform::Device::AppVersion() + ", history [0.9.0," +
                                                   platform::Device::AppVersion() + "]"));
}

TEST_F(VersionTest, AnUpdateIsForcedOnlyBelowAPositiveMinimum) {
    struct Case {
        int Minimum;
        std::optional<int> Client;
        bool Forced;
    };
    // Equal versions pass and 4 below 5 is forced. A minimum of 0 or -3 forces nobody, and neither
    // does 9 when the client version is unknown.
    const Case cases[] = {{5, 5, false}, {5, 4, true}, {0, 1, false}, {-3, 1, false}, {9, std::nullopt, false}};
    EXPECT_FALSE(AppVersionChecker::IsForceUpdateRequired()) << "no analytics manager";
    auto remote = testsupport::FakeRemoteConfig::Install();
    for (const Case& c : cases) {
        SetClientVersion(c.Client);
        remote->AppUpdate.MinAppVersion = c.Minimum;
        EXPECT_EQ(AppVersionChecker::IsForceUpdateRequired(), c.Forced) << c.Minimum << " " << c.Client.value_or(-1);
    }
}

TEST_F(VersionTest, TheStoreLinkFallsBackToThePackagesStorePage) {
    const std::string fallback = "market://details?id=" + platform::Device::PackageId();
    EXPECT_EQ(AppVersionChecker::GetStoreUrl(), fallback);
    auto remote = testsupport::FakeRemoteConfig::Install();
    // A link of nothing but spaces counts as no link, and the one below loses the spaces and line
    // break around it.
    remote->AppUpdate.AndroidStoreUrl = "   ";
    EXPECT_EQ(AppVersionChecker::GetStoreUrl(), fallback);
    remote->AppUpdate.AndroidStoreUrl = "  https://example.org/marlow \n";
    EXPECT_EQ(AppVersionChecker::GetStoreUrl(), "https://example.org/marlow");
}

// Runs without the fixture and its replaced store, so the version comes from the asset that ships
// with the game.
TEST(RemoteConfigVersionConfig, TheShippedBuildHasAClientVersion) {
    AppVersionChecker::Forget();
    EXPECT_GE(AppVersionChecker::GetClientVersion(), 1);
}

} // namespace
