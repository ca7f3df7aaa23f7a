/*
 * Loads attack animation assets and turns them into the record that one turn's animation reads.
 * Load keeps each asset by name and shares it as const, so values that belong to a turn, such as
 * the delay and the fire point, go into the record made by BuildRuntimeConfig. A
 * WeaponAttackAnimationContext then carries that record together with the host, the unit and the
 * target.
 */
#include "combat/anim/weapon_attack_animation_config.h"

#include <algorithm>
#include <map>

#include "combat/stats/combat_stats.h"
#include "combat/units/unit_turn_base_action.h"
#include "combat/weapons/weapon.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "platform/resource_store.h"

namespace marlow {

void JsonRead(const engine::json::Reader& in, AssetVector3& out) {
    // The size must be exactly three: [0, 0, -10] is read, while [0, -10] is reported as a failure
    // and leaves the output untouched.
    if (!in.IsArray() || in.Size() != 3) {
        in.Fail("expected a vector [x, y, z]");
        return;
    }
    // Stops at the first element that is not a number. The components before it have already been
    // written.
    for (size_t i = 0; i < 3; ++i)
        if (!in.Element(i).ReadFloat(out.Value[int(i)])) return;
}

void JsonWrite(engine::json::Writer out, const AssetVector3& value) {
    out.SetArray();
    for (int i = 0; i < 3; ++i)
        out.Append().SetFloat(value.Value[i]);
}

glm::vec4 OverheadSwingTrailTierColors::GetColor(Rarity rarity) const {
    switch (rarity) {
    case Rarity::Uncommon:
        return uncommon.Value;
    case Rarity::Rare:
        return rare.Value;
    case Rarity::Epic:
        return epic.Value;
    case Rarity::Legendary:
        return legendary.Value;
    case Rarity::Mythical:
        return mythical.Value;
    default:
        return common.Value;
    }
}

// Makes a new record on each call, so an animation can write to it without changing the shared
// asset. The fallback sound and the trail colours are not copied; they are read from the asset
// itself.
WeaponAttackAnimationConfig
WeaponActionAnimationSO::BuildRuntimeConfig(float delayAttack, engine::Ref<engine::Node> firePoint,
                                            engine::Ref<engine::Node> recoilTransform) const {
    WeaponAttackAnimationConfig config;
    config.Type = animationType;
    config.DelayAttack = delayAttack;
    config.AimAlignDuration = aimAlignDuration;
    config.RestoreRotationDuration = restoreRotationDuration;
    config.CanAim = canAim;
    config.FirePoint = std::move(firePoint);
    config.EnableWeaponRecoil = enableWeaponRecoil;
    config.RecoilTransform = std::move(recoilTransform);
    config.WeaponRecoilPosition = weaponRecoilPosition.Value;
    config.WeaponRecoilRotation = weaponRecoilRotation.Value;
    config.WeaponRecoilDuration = weaponRecoilDuration;
    config.WeaponRecoilVibrato = weaponRecoilVibrato;
    config.WeaponRecoilElasticity = weaponRecoilElasticity;
    config.ExtraSpacing = extraSpacing;
    config.MoveEase = moveEase;
    config.OverheadHeight = overheadHeight;
    config.OverheadHorizontalOffset = overheadHorizontalOffset;
    config.StrikeVerticalOffset = strikeVerticalOffset;
    config.FlyToOverheadEase = flyToOverheadEase;
    config.WindUpDuration = windUpDuration;
    config.WindUpEase = windUpEase;
    config.WindUpEuler = windUpEuler.Value;
    config.SwingDownDuration = swingDownDuration;
    config.SwingDownEase = swingDownEase;
    config.StrikeEuler = strikeEuler.Value;
    // Only the overhead kinds turn about the sprite's bottom; a thrust or shot turns about its centre.
    config.RotateAroundSpriteBottom = rotateAroundSpriteBottom && IsMeleeOverheadType();
    config.SwingPivotLocalOffset = glm::vec3(0);
    config.StrikeExtendDownOffset = strikeExtendDownOffset;
    config.SwingExtendDownDuration = swingExtendDownDuration;
    config.SwingExtendDownEase = swingExtendDownEase;
    config.StrikeExtendEuler = strikeExtendEuler.Value;
    return config;
}

glm::vec4 WeaponActionAnimationSO::ResolveOverheadSwingTrailColor(const Weapon* weapon) const {
    // The clamp keeps the index inside the table. No weapon counts as level 1 and gives Uncommon,
    // level 9 is cut to 6 and gives Mythical, and a negative level gives Common.
    const int level = std::clamp(weapon ? weapon->Level() : 1, 0, int(TrailTierByLevel.size()) - 1);
    return overheadSwingTrailTierColors.GetColor(TrailTierByLevel[size_t(level)]);
}

std::shared_ptr<const WeaponActionAnimationSO> WeaponActionAnimationSO::Load(const std::string& name) {
    // Holds the assets for the rest of the program. The map has no lock, so Load has to be called
    // from one thread at a time.
    static std::map<std::string, std::shared_ptr<const WeaponActionAnimationSO>> loaded;
    if (auto found = loaded.find(name); found != loaded.end()) return found->second;
    std::shared_ptr<WeaponActionAnimationSO> asset;
    const std::string path = Folder + name;
    if (const auto text = platform::ResourceStore::Main().ReadText(path, {".json"})) {
        asset = std::make_shared<WeaponActionAnimationSO>();
        if (auto status = engine::json::Populate(*asset, *text, path + ".json"); !status) {
            status.Log();
            // A file that fails to parse may have filled some fields already, so the whole asset
            // is dropped rather than used in part.
            asset.reset();
        }
    } else {
        engine::Log::Warning("[WeaponActionAnimationSO] No attack animation asset at {}", path);
    }
    // Null is stored too. A missing or unreadable asset is therefore reported once, and later
    // calls return null without reading the file again.
    loaded[name] = asset;
    return asset;
}

// The host and its node are kept as plain pointers and must outlive the context. The run token is
// fetched once here, so the context stays tied to the run that was current when it was made.
WeaponAttackAnimationContext::WeaponAttackAnimationContext(IWeaponAttackAnimationHost& host,
                                                           std::shared_ptr<WeaponAttackAnimationConfig> config,
                                                           engine::Ref<UnitBase> unit, engine::Ref<UnitBase> target,
                                                           std::shared_ptr<const StatAttack> statAttack)
    : host_(&host), config_(std::move(config)), unit_(std::move(unit)), target_(std::move(target)),
      statAttack_(std::move(statAttack)), transform_(&host.HostTransform()), token_(host.GetRunToken()) {}

// The routine reads members of this context, so the context must stay alive until it ends. The
// animations ensure that by holding it in a shared pointer.
engine::Routine WeaponAttackAnimationContext::WaitDelayAttack() const {
    const float delay = config_->DelayAttack;
    if (delay <= 0) co_return;
    co_await engine::GameSeconds(delay);
}

} // namespace marlow
