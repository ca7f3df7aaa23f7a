#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "campaign/run/campaign_run_context.h"
#include "engine/core/clock.h"
#include "engine/render/atlas.h"
#include "engine/render/box_renderer.h"
#include "engine/render/shader_globals.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "foundation/core/seeded_random.h"
#include "layoutgen/generator/room_layout_generator.h"
#include "layoutgen/generator/room_layout_generator_params.h"
#include "layoutgen/model/building_layout.h"
#include "map/environment_building_config.h"
#include "map/level_map.h"
#include "map/level_map_templates.h"
#include "map/map_ground_void_diagnostics.h"
#include "map/map_manager.h"
#include "map/room_map.h"
#include "support/expect_log.h"
#include "support/temp_resources.h"

namespace {

using marlow::MapManager;
using marlow::RoomDef;
using marlow::RoomMap;

// Room templates of the test's own: a room is a RoomMap on an empty node, and one template lacks it.
void RegisterTestTemplates() {
    if (engine::World::HasTemplate("Test/Map/Room2a")) return;
    for (const char* path :
         {"Test/Map/Room2a", "Test/Map/Room2b", "Test/Map/Room3", "Test/Map/Room4", "Test/Map/ParkingRoom2"})
        engine::World::RegisterTemplate(path, [](engine::Node& root) {
            auto& room = root.Add<RoomMap>();
            engine::Node& preview = root.AddChild("Preview");
            room.previewSpriteRendererHolder = engine::Ref<engine::Node>(&preview);
            room.hidenSpriteRenderer = engine::Ref<engine::Node>(&preview.AddChild("Cover"));
        });
    engine::World::RegisterTemplate("Test/Map/NoRoom", [](engine::Node&) {});
    for (const char* path : {"Test/Map/Wall", "Test/Map/Roof", "Test/Map/RoofProp", "Test/Map/Cube"})
        engine::World::RegisterTemplate(path, [](engine::Node&) {});
    // A cube whose own box measures two units a side at scale 1.
    engine::World::RegisterTemplate("Test/Map/MeshCube",
                                    [](engine::Node& root) { root.Add<engine::BoxRenderer>().SetSize({2, 2, 2}); });
}

constexpr const char* Themes = R"({"themes": {
    "Apartment": {"RoomPrefabsSpan2": ["Test/Map/Room2a", "", "Test/Map/Room2b"],
                  "RoomPrefabsSpan3": ["Test/Map/Room3"], "RoomPrefabsSpan4": ["Test/Map/Room4"],
                  "GateHorizontalLeftPrefabs": ["Test/Map/GateLeft"]},
    "Office": {"RoomPrefabsSpan2": ["Test/Map/NoRoom"], "RoomPrefabsSpan3": ["Test/Map/Room3"]}}})";
constexpr const char* Parking = R"({"themes": {
    "Apartment": {"RoomPrefabsSpan2": ["Test/Map/ParkingRoom2"], "RoomPrefabsSpan3": ["", ""]}}})";

