/*
 * Checks two things the SDK keeps between launches: the user id in a file and the user source in
 * the preferences. The identity tests write or read the id file around KSIdentity::Initialize and
 * use ResetForTests to play a new launch. The attribution test runs a table of stored sources and
 * incoming statuses through KSAttribution::Resolve, then compares the stored source with the event
 * that was or was not raised.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/data_folder.h"
#include "platform/preferences.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "support/expect_log.h"

namespace {

using namespace testsupport;

std::filesystem::path IdFile() { return platform::DataFolder::Path() / "no_backup" / "ks_user_id"; }

void WriteIdFile(const std::string& text) {
    // An output stream does not create folders, so they are made first. The stream is a temporary
    // and closes at the end of its statement, so the text is on file before Initialize reads it.
    std::filesystem::create_directories(IdFile().parent_path());
    std::ofstream(IdFile()) << text;
}

std::string ReadIdFile() {
    // A missing file gives an empty string, not an error.
    std::ifstream in(IdFile());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsLowerUuid(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        // The groups are 8-4-4-4-12 characters long, so dashes belong at 8, 13, 18 and 23: 32
        // digits and 4 dashes make 36.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Compared both ways: a dash in the wrong place is refused as well as a missing one.
        if (dash != (id[i] == '-')) return false;
        // The cast is needed because these functions are undefined for negative char values.
        if (!dash && !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
        if (std::isupper(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

// The identity is static state, so it is reset on both sides of each test to keep an id from
// passing between tests.
class IdentityTest : public testing::Test {
protected:
    IdentityTest() { KSIdentity::ResetForTests(); }
    ~IdentityTest() override { KSIdentity::ResetForTests(); }
};

TEST_F(IdentityTest, TheFirstRunMakesAnIdAndTheNextRunReadsIt) {
    KSIdentity::Initialize();
    const std::string first = KSIdentity::UserId();
    EXPECT_TRUE(IsLowerUuid(first)) << first;
    EXPECT_EQ(ReadIdFile(), first);
    // The reset forgets the id in memory but leaves the file, so an equal id afterwards can only
    // have been read back.
    KSIdentity::ResetForTests(); // the next launch
    KSIdentity::Initialize();
    EXPECT_EQ(KSIdentity::UserId(), first);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "[Identity] user_id = " + first));
}

TEST_F(IdentityTest, WhatTheFileHoldsDecidesWhetherItIsKept) {
    struct Case {
        std::string Content;
        bool Kept;
        std::string Id;
    };
    // A valid id loses its trailing newline but keeps its upper case; text that is not an id, or
    // an empty file, is replaced.
    for (const Case& c : {Case{"0f8fad5b-d9cb-469f-a165-70867728950e\n", true, "0f8fad5b-d9cb-469f-a165-70867728950e"},
                          Case{"0F8FAD5B-D9CB-469F-A165-70867728950E", true, "0F8FAD5B-D9CB-469F-A165-70867728950E"},
                          Case{"player-1", false, ""}, Case{"", false, ""}}) {
        SCOPED_TRACE(c.Content);
        KSIdentity::ResetForTests();
        WriteIdFile(c.Content);
        KSIdentity::Initialize();
        if (c.Kept) {
            EXPECT_EQ(KSIdentity::UserId(), c.Id);
        } else {
            EXPECT_TRUE(IsLowerUuid(KSIdentity::UserId()));
            EXPECT_EQ(ReadIdFile(), KSIdentity::UserId()) << "the new id replaces the file";
        }
    }
}

TEST(Attribution, OnlyAFirstLaunchOrAFirstCampaignIsStored) {
    struct Case {
        const char* Name;
        KSUserSource Stored;
        const char* Status;
        bool FirstLaunch;
        KSUserSource After;
        bool Raised;
    };
    // A first launch stores any status it knows, even over an older source. A later launch stores
    // only a campaign, and only when nothing is stored yet. The status is matched without regard
    // to case: "Non-organic" and "non-organic" both lead to Campaign.
    for (const Case& c : {
             Case{"campaign on the first launch", KSUserSource::Unknown, "Non-organic", true, KSUserSource::Campaign,
                  true},
             Case{"organic later changes nothing", KSUserSource::Unknown, "Organic", false, KSUserSource::Unknown,
                  false},
             Case{"campaign later after organic", KSUserSource::Organic, "non-organic", false, KSUserSource::Organic,
                  false},
             Case{"campaign later with nothing stored", KSUserSource::Unknown, "non-organic", false,
                  KSUserSource::Campaign, true},
             Case{"a first launch overwrites", KSUserSource::Campaign, "organic", true, KSUserSource::Organic, true},
             Case{"an unknown status", KSUserSource::Unknown, "pending", true, KSUserSource::Unknown, false},
         }) {
        SCOPED_TRACE(c.Name);
        platform::Preferences::DeleteAll();
        // Unknown is set up as an absent key, the state of a fresh install, and not as a stored
        // number.
        if (c.Stored != KSUserSource::Unknown) platform::Preferences::SetInt("KSUserSource", int(c.Stored));
        std::optional<KSUserSource> raised;
        const auto token = KSPublicEvent::Attribution::OnUserSourceResolved.Add([&](KSUserSource s) { raised = s; });
        KSAttribution::Resolve(c.Status, c.FirstLaunch, "ad_network_x", "summer");
        // The handler writes to a local of this loop pass, so it must be removed before the pass
        // ends.
        KSPublicEvent::Attribution::OnUserSourceResolved.Remove(token);
        EXPECT_EQ(KSSDK::GetUserSource(), c.After);
        EXPECT_EQ(raised.has_value(), c.Raised);
        if (c.Raised) {
            EXPECT_EQ(*raised, c.After);
            EXPECT_EQ(KSSDK::GetMediaSource(), "ad_network_x");
            EXPECT_EQ(KSSDK::GetCampaignName(), "summer");
        }
        EXPECT_EQ(KSSDK::IsFromUACampaign(), c.After == KSUserSource::Campaign);
    }
}

} // namespace
