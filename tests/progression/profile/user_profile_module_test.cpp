/*
 * Feeds names and avatar indexes to the static functions of UserProfileModule and checks what ends
 * up in the current player's profile. The fixture installs a configuration of twelve avatars and
 * attaches a counting listener to that profile, then undoes both after the test. Tests write the
 * profile's fields directly to set a starting state, call the module, and read the same fields
 * back. The listener's count shows which of those calls announce a change. A last test runs
 * without the fixture, so the module has no profile to work on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../../campaign/model/campaign_fixture.h"
#include "campaign/matching/matching_player_config.h"
#include "campaign/matching/matching_player_module.h"
#include "progression/profile/user_profile.h"
#include "progression/profile/user_profile_module.h"

namespace marlow {
namespace {

// Counts the profile's change notices.
struct Listener : IObserver {
    int heard = 0;
    void OnObjectChanged(Observable&) override { ++heard; }
};

class UserProfiles : public testing::CampaignFixture {
protected:
    UserProfiles() {
        auto config = std::make_shared<MatchingPlayerConfig>();
        for (int i = 0; i < 12; ++i)
            config->opponentAvatars.push_back("avatar_" + std::to_string(i) + ".svg");
        // Differs from 0, so a test can tell the configured initial avatar from a zero default.
        // The valid indexes are 0 to 11.
        config->initialAvatarIndex = 4;
        MatchingPlayerModule::SetConfig(config);
        profile().AddObserver(listener);
    }
    ~UserProfiles() override {
        // The listener is a member and dies right after this body, while the profile belongs to
        // the base fixture and lives longer, so it must be detached here.
        profile().RemoveObserver(listener);
        MatchingPlayerModule::SetConfig(nullptr);
    }
    UserProfile& profile() { return data->userProfile; }
    static bool IsGeneratedName(const std::string& name) {
        // "User" plus six digits makes ten characters. Checking the size and prefix first keeps a
        // name such as "Marlo" away from stoi, which throws on text that starts with no number.
        if (name.size() != 10 || !name.starts_with("User")) return false;
        const int number = std::stoi(name.substr(4));
        return number >= 100000 && number <= 999998;
    }
    Listener listener;
};

TEST_F(UserProfiles, ANewPlayerGetsAGeneratedNameAndTheInitialAvatarAndObserversHear) {
    UserProfileModule::EnsureInitialized(true);
    EXPECT_TRUE(IsGeneratedName(profile().userName)) << profile().userName;
    EXPECT_EQ(profile().idAvatar, 4);
    // Name and avatar are both set, yet observers hear a single notice.
    EXPECT_EQ(listener.heard, 1);
}

TEST_F(UserProfiles, ALoadedProfileIsRepairedQuietly) {
    struct Case {
        std::string name;
        int avatar;
        bool renamed;
        int repairedAvatar;
    };
    // With twelve avatars, 57 is pulled down to 11 and -3 up to 0. Name and avatar are repaired
    // independently: the third case gets a new name but keeps avatar 2.
    for (const Case& c : {Case{"   ", 57, true, 11}, Case{"", -3, true, 0}, Case{"\u3000\u00a0", 2, true, 2},
                          Case{"Marlo", 5, false, 5}}) {
        profile().userName = c.name;
        profile().idAvatar = c.avatar;
        UserProfileModule::EnsureInitialized(false);
        EXPECT_EQ(IsGeneratedName(profile().userName), c.renamed) << profile().userName;
        if (!c.renamed) EXPECT_EQ(profile().userName, c.name);
        EXPECT_EQ(profile().idAvatar, c.repairedAvatar);
    }
    // The count spans all four cases, so neither the direct writes nor the repairs may notify.
    EXPECT_EQ(listener.heard, 0);
}

TEST_F(UserProfiles, NamesAreThreeToSixteenLettersDigitsOrUnderscoresOfAnyScript) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Length is counted in characters after trimming, not in bytes: sixteen Ж take 32 bytes and
    // pass, seventeen fail. "ab\xff" has three bytes but is not valid UTF-8.
    for (const Case& c :
         {Case{"ab", false}, Case{"abcdefghijklmnopq", false}, Case{"two words", false}, Case{"dash-name", false},
          Case{"   ", false}, Case{"abc", true}, Case{"Ace_99_x", true}, Case{"abcdefghijklmnop", true},
          Case{"  abc  ", true}, Case{"Пётр", true}, Case{"João_Ñ", true}, Case{"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", true},
          Case{"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", false}, Case{"ab\xff", false},
          // Letters and digits of scripts a C library knows nothing of without a locale.
          Case{"เกา๑", true}, Case{"नमन", true}, Case{"გიორგი", true}, Case{"김민준", true},
          // White space of every kind is trimmed, and none stands inside a name.
          Case{"\u3000abc\u3000", true}, Case{"\u00a0abc", true}, Case{"\u3000\u00a0", false},
          Case{"ab\u3000cd", false}})
        EXPECT_EQ(UserProfileModule::IsValidUserName(c.name), c.valid) << c.name;
}

TEST_F(UserProfiles, SettersTrimClampAndNotify) {
    EXPECT_TRUE(UserProfileModule::TrySetUserName("  Marlo_7  "));
    EXPECT_EQ(profile().userName, "Marlo_7");
    EXPECT_FALSE(UserProfileModule::TrySetUserName("no"));
    EXPECT_EQ(profile().userName, "Marlo_7");
    UserProfileModule::SetUserAvatar(40);
    EXPECT_EQ(profile().idAvatar, 11);
    EXPECT_EQ(UserProfileModule::GetAvatarSprite(), "avatar_11.svg");
    // One notice for the accepted name and one for the avatar; the refused "no" raises none.
    EXPECT_EQ(listener.heard, 2);
}

TEST_F(UserProfiles, ABlankNameShowsAsPlayer) {
    profile().userName = " \t";
    EXPECT_EQ(UserProfileModule::GetDisplayName(), "Player");
    profile().userName = "\u3000\u00a0";
    EXPECT_EQ(UserProfileModule::GetDisplayName(), "Player");
    profile().userName = "\u3000Marlo\u00a0";
    EXPECT_EQ(UserProfileModule::GetDisplayName(), "Marlo");
    profile().userName = " \t";
    // The fallback must itself be a valid name, so that saving the shown name unedited succeeds.
    EXPECT_TRUE(UserProfileModule::TrySetUserName(UserProfileModule::GetDisplayName()));
    EXPECT_EQ(profile().userName, "Player");
}

TEST(UserProfilesWithoutAPlayer, AnswerTheDefaults) {
    EXPECT_EQ(UserProfileModule::GetProfile(), nullptr);
    EXPECT_EQ(UserProfileModule::GetDisplayName(), "Player");
    EXPECT_EQ(UserProfileModule::GetAvatarIndex(), 0);
    EXPECT_FALSE(UserProfileModule::TrySetUserName("Marlo"));
    // These last two calls have no result to check; they must simply return when there is no
    // profile.
    UserProfileModule::SetUserAvatar(3);
    UserProfileModule::EnsureInitialized(true);
}

} // namespace
} // namespace marlow
