// The mystery box's counters for the current run: whether a box has shown yet, the loot openings since the last
// one and the gap the next one needs, and the main hero's attack turns in the last fixed battle won.
#pragma once

#include <cstdint>

namespace marlow {

struct InProgressRunSaveData;

class MysteryBoxRunState {
public:
    static bool HasEncounteredThisRun();
    static int LootsSinceLastBox();
    static int RequiredGap();
    // -1 until a fixed battle is won.
    static int LastFixBattleAttackTurns();

    static void RegisterRoomLoot();
    // A box was shown: the count starts again and waits for the new gap (never negative).
    static void RegisterEncounter(int nextGap);
    static void RecordFixBattleWin(int turns);

    static void Clear();
    static void CaptureForSave(InProgressRunSaveData* data);
    static void RestoreFromSave(const InProgressRunSaveData* data);
};

} // namespace marlow
