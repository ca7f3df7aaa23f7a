// The checkpoint record: its layout snapshot and the JSON form it takes inside the profile.
#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "layoutgen/model/building_layout.h"
#include "layoutgen/model/cell_grid.h"
#include "run/save/in_progress_run_save_data.h"

namespace marlow {
namespace {

// Two rooms on a 3 x 2 grid whose top-right cell is outside the building.
std::shared_ptr<BuildingLayout> SmallLayout(bool withMask) {
    // Left null when no mask is wanted, rather than filled with true cells, because the mask test
    // expects the snapshot of such a layout to have no ValidCellsFlat at all.
    std::shared_ptr<CellMask> mask;
    if (withMask) {
        mask = std::make_shared<CellMask>(3, 2, true);
        mask->Set(2, 1, false);
    }
    // The spans agree with the mask: room 1 takes columns 0 to 2 of row 0, room 2 only columns 0
    // and 1 of row 1, which leaves cell (2, 1) free.
    std::vector<RoomDef> rooms{{.Id = 1, .Row = 0, .StartCol = 0, .Span = 3},
                               {.Id = 2, .Row = 1, .StartCol = 0, .Span = 2}};
    std::vector<CellConnection> links{
        {.FromCol = 0, .FromRow = 0, .ToCol = 0, .ToRow = 1, .EdgeFrom = RoomConnectionEdge::North}};
    // Width 3, height 2 and underground height 1 all differ, so two sizes swapped on the way
    // through the snapshot would show up.
    return std::make_shared<BuildingLayout>(3, 2, mask, rooms, links, 1, nullptr);
}

TEST(RunCheckpointLayout, ASnapshotRebuildsTheSameBuildingWithItsMaskFlattenedRowByRow) {
    auto layout = SmallLayout(true);
    std::optional<BuildingLayoutSaveData> snapshot = BuildingLayoutSaveData::FromLayout(layout.get());
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(snapshot->ValidCellsFlat);
    // Entry y * Width + x: the missing cell (2, 1) is the last one.
    EXPECT_EQ(*snapshot->ValidCellsFlat, (std::vector<bool>{true, true, true, true, true, false}));

    // Through the profile's JSON and back.
    BuildingLayoutSaveData read;
    // The value from ToValue is a temporary that lives until this full expression ends, so its
    // view is used within the call and not kept.
    ASSERT_TRUE(engine::json::Populate(read, engine::json::ToValue(*snapshot).Read()));
    std::shared_ptr<BuildingLayout> rebuilt = read.ToLayout();
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->Width(), 3);
    EXPECT_EQ(rebuilt->Height(), 2);
    EXPECT_EQ(rebuilt->UnderGroundHeight(), 1);
    EXPECT_EQ(rebuilt->Rooms(), layout->Rooms());
    EXPECT_EQ(rebuilt->Connections(), layout->Connections());
    // Checked before the next line dereferences it; that line then compares the masks' contents,
    // not their addresses.
    ASSERT_TRUE(rebuilt->ValidCells());
    EXPECT_EQ(*rebuilt->ValidCells(), *layout->ValidCells());
}

TEST(RunCheckpointLayout, MasksThatAreMissingOrOfTheWrongLengthComeBackAsNoMask) {
    auto plain = BuildingLayoutSaveData::FromLayout(SmallLayout(false).get());
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->ValidCellsFlat);
    EXPECT_FALSE(plain->ToLayout()->ValidCells());

    // The layout is destroyed at the end of this statement, so the snapshot has to carry its own
    // copy of everything ToLayout reads later.
    auto edited = *BuildingLayoutSaveData::FromLayout(SmallLayout(true).get());
    // Five entries now stand against 3 * 2 = 6 cells. The building still comes back, only without
    // its mask.
    edited.ValidCellsFlat->pop_back(); // a hand edit: dropped whole rather than partly read
    ASSERT_TRUE(edited.ToLayout());
    EXPECT_FALSE(edited.ToLayout()->ValidCells());

    EXPECT_FALSE(BuildingLayoutSaveData::FromLayout(nullptr));
    for (auto [width, height] : {std::pair{0, 2}, {3, 0}, {-1, 2}}) {
        // The copy keeps the short mask, but that alone does not stop a rebuild, as shown above,
        // so a refusal here comes from the size.
        BuildingLayoutSaveData empty = edited;
        empty.Width = width;
        empty.Height = height;
        EXPECT_FALSE(empty.ToLayout()) << width << " x " << height;
    }
}

