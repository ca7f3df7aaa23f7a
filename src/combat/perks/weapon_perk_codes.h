// The twenty weapon perk codes that roguelike power-ups name. Three of them reach every attacker of their player;
// the rest only the weapons the power-up benefits.
// The power-up document names them in WeaponPerkCodeName (one power-up each, with its beneficiaries and per-level
// values); "ENV_ENEMY_SCALING" needs a named beneficiary, "BLEED_CRIT_EXECUTE" a value above 1.
#pragma once

#include <string_view>

namespace marlow::WeaponPerkCode {

inline constexpr std::string_view AbsorbCounter = "ABSORB_COUNTER";
inline constexpr std::string_view HitCountSpeed = "HIT_COUNT_SPEED";
inline constexpr std::string_view EnvEnemyScaling = "ENV_ENEMY_SCALING";
inline constexpr std::string_view FailCritPump = "FAIL_CRIT_PUMP";
inline constexpr std::string_view PistolCritSpeedOnCrit = "PISTOL_CRIT_SPEED_ON_CRIT";
inline constexpr std::string_view DualChanceBoost = "DUAL_CHANCE_BOOST";
inline constexpr std::string_view CritDmgBoost = "CRIT_DMG_BOOST";
inline constexpr std::string_view PistolCritDmgBoost = "PISTOL_CRIT_DMG_BOOST";
inline constexpr std::string_view PistolCritChanceBoost = "PISTOL_CRIT_CHANCE_BOOST";
inline constexpr std::string_view PistolCritChainShot = "PISTOL_CRIT_CHAIN_SHOT";
inline constexpr std::string_view SprayCountUp = "SPRAY_COUNT_UP";
inline constexpr std::string_view SprayRampUp = "SPRAY_RAMP_UP";
inline constexpr std::string_view SplashAmplify = "SPLASH_AMPLIFY";
inline constexpr std::string_view HitBleedApply = "HIT_BLEED_APPLY";
inline constexpr std::string_view RicochetTrigger = "RICOCHET_TRIGGER";
inline constexpr std::string_view BleedBaseBoost = "BLEED_BASE_BOOST";
inline constexpr std::string_view BleedAllowCrit = "BLEED_ALLOW_CRIT";
inline constexpr std::string_view BleedVulnerability = "BLEED_VULNERABILITY";
inline constexpr std::string_view BleedCritExecute = "BLEED_CRIT_EXECUTE";
inline constexpr std::string_view StunPunish = "STUN_PUNISH";

inline constexpr std::string_view All[] = {
    AbsorbCounter,   HitCountSpeed,  EnvEnemyScaling,    FailCritPump,          PistolCritSpeedOnCrit,
    DualChanceBoost, CritDmgBoost,   PistolCritDmgBoost, PistolCritChanceBoost, PistolCritChainShot,
    SprayCountUp,    SprayRampUp,    SplashAmplify,      HitBleedApply,         RicochetTrigger,
    BleedBaseBoost,  BleedAllowCrit, BleedVulnerability, BleedCritExecute,      StunPunish};

} // namespace marlow::WeaponPerkCode

namespace marlow {

struct WeaponPerkBeneficiaryDefaults {
    // The perks that reach every attacker of their player, weapons and agents alike.
    static bool IsAllWeaponBeneficiaryPerk(std::string_view code) {
        using namespace WeaponPerkCode;
        return code == BleedVulnerability || code == BleedCritExecute || code == StunPunish;
    }
};

} // namespace marlow
