/*
 * Drives map characters, the adapter that forwards moves to them, and the loot markers that hold
 * the map while they fill. Characters count their open moves and choose a loop and a facing from
 * them; the adapter passes the same calls on, or drops them when it has no living character.
 * Markers share a running count that outlives a single test's world, so a test has to see its
 * markers finished before it ends. Time advances only through world frames, which the fixture runs
 * at 60 a second.
 */
#include <gtest/gtest.h>

#include "engine/anim/rig.h"
#include "engine/anim/rig_player.h"
#include "engine/render/camera_component.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/pool_manager.h"
#include "map/map_manager.h"
#include "map/map_walker_cross_unit.h"
#include "map/map_walker_loot_marker.h"
#include "map/map_walker_npc.h"

namespace {

using marlow::NpcUnit;
using marlow::UI_NotifyLoot;

// A survivor figure with its two loops.
constexpr const char* SurvivorRig = R"({
  "name": "survivor",
  "parts": [{ "name": "body" }],
  "skins": { "base": { "body": { "picture": "body.svg", "size": [10, 10] } } },
  "animations": {
    "Idle": { "duration": 1, "loop": true, "parts": {} },
    "Run": { "duration": 0.5, "loop": true, "parts": {} }
  }
})";

class Walkers : public ::testing::Test {
protected:
    engine::World world;

    // The character component is added last, after the child with the rig, because it looks for
    // its animation among its children. Without the run loop it gets a rig that still loads but
    // has nothing called Run.
    NpcUnit& Npc(bool withRun = true) {
        auto& node = world.ActiveScene().CreateNode("Npc");
        auto& rig = node.AddChild("Figure").Add<engine::RigPlayer>();
        std::string error;
        std::string text = SurvivorRig;
        // The five characters replaced include both quotes, so the animation's key stays valid
        // JSON.
        if (!withRun) text.replace(text.find("\"Run\""), 5, "\"Walk\"");
        rig.SetRig(engine::ReadRig(text, "survivor.json", error));
        return node.Add<NpcUnit>();
    }
    // Gives an empty string when nothing is playing, so that a comparison with a loop name fails
    // instead of reading through null.
    static std::string Loop(const NpcUnit& npc) {
        const auto* current = npc.skeletonAnimation->Current();
        return current ? current->Name() : "";
    }
    UI_NotifyLoot& Marker(float duration) {
        auto& node = world.ActiveScene().CreateNode("Marker");
        auto& marker = node.Add<UI_NotifyLoot>();
        marker.imageProgress = engine::Ref<engine::ui::Image>(node.AddChild("Fill").Add<engine::ui::Image>());
        marker.SetDuration(duration);
        return marker;
    }
    // Adding 0.5 rounds to the nearest whole frame before the cast cuts off the fraction: 0.2 s
    // gives 12.5 and so 12 frames, 0.75 s gives 45.
    void Run(double seconds) {
        for (int frames = static_cast<int>(seconds * 60 + 0.5); frames > 0; --frames)
            world.Frame(1.0 / 60, false);
    }
};

TEST_F(Walkers, ACharacterRunsWhileAnyMoveIsOpenAndFacesWhereItGoes) {
    NpcUnit& npc = Npc();
    ASSERT_TRUE(npc.skeletonAnimation) << "found among its children";
    EXPECT_EQ(Loop(npc), "Idle");

    npc.NotifyExploreMoveBegin({-3, 0, 0});
    Run(0.2);
    // The loop must have moved on first, or the check for a restart at 0 below would pass without
    // one.
    ASSERT_GT(npc.skeletonAnimation->Current()->Time, 0.1f);
    npc.NotifyExploreMoveBegin({-3, 0, 0});
    EXPECT_EQ(npc.skeletonAnimation->Current()->Time, 0) << "a nested move starts the run loop again";
    npc.NotifyExploreMoveEnd();
    EXPECT_EQ(Loop(npc), "Run") << "one move is still open";
    EXPECT_EQ(npc.ReadFacingFromTransform(), -1);
    npc.NotifyExploreMoveEnd();
    // One end more than there were begins: the depth stops at 0 and does not go to -1.
    npc.NotifyExploreMoveEnd();
    EXPECT_EQ(npc.MapMoveDepth(), 0);
    EXPECT_EQ(Loop(npc), "Idle");

    // A target straight above keeps the facing.
    npc.NotifyExploreMoveBegin({0.005f, 4, 0});
    EXPECT_EQ(npc.ReadFacingFromTransform(), -1);
    // Closes the open move without a matching end, and brings back the idle loop in the same call.
    npc.ForceMapLocomotionIdle();
    EXPECT_EQ(npc.MapMoveDepth(), 0);
    EXPECT_EQ(Loop(npc), "Idle");

    // Facing and animation are independent: this one turns to the right although it has no loop to
    // run with.
    NpcUnit& walker = Npc(false);
    walker.NotifyExploreMoveBegin({5, 0, 0});
    EXPECT_EQ(Loop(walker), "Idle") << "no run animation: the current loop stays";
    EXPECT_EQ(walker.ReadFacingFromTransform(), 1);
}