// Populate changes only the members the JSON names, so a member's initial value is what an older
// checkpoint means by leaving it out. Changing such a default changes how those saves resume.
TEST(RunCheckpointRecord, MembersMissingFromOlderCheckpointsKeepTheirDefaults) {
    engine::json::Value older;
    ASSERT_TRUE(engine::json::Parse(R"({"HasUnfinishedRun": true, "MainPlayer": {"CurrentHp": 40},
                                        "BossPlayer": {"UnitId": "Enemy_Boss"}})",
                                    older));
    InProgressRunSaveData save;
    ASSERT_TRUE(engine::json::Populate(save, older.Read()));
    ASSERT_TRUE(save.MainPlayer);
    // ResolveHealthModifierDelta leaves the talent correction out for version 0, while a run start
    // stores version 2.
    EXPECT_EQ(save.MainPlayer->SquadHealthSaveVersion, 0) << "written before the version existed";
    EXPECT_EQ(save.MainPlayer->CurrentRoomId, -1);
    EXPECT_EQ(save.MainPlayer->FreeRerollGranted, -1);
    ASSERT_TRUE(save.EventRooms) << "a checkpoint without EventRooms keeps the empty list";
    EXPECT_TRUE(save.EventRooms->empty());
    // Absent is not the same as zero: with no stored value, ResolveResumedBossStatMultiplier uses
    // the cumulative multiplier, for example 3 * 2.25 = 6.75, whereas a stored 0 gives 3 even
    // beside a cumulative 2.
    EXPECT_FALSE(save.BossPlayer->SpawnEnemyStatMultiplier);
    EXPECT_FALSE(save.RivalEnteredThisRun);
    // -1 lies outside the minutes of a day, so a clock that was not saved cannot be taken for
    // midnight.
    EXPECT_EQ(save.BuildingMinutesOfDay, -1);

    engine::json::Value explicitNull;
    ASSERT_TRUE(engine::json::Parse(R"({"EventRooms": null, "Merchant": {"MerchantRoomId": 4, "UsedByMain": true}})",
                                    explicitNull));
    InProgressRunSaveData merchantOnly;
    // An explicit null does overwrite: it empties the optional that starts out holding an empty
    // list.
    ASSERT_TRUE(engine::json::Populate(merchantOnly, explicitNull.Read()));
    EXPECT_FALSE(merchantOnly.EventRooms) << "only an explicit null sends the resume to the older merchant record";
    ASSERT_TRUE(merchantOnly.Merchant);
    EXPECT_EQ(merchantOnly.Merchant->MerchantRoomId, 4);
}

TEST(RunCheckpointRecord, EveryMemberIsWrittenUnderItsNameAndNullsStayNull) {
    InProgressRunSaveData save;
    save.HasUnfinishedRun = true;
    save.RivalEnteredThisRun = true;
    save.Rooms.push_back({.LayoutRoomId = 3, .BattleDifficulty = RoomBattleDifficulty::Hard});
    PlayerRunSaveData boss;
    boss.SpawnEnemyStatMultiplier = 1.5f;
    save.BossPlayer = boss;
    const engine::json::Value written = engine::json::ToValue(save);
    // The view reads from the named value above, which therefore has to outlive it down to the
    // Populate call.
    const engine::json::View view = written.Read();
    EXPECT_TRUE(view.Find("BotPlayer").IsNull());
    EXPECT_TRUE(view.Find("Layout").IsNull());
    // Since the number is what gets stored, reordering the enumerators would change the meaning of
    // checkpoints already on disk.
    EXPECT_EQ(view.Find("Rooms").At(0).Find("BattleDifficulty").Int(), 3) << "enumerations as their numbers";
    EXPECT_TRUE(view.Find("RivalEnteredThisRun").Bool());

    InProgressRunSaveData read;
    ASSERT_TRUE(engine::json::Populate(read, view));
    EXPECT_TRUE(read.RivalEnteredThisRun);
    ASSERT_TRUE(read.BossPlayer && read.BossPlayer->SpawnEnemyStatMultiplier);
    EXPECT_FLOAT_EQ(*read.BossPlayer->SpawnEnemyStatMultiplier, 1.5f);
    EXPECT_FALSE(read.BotPlayer);
    EXPECT_EQ(read.Rooms.at(0).BattleDifficulty, RoomBattleDifficulty::Hard);
}

} // namespace
} // namespace marlow