class MapBuild : public ::testing::Test {
protected:
    MapBuild() {
        RegisterTestTemplates();
        marlow::RegisterLevelMapTemplates();
        // The test's documents first, then the shipped data (the backdrop's pictures).
        std::vector<std::filesystem::path> roots{resources.Root()};
        for (const auto& root : shipped.Roots())
            roots.push_back(root);
        platform::ResourceStore::SetMain(platform::ResourceStore(roots));
        resources.Write("EnvironmentBuildingConfig.json", Themes);
        resources.Write("EnvironmentParkingThemeConfig.json", Parking);
        marlow::EnvironmentBuildingConfig::ResetCache();
        marlow::EnvironmentParkingThemeConfig::ResetCache();
        map.mapHolder = engine::Ref<engine::Node>(&mapNode.AddChild("Map"));
        map.BackGroundContainer = engine::Ref<engine::Node>(&mapNode.AddChild("BackGround"));
        map.boundWallLeftPrefab = map.boundWallRightPrefab = map.boundWallBottomPrefab = "Test/Map/Wall";
        map.roofPrefab = "Test/Map/Roof";
        map.topFloorCellRoofPrefabs = {"Test/Map/RoofProp"};
        map.emptyCellCubePrefab = "Test/Map/Cube";
        engine::render::PictureStore::Main().SetReader(
            [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    }
    ~MapBuild() override {
        engine::render::PictureStore::Main().SetReader(nullptr);
        engine::render::PictureStore::Main().Clear();
        marlow::EnvironmentBuildingConfig::ResetCache();
        marlow::EnvironmentParkingThemeConfig::ResetCache();
    }

    static std::shared_ptr<marlow::CampaignRunContext> Context(int seed, std::shared_ptr<marlow::BuildingLayout> layout,
                                                               marlow::ThemeType theme = marlow::ThemeType::Apartment) {
        auto context = std::make_shared<marlow::CampaignRunContext>();
        context->MapSeed = seed;
        context->ThemeType = theme;
        context->RolledLayout.BuildingLayout = std::move(layout);
        return context;
    }

    // (layout id, row, first column, last column, palette, template) of every room, in build order.
    std::vector<std::tuple<int, int, int, int, int, std::string>> Rooms() const {
        std::vector<std::tuple<int, int, int, int, int, std::string>> rooms;
        for (const auto& ref : map.AllRoomMaps())
            rooms.emplace_back(ref->LayoutRoomId, ref->Row, ref->MinCol, ref->MaxCol, ref->RoomPaletteIndex,
                               ref->GetNode().TemplatePath());
        return rooms;
    }

    static size_t Children(const engine::Node* holder) { return holder ? holder->ChildCount() : 0; }
    size_t Held(std::string_view holder) const { return Children(map.mapHolder->Find(holder)); }

    // The shipped store, kept before the test's own replaces it.
    platform::ResourceStore shipped = platform::ResourceStore::Main();
    testsupport::TempResources resources;
    engine::World world;
    engine::Node& mapNode = world.ActiveScene().CreateNode("MapManager");
    MapManager& map = mapNode.Add<MapManager>();
};

TEST_F(MapBuild, OneSeedBuildsTheSameRoomsEveryTime) {
    // A generated building: the seed alone decides the rooms and their templates.
    ASSERT_TRUE(map.SetUpMap(6, 8, Context(4242, nullptr)));
    auto first = Rooms();
    ASSERT_GE(first.size(), 6u);
    EXPECT_EQ(map.MapLayoutSeed(), 4242);
    ASSERT_TRUE(map.SetUpMap(6, 8, Context(4242, nullptr)));
    EXPECT_EQ(Rooms(), first);
    // Every room stands under the map holder, and the layout's exits fill the door pool in build order.
    for (const auto& ref : map.AllRoomMaps())
        EXPECT_EQ(ref->GetNode().Parent(), map.mapHolder.Get());
    EXPECT_FALSE(map.ExitRooms().empty());
    for (const auto& ref : map.ExitRooms())
        EXPECT_TRUE(ref->IsExitRoom());
    // The palette is the template's slot: slot 1 of the span-2 list is empty and never drawn.
    for (const auto& [id, row, minCol, maxCol, palette, path] : first) {
        if (maxCol - minCol + 1 != 2 || map.UsesUndergroundParkingThemeForGridRow(row)) continue;
        EXPECT_EQ(path, palette == 0 ? "Test/Map/Room2a" : "Test/Map/Room2b");
    }
    ASSERT_TRUE(map.SetUpMap(6, 8, Context(4243, nullptr)));
    EXPECT_NE(Rooms(), first);
}

TEST_F(MapBuild, AFailedLayoutLeavesAnEmptyMapAndSaysSo) {
    ASSERT_TRUE(map.SetUpMap(6, 8, Context(5, nullptr)));
    ASSERT_FALSE(map.AllRoomMaps().empty());
    // Two columns cannot hold the two exits apart: the generator gives up.
    EXPECT_FALSE(map.SetUpMap(1, 1, Context(5, nullptr)));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "Building layout generation failed for seed 5"));
    EXPECT_TRUE(map.LastMapBuildFailed());
    EXPECT_TRUE(map.AllRoomMaps().empty());
    EXPECT_EQ(Held("BoundWalls"), 0u);
}

