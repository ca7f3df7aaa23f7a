// The leaderboard's row and player frame: parts left unset are found by their names, and the player's position
// reads the same in every language.
#include <gtest/gtest.h>

#include "../current_profile.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "foundation/localization/localization_manager.h"
#include "progression/leaderboard/view/hud_leader_board.h"

namespace {

using namespace marlow;
using engine::Node;
using engine::ui::Image;
using engine::ui::Label;

// Builds small node trees with the names that the leaderboard row and the player frame search for,
// then adds the view component last so it can find its parts. The tests check that every part was
// found, pass data in through SetData and read the labels back. This helper makes one named child
// with a label, whose text can serve as a mark to tell labels apart.
Label& Text(Node& parent, const char* name, const char* text = "") {
    Label& label = parent.AddChild(name).Add<Label>();
    label.SetText(text);
    return label;
}

TEST(LeaderBoardViews, ARowFindsItsUnsetPartsByName) {
    marlow::testing::CurrentProfile profile;
    engine::World world;
    Node& row = world.Instantiate([](Node& root) {
        Node& body = root.AddChild("Item");
        body.Add<Image>();
        Node& badge = body.AddChild("RankNumberFrame");
        badge.AddChild("RankNumber").Add<Image>();
        Text(badge, "TextRankNumber");
        body.AddChild("PanelAvatarUser").AddChild("AvatarUser").Add<Image>();
        Text(body, "TextName");
        Text(body, "TextRank");
        Node& points = body.AddChild("PanelWinAmount");
        points.Add<Image>();
        Text(points, "x520");
        body.AddChild("Highlight");
        // Comes after all the children, because the component looks its parts up by name and they
        // have to exist by then.
        root.Add<ItemUserUI>();
    });
    ItemUserUI& item = *row.Get<ItemUserUI>();
    ASSERT_TRUE(item.background && item.rankBadge && item.rankNumberText && item.avatar && item.nameText &&
                item.rankText && item.pointsPanel && item.pointsText && item.highlight);
    // The row holds several images, so a background that is merely set proves little; it must be
    // the one on Item itself.
    EXPECT_EQ(&item.background->GetNode(), row.Find("Item"));
    LeaderBoardEntry entry;
    entry.Position = 4;
    entry.Name = "Ada";
    entry.RankPoint = 30;
    // This flag is what turns the highlight on.
    entry.IsPlayer = true;
    item.SetData(entry);
    EXPECT_EQ(item.rankNumberText->Text(), "4");
    EXPECT_EQ(item.nameText->Text(), "Ada");
    EXPECT_TRUE(item.highlight->ActiveSelf());
}

TEST(LeaderBoardViews, TheFrameTellsItsPositionTextFromItsTierTextAndReadsTheSameInEveryLanguage) {
    marlow::testing::CurrentProfile profile;
    engine::World world;
    Node& root = world.Instantiate([](Node& frame) {
        frame.AddChild("UserAvatarFrame").AddChild("AvatarUser").Add<Image>();
        // Two labels share the name TextRankUser, this one directly under the frame and the other
        // under Top. Their starting texts show afterwards which label became the tier and which
        // the position.
        Text(frame, "TextRankUser", "tier");
        Text(frame.AddChild("Top"), "TextRankUser", "Your rank: 7");
        Text(frame, "TextNameUser");
        Text(frame.AddChild("WinAmountFrame"), "x520");
        frame.Add<UserInfoFrameUI>();
    });
    UserInfoFrameUI& frame = *root.Get<UserInfoFrameUI>();
    ASSERT_TRUE(frame.positionText && frame.rankText && frame.nameText && frame.pointsText && frame.avatar);
    EXPECT_EQ(frame.positionText->Text(), "Your rank: 7");
    EXPECT_EQ(frame.rankText->Text(), "tier");

    // The texts are loaded before a language is chosen, and the loop then switches between
    // languages on the same frame.
    LocalizationManager::Instance().Load();
    for (const char* language : {"en", "br", "ru"}) {
        LocalizationManager::Instance().SetLanguage(language, false);
        frame.SetData(LeaderBoardPlayerInfo{.Position = 3, .IsInTop100 = true});
        EXPECT_EQ(frame.positionText->Text(), "YOUR RANK: 3") << language;
        // Outside the top hundred the frame shows a tilde and not the actual place, so 140 must
        // not appear.
        frame.SetData(LeaderBoardPlayerInfo{.Position = 140, .IsInTop100 = false});
        EXPECT_EQ(frame.positionText->Text(), "YOUR RANK: ~") << language;
    }
    // The localization manager is shared by the whole process, so English is put back for the
    // tests that follow.
    LocalizationManager::Instance().SetLanguage("en", false);
}

} // namespace
