// Draws the survivor and the merchant standing in a room offscreen (to $MARLOW_SHOT_DIR when set), and checks that
// each wears pictures of its own: the survivor's orange shirt, the merchant's purple vest.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/rig_player.h"
#include "engine/render/camera_component.h"
#include "engine/render/light.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/map_walker_npc.h"
#include "map/room_map.h"
#include "map/templates/map_template_paths.h"
#include "map/templates/map_templates.h"
#include "support/offscreen_shots.h"

namespace {

using namespace marlow;
using G = MapTemplateGeometry;

// Both tests build a lit two-cell room, stand figures in it, run a few frames and take one
// picture, then count the pixels near each costume colour around each figure's chest. A figure
// passes when its own colour is plentiful there and the others' colours are scarce.
class MapNpcShots : public testsupport::OffscreenShots {
protected:
    // The tests instantiate rooms and figures by template path, so the templates have to be
    // registered first.
    void RegisterViews() override { RegisterMapTemplates(); }

    // Pixels within a small distance of the colour, in a square around a world point.
    int CountNear(const std::vector<uint8_t>& pixels, glm::vec3 world, glm::ivec3 color) const {
        // Needs `camera`, which each test sets before its first count.
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom while picture rows count down from the top, hence the
        // flip.
        const glm::ivec2 centre{int(screen.x), ShotSize.y - 1 - int(screen.y)};
        int count = 0;
        for (int y = -40; y <= 40; ++y)
            for (int x = -40; x <= 40; ++x) {
                // Clamping keeps the 81 by 81 samples inside the picture; near an edge the border
                // pixels are counted more than once.
                const glm::ivec2 at = glm::clamp(centre + glm::ivec2(x, y), glm::ivec2(0), ShotSize - 1);
                // The distance is the sum of the three channel differences: being off by 10 in
                // each gives 30 and counts, by 20 in each gives 60 and does not.
                const glm::ivec3 d = glm::abs(glm::ivec3(PixelAt(pixels, at)) - color);
                if (d.r + d.g + d.b < 40) ++count;
            }
        return count;
    }