// A 5 x 3 building with one row underground and a hole at the top floor's east end (4, 2): a basement room 5
// cells wide, a ground floor of spans 3, 1 and 1, and a top floor of span 4. Rooms 0 and 3 are the exits.
std::shared_ptr<marlow::BuildingLayout> SmallLayout() {
    auto mask = std::make_shared<marlow::CellMask>(5, 3, true);
    mask->Set(4, 2, false);
    // {Id, Row, StartCol, Span, IsExit}
    std::vector<RoomDef> rooms{
        {0, 0, 0, 5, true}, {1, 1, 0, 3, false}, {2, 1, 3, 1, false}, {4, 1, 4, 1, false}, {3, 2, 0, 4, true}};
    std::vector<marlow::CellConnection> links{{0, 0, 0, 1}, {2, 1, 3, 1}, {3, 1, 4, 1}, {0, 1, 0, 2}};
    return std::make_shared<marlow::BuildingLayout>(5, 3, mask, rooms, links, 1, nullptr);
}

TEST_F(MapBuild, RoomsTakeTheirSpansTemplateAndABadTemplateIsLeftOutSilently) {
    ASSERT_TRUE(map.SetUpMap(5, 3, Context(9, SmallLayout())));
    // Span 5 takes a span-4 template and span 1 a span-2 one, each keeping its own cells.
    ASSERT_EQ(map.AllRoomMaps().size(), 5u);
    EXPECT_EQ(map.FindRoomByLayoutId(0)->GetNode().TemplatePath(), "Test/Map/Room4");
    EXPECT_EQ(map.FindRoomByLayoutId(0)->CellSpan(), 5);
    EXPECT_EQ(map.FindRoomByLayoutId(1)->GetNode().TemplatePath(), "Test/Map/Room3");
    EXPECT_EQ(map.FindRoomByLayoutId(2)->CellSpan(), 1);
    EXPECT_TRUE(map.FindRoomByLayoutId(2)->GetNode().TemplatePath().starts_with("Test/Map/Room2"));
    EXPECT_EQ(map.FindRoomAt(4, 1), map.FindRoomByLayoutId(4));
    EXPECT_EQ(map.WidthMap(), 5);
    EXPECT_EQ(map.UnderGroundHeight(), 1);

    // The office has no span-4 rooms, and its span-2 template builds no room: those rooms are left out, and the
    // build says nothing of them.
    ASSERT_TRUE(map.SetUpMap(5, 3, Context(9, SmallLayout(), marlow::ThemeType::Office)));
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "[MapManager]"));
    EXPECT_EQ(map.AllRoomMaps().size(), 1u);
    EXPECT_NE(map.FindRoomByLayoutId(1), nullptr);
    world.Frame(1.0 / 60, false);
    // The rooms of the first map went back to their pool and the room-less instances are gone from the map.
    size_t active = 0;
    for (size_t i = 0; i < map.mapHolder->ChildCount(); ++i) {
        const engine::Node& child = map.mapHolder->Child(i);
        if (child.ActiveSelf() && child.TemplatePath().starts_with("Test/Map/")) ++active;
    }
    EXPECT_EQ(active, 1u);
}

TEST_F(MapBuild, AThemeMissingFromTheDocumentBuildsNoRooms) {
    EXPECT_TRUE(map.SetUpMap(5, 3, Context(9, SmallLayout(), marlow::ThemeType::School)));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "EnvironmentBuildingConfig missing theme: School"));
    EXPECT_TRUE(map.AllRoomMaps().empty());
}

TEST_F(MapBuild, ParkingRowsUseTheParkingListsOnlyWhereTheyHoldTemplates) {
    auto context = Context(9, SmallLayout());
    ASSERT_TRUE(map.SetUpMap(5, 3, context));
    // Row 0 is underground: rooms fall back to the theme's list where the parking one has only empty slots, and
    // doorways are the parking's own (none) even so.
    EXPECT_TRUE(map.UsesUndergroundParkingThemeForGridRow(0));
    EXPECT_FALSE(map.UsesUndergroundParkingThemeForGridRow(1));
    EXPECT_EQ(*map.RoomPrefabsSpan2ForGridRow(0), std::vector<std::string>{"Test/Map/ParkingRoom2"});
    EXPECT_EQ(*map.RoomPrefabsSpan3ForGridRow(0), std::vector<std::string>{"Test/Map/Room3"});
    EXPECT_TRUE(map.GateHorizontalLeftPrefabsForGridRow(0)->empty());
    EXPECT_EQ(map.GateHorizontalLeftPrefabsForGridRow(1)->size(), 1u);
    EXPECT_EQ(map.GetUndergroundDepthFromGround(0), 0);

    context->FloorConfig.MinDepthFromGround = 0;
    ASSERT_TRUE(map.SetUpMap(5, 3, context));
    EXPECT_FALSE(map.UsesUndergroundParkingThemeForGridRow(0));
    EXPECT_EQ(map.RoomPrefabsSpan2ForGridRow(0)->size(), 3u);
}

