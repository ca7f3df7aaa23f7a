// The rooms' furniture stands behind the line where squads stand and fight (the middle of the cavity): the figures are
// flat cut-outs, so a sofa reaching past that line would swallow the legs of whoever stands before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/atlas.h"
#include "engine/render/box_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "map/room_map.h"
#include "map/templates/map_template_paths.h"
#include "map/templates/map_templates.h"
#include "platform/resource_store.h"

namespace {

using marlow::MapTemplatePaths;
using marlow::RoomMap;
using marlow::ThemeType;

// Bars of a police cell stand in front of its cot on purpose: the squad fights inside the cell.
bool StandsInFrontOnPurpose(const std::string& name) { return name.rfind("Bar", 0) == 0; }

class FurnitureDepth : public ::testing::Test {
protected:
    void SetUp() override {
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
        marlow::RegisterMapTemplates();
    }
    void TearDown() override { engine::render::PictureStore::Main().Clear(); }

    // Every box of the prop, set in a two-cell room as the map sets it, that reaches in front of the stand line.
    std::vector<std::string> BoxesInFront(const std::string& roomPath, const std::string& propPath) {
        engine::Node* roomNode = world.Instantiate(roomPath, nullptr);
        EXPECT_TRUE(roomNode) << roomPath;
        if (!roomNode) return {};
        auto* room = roomNode->Get<RoomMap>();
        engine::Node* prop = world.Instantiate(propPath, room->_roomVisualRoot.Get());
        EXPECT_TRUE(prop) << propPath;
        if (!prop) return {};
        prop->SetLocalPosition(room->GetDecorationFloorPivotLocal(0, 0));
        const float standZ = room->GetCenterFloorStandPoint().z;
        std::vector<engine::BoxRenderer*> boxes;
        prop->GetAllInChildren(boxes, true);
        std::vector<std::string> inFront;
        for (engine::BoxRenderer* box : boxes) {
            const engine::Node& node = box->GetNode();
            if (StandsInFrontOnPurpose(node.Name())) continue;
            const float half = box->Size().z / 2;
            // The camera looks along +z: the front of a box is its smallest z, whichever way the frame turns it.
            const float front = std::min(node.TransformPoint({0, 0, -half}).z, node.TransformPoint({0, 0, half}).z);
            if (front < standZ - 0.001f) inFront.push_back(propPath + ":" + node.Name());
        }
        roomNode->Destroy();
        return inFront;
    }

    engine::World world;
};

TEST_F(FurnitureDepth, FloorPropsAndHealVisualsOfEveryThemeStayBehindTheSquads) {
    std::vector<std::string> inFront;
    auto check = [&](const std::string& room, const std::string& prop) {
        for (std::string& box : BoxesInFront(room, prop))
            inFront.push_back(std::move(box));
    };
    for (ThemeType theme :
         {ThemeType::Apartment, ThemeType::Hospital, ThemeType::Office, ThemeType::PoliceStation, ThemeType::School}) {
        const std::string room = MapTemplatePaths::Room(theme, 2, 0);
        for (int i = 0; i < MapTemplatePaths::Decoration1xCount; ++i)
            check(room, MapTemplatePaths::Decoration1x(theme, i));
        for (int i = 0; i < MapTemplatePaths::Decoration2xCount; ++i)
            check(room, MapTemplatePaths::Decoration2x(theme, i));
        for (int i = 0; i < MapTemplatePaths::HealRoomVisualCount; ++i)
            check(room, MapTemplatePaths::HealRoomVisual(theme, i));
    }
    const std::string parking = MapTemplatePaths::ParkingRoom(2, 0);
    for (int i = 0; i < MapTemplatePaths::Decoration1xCount; ++i)
        check(parking, MapTemplatePaths::ParkingDecoration1x(i));
    for (int i = 0; i < MapTemplatePaths::Decoration2xCount; ++i)
        check(parking, MapTemplatePaths::ParkingDecoration2x(i));
    EXPECT_TRUE(inFront.empty()) << ::testing::PrintToString(inFront);
}

} // namespace
