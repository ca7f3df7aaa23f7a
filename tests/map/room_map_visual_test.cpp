/*
 * Checks what a room shows on the map: cover, highlight, icon line, lock flash and fog. The
 * fixture builds a real room from the registered templates, with pictures read from the resource
 * store, and the tests drive it through its setters. Several states compete for the same few
 * sprites and one text line, so most tests set one state, lay another over it, lift it and look at
 * what comes back. Only the lock flash depends on time, which the tests advance by running frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/text/text_mesh.h"
#include "map/room_map.h"
#include "map/templates/map_template_paths.h"
#include "map/templates/map_templates.h"
#include "platform/resource_store.h"

using marlow::RoomMap;
using marlow::RoomVisualCategory;

namespace {

// A shipped room template, as the map builds it.
class RoomVisual : public ::testing::Test {
protected:
    void SetUp() override {
        // The reader has to be in place and the templates registered before the room is
        // instantiated by its path.
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        marlow::RegisterMapTemplates();
        engine::Node* node =
            world.Instantiate(marlow::MapTemplatePaths::Room(marlow::ThemeType::Apartment, 2, 0), nullptr);
        ASSERT_TRUE(node);
        room = node->Get<RoomMap>();
        ASSERT_TRUE(room);
        world.Frame(1.0 / 60, false);
    }
    // The picture store is shared by the whole process, so it is emptied to keep one test's
    // pictures out of the next.
    void TearDown() override { engine::render::PictureStore::Main().Clear(); }

    // The cover can be active while its renderer is off, which leaves the room visible through it.
    // Tests therefore ask for the two separately.
    bool CoverShown() const { return room->hidenSpriteRenderer->ActiveSelf(); }
    bool CoverOpaque() const { return room->hidenSpriteRenderer->Get<engine::SpriteRenderer>()->Enabled(); }
    bool HighlightShown() const { return room->selectSpriteRenderer->ActiveSelf(); }
    // A hidden label counts as an empty line, whatever text it still holds.
    std::string Line() const {
        if (!room->depthRoomText->ActiveSelf()) return "";
        return room->depthRoomText->Get<engine::TextMesh>()->Text();
    }
    // Time passes in whole frames, so a wait can run over by up to about a sixtieth of a second.
    // Checks should keep clear of the exact moment of a change.
    void Wait(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60)
            world.Frame(1.0 / 60, false);
    }

    engine::World world;
    RoomMap* room = nullptr;
};

TEST_F(RoomVisual, AFrontierRoomGlowsWithItsIconAndIsRevealedOnceVisited) {
    room->SetVisualCategory(RoomVisualCategory::Reward, false);
    EXPECT_TRUE(CoverShown());
    EXPECT_FALSE(HighlightShown());
    // Unhighlighted, the type icon stays hidden.
    room->UpdateDepthRoomEmoticon(false);
    EXPECT_EQ(Line(), "");

    room->SetSelectHighlightVisible(true);
    EXPECT_TRUE(room->IsRoomHighlighted);
    EXPECT_TRUE(HighlightShown());
    EXPECT_EQ(Line(), "<sprite name=reward>");

    // Clearing the entry arrow of a highlighted room keeps its highlight.
    room->ClearReachableEntryArrow();
    EXPECT_TRUE(HighlightShown());

    // Revealing a visited room takes the cover away and also ends the highlight, both the flag and
    // the sprite.
    room->GetVisualByStatus(true);
    EXPECT_FALSE(CoverShown());
    EXPECT_FALSE(room->IsRoomHighlighted);
    EXPECT_FALSE(HighlightShown());
}

TEST_F(RoomVisual, TheMilestoneThreatSeesThroughTheCoverAndBlocksTheHighlightUntilLifted) {
    room->SetVisualCategory(RoomVisualCategory::Reward, false);
    room->SetMilestoneThreatEmoticonVisible(true);
    EXPECT_TRUE(CoverShown());
    EXPECT_FALSE(CoverOpaque());
    EXPECT_EQ(Line(), "<sprite name=threat>");

    // The request is refused, not remembered: once the threat is lifted the line is empty, and the
    // highlight has to be asked for again before the reward icon appears.
    room->SetSelectHighlightVisible(true);
    EXPECT_FALSE(room->IsRoomHighlighted);
    EXPECT_FALSE(HighlightShown());
    EXPECT_EQ(Line(), "<sprite name=threat>");

    // A forced cover is opaque even under the override.
    room->HideFogCoverSprite(false, true);
    EXPECT_TRUE(CoverOpaque());

    room->SetMilestoneThreatEmoticonVisible(false);
    EXPECT_TRUE(CoverShown()); // not visited: covered again
    EXPECT_TRUE(CoverOpaque());
    EXPECT_EQ(Line(), "");
    room->SetSelectHighlightVisible(true);
    EXPECT_EQ(Line(), "<sprite name=reward>");
}

TEST_F(RoomVisual, ThePendingHealOverrideShowsTheHealIcon) {
    room->SetPendingHealEmoticonVisible(true);
    EXPECT_EQ(Line(), "<sprite name=heal>");
    room->SetPendingHealEmoticonVisible(false);
    EXPECT_EQ(Line(), "");
    EXPECT_TRUE(CoverOpaque());
}

TEST_F(RoomVisual, TheSameLineIsSetOnce) {
    room->SetDepthRoomEmoticonText("<sprite name=event>");
    auto* label = room->depthRoomText->Get<engine::TextMesh>();
    // Writes past the room, which still remembers the last line it set. Setting that same line
    // again is skipped, so the foreign text stays until hiding the label makes the room forget.
    label->SetText("changed elsewhere");
    room->SetDepthRoomEmoticonText("<sprite name=event>");
    EXPECT_EQ(label->Text(), "changed elsewhere");
    room->HideDepthRoomEmoticon();
    room->SetDepthRoomEmoticonText("<sprite name=event>");
    EXPECT_EQ(label->Text(), "<sprite name=event>");
}

TEST_F(RoomVisual, TheTutorialHidesTheLineAndGivesItBack) {
    room->SetVisualCategory(RoomVisualCategory::Event, false);
    room->SetSelectHighlightVisible(true);
    room->SetEnterGameTutorialSuppressRoomIcons(true);
    EXPECT_EQ(Line(), "");
    // A new highlight during the tutorial must not bring the icon back early. The category is
    // kept, so lifting the suppression can rebuild the line from it.
    room->SetSelectHighlightVisible(true);
    EXPECT_EQ(Line(), "");
    room->SetEnterGameTutorialSuppressRoomIcons(false);
    EXPECT_EQ(Line(), "<sprite name=event>");
}

TEST_F(RoomVisual, TheLockFlashAlternatesForASecondAndARestartBeginsAtRed) {
    std::string hex;
    room->PlayLockIconDeniedFlash();
    ASSERT_TRUE(room->TryGetLockIconFlashHex(hex));
    EXPECT_EQ(hex, "FF0000");
    // The colour has changed by 0.3 seconds, and the flash as a whole lasts one second.
    Wait(0.3);
    ASSERT_TRUE(room->TryGetLockIconFlashHex(hex));
    EXPECT_EQ(hex, "FFFFFF");
    Wait(0.2);
    room->PlayLockIconDeniedFlash(); // half way through: starts again
    ASSERT_TRUE(room->TryGetLockIconFlashHex(hex));
    EXPECT_EQ(hex, "FF0000");
    // While flashing, the tag carries the colour and puts the name in quotes; at rest it has
    // neither. The hex value itself comes without the number sign, which the tag adds.
    EXPECT_EQ(room->BuildLockMarkerSpriteTag(), "<sprite name=\"lock\" color=#FF0000>");
    // Now 1.2 seconds after the first start but 0.7 after the second. The wait of 0.4 that follows
    // brings the second to 1.1, past its end.
    Wait(0.7);
    // The first flash's second is over, the second's is not: the older routine ended without touching the room.
    EXPECT_TRUE(room->IsLockIconFlashActive());
    Wait(0.4);
    EXPECT_FALSE(room->IsLockIconFlashActive());
    EXPECT_FALSE(room->TryGetLockIconFlashHex(hex));
    EXPECT_EQ(room->BuildLockMarkerSpriteTag(), "<sprite name=lock>");

    room->PlayLockIconDeniedFlash();
    // No frame runs in between, so the flash must end at the moment of disabling and not at the
    // next update.
    room->GetNode().SetActive(false); // disabling the room stops it
    EXPECT_FALSE(room->IsLockIconFlashActive());
}

TEST_F(RoomVisual, AnUnvisitedRescueRoomShowingItsSurvivorKeepsItsHighlightWhenRevealed) {
    room->SetRescueRoom(true);
    room->SetRescuePreviewSpawned(true);
    room->SetRescueContentVisibleBeforeVisit(true);
    room->SetSelectHighlightVisible(true);
    // Passing false means not visited, which would normally keep the cover on. The survivor being
    // shown early lifts it, and unlike a real visit this leaves the highlight alone.
    room->GetVisualByStatus(false);
    EXPECT_FALSE(CoverShown());
    EXPECT_TRUE(room->IsRoomHighlighted);
    EXPECT_TRUE(HighlightShown());
}

TEST_F(RoomVisual, TheFogFollowsTheWalk) {
    EXPECT_FALSE(room->IsPassedThroughFogVisible());
    room->SetPassedThroughFogVisible(true);
    EXPECT_TRUE(room->IsPassedThroughFogVisible());
    room->HidePassedThroughFogIfVisible();
    EXPECT_FALSE(room->IsPassedThroughFogVisible());
}

} // namespace