TEST_F(MapBuild, TheShellClosesTheBuildingAndTheTeardownTakesItAllAway) {
    ASSERT_TRUE(map.SetUpMap(5, 3, Context(9, SmallLayout())));
    // The hole at (4, 2) is outside the mask, and every building cell holds a room: no cube.
    EXPECT_EQ(Held("EmptyGridCells"), 0u);
    EXPECT_FALSE(map.HasEmptyCellFillAt(4, 2));
    // The top row's four valid cells get a roof piece each.
    int roofs = 0;
    const engine::Node* roof = map.mapHolder->Find("TopFloorRoof");
    ASSERT_NE(roof, nullptr);
    for (size_t i = 0; i < roof->ChildCount(); ++i)
        roofs += roof->Child(i).Name().starts_with("Roof_c") ? 1 : 0;
    EXPECT_EQ(roofs, 4);
    // West and east wall runs plus the basement's floor; the walls keep a holder of their own.
    EXPECT_GE(Held("BoundWalls"), 3u);

    map.TearDownMapForMainMenu();
    map.TearDownMapForMainMenu();
    world.Frame(1.0 / 60, false);
    EXPECT_EQ(Held("TopFloorRoof"), 0u);
    size_t activeWalls = 0;
    const engine::Node* walls = map.mapHolder->Find("BoundWalls");
    for (size_t i = 0; walls && i < walls->ChildCount(); ++i)
        activeWalls += walls->Child(i).ActiveSelf() ? 1 : 0;
    EXPECT_EQ(activeWalls, 0u);
    EXPECT_TRUE(map.AllRoomMaps().empty());
    EXPECT_EQ(map.PopRoomDoor(), nullptr);
    EXPECT_EQ(map.MapLayoutSeed(), 0);
}

TEST_F(MapBuild, AtTheEndOfARunEveryRoomIsCoveredAgain) {
    ASSERT_TRUE(map.SetUpMap(5, 3, Context(9, SmallLayout())));
    for (const auto& room : map.AllRoomMaps())
        room->HideFogCoverSprite(true, false);
    map.HiddenAllRooms();
    for (const auto& room : map.AllRoomMaps())
        EXPECT_TRUE(room->hidenSpriteRenderer->ActiveSelf());
}

TEST_F(MapBuild, EmptyBuildingCellsGetACubeAndTheGroundFloorGapIsFilled) {
    // The ground floor has no room at column 4; the basement below it is whole.
    auto layout = SmallLayout();
    std::vector<RoomDef> rooms = layout->Rooms();
    rooms.erase(rooms.begin() + 3);
    std::vector<marlow::CellConnection> links = layout->Connections();
    links.erase(links.begin() + 2);
    auto gapped = std::make_shared<marlow::BuildingLayout>(5, 3, layout->ValidCells(), rooms, links, 1, nullptr);
    map.LoadBackGroud("LevelMap1");
    ASSERT_TRUE(map.LevelMap);
    map.emptyCellCubePrefab = "Test/Map/MeshCube";
    ASSERT_TRUE(map.SetUpMap(5, 3, Context(9, gapped)));
    EXPECT_TRUE(map.HasEmptyCellFillAt(4, 1));
    EXPECT_FALSE(map.HasEmptyCellFillAt(4, 2));
    ASSERT_NE(map.GetEmptyCellFillObject(4, 1), nullptr);
    // The cube is scaled so that its box measures a cell and the seam overlap.
    const float pad = map.emptyCellSeamOverlap;
    EXPECT_FLOAT_EQ(map.GetEmptyCellFillObject(4, 1)->LocalScale().x, (map.cellWidth + pad) / 2);
    EXPECT_FLOAT_EQ(map.GetEmptyCellFillObject(4, 1)->LocalScale().y, (map.cellHeight + pad) / 2);
    EXPECT_EQ(Held("EmptyGridCells"), 1u);
    // The cube closes the ground cell, so no void fill is needed over the basement.
    EXPECT_FALSE(map.IsGroundTierOpenColumn(4));
    EXPECT_EQ(map.LevelMap->SpawnedGroundVoidFillCount(), 0u);
    // The ground line is the bottom of row 1.
    EXPECT_FLOAT_EQ(engine::render::ShaderGlobals::GetFloat("_UndergroundTopY"), map.BottomOfRow(1));
    EXPECT_FLOAT_EQ(map.LevelMap->background->WorldPosition().y, map.BottomOfRow(1));
    EXPECT_FLOAT_EQ(map.LevelMap->groundBottom->WorldPosition().y, map.BottomOfRow(0));
    // The moon shows in front of the sky.
    ASSERT_TRUE(map.LevelMap->moon);
    const auto* moonPicture = map.LevelMap->moon->Get<engine::SpriteRenderer>();
    ASSERT_NE(moonPicture, nullptr);
    EXPECT_LT(map.LevelMap->spriteRenderer->SortingOrder(), moonPicture->SortingOrder());
}