TEST_F(Walkers, TheAdapterPassesMovesToACharacterAndIgnoresEverythingWithoutOne) {
    NpcUnit& npc = Npc();
    marlow::MapExploreGateCrossUnit unit(&npc);
    EXPECT_TRUE(unit.IsValid());
    EXPECT_TRUE(unit.IsRescueNpc);
    unit.NotifyExploreMoveBegin({4, 0, 0});
    EXPECT_EQ(npc.MapMoveDepth(), 1);
    unit.SetMapVisualVisible(false);
    EXPECT_FALSE(unit.IsMapVisualVisible());
    unit.ForceMapLocomotionIdle();
    EXPECT_EQ(npc.MapMoveDepth(), 0);

    // The cast picks the constructor by pointer type; a bare nullptr does not say which kind of
    // character is meant.
    marlow::MapExploreGateCrossUnit none(static_cast<marlow::Agent*>(nullptr));
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.IsRescueNpc);
    none.NotifyExploreMoveBegin({1, 0, 0});
    none.NotifyExploreMoveEnd();
    none.SetWeaponsHiddenInElevator(true);
    EXPECT_FALSE(none.IsMapVisualVisible());

    // A character destroyed mid-walk leaves an adapter that is no longer valid and does nothing.
    npc.GetNode().Destroy();
    world.Frame(1.0 / 60, false);
    EXPECT_FALSE(unit.IsValid());
    // Nothing is checked after this call: the test passes if it returns without touching the
    // destroyed character.
    unit.NotifyExploreMoveBegin({1, 0, 0});
}

TEST_F(Walkers, LootMarkersHoldTheMapUntilEveryOneHasEndedOnce) {
    // The count is static, so a marker left running by an earlier test would spoil the numbers
    // below.
    ASSERT_FALSE(UI_NotifyLoot::IsRunning());
    int done = 0;
    UI_NotifyLoot& first = Marker(1.5f);
    UI_NotifyLoot& second = Marker(0.5f);
    first.StatProgress([&] { ++done; });
    second.StatProgress([&] { ++done; });
    EXPECT_EQ(UI_NotifyLoot::ActiveRunningCount(), 2);
    EXPECT_FLOAT_EQ(first.imageProgress->FillAmount, 0);

    // After 45 frames the first marker stands at 0.75 / 1.5 = 0.5, while the second is past its
    // 0.5 s and has called back.
    Run(0.75);
    EXPECT_NEAR(first.imageProgress->FillAmount, 0.5f, 0.02f);
    EXPECT_EQ(done, 1) << "the short one has filled";
    EXPECT_TRUE(UI_NotifyLoot::IsRunning());

    // Completing goes back to the pool at the end of the frame; until then the marker can still be read.
    engine::ui::Image* fill = first.imageProgress.Get();
    // Ended by hand at half its time: the fill jumps to full, and the callback and the running
    // count each change once.
    first.Complete();
    first.Complete();
    EXPECT_EQ(done, 2) << "ending twice calls back once";
    EXPECT_EQ(UI_NotifyLoot::ActiveRunningCount(), 0);
    EXPECT_FLOAT_EQ(fill->FillAmount, 1);
}

TEST_F(Walkers, AMarkerWithoutTimeOrSwitchedOffStillCallsBack) {
    int done = 0;
    Marker(0).StatProgress([&] { ++done; });
    EXPECT_EQ(done, 1) << "in the same call";
    EXPECT_FALSE(UI_NotifyLoot::IsRunning());

    UI_NotifyLoot& marker = Marker(2);
    marker.StatProgress([&] { ++done; });
    Run(0.5);
    // Switching the node off ends the wait early and calls back, but unlike completing it does not
    // fill the image: 0.5 s of 2 s leaves it near 0.25.
    marker.GetNode().SetActive(false);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(UI_NotifyLoot::IsRunning());
    EXPECT_GT(marker.imageProgress->FillAmount, 0.2f) << "the fill stays where it was";
    EXPECT_LT(marker.imageProgress->FillAmount, 0.3f);
}

