// The SDK's shipped configuration documents: they read, every member is one the SDK knows (by its exact name, as
// the SDK reads them), and they pass the validator without a single issue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/json.h"
#include "platform/resource_store.h"
#include "publisher_sdk/core/config/ks_config_controller.h"

#include "content_checks.h"

namespace KestrelSDK::Config {
namespace {

// Finds misspelt or outdated members by comparing a document's raw JSON with the record loaded
// from it, written back to JSON. Both tests take their record from the SDK's own controllers,
// check its validation result, then pass it here with its file name; an empty list means every
// name matched, letter case included. A file that cannot be read or parsed is reported by the
// EXPECT, whose && keeps an empty text from being dereferenced.
template <class T>
std::vector<std::string> UnknownMembers(const std::string& file, const T& record) {
    auto text = platform::ResourceStore::Main().ReadText(file);
    engine::json::Value document;
    EXPECT_TRUE(text && engine::json::Parse(*text, document, file));
    std::vector<std::string> unknown;
    testsupport::FindUnknownMembers(document.Read(), engine::json::ToValue(record).Read(), "", unknown,
                                    testsupport::MemberNames::Exact);
    return unknown;
}

class SdkConfigContent : public testing::Test {
protected:
    // The controllers keep static state, so it is reset on both sides of a test: nothing loaded
    // earlier leaks in, and nothing leaks out, even when an assertion ends the body early.
    SdkConfigContent() { Reset(); }
    ~SdkConfigContent() override { Reset(); }
    static void Reset() {
        KSConfigController::ResetForTests();
        KSAdsConfigController::ResetForTests();
    }
};

TEST_F(SdkConfigContent, TheMainDocumentIsKnownAndValid) {
    auto main = KSConfigController::MainConfig();
    ASSERT_TRUE(main);
    ASSERT_TRUE(KSConfigController::Validation());
    // Compares the validator's exact Vietnamese text for a valid config, so rewording that message
    // breaks both tests.
    EXPECT_EQ(KSConfigController::Validation()->Format(), "Config hợp lệ.");
    EXPECT_EQ(UnknownMembers("ks_main_config.json", *main), std::vector<std::string>{});
}

TEST_F(SdkConfigContent, TheAdsDocumentIsKnownValidAndServesRewardedAdsOnly) {
    auto config = KSAdsConfigController::Config();
    ASSERT_TRUE(config);
    EXPECT_EQ(KSAdsConfigController::Validation()->Format(), "Config hợp lệ.");
    EXPECT_FALSE(KSAdsConfigController::HasBlockingIssue());
    // Raw() supplies the record to compare, since the config object itself is a wrapper with
    // lookups around it.
    EXPECT_EQ(UnknownMembers("ks_ads_config.json", config->Raw()), std::vector<std::string>{});

    // Vector equality makes the order count: Max has to come before AdMob.
    EXPECT_EQ(config->Providers(), (std::vector<KSAdProvider>{KSAdProvider::Max, KSAdProvider::AdMob}));
    for (KSAdFormat format : {KSAdFormat::Interstitial, KSAdFormat::Banner, KSAdFormat::AppOpen, KSAdFormat::MRec,
                              KSAdFormat::NativeFullscreen, KSAdFormat::NativeInline})
        EXPECT_FALSE(config->IsFormatEnabled(format)) << engine::EnumName(format);
    EXPECT_TRUE(config->IsFormatEnabled(KSAdFormat::Rewarded));
    EXPECT_FALSE(config->MaxFloorsOf(KSAdFormat::Rewarded).empty());
    EXPECT_TRUE(config->Resolve(KSAdProvider::AdMob, KSAdFormat::Rewarded, "").IsValid());
}

} // namespace
} // namespace KestrelSDK::Config