TEST_F(MapBuild, OpenGroundOverTheBasementIsFilledAtBothEndsOnly) {
    // A basement 9 cells wide under a ground floor with three gaps (columns 0, 3 and 6) outside the building.
    auto mask = std::make_shared<marlow::CellMask>(9, 2, true);
    for (int c : {0, 3, 6})
        mask->Set(c, 1, false);
    std::vector<RoomDef> rooms{{0, 0, 0, 9, true}, {1, 1, 1, 2, true}, {2, 1, 4, 2, false}, {3, 1, 7, 2, false}};
    std::vector<marlow::CellConnection> links{{1, 0, 1, 1}, {5, 0, 5, 1}, {7, 0, 7, 1}};
    auto layout = std::make_shared<marlow::BuildingLayout>(9, 2, mask, rooms, links, 1, nullptr);
    map.LoadBackGroud("LevelMap1");
    ASSERT_TRUE(map.SetUpMap(9, 2, Context(3, layout)));
    EXPECT_TRUE(map.IsGroundTierOpenColumn(0));
    EXPECT_TRUE(map.IsGroundTierOpenColumn(3));
    EXPECT_FALSE(map.IsGroundTierOpenColumn(1));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Ground void fill: 3 runs found"));
    EXPECT_EQ(map.LevelMap->SpawnedGroundVoidFillCount(), 2u);
    // The basement's one row is a single silhouette run on each side: the strips given, no extra ones.
    EXPECT_EQ(map.LevelMap->SpawnedSideStripCount(), 0u);
    EXPECT_TRUE(map.LevelMap->groundLeft->ActiveSelf());
    // The fills keep only their pavement: the earth would cover the basement's ceiling.
    const engine::Node* fill = map.LevelMap->GetNode().Find("GroundLeft");
    ASSERT_NE(fill, nullptr);
    EXPECT_FALSE(fill->Find("Earth")->ActiveSelf());
    EXPECT_TRUE(fill->Find("Pavement")->ActiveSelf());

    // The developer's diagnostics: the basement's one room lies under three open columns of its nine.
    const marlow::RoomMap* basement = map.FindRoomAt(0, 0);
    ASSERT_NE(basement, nullptr);
    EXPECT_EQ(marlow::CollectVoidColumnsAboveRoom(map, *basement), (std::vector<int>{0, 3, 6}));
    marlow::DebugListGroundFloorRoomsWithVoidAbove(map);
    EXPECT_TRUE(
        engine::Log::Contains(engine::LogLevel::Info, "| cols=0..8 | void partial (3/9) at row=1 | voidCols=[0,3,6]"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "[MapManager] Tổng cộng 1 phòng: "));
    marlow::DebugSpawnGroundCeilingVoidFills(map);
    EXPECT_EQ(map.LevelMap->SpawnedGroundVoidFillCount(), 2u) << "spawned again, not twice";
}

