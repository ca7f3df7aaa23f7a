// What a bag does in battle: its shield items fill gauges at their attack speed during a fight and grant battle
// shield to the squad's leader each time a gauge fills; shields scale with the leader's base health.
#pragma once

#include <unordered_map>
#include <vector>

namespace marlow {

class BattleInstance;
class PlayerInstance;
class UnitBase;

class BattleBagShieldScaling {
public:
    // A leader of this base health or less takes shields as configured.
    static constexpr float ReferenceBaseHp = 1800;

    // The owner's base health; without an owner the main player's leader's, else the profile's.
    static float GetOwnerBaseHp(const UnitBase* owner);
    // 1 up to the reference health, else base health / reference.
    static float GetMultiplier(const UnitBase* owner);
    // The shield per gauge fill shown and granted.
    static float ScaleShield(float configShield, const UnitBase* owner);
};

class BattleBagBattleEntryBuff {
public:
    static constexpr float DefaultActionGaugeThreshold = 100;

    struct ShieldSource {
        float ShieldPerTrigger = 0;
        float Speed = 0;
    };
    struct ItemGaugeState {
        float ShieldPerProc = 0;
        float SpeedAttack = 0;
        float ActionGauge = 0;
    };
    struct PlayerGaugeState {
        std::vector<ItemGaugeState> Items;
    };

    // The battle runner's hooks: start the gauges of each participating player, advance them by a round's
    // simulated fill time, clear them (and the leader's battle shield) at the end.
    static void OnBattleStarted(BattleInstance* battle);
    static void OnBattleTimeAdvanced(BattleInstance* battle, float simulatedSeconds, float actionGaugeThreshold);
    static void OnBattleEnded(BattleInstance* battle);
    // Fills `into` with the player's shield sources in bag order; true when there is at least one.
    static bool CollectShieldSources(PlayerInstance* player, std::vector<ShieldSource>& into);
    static bool TryGetShieldMechanicTotals(PlayerInstance* player, float& shieldPerProc, float& attackSpeed);
    static float ResolveActionGaugeThreshold();
    static void ClearForPlayer(PlayerInstance* player);
    // The gauges of a player while it fights; null outside a battle.
    static const PlayerGaugeState* GaugeStateFor(const PlayerInstance* player);

private:
    static void StartGaugesForPlayer(PlayerInstance* player);
    // Fills the player's item gauges by the seconds and adds every full gauge's shield to its living leader.
    static void AdvanceGauges(PlayerInstance* player, float simulatedSeconds, float actionGaugeThreshold);
    static std::unordered_map<const PlayerInstance*, PlayerGaugeState>& GaugeByPlayer();
};

} // namespace marlow
