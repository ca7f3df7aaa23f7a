/*
 * Holds the run's counters in one function-local static that the static methods reach through S(),
 * so the values last from room to room until Clear or RestoreFromSave replaces them.
 */
#include "rooms/mysterybox/mystery_box_run_state.h"

#include <algorithm>

#include "run/save/in_progress_run_save_data.h"

namespace marlow {

namespace {

struct Counters {
    bool HasEncounteredThisRun = false;
    int LootsSinceLastBox = 0;
    int RequiredGap = 0;
    int LastFixBattleAttackTurns = -1;
};

Counters& S() {
    static Counters counters;
    return counters;
}

} // namespace

bool MysteryBoxRunState::HasEncounteredThisRun() { return S().HasEncounteredThisRun; }
int MysteryBoxRunState::LootsSinceLastBox() { return S().LootsSinceLastBox; }
int MysteryBoxRunState::RequiredGap() { return S().RequiredGap; }
int MysteryBoxRunState::LastFixBattleAttackTurns() { return S().LastFixBattleAttackTurns; }

void MysteryBoxRunState::RegisterRoomLoot() { ++S().LootsSinceLastBox; }

void MysteryBoxRunState::RegisterEncounter(int nextGap) {
    S().HasEncounteredThisRun = true;
    S().LootsSinceLastBox = 0;
    // The gap counts loot openings after this one: with a gap of 3 the counter must climb from 0
    // to 3 before LootsSinceLastBox() is no longer below it.
    S().RequiredGap = std::max(nextGap, 0);
}

// A win is stored as 0 or more, so -1 keeps its meaning of no win yet.
void MysteryBoxRunState::RecordFixBattleWin(int turns) { S().LastFixBattleAttackTurns = std::max(turns, 0); }

void MysteryBoxRunState::Clear() { S() = {}; }

void MysteryBoxRunState::CaptureForSave(InProgressRunSaveData* data) {
    if (!data) return;
    data->MysteryBoxEncountered = S().HasEncounteredThisRun;
    data->MysteryBoxLootsSinceLast = S().LootsSinceLastBox;
    data->MysteryBoxRequiredGap = S().RequiredGap;
    data->MysteryBoxLastFixBattleTurns = S().LastFixBattleAttackTurns;
}

void MysteryBoxRunState::RestoreFromSave(const InProgressRunSaveData* data) {
    // Cleared before the null test, so restoring without save data gives a fresh run and not the
    // previous one's counters.
    Clear();
    if (!data) return;
    S().HasEncounteredThisRun = data->MysteryBoxEncountered;
    S().LootsSinceLastBox = std::max(data->MysteryBoxLootsSinceLast, 0);
    S().RequiredGap = std::max(data->MysteryBoxRequiredGap, 0);
    // Copied without a clamp, because -1 is a valid saved value here.
    S().LastFixBattleAttackTurns = data->MysteryBoxLastFixBattleTurns;
}

} // namespace marlow
