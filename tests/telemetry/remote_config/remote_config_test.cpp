/*
 * Plays successive launches of the game against a scripted remote configuration server and checks
 * which values end up in force. Each launch builds a fresh SDK world, while the cached values,
 * their version and the project id stay in the preferences, which is how one launch affects the
 * next. A test therefore sets the server's template first, then constructs a launch, then reads
 * the merged tuning. The remaining tests cover the dev environment, the update record and the
 * conversion of values from text.
 */
#include <gtest/gtest.h>

#include "foundation/config/remote_config_overrides.h"
#include "foundation/config/remote_config_source.h"
#include "platform/preferences.h"
#include "platform/vendors/remote_config/remote_config_service.h"
#include "support/expect_log.h"
#include "telemetry/remote_config/activated_config.h"
#include "telemetry/remote_config/remote_config_value.h"
#include "telemetry/telemetry_fixture.h"

namespace {

using marlow::FirebaseManager;
using marlow::RemoteConfigValue;
using platform::vendors::RemoteConfigStandIn;
using testsupport::TelemetryWorld;

// The patches below touch only ExitRoomCount, so weightSpan2Room staying at 8 shows that a patch
// is merged into this document and does not replace it.
constexpr const char* ShippedGame = R"({"ExitRoomCount":2,"weightSpan2Room":8})";

// One launch of the game: the SDK starts, its remote configuration fetches what the server holds (unless offline),
// and the analytics manager handles it.
struct Launch {
    explicit Launch(bool online = true) {
        if (!online) {
            // The failure has to be scripted before the SDK starts, because the fetch begins
            // during that start. The logged error is expected, so it is allowed in advance.
            RemoteConfigStandIn::Main()->Script(RemoteConfigStandIn::Behaviour::Fail);
            testsupport::AllowLoggedError("[Firebase Remote Config] Fetch failed");
        }
        // Registration comes before StartAnalytics, which announces Firebase once while starting
        // the SDK; a later registration would miss that announcement and nothing would be fetched.
        testsupport::Analytics::RemoteConfig::KSRemoteConfigFirebase::Instance().RegisterEvent();
        manager = &sdk.StartAnalytics(true);
        sdk.Frames(5);
    }
    // The overrides are static and would outlive this object. Resetting them means a patch seen by
    // the next launch has to come from the cache or the server.
    ~Launch() { marlow::RemoteConfigOverrides::ResetForTests(); }
    // The game tuning document as the configuration loader would read it.
    std::string GameTuning() {
        std::optional<std::string> merged;
        return marlow::RemoteConfigOverrides::TryApply("Configs/GameConfig", ShippedGame, merged) ? *merged
                                                                                                  : ShippedGame;
    }

