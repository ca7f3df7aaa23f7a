// The run screen's arrows toward the rooms the squad may walk to next, in a real run: a room counts as off screen by
// where the room itself stands, not by the floor its squad would stand on, and its arrow's icon is drawn from the
// sprite asset of the room's emoticon line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/camera_component.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "run/view/hud_battle.h"
#include "run/view/hud_room_offscreen_indicators.h"
#include "run_screen_fixture.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {
namespace {

class RunRoomIndicators : public testing::RunScreenFixture {
protected:
    RunRoomIndicators() : RunScreenFixture({540, 960}) { // the size of the run's main camera
        data->Energy = 100;
        auto mapInfo = std::make_shared<MapInfo>();
        mapInfo->SizeBagWidth = 5;
        mapInfo->SizeBagHeight = 4;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        main = run->MainPlayer();
        Frames(2);
    }
    ~RunRoomIndicators() override {
        if (run->IsPlaying()) run->ReturnToMainMenu();
    }
    // Where a world point falls in the main camera's view, 0..1 across and up.
    glm::vec2 Viewport(glm::vec3 world) const {
        const engine::Camera* eye = engine::Camera::Main();
        const glm::vec3 p = eye->WorldToScreenPoint(world);
        return {p.x / float(eye->PixelSize().x), p.y / float(eye->PixelSize().y)};
    }

    PlayerInstance* main = nullptr;
};

TEST_F(RunRoomIndicators, ARoomWhoseMiddleIsAboveTheViewGetsAnArrowThoughItsFloorIsInView) {
    ASSERT_NE(main, nullptr);
    HUDBattle* hud = HUDBattle::Instance();
    ASSERT_NE(hud, nullptr);
    HUDRoomOffscreenIndicators* indicators = hud->roomOffscreenIndicators.Get();
    ASSERT_NE(indicators, nullptr);
    RoomMap* target = nullptr;
    for (const auto& ref : map->AllRoomMaps())
        if (ref && !target && ref->IsRoomHighlighted && !main->IsVisitedNodeMap(ref.Get())) target = ref.Get();
    ASSERT_NE(target, nullptr) << "a room next to the squad's, lit as a room to walk to";
    target->SetVisualCategory(RoomVisualCategory::Reward, true);
    // Only that room is left to point at.
    for (const auto& ref : map->AllRoomMaps())
        if (ref && ref.Get() != target) main->AssignVisitedRoomMap(ref.Get());

    // The camera sinks under the room until the room's middle leaves the top of the view while its floor stays in.
    engine::Node& eye = engine::Camera::Main()->GetNode();
    const glm::vec3 middle = target->GetNode().WorldPosition();
    const glm::vec3 floor = target->GetCenterFloorStandPoint();
    ASSERT_LT(floor.y, middle.y);
    glm::vec3 at = eye.WorldPosition();
    at.x = middle.x;
    bool found = false;
    for (float y = middle.y; y > middle.y - 40 && !found; y -= 0.02f) {
        at.y = y;
        eye.SetWorldPosition(at);
        found = Viewport(middle).y > 1.01f && Viewport(floor).y < 0.99f;
    }
    ASSERT_TRUE(found);
    Frames(2);
    ASSERT_TRUE(target->IsRoomHighlighted);
    ASSERT_EQ(eye.WorldPosition(), at) << "nothing else moves the camera";
    EXPECT_EQ(indicators->ShownCount(), 1);
    // Its icon is the room's type icon, drawn from the sprite asset of the room's own emoticon line.
    const HUDRoomOffscreenIndicators::Indicator& shown = indicators->Pool().front();
    ASSERT_TRUE(shown.Icon);
    ASSERT_FALSE(target->TypeEmoticonSpriteName().empty());
    EXPECT_EQ(shown.Icon->Text(), "<sprite name=" + target->TypeEmoticonSpriteName() + ">");
    ASSERT_NE(target->DepthRoomSpriteAsset(), nullptr);
    EXPECT_EQ(target->DepthRoomSpriteAsset(), SpriteStoreConfig::InlineSpriteAsset());
    EXPECT_EQ(shown.Icon->GetSpriteAsset(), target->DepthRoomSpriteAsset());
    glm::vec2 local, dir;
    ASSERT_TRUE(indicators->TryGetEdgePlacement(*engine::Camera::Main(), middle, local, dir));
    EXPECT_GT(dir.y, 0.99f) << "straight up, at the room";

    // With the middle back in view there is nothing to point at.
    at.y = middle.y;
    eye.SetWorldPosition(at);
    Frames(2);
    EXPECT_EQ(indicators->ShownCount(), 0);
}

} // namespace
} // namespace marlow
