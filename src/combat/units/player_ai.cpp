#include "combat/units/player_ai.h"

#include <cmath>

#include "engine/core/random.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"

namespace marlow {

void PlayerAI::Init(float multipleStat) {
    Agent::Init(multipleStat);
    float rateMin = DefaultRateMin, rateMax = DefaultRateMax;
    // TODO(run): the run's current map settings, when the run controller exists, give the range
    // (MapInfo::OtherPlayerStatsRateMin and OtherPlayerStatsRateMax).
    GameManager* game = GameManager::Instance();
    if (game && game->PlayerModel()) {
        BaseStats& profile = game->PlayerModel()->PlayerStats();
        struct Rolled {
            StatType type;
            bool whole;
        };
        // In this order, each with a draw of its own.
        const Rolled rolled[] = {{StatType::Health, true},
                                 {StatType::Damage, true},
                                 {StatType::SpeedAttack, false},
                                 {StatType::CritChance, false}};
        for (const Rolled& stat : rolled) {
            Stat* source = profile.GetStat(stat.type);
            const float profileMax = source ? source->GetMaxValue() : 0;
            if (profileMax <= 0) continue;
            const float rate = engine::Random::Range(rateMin, rateMax);
            const float value = rate * profileMax;
            SetBaseStat(stat.type, stat.whole ? std::trunc(value) : value);
        }
    }
    Stats->ResetMaxHealth();
}

} // namespace marlow
