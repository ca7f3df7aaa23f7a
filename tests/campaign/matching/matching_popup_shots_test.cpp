// Plays the opponent search offscreen and photographs its phases and the profile editor (to $MARLOW_SHOT_DIR when
// set, else the test's temporary folder), checking the flow's timeline on the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "campaign/matching/matching_player_config.h"
#include "campaign/matching/matching_player_module.h"
#include "campaign/matching/view/item_player_info_ui.h"
#include "campaign/matching/view/matching_opponent_carousel.h"
#include "campaign/matching/view/popup_matching_player.h"
#include "engine/core/clock.h"
#include "engine/input/event_system.h"
#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_system.h"
#include "foundation/game/game_manager.h"
#include "foundation/localization/localization_manager.h"
#include "platform/resource_store.h"
#include "platform/window.h"
#include "progression/profile/user_profile.h"
#include "progression/profile/user_profile_module.h"
#include "progression/profile/view/popup_edit_user_profile.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/kit/kit.h"
#include "ui/popups/shared_popups.h"
#include "ui/sprites/sprite_store_config.h"

#include "support/offscreen_shots.h"

namespace {

using namespace marlow;

// Steps the search and the editor frame by frame, so the frame counts in the tests are part of the
// timeline: lengthening a phase of the popup means adjusting the waits that come after it.
class MatchingShots : public testsupport::OffscreenShots {
protected:
    void RegisterViews() override {
        RegisterSharedPopups();
        RegisterMatchingViews();
        RegisterUserProfileViews();
    }
    void TearDown() override {
        OffscreenShots::TearDown();
        // The document and the match are static and would otherwise carry the shortened search
        // over into the next test.
        MatchingPlayerModule::SetConfig(nullptr);
        MatchingPlayerModule::ResetState();
    }
    // Starts from a copy of the current document, so names, avatars and offsets stay as they are
    // and only the delay changes. The request opens the popup itself; the last line merely fetches
    // it from the popup manager.
    PopupMatchingPlayer* OpenSearch(float searchSeconds) {
        auto config = std::make_shared<MatchingPlayerConfig>(MatchingPlayerModule::Config());
        // Equal limits take the chance out of the search time, without which the frame counts in
        // the tests could not be fixed.
        config->searchDelayMin = config->searchDelayMax = searchSeconds;
        MatchingPlayerModule::SetConfig(config);
        MatchingPlayerModule::RequestBattleForZone("Chapter_Apartment");
        return PopupManagerHUD::Instance()->GetHUD<PopupMatchingPlayer>();
    }
    static std::string StatusOf(const PopupMatchingPlayer& popup) {
        return popup.statusText ? popup.statusText->Text() : std::string();
    }
};

TEST_F(MatchingShots, TheSearchRunsThroughItsPhasesAndHidesAfterGoBattle) {
    PopupMatchingPlayer* popup = OpenSearch(2.0f);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_EQ(MatchingPlayerModule::PendingZoneId(), "Chapter_Apartment");
    ASSERT_TRUE(MatchingPlayerModule::HasActiveMatch());
    Frames(24); // curtains half way in
    Shot("matching_1_intro");
    Frames(48); // curtains in, versus mark grown, content fading in
    // The search: dots step every 0.45 s, so a 2 s search reads one, two, three, one, two dots.
    std::vector<std::string> statuses;
    // Only changes of the text are recorded, so each step of the dots gives one entry. The
    // condition is tested before the push, which keeps the "found" text out of the list. The limit
    // of 150 frames ends the loop if the search never finds anybody.
    for (int frame = 0; frame < 150 && StatusOf(*popup) != Loc::Get("matching_found"); ++frame) {
        if (statuses.empty() || statuses.back() != StatusOf(*popup)) statuses.push_back(StatusOf(*popup));
        if (frame == 60) Shot("matching_2_search");
        Frames(1);
    }
    const std::string base = Loc::Get("matching_searching");
    // In 2 s the dots step at 0.45, 0.9, 1.35 and 1.8 s, which gives five readings with the first.
    // After three dots the count starts again at one.
    EXPECT_EQ(statuses, (std::vector<std::string>{base + ".", base + "..", base + "...", base + ".", base + ".."}));
    Frames(30); // the reveal has grown
    Shot("matching_3_found");
    ASSERT_NE(popup->Carousel(), nullptr);
    // The card that the carousel stops on must be the opponent the module has chosen, not one of
    // the decoys that passed by.
    EXPECT_EQ(popup->Carousel()->GetRevealItem()->textName->Text(), MatchingPlayerModule::CurrentMatch()->DisplayName);
    Frames(62); // the hold, then "Go Battle"
    EXPECT_TRUE(popup->BattleStartRequested());
    Frames(30);
    Shot("matching_4_go_battle");
    Frames(120);
    // Nobody closes the popup here: after the battle is requested, the flow runs to its end and
    // hides it.
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(popup->IsFlowRunning());
}

TEST_F(MatchingShots, ASecondSearchStartsFreshAndCancellingKeepsThePendingChapter) {
    PopupMatchingPlayer* popup = OpenSearch(0.2f);
    ASSERT_NE(popup, nullptr);
    // With a search of 0.2 s, these frames end in the hold after the reveal: the opponent is found
    // but the battle is not yet requested. A longer wait could let the battle start before the
    // cancel is tried.
    Frames(100);
    ASSERT_EQ(StatusOf(*popup), Loc::Get("matching_found"));
    popup->OnButtonBack();
    Frames(20);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(popup->BattleStartRequested());
    EXPECT_EQ(MatchingPlayerModule::PendingZoneId(), "Chapter_Apartment");
    // Shown again, it reads as a search from its first frame.
    OpenSearch(0.2f);
    // Read without running a frame, so the "found" text of the cancelled search must already be
    // gone when the popup opens.
    EXPECT_EQ(StatusOf(*popup), Loc::Get("matching_searching") + ".");
}

TEST_F(MatchingShots, ALongFrameMovesTheDecoysByAtMostAThirtiethOfASecond) {
    // A search of 30 s keeps the carousel in its scrolling phase for the whole test.
    PopupMatchingPlayer* popup = OpenSearch(30);
    ASSERT_NE(popup, nullptr);
    Frames(80);
    MatchingOpponentCarousel& carousel = *popup->Carousel();
    ASSERT_EQ(carousel.Items().size(), 4u);
    // The popup has been scrolling already, so the smoothing is reset, the row is put back to 0
    // and the cards are set one step apart. The distance of a single tick can then be measured
    // exactly.
    carousel.ResetTickState();
    auto& row = engine::ui::RectTransform::Of(*popup->carouselContent);
    row.SetAnchoredPosition({0, 0});
    // The difference of the two addresses is the card's index, 0 to 3, because the cards lie next
    // to each other in the container.
    for (const auto& item : carousel.Items())
        item->SetAnchoredX(carousel.ItemStep() * float(&item - &carousel.Items().front()));
    // Half a second smooths to 0.175 s, which is over the cap of 1/30 s. The row therefore moves
    // about 46.7 units left, where the smoothed time alone would give 245.
    carousel.Tick(1400, 0.5f);
    // Smoothed: 0.5 x 0.35, then capped at 1/30.
    EXPECT_FLOAT_EQ(row.AnchoredPosition().x, -1400.0f / 30);
    // Scrolled far enough, every card has gone round once and the row stays covered.
    for (int i = 0; i < 200; ++i)
        carousel.Tick(1400, 1.0f / 60);
    // A card's x is relative to the row, and the row keeps moving left, so the two are added to
    // get the place that is compared with the recycling edge.
    for (const auto& item : carousel.Items())
        EXPECT_GE(item->AnchoredX() + row.AnchoredPosition().x, carousel.RecycleLeftX());
}

TEST_F(MatchingShots, SavingTakesTheNameFirstAndTheAvatarOnlyWithIt) {
    // The profile belongs to the player that the game manager brings, so the manager is created
    // first and given two frames before the profile is asked for.
    world.ActiveScene().CreateNode("GameManager").Add<GameManager>();
    Frames(2);
    UserProfile* profile = UserProfileModule::GetProfile();
    ASSERT_NE(profile, nullptr);
    profile->userName = "   ";
    profile->idAvatar = 2;
    int saved = 0;
    UserProfileModule::OpenEditPopup([&saved] { ++saved; });
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupEditUserProfile>();
    ASSERT_NE(popup, nullptr);
    Frames(2);
    // A blank stored name shows as "Player".
    EXPECT_EQ(popup->nameInput->Text(), "Player");
    // The avatar is picked before the bad name is tried. The refused save must leave the stored 2
    // alone, yet the popup keeps the choice: the second save writes 9 without another pick.
    popup->OnAvatarSelected(9);
    // The space inside makes this name invalid. Spaces around a name are only trimmed, as "  Ace_7
    // " shows below.
    popup->nameInput->SetText("no way");
    popup->OnSaveClicked();
    EXPECT_EQ(profile->userName, "   ");
    EXPECT_EQ(profile->idAvatar, 2);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(popup->errorText->Text(), "Name must be 3-16 letters, numbers, or underscore.");
    popup->nameInput->SetText("  Ace_7 ");
    popup->OnSaveClicked();
    EXPECT_EQ(profile->userName, "Ace_7");
    EXPECT_EQ(profile->idAvatar, 9);
    // The callback runs for a successful save only: still 0 after the refusal, and 1 now.
    EXPECT_EQ(saved, 1);
    Frames(30);
    EXPECT_FALSE(popup->IsShowing());
    // The search's card shows what was saved.
    PopupMatchingPlayer* search = OpenSearch(5);
    ASSERT_NE(search, nullptr);
    Frames(2);
    EXPECT_EQ(search->playerInfoUi->textName->Text(), "Ace_7");
    EXPECT_TRUE(search->playerInfoUi->avatar->Enabled());
}

TEST_F(MatchingShots, TheChapterTowers) {
    engine::Node& screen = world.ActiveScene().CreateNode("Towers");
    screen.Add<engine::ui::Canvas>();
    screen.Add<engine::ui::CanvasScaler>().MatchWidthOrHeight = 0.5f;
    engine::Node& row = kit::Row(screen, {.at = kit::Centre(0, 0), .gap = 8});
    for (const char* chapter :
         {"Chapter_Apartment", "Chapter_Hospital", "Chapter_Office", "Chapter_PoliceStation", "Chapter_School"}) {
        // An empty path means that the chapter has no tower picture. The assertion then stops the
        // test and names the chapter, so no shot is taken with a gap in it.
        const std::string picture = SpriteStoreConfig::TryGetChapterTowerIcon(chapter);
        ASSERT_FALSE(picture.empty()) << chapter;
        engine::Node& tower = row.AddChild(chapter);
        engine::ui::RectTransform::Of(tower).SetSizeDelta({204, 272});
        tower.Add<engine::ui::Image>().Sprite = kit::Picture(picture, {204, 272});
    }
    Frames(3);
    Shot("chapter_towers");
}

TEST_F(MatchingShots, TheProfileEditor) {
    UserProfileModule::OpenEditPopup({});
    auto* popup = PopupManagerHUD::Instance()->GetHUD<PopupEditUserProfile>();
    ASSERT_NE(popup, nullptr);
    Frames(30);
    // The editor offers one cell for each avatar that opponents can wear, so both draw on the same
    // list.
    EXPECT_EQ(popup->AvatarCells().size(), size_t(MatchingPlayerModule::GetOpponentAvatarCount()));
    popup->OnAvatarSelected(6);
    Frames(5);
    Shot("profile_editor");
    // Without a player there is no profile to take the name: the editor stays open and says why.
    popup->OnSaveClicked();
    Frames(5);
    // A missing profile is reported with the same text as a badly formed name.
    EXPECT_EQ(popup->errorText->Text(), "Name must be 3-16 letters, numbers, or underscore.");
    EXPECT_TRUE(popup->IsShowing());
}

} // namespace