    TelemetryWorld sdk;
    FirebaseManager* manager = nullptr;
};

// The patch must arrive with its inner quotes already escaped, since the outer quotes added here
// turn it into a JSON string that holds JSON.
void ServerHolds(const std::string& version, const std::string& patch) {
    RemoteConfigStandIn::WriteTemplate({{"config_version", version},
                                        {"config_game", "\"" + patch + "\""},
                                        {"app_update_config", R"("{\"min_app_version\":0}")"}});
}

TEST(RemoteConfigCache, AHigherVersionPatchesTheTuningAndHoldsOfflineAnEqualOneChangesNothing) {
    ServerHolds("6", R"({\"ExitRoomCount\":3})");
    {
        Launch first;
        ASSERT_TRUE(first.manager->IsFetchRemoteConfigFinish());
        EXPECT_EQ(first.manager->LocalConfigVersion(), 6);
        EXPECT_EQ(first.GameTuning(), R"({"ExitRoomCount":3,"weightSpan2Room":8})");
        EXPECT_EQ(first.manager->GetRemoteConfigValue("config_version").StringValue(), "6") << "live, not cached";
    }
    {
        Launch offline(false);
        EXPECT_FALSE(offline.manager->IsFetchRemoteConfigFinish());
        EXPECT_EQ(offline.GameTuning(), R"({"ExitRoomCount":3,"weightSpan2Room":8})") << "the cache of last launch";
    }
    // The content changes from 3 to 5 but the version stays 6, so the old value must survive even
    // though the fetch succeeds.
    ServerHolds("6", R"({\"ExitRoomCount\":5})");
    {
        Launch same;
        ASSERT_TRUE(same.manager->IsFetchRemoteConfigFinish());
        EXPECT_EQ(same.GameTuning(), R"({"ExitRoomCount":3,"weightSpan2Room":8})") << "an equal version is ignored";
    }
    ServerHolds("7", R"({\"ExitRoomCount\":5})");
    {
        Launch newer;
        EXPECT_EQ(newer.GameTuning(), R"({"ExitRoomCount":5,"weightSpan2Room":8})");
        EXPECT_EQ(platform::Preferences::GetString("RemoteConfig_CachedValues").find("config_version"),
                  std::string::npos)
            << "the live keys are never cached";
    }
}

TEST(RemoteConfigCache, AVersionBeyond32BitsIsKeptWholeSoAnOlderOneNeverReplacesIt) {
    ServerHolds("5000000000", R"({\"ExitRoomCount\":4})");
    {
        Launch large;
        EXPECT_EQ(large.manager->LocalConfigVersion(), 5000000000LL);
    }
    // 5000000000 cut to 32 bits is 705032704: an older version that a cut cache would have let in.
    ServerHolds("705032705", R"({\"ExitRoomCount\":9})");
    {
        Launch older;
        // As whole numbers 705032705 is below 5000000000, so the patch with 9 is refused. Against
        // the cut value 705032704 it would be one higher and would win.
        EXPECT_EQ(older.manager->LocalConfigVersion(), 5000000000LL);
        EXPECT_EQ(older.GameTuning(), R"({"ExitRoomCount":4,"weightSpan2Room":8})");
    }
}

TEST(RemoteConfigCache, AnotherProjectsCacheIsClearedAndAnUnreadableOneCountsAsEmpty) {
    platform::Preferences::SetString("RemoteConfig_ProjectId", "another-project");
    // If this 9 were kept, the server's version 1 would count as older and its patch would be
    // ignored.
    platform::Preferences::SetString("RemoteConfig_LocalVersion", "9");
    platform::Preferences::SetString("RemoteConfig_CachedValues", R"({"config_game":"{}"})");
    ServerHolds("1", R"({\"ExitRoomCount\":3})");
    {
        Launch launch;
        EXPECT_EQ(launch.manager->LocalConfigVersion(), 1) << "version 9 of the other project was dropped";
        EXPECT_EQ(platform::Preferences::GetString("RemoteConfig_ProjectId"), marlow::ActivatedConfig::ProjectId());
    }
    platform::Preferences::SetString("RemoteConfig_CachedValues", "{not json");
    // The previous launch also stored version 1, so with a readable cache this template would be
    // an equal version and change nothing. Getting 6 proves that the damaged cache lost its
    // version too.
    ServerHolds("1", R"({\"ExitRoomCount\":6})");
    {
        Launch launch;
        EXPECT_EQ(launch.GameTuning(), R"({"ExitRoomCount":6,"weightSpan2Room":8})")
            << "an unreadable cache is version 0, so version 1 rewrites it";
    }
}

TEST(RemoteConfigEnvironment, ADevBuildKeepsItsOwnKeysAndTrustsOnlyItsOwnFetch) {
    testsupport::TelemetryWorld sdk;
    RemoteConfigStandIn::Main()->Script(RemoteConfigStandIn::Behaviour::Silence);
    sdk.StartSdk();
    auto& manager = sdk.AddAnalyticsManager();
    // The environment is set between adding the manager and starting it, which is why this test
    // spells out the steps that StartAnalytics would run in one go.
    manager.remoteConfigEnvironment = marlow::RemoteConfigEnvironment::Dev;
    sdk.Frames(1);
    manager.Init();
    sdk.Frames(4);
    EXPECT_EQ(manager.EnvironmentName(), "dev");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning, "Firebase | Environment: DEV - project"));
    EXPECT_EQ(manager.GetRemoteConfigValue("config_version").StringValue(), "0") << "not trusted: the default";
    EXPECT_EQ(manager.GetRemoteConfigValue("config_game").StringValue(), "") << "not cached";
}

TEST(AppUpdateRecord, TheFetchedRecordIsInForceForStartUpAndNullEmptiesIt) {
    RemoteConfigStandIn::WriteTemplate(
        {{"config_version", "1"}, {"app_update_config", R"("{\"min_app_version\":12,\"User_Alias\":\"Kit\"}")"}});
    {
        Launch launch;
        EXPECT_EQ(launch.manager->AppUpdateConfig().MinAppVersion, 12);
        EXPECT_EQ(launch.manager->AppUpdateConfig().UserAlias, "Kit");
        ASSERT_NE(marlow::RemoteConfigSource::Current(), nullptr);
        EXPECT_EQ(marlow::RemoteConfigSource::Current()->AppUpdateConfig().MinAppVersion, 12)
            << "start-up reads it too";
    }
    // The text null inside a JSON string is a valid record without fields, so both members fall
    // back to 0 and empty. The version is still 1: this record does not wait for a higher one.
    RemoteConfigStandIn::WriteTemplate({{"config_version", "1"}, {"app_update_config", R"("null")"}});
    Launch next;
    EXPECT_EQ(next.manager->AppUpdateConfig().MinAppVersion, 0);
    EXPECT_TRUE(next.manager->AppUpdateConfig().UserAlias.empty());
}

TEST(RemoteConfigValueText, ReadsBoolsAndNumbersFromTextAndStoresNumbersAsText) {
    struct Case {
        const char* Text;
        bool Bool;
        int32_t Int;
        double Double;
    };
    // Each row fixes a boundary: "2" is a number but not true, "12.5" is no integer and gives 0
    // instead of 12, and spaces around "-7" are ignored. Text that cannot be read gives false or
    // 0, not an error.
    const Case cases[] = {{"Yes", true, 0, 0}, {"ON", true, 0, 0},       {"2", false, 2, 2},
                          {"", false, 0, 0},   {"12.5", false, 0, 12.5}, {" -7 ", false, -7, -7}};
    for (const Case& c : cases) {
        RemoteConfigValue value(c.Text);
        EXPECT_EQ(value.BooleanValue(), c.Bool) << c.Text;
        EXPECT_EQ(value.IntegerValue(), c.Int) << c.Text;
        EXPECT_DOUBLE_EQ(value.DoubleValue(), c.Double) << c.Text;
    }
    RemoteConfigValue number;
    number.SetNumber(-42);
    // -42 in 32-bit two's complement is 0xffffffd6, as 256 - 42 = 214 = 0xd6, and the lowest byte
    // is stored first.
    EXPECT_EQ(number.ByteArrayValue(), (std::vector<uint8_t>{0xd6, 0xff, 0xff, 0xff})) << "raw bytes, low first";
    EXPECT_EQ(number.IntegerValue(), 0) << "the bytes are not a number's text";
}

} // namespace
