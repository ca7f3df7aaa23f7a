/*
 * Checks how remote values are laid over the shipped JSON texts: first the plain merge of two
 * texts, then the lookup from document path to remote key, then the whole way from the current
 * remote source to a merged document. The patch tests work on the one current source, which is
 * shared static state, so each opens with a RemoteScope that clears it again on every way out, a
 * failed ASSERT included.
 */
#include <gtest/gtest.h>

#include "config_test_support.h"
#include "foundation/config/remote_config_overrides.h"
#include "support/expect_log.h"

namespace {

using marlow::RemoteConfigOverrides;
using testsupport::FakeRemoteConfig;
using testsupport::Logged;

TEST(RemoteConfigMerge, ObjectsMergeDeepArraysAndScalarsReplaceNullsKeep) {
    struct Case {
        const char* Local;
        const char* Patch;
        const char* Merged;
    };
    const Case cases[] = {
        {R"({"a":1,"b":{"c":2,"d":3}})", R"({"b":{"c":5},"e":null})", R"({"a":1,"b":{"c":5,"d":3},"e":null})"},
        {R"({"list":[1,2,3]})", R"({"list":[9]})", R"({"list":[9]})"},
        {R"({"a":1})", R"({"a":null})", R"({"a":1})"},
        {R"({"a":{"x":1}})", R"({"a":7})", R"({"a":7})"},
        // A key that differs only in case is added beside the document's, not merged into it.
        {R"({"CoinDefault":1})", R"({"coindefault":2})", R"({"CoinDefault":1,"coindefault":2})"},
        // A patch that is not an object replaces the document whole.
        {R"({"a":1})", R"([1,2])", R"([1,2])"},
        {R"({"a":1})", "null", "null"},
        // Comments are skipped, and text after the first value is not looked at.
        {"{\"a\":1} // shipped", "/* patch */ {\"a\":2} trailing", R"({"a":2})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteConfigOverrides::Merge(c.Local, c.Patch), c.Merged) << c.Local << " + " << c.Patch;
}

TEST(RemoteConfigMerge, TextThatIsNotJsonThrows) {
    EXPECT_THROW(RemoteConfigOverrides::Merge(R"({"a":1})", "{CoinDefault:"), marlow::JsonParseError);
    // An empty document is an error even with a valid patch; it does not count as an empty object.
    EXPECT_THROW(RemoteConfigOverrides::Merge("", R"({"a":1})"), marlow::JsonParseError);
    EXPECT_THROW(RemoteConfigOverrides::Parse("not json"), marlow::JsonParseError);
}

TEST(RemoteConfigKeys, OnlyTheTwentyOnePatchableDocumentsHaveKeys) {
    std::string key;
    EXPECT_TRUE(RemoteConfigOverrides::TryGetKey("Configs/GameConfig", key));
    EXPECT_EQ(key, "config_game");
    EXPECT_TRUE(RemoteConfigOverrides::TryGetKey("SevenDayChallenge/SevenDayChallengeConfig", key));
    EXPECT_EQ(key, "config_seven_day_challenge");
    EXPECT_TRUE(RemoteConfigOverrides::TryGetKey("Configs/ItemConfig/EquipmentItems", key));
    EXPECT_EQ(key, "config_equipment_items");
    EXPECT_FALSE(RemoteConfigOverrides::TryGetKey("Configs/LeaderBoardConfig", key));
    // The path must match exactly: other letter case or an added file extension finds no key.
    EXPECT_FALSE(RemoteConfigOverrides::TryGetKey("configs/gameconfig", key));
    EXPECT_FALSE(RemoteConfigOverrides::TryGetKey("Configs/GameConfig.json", key));
}

TEST(RemoteConfigPatch, NeedsTheAnalyticsManagerItsSwitchAndANonBlankValue) {
    // The scope clears at its end, not at its start, so the check before Install relies on no
    // earlier test having left a source set.
    testsupport::RemoteScope scope;
    std::string patch;
    // No analytics manager at all.
    EXPECT_FALSE(RemoteConfigOverrides::TryGetPatch("Configs/GameConfig", patch));

    auto remote = FakeRemoteConfig::Install();
    remote->Values["config_game"] = R"({"CoinDefault":777})";
    remote->Values["config_shop"] = "  \n ";
    remote->Enabled = false;
    EXPECT_FALSE(RemoteConfigOverrides::TryGetPatch("Configs/GameConfig", patch));
    EXPECT_FALSE(RemoteConfigOverrides::TryGetPatch("Configs/ShopConfig", patch));
    int notices = 0;
    // Two lookups ran while the switch was off, so a count of 1 shows that the second stayed
    // quiet; a plain search of the log could not tell one notice from two.
    for (const auto& entry : engine::Log::History())
        if (entry.Message.find("[RemoteConfig] Disabled on FirebaseManager") != std::string::npos) ++notices;
    EXPECT_EQ(notices, 1) << "the disabled notice is written once per run";

    remote->Enabled = true;
    EXPECT_FALSE(RemoteConfigOverrides::TryGetPatch("Configs/ShopConfig", patch)) << "a blank value is no patch";
    EXPECT_FALSE(RemoteConfigOverrides::TryGetPatch("Configs/LeaderBoardConfig", patch));
    ASSERT_TRUE(RemoteConfigOverrides::TryGetPatch("Configs/GameConfig", patch));
    EXPECT_EQ(patch, R"({"CoinDefault":777})");
    // The 7 is the default Version of FakeRemoteConfig.
    EXPECT_TRUE(Logged(engine::LogLevel::Info,
                       R"([RemoteConfig] Configs/GameConfig <- config_game (config_version 7): {"CoinDefault":777})"));
}

TEST(RemoteConfigPatch, ABrokenPatchLeavesTheShippedText) {
    testsupport::RemoteScope scope;
    auto remote = FakeRemoteConfig::Install();
    remote->Values["config_game"] = R"({"CoinDefault":)";
    // Starts filled so that the test can see a failed apply empty it, rather than leave an old
    // value for the caller to use.
    std::optional<std::string> merged = "stale";
    EXPECT_FALSE(RemoteConfigOverrides::TryApply("Configs/GameConfig", R"({"CoinDefault":5})", merged));
    EXPECT_FALSE(merged.has_value());
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error, "[RemoteConfig] Invalid patch for Configs/GameConfig, use local config"));

    // The same source now holds a good value, and the next call picks it up, so the earlier
    // failure is not remembered.
    remote->Values["config_game"] = R"({"GemDefault":9})";
    EXPECT_TRUE(RemoteConfigOverrides::TryApply("Configs/GameConfig", R"({"CoinDefault":5})", merged));
    EXPECT_EQ(merged, R"({"CoinDefault":5,"GemDefault":9})");
}

} // namespace