TEST_F(MapBuild, ABuildingWithoutABasementHidesTheBasementEarth) {
    auto mask = std::make_shared<marlow::CellMask>(4, 2, true);
    std::vector<RoomDef> rooms{{0, 0, 0, 2, true}, {1, 0, 2, 2, false}, {2, 1, 0, 4, true}};
    std::vector<marlow::CellConnection> links{{1, 0, 2, 0}, {0, 0, 0, 1}};
    auto layout = std::make_shared<marlow::BuildingLayout>(4, 2, mask, rooms, links, 0, nullptr);
    map.LoadBackGroud("LevelMap1");
    ASSERT_TRUE(map.SetUpMap(4, 2, Context(3, layout)));
    EXPECT_FLOAT_EQ(engine::render::ShaderGlobals::GetFloat("_UndergroundTopY"), map.BottomOfRow(0));
    EXPECT_FALSE(map.LevelMap->groundLeft->ActiveSelf());
    EXPECT_FALSE(map.LevelMap->groundRight->ActiveSelf());
    EXPECT_EQ(map.LevelMap->SpawnedGroundVoidFillCount(), 0u);
    // No basement floor either: only the two side walls.
    EXPECT_EQ(Held("BoundWalls"), 2u);
}

TEST_F(MapBuild, TheBackdropLoadsByIdAndAMissingOneIsReported) {
    map.LoadBackGroud("LevelMap1");
    ASSERT_TRUE(map.LevelMap);
    EXPECT_TRUE(map.LevelMap->groundLeft && map.LevelMap->groundRight && map.LevelMap->groundBottom);
    engine::Node* first = &map.LevelMap->GetNode();
    map.LoadBackGroud("LevelMap1");
    world.Frame(1.0 / 60, false);
    EXPECT_EQ(map.BackGroundContainer->ChildCount(), 1u);
    EXPECT_NE(&map.LevelMap->GetNode(), first);

    map.LoadBackGroud("LevelMap9");
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Error, "LevelMap prefab not found: LevelMap9"));
    // Without a backdrop the map still builds.
    map.BackGroundContainer->Child(0).Destroy();
    world.Frame(1.0 / 60, false);
    EXPECT_TRUE(map.SetUpMap(5, 3, Context(9, SmallLayout())));
}

TEST_F(MapBuild, ASpreadBuildTakesAFrameForEverySliceOfRooms) {
    struct Case {
        int roomsPerYield;
        int roomsSeenGrowingAtMost;
    };
    for (Case c : {Case{1, 1}, Case{2, 2}}) {
        engine::RoutineHandle build =
            map.StartRoutine(map.CoSetUpMap(5, 3, c.roomsPerYield, Context(9, SmallLayout()), 0));
        size_t last = 0;
        int frames = 0;
        while (!build.Done() && frames < 100) {
            world.Frame(1.0 / 60, false);
            ++frames;
            const size_t now = map.AllRoomMaps().size();
            EXPECT_LE(now - std::min(now, last), static_cast<size_t>(c.roomsSeenGrowingAtMost)) << c.roomsPerYield;
            last = now;
        }
        EXPECT_TRUE(build.Done());
        EXPECT_EQ(map.AllRoomMaps().size(), 5u);
        // The steps alone wait six frames; the rooms add their slices.
        EXPECT_GE(frames, 6 + 5 / c.roomsPerYield - 1);
    }
}

TEST(MapSlices, RoomCountsAndTheBudgetEndSlices) {
    engine::World world;
    auto& map = world.ActiveScene().CreateNode("Map").Add<MapManager>();
    map.BeginSetupMapSpread(5, 0);
    EXPECT_FALSE(map.ShouldYieldSetupMapSlice(0));
    EXPECT_FALSE(map.ShouldYieldSetupMapSlice(4));
    EXPECT_TRUE(map.ShouldYieldSetupMapSlice(5));
    EXPECT_TRUE(map.ShouldYieldSetupMapSlice(10));
    // Not spread: never, whatever the budget.
    map.BeginSetupMapSpread(0, 8);
    EXPECT_FALSE(map.ShouldYieldSetupMapSlice(1));
    // A budget of 0.001 ms is spent at once.
    map.BeginSetupMapSpread(100, 0.000001f);
    world.Frame(1.0 / 60, false);
    EXPECT_TRUE(map.ShouldYieldSetupMapSlice(3));
}

