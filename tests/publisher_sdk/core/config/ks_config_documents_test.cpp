/*
 * Checks how JSON text becomes the two config documents: which defaults apply, how names are
 * matched, what null does and which message a bad text gives. Most tests read through AdsDocument
 * or MainDocument, which fail the test on a read error. The last two call ReadAdsConfig directly
 * because they need its result and the state of the document afterwards.
 */
#include <gtest/gtest.h>

#include "publisher_sdk/core/config/ks_config_documents.h"
#include "publisher_sdk/core/config/ks_config_test_support.h"

namespace KestrelSDK::Config {
namespace {

using testsupport::AdsDocument;
using testsupport::MainDocument;

TEST(KSConfigDocuments, AnEmptyObjectKeepsEveryDefault) {
    auto ads = AdsDocument("{}");
    ASSERT_TRUE(ads);
    // The default version is 0 and not the current one, so a file that leaves it out can be told
    // from an up-to-date file.
    EXPECT_EQ(ads->configVersion, 0);
    EXPECT_TRUE(ads->enabled);
    // Blocks that the text leaves out are still created. This must stop the test when it fails,
    // since the lines below dereference them.
    ASSERT_TRUE(ads->behavior && ads->formats && ads->max && ads->admob && ads->admob->native);
    EXPECT_EQ(ads->behavior->retryBaseSeconds, 4);
    EXPECT_EQ(ads->behavior->retryMaxSeconds, 64);
    EXPECT_EQ(ads->behavior->retryMaxAttempts, 6);
    // Pointers to the common type let one loop check the defaults of several format blocks.
    const std::vector<const KSFormatBehavior*> formats{ads->formats->interstitial.get(), ads->formats->banner.get(),
                                                       ads->formats->mrec.get(), ads->formats->native.get()};
    for (const KSFormatBehavior* format : formats) {
        EXPECT_FALSE(format->enabled);
        EXPECT_TRUE(format->autoLoad);
    }
    EXPECT_TRUE(ads->formats->rewarded->autoReloadAfterClose);

    auto main = MainDocument("{}");
    ASSERT_TRUE(main && main->app && main->app->packageName && main->appsflyer && main->privacy && main->facebook);
    EXPECT_EQ(main->configVersion, 0);
}

TEST(KSConfigDocuments, MembersMatchOnlyByTheirExactName) {
    // Names in the wrong case are passed over without a read error, so 9 is ignored and the retry
    // base stays 4.
    auto ads = AdsDocument(R"({"ConfigVersion": 2, "Enabled": false, "behavior": {"RetryBaseSeconds": 9}})");
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->configVersion, 0);
    EXPECT_TRUE(ads->enabled);
    EXPECT_EQ(ads->behavior->retryBaseSeconds, 4);
}

TEST(KSConfigDocuments, EntryDefaultsDifferBetweenAdmobGroupsAndNativePlacements) {
    auto ads = AdsDocument(R"({"admob": {"interstitial": [{"group": "a"}, null],
                                          "native": {"inline": [{"group": "b", "heightFraction": 0.25}]}}})");
    ASSERT_TRUE(ads);
    // The null counts toward the size, so the entries after it would keep the index they have in
    // the file.
    ASSERT_EQ(ads->admob->interstitial.size(), 2u);
    EXPECT_TRUE(ads->admob->interstitial[0]->autoLoad);
    EXPECT_FALSE(ads->admob->interstitial[1]); // a null entry stays absent
    ASSERT_EQ(ads->admob->native->inline_.size(), 1u);
    // A native placement does not load ahead unless it says so, while the AdMob group above does
    // by default.
    EXPECT_FALSE(ads->admob->native->inline_[0]->autoLoad);
    EXPECT_FLOAT_EQ(ads->admob->native->inline_[0]->heightFraction, 0.25f);
    EXPECT_TRUE(ads->admob->native->inline_[0]->UsesHeightFraction());
}

TEST(KSConfigDocuments, NullBlocksBecomeAbsent) {
    // An explicit null removes a block, whereas a block that is not mentioned, such as
    // "interstitial", keeps its defaults.
    auto ads = AdsDocument(R"({"behavior": null, "formats": {"rewarded": null}, "admob": {"native": null}})");
    ASSERT_TRUE(ads);
    EXPECT_FALSE(ads->behavior);
    EXPECT_FALSE(ads->formats->rewarded);
    EXPECT_TRUE(ads->formats->interstitial);
    EXPECT_FALSE(ads->admob->native);
}

TEST(KSConfigDocuments, TheNullDocumentReadsAsNoDocumentWithoutAnError) {
    // Starts with a document in place, so the check below proves that reading "null" clears it.
    std::shared_ptr<KSAdsConfig> document = std::make_shared<KSAdsConfig>();
    auto read = ReadAdsConfig("null", document);
    EXPECT_TRUE(read.Ok);
    EXPECT_FALSE(document);
}

TEST(KSConfigDocuments, UnreadableTextFailsWithTheReadersMessage) {
    struct Case {
        const char* Text;
        const char* InMessage;
    };
    // Each message leads to the faulty place: nested members by their path, array items by their
    // index, as in "rewardedFloors[0]" for the 7. 4294967296 is 2 to the power of 32, too large
    // for a 32-bit integer.
    for (const Case& c :
         {Case{"{\"configVersion\": 2,", "ks_ads_config.json"},
          Case{R"({"enabled": "yes"})", "enabled: expected a boolean"},
          Case{R"({"configVersion": 2.5})", "configVersion: expected a whole number"},
          Case{R"({"configVersion": 4294967296})", "configVersion: the number does not fit"},
          Case{R"({"admob": {"interstitial": {"group": "a"}}})", "admob.interstitial: expected an array"},
          Case{R"({"max": {"rewardedFloors": [7]}})", "max.rewardedFloors[0]: expected an object"},
          Case{"[1, 2]", "expected an object"}}) {
        std::shared_ptr<KSAdsConfig> document;
        auto read = ReadAdsConfig(c.Text, document);
        EXPECT_FALSE(read.Ok) << c.Text;
        EXPECT_NE(read.Error.find(c.InMessage), std::string::npos) << read.Error;
        // A failed read leaves no half-filled document behind.
        EXPECT_FALSE(document) << c.Text;
    }
}

} // namespace
} // namespace KestrelSDK::Config
