// One of the four battle chest slots of the profile: a chest won in a run, stored, unlocking or ready to open.
#pragma once

#include <chrono>
#include <string>

#include "engine/json/record.h"

namespace marlow {

enum class BattleChestSlotPhase : int32_t { Empty = 0, Stored = 1, Unlocking = 2, Ready = 3 };
ENUM_NAMES(BattleChestSlotPhase, Empty, Stored, Unlocking, Ready)

struct BattleChestSlotData {
    BattleChestSlotPhase Phase = BattleChestSlotPhase::Empty;
    // The chest id in the slot (a key of the chest table); empty for an empty slot.
    std::string ChestType;
    // The rank key recorded when the chest was deposited; the chest rolls with it when opened.
    std::string RankId;
    // Zone id of old saves; emptied by the slot migration.
    std::string ZoneId;
    // End of the running unlock (UTC); the zero time when the slot is not unlocking.
    std::chrono::system_clock::time_point UnlockEndUtc{};
    // An empty slot's texts are null in the file.
    RECORD(Phase, (ChestType, engine::json::NullWhenEmpty), (RankId, engine::json::NullWhenEmpty),
           (ZoneId, engine::json::NullWhenEmpty), UnlockEndUtc)
};

} // namespace marlow