TEST(MapDoorsAndBounds, TheDoorPoolTheReservationAndTheExitDoorTemplates) {
    std::vector<std::string> bySpan{"Span2", "Span3?", "Never", "Span4"};
    struct Case {
        int span;
        const char* expected;
    };
    for (Case c : {Case{2, "Span2"}, Case{3, "Span3?"}, Case{4, "Span4"}, Case{5, ""}, Case{1, ""}}) {
        std::string prefab;
        EXPECT_EQ(MapManager::TryGetExistDoorPrefabBySpan(bySpan, c.span, prefab), *c.expected != 0) << c.span;
        EXPECT_EQ(prefab, c.expected);
    }
    engine::World world;
    auto& map = world.ActiveScene().CreateNode("Map").Add<MapManager>();
    std::string prefab;
    map.existDoorDownPrefab = "Single";
    map.existDoorDownBySpan = bySpan;
    EXPECT_TRUE(map.TryResolveExistDoorVerticalPrefab(4, 3, 5, true, prefab));
    EXPECT_EQ(prefab, "Single");
    EXPECT_TRUE(map.TryResolveExistDoorVerticalPrefab(4, 3, 5, false, prefab));
    EXPECT_EQ(prefab, "Span3?");
    EXPECT_TRUE(map.TryResolveExistDoorVerticalPrefab(4, 7, 5, false, prefab));
    EXPECT_EQ(prefab, "Single");
    EXPECT_FALSE(map.TryResolveExistDoorVerticalPrefab(3, 2, 5, true, prefab));
    EXPECT_FALSE(map.TryResolveExistDoorVerticalPrefab(1, 2, 5, true, prefab));
    std::vector<std::string> palettes{"P0", "", "P2"};
    EXPECT_TRUE(MapManager::TryGetExistDoorPrefabByPaletteIndex(&palettes, 9, prefab));
    EXPECT_EQ(prefab, "P2");
    EXPECT_FALSE(MapManager::TryGetExistDoorPrefabByPaletteIndex(&palettes, 1, prefab));
    EXPECT_TRUE(MapManager::TryGetExistDoorPrefabByPaletteIndex(&palettes, -3, prefab));
    EXPECT_EQ(prefab, "P0");

    // An empty map has no bounds, no spawn room and no centre.
    float minX, maxX, minY, maxY;
    glm::vec3 centre;
    EXPECT_FALSE(map.TryGetBuildingGridWorldBounds(minX, maxX, minY, maxY));
    EXPECT_FALSE(map.TryGetBuildingLayoutWorldCenter(centre));
    EXPECT_EQ(map.TryPopMainPlayerSpawnRoom(), nullptr);
}

TEST_F(MapBuild, SquadsTakeSpawnRoomsFromTheDoorPoolAndTheBoundsFollowTheGrid) {
    ASSERT_TRUE(map.SetUpMap(5, 3, Context(9, SmallLayout())));
    // Rooms 0 and 3 are the exits; the spawn room is reserved for the main player and stays in the pool.
    ASSERT_EQ(map.ExitRooms().size(), 2u);
    RoomMap* main = map.TryPopMainPlayerSpawnRoom();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(map.ExitRooms().size(), 2u);
    map.RemoveRoomFromDoorPool(main);
    map.RemoveRoomFromDoorPool(main);
    RoomMap* rival = map.PopRoomDoor();
    ASSERT_NE(rival, nullptr);
    EXPECT_NE(rival, main);
    EXPECT_EQ(map.PopRoomDoor(), nullptr);
    EXPECT_EQ(map.TryPopMainPlayerSpawnRoom(), nullptr);

    float minX, maxX, minY, maxY;
    ASSERT_TRUE(map.TryGetBuildingGridWorldBounds(minX, maxX, minY, maxY));
    EXPECT_FLOAT_EQ(minX, -0.5f);
    EXPECT_FLOAT_EQ(maxX, 4.5f);
    EXPECT_FLOAT_EQ(minY, -1.0f);
    EXPECT_FLOAT_EQ(maxY, 5.0f);
    // The hole at (4, 2) pulls the occupied centre west and down of the grid's centre.
    glm::vec3 layoutCentre, occupied, roof;
    ASSERT_TRUE(map.TryGetBuildingLayoutWorldCenter(layoutCentre));
    ASSERT_TRUE(map.TryGetBuildingOccupiedWorldCenter(occupied));
    EXPECT_FLOAT_EQ(layoutCentre.x, 2.0f);
    EXPECT_LT(occupied.x, layoutCentre.x);
    EXPECT_LT(occupied.y, layoutCentre.y);
    ASSERT_TRUE(map.TryGetBuildingWorldRooftopCenter(roof));
    EXPECT_FLOAT_EQ(roof.y, maxY);
}

} // namespace