TEST_F(Walkers, TheMarkerFollowsItsSquadOnScreenAndWaitsWhereItWasLastSeen) {
    auto& canvasNode = world.ActiveScene().CreateNode("Canvas");
    auto& canvas = canvasNode.Add<engine::ui::Canvas>();
    canvas.Refresh();
    auto& eye = world.ActiveScene().CreateNode("Eye");
    eye.SetWorldPosition({0, 0, -10});
    eye.SetTag("MainCamera");
    // The marker's place is worked out through this camera, so its pixel size has to match the
    // screen the canvas uses.
    eye.Add<engine::Camera>().SetPixelSize(engine::ui::Screen::Size());
    auto& squad = world.ActiveScene().CreateNode("Squad");

    UI_NotifyLoot& marker = Marker(5);
    // The marker's local position is measured on the canvas, where the middle of the screen is 0;
    // a squad at the world's origin therefore gives x = 0.
    marker.GetNode().SetParent(&canvasNode, false);
    marker.Offset = {0, 1};
    marker.Init(&squad);
    // A marker may run without a callback.
    marker.StatProgress(nullptr);
    world.Frame(1.0 / 60, false);
    // The squad is seen in the middle of the screen: the marker stands over it, raised by its offset.
    const glm::vec3 seen = marker.GetNode().LocalPosition();
    EXPECT_NEAR(seen.x, 0, 1e-3f);
    EXPECT_GT(seen.y, 10);

    squad.SetWorldPosition({1000, 0, 0});
    // A wrong size set on purpose: only a marker that still updates its scale while its squad is
    // off screen gets back to 1.
    marker.GetNode().SetLocalScale(glm::vec3(0.3f));
    Run(0.2);
    EXPECT_EQ(marker.GetNode().LocalPosition(), seen) << "off screen: it keeps its last place";
    EXPECT_FLOAT_EQ(marker.GetNode().LocalScale().x, 1) << "and its size still follows the zoom";
    // Back in view and one unit to the left, the squad is followed again within a single frame.
    squad.SetWorldPosition({-1, 0, 0});
    world.Frame(1.0 / 60, false);
    EXPECT_LT(marker.GetNode().LocalPosition().x, seen.x - 1);
    // Its 5 s are not over, so it is ended here to take it off the shared running count.
    marker.Complete();
}

TEST_F(Walkers, ASquadsMarkerRisesOnTheUiAndHoldsTheGlowWhileItFillsAndWithoutATemplateThePickUpGoesOn) {
    engine::World::RegisterTemplate("Test/Walkers/LootMarker", [](engine::Node& root) {
        auto& marker = root.Add<UI_NotifyLoot>();
        marker.imageProgress = engine::Ref<engine::ui::Image>(root.AddChild("Fill").Add<engine::ui::Image>());
    });
    auto& canvas = world.ActiveScene().CreateNode("Canvas").Add<engine::ui::Canvas>();
    canvas.Refresh();
    // The pool manager is told which canvas holds the UI; the marker is looked for beneath that
    // canvas below.
    world.Instantiate([&](engine::Node& root) {
        root.Add<marlow::PoolManager>().canvasUIContainer = engine::Ref<engine::ui::Canvas>(canvas);
    });
    auto& eye = world.ActiveScene().CreateNode("Eye");
    eye.SetWorldPosition({0, 0, -10});
    eye.SetTag("MainCamera");
    eye.Add<engine::Camera>().SetPixelSize(engine::ui::Screen::Size());
    auto& squad = world.ActiveScene().CreateNode("Squad");

    int done = 0;
    UI_NotifyLoot::ShowOver("", squad, [&] { ++done; });
    EXPECT_EQ(done, 1) << "no marker: at once";
    EXPECT_FALSE(UI_NotifyLoot::IsRunning());

    UI_NotifyLoot::ShowOver("Test/Walkers/LootMarker", squad, [&] { ++done; });
    auto* marker = canvas.GetNode().GetInChildren<UI_NotifyLoot>();
    ASSERT_NE(marker, nullptr) << "on the UI canvas";
    EXPECT_TRUE(UI_NotifyLoot::IsRunning());
    EXPECT_TRUE(marlow::MapManager::ShouldSuppressNeighborSelectHighlight()) << "the frontier goes dark";
    // The time is split around the marker's end: 1.0 s is short of 1.5 s, and 1.0 + 0.6 = 1.6 s is
    // past it.
    Run(1.0);
    EXPECT_EQ(done, 1);
    Run(0.6);
    EXPECT_EQ(done, 2) << "filled after its 1.5 s";
    EXPECT_FALSE(UI_NotifyLoot::IsRunning());
    EXPECT_FALSE(marlow::MapManager::ShouldSuppressNeighborSelectHighlight());
}

} // namespace
