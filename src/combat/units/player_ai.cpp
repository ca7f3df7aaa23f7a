/*
 * Rolls an AI rival's health, damage, attack speed and crit chance as random fractions of the
 * profile's maximum values. Init runs the Agent set-up first, so that the rolls overwrite its base
 * stats, and calls ResetMaxHealth last, once the Health base is final.
 */
#include "combat/units/player_ai.h"

#include <cmath>

#include "campaign/model/map_info.h"
#include "engine/core/random.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "run/game_play_manager.h"

namespace marlow {

void PlayerAI::Init(float multipleStat) {
    Agent::Init(multipleStat);
    float rateMin = DefaultRateMin, rateMax = DefaultRateMax;
    // The run's current map settings give the range.
    if (GamePlayManager* run = GamePlayManager::Instance(); run && run->CurrMapInfor()) {
        rateMin = run->CurrMapInfor()->OtherPlayerStatsRateMin;
        rateMax = run->CurrMapInfor()->OtherPlayerStatsRateMax;
    }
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
            // A stat that the profile lacks or holds at zero keeps its value from Agent::Init, and
            // no random number is drawn for it.
            if (profileMax <= 0) continue;
            const float rate = engine::Random::Range(rateMin, rateMax);
            const float value = rate * profileMax;
            // With a profile maximum of 105 and a rate of 0.95, a whole stat becomes 99 and a
            // fractional one 99.75.
            SetBaseStat(stat.type, stat.whole ? std::trunc(value) : value);
        }
    }
    Stats->ResetMaxHealth();
}

} // namespace marlow
