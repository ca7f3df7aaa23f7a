// A bag size and a boss drawn for a chapter's next run, as the chapter map pool stores them.
#pragma once

#include <string>

#include "engine/json/record.h"

namespace marlow {

struct RolledBagSize {
    int32_t Width = 0;
    int32_t Height = 0;
    RECORD(Width, Height)

    bool IsValid() const { return Width >= 1 && Height >= 1; }
};

struct RolledBossConfig {
    std::string BossUnitId;
    int32_t BossFirstAppearTurn = 0;
    int32_t BossSpawnMinGraphDistance = 0;
    RECORD(BossUnitId, BossFirstAppearTurn, BossSpawnMinGraphDistance)

    bool IsValid() const { return !BossUnitId.empty() && BossFirstAppearTurn >= 1 && BossSpawnMinGraphDistance >= 0; }
};

} // namespace marlow