    // Null until the test body fetches the main camera.
    engine::Camera* camera = nullptr;
};

TEST_F(MapNpcShots, TheSurvivorAndTheMerchantStandInARoomEachInPicturesOfItsOwn) {
    world.ActiveScene().Root().Find("Home")->SetActive(false);
    camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    camera->GetNode().SetLocalPosition({0, 0.2f, -4.2f});
    camera->SetFieldOfView(40);
    // Costume colours are compared with fixed values, so the light is plain white and adds no
    // tint.
    auto& light = world.ActiveScene().CreateNode("Ambient").Add<engine::Light>();
    light.SetKind(engine::LightKind::Ambient);
    light.SetColor({1, 1, 1});
    engine::Node* roomNode = world.Instantiate(MapTemplatePaths::Room(ThemeType::Apartment, 2, 0));
    ASSERT_TRUE(roomNode);
    auto* room = roomNode->Get<RoomMap>();
    // Row 0, columns 0 to 1: the last argument is the end column, not the width, and matches the
    // two-cell room.
    room->SetGridData(0, 0, 1);
    // Called for its effect, not its result: it shows the room as visited, without the cover of an
    // unvisited one.
    room->GetVisualByStatus(true);

    // The room's origin is at half its height, so the floor's top lies half a cell down and one
    // wall thickness up.
    const float floor = -G::CellHeight / 2 + G::WallThickness;
    const glm::vec3 survivorAt{-0.45f, floor, 0.45f}, merchantAt{0.45f, floor, 0.45f};
    engine::Node* survivor = world.Instantiate(std::string(MapTemplatePaths::NpcRescueSurvivor));
    engine::Node* merchant = world.Instantiate(std::string(MapTemplatePaths::NpcMerchant));
    ASSERT_TRUE(survivor && merchant);
    survivor->SetLocalPosition(survivorAt);
    merchant->SetLocalPosition(merchantAt);
    merchant->Get<NpcUnit>()->SetFacing(-1);
    EXPECT_EQ(survivor->Get<NpcUnit>()->UnitId(), "NPC_RescueSurvivor");
    EXPECT_EQ(merchant->Get<NpcUnit>()->UnitId(), "NPC_Merchant");
    for (engine::Node* npc : {survivor, merchant}) {
        engine::RigPlayer* figure = npc->Get<NpcUnit>()->skeletonAnimation.Get();
        ASSERT_TRUE(figure);
        EXPECT_TRUE(figure->HasAnimation("Idle") && figure->HasAnimation("Run"));
    }
    Frames(10);
    const auto pixels = Shot("map_npcs");
    const glm::ivec3 orangeShirt{0xff, 0x9a, 0x3d}, purpleVest{0xb5, 0x6c, 0xff};
    const glm::vec3 chest{0, 0.4f, 0};
    // Each shows its own colour far more than the other's (a few edge pixels of the merchant's pack come close).
    const int survivorOrange = CountNear(pixels, survivorAt + chest, orangeShirt);
    const int merchantPurple = CountNear(pixels, merchantAt + chest, purpleVest);
    EXPECT_GT(survivorOrange, 200);
    EXPECT_GT(merchantPurple, 200);
    // The limit is the purple found on the merchant, not the survivor's orange: with 500 there,
    // the survivor may show at most 49. Multiplying avoids the rounding of an integer division.
    EXPECT_LT(CountNear(pixels, survivorAt + chest, purpleVest) * 10, merchantPurple);
    EXPECT_LT(CountNear(pixels, merchantAt + chest, orangeShirt) * 10, survivorOrange);
}

TEST_F(MapNpcShots, TheCourierTheDealerAndTheGunsmithEachWearColoursOfTheirOwn) {
    world.ActiveScene().Root().Find("Home")->SetActive(false);
    camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    camera->GetNode().SetLocalPosition({0, 0.2f, -4.2f});
    camera->SetFieldOfView(40);
    auto& light = world.ActiveScene().CreateNode("Ambient").Add<engine::Light>();
    light.SetKind(engine::LightKind::Ambient);
    light.SetColor({1, 1, 1});
    engine::Node* roomNode = world.Instantiate(MapTemplatePaths::Room(ThemeType::Apartment, 2, 0));
    ASSERT_TRUE(roomNode);
    auto* room = roomNode->Get<RoomMap>();
    room->SetGridData(0, 0, 1);
    room->GetVisualByStatus(true);

    const float floor = -G::CellHeight / 2 + G::WallThickness;
    struct Figure {
        std::string_view Path;
        const char* UnitId;
        float X;
        glm::ivec3 Colour;
    };
    // The courier's red coat, the dealer's violet suit, the gunsmith's blue overalls.
    const Figure figures[] = {{MapTemplatePaths::NpcGiftGiver, "NPC_GiftGiver", -0.6f, {0xff, 0x5a, 0x5f}},
                              {MapTemplatePaths::NpcDealer, "NPC_Dealer", 0, {0x7a, 0x3f, 0xd0}},
                              {MapTemplatePaths::NpcGunsmith, "NPC_Gunsmith", 0.6f, {0x2a, 0x68, 0xc9}}};
    // All three are placed before the single shot, so the counting needs a loop of its own.
    for (const Figure& figure : figures) {
        engine::Node* npc = world.Instantiate(std::string(figure.Path));
        ASSERT_TRUE(npc) << figure.UnitId;
        npc->SetLocalPosition({figure.X, floor, 0.45f});
        EXPECT_EQ(npc->Get<NpcUnit>()->UnitId(), figure.UnitId);
        engine::RigPlayer* rig = npc->Get<NpcUnit>()->skeletonAnimation.Get();
        ASSERT_TRUE(rig);
        EXPECT_TRUE(rig->HasAnimation("Idle") && rig->HasAnimation("Run"));
    }
    Frames(10);
    const auto pixels = Shot("map_npcs_event_rooms");
    const glm::vec3 chest{0, 0.35f, 0};
    for (const Figure& figure : figures) {
        // Must repeat the position given at placement, or the square misses the figure.
        const glm::vec3 at{figure.X, floor, 0.45f};
        const int own = CountNear(pixels, at + chest, figure.Colour);
        EXPECT_GT(own, 150) << figure.UnitId;
        // X doubles as the figure's identity here, so each needs a different one. Unlike the first
        // test, the limit is the figure's own count: with 151 own pixels, another's colour may
        // reach 30.
        for (const Figure& other : figures)
            if (other.X != figure.X)
                EXPECT_LT(CountNear(pixels, at + chest, other.Colour) * 5, own) << figure.UnitId << " " << other.UnitId;
    }
}

} // namespace
