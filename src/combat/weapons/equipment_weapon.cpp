/*
 * Lets an agent attack with its equipped weapon through an inactive Weapon unit, the proxy, placed
 * under the agent's node. An item resolves to a loadout, Create turns that into a behaviour with a
 * proxy, and each attack first copies the agent's stats onto the proxy, which the weapon executor
 * then uses. Attack speed flows the other way: the proxy's percentage is mirrored onto the agent
 * as deltas. Dispose, not the destructor, takes that speed back and destroys an owned proxy.
 * Separately, HeroWeaponSpine maps weapon types to skin and animation names checked against a rig.
 */
#include "combat/weapons/equipment_weapon.h"

#include "combat/stats/approximately.h"

#include "campaign/model/weapon_inventory_config.h"
#include "combat/battle/battle_instance.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/skills/weapon_attack_executor.h"
#include "combat/skills/weapon_skill_config_registry.h"
#include "combat/units/agent.h"
#include "combat/units/unit_loader_so.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/rig.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "foundation/config/config_manager.h"
#include "items/config/item_config_manager.h"
#include "items/item_data.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/player_instance.h"

namespace marlow {

// ---- loadouts and skills

EquipmentWeaponLoadout EquipmentWeaponCombat::ResolveLoadout(const ItemData* equippedWeapon) {
    if (!equippedWeapon) return {};
    return ResolveLoadout(
        dynamic_cast<const ItemWeaponConfig*>(ItemConfigManager::GetConfig(equippedWeapon->codeItem)));
}

EquipmentWeaponLoadout EquipmentWeaponCombat::ResolveLoadout(const ItemWeaponConfig* config) {
    // The empty loadout means "no equipment weapon": Create returns null for its empty ProfileId.
    // The SkillId is passed on unchecked, because ResolveSkill deals with unknown ones.
    if (!config || config->CombatProfileId.empty() || !WeaponSkillConfigRegistry::GetProfile(config->CombatProfileId))
        return {};
    return {config->CombatProfileId, config->SkillId};
}

const SkillBaseConfig* EquipmentWeaponCombat::ResolveSkill(const std::string& skillId) {
    const SkillBaseConfig* skill = nullptr;
    if (WeaponSkillConfigRegistry::TryGetSkill(skillId, skill)) return skill;
    // An empty id takes the default skill silently; only a named but unknown skill is logged.
    if (!skillId.empty())
        engine::Log::Warning(
            "[EquipmentWeapon] SkillId '{}' không có trong WeaponSkillConfig.json — dùng skill mặc định.", skillId);
    return WeaponSkillConfigRegistry::GetDefaultSkill();
}

Weapon* EquipmentWeaponCombat::ResolveActingWeapon(UnitBase* actor) {
    // A weapon acts for itself and an agent through its proxy. Any other unit, or null, gives
    // null.
    if (auto* weapon = dynamic_cast<Weapon*>(actor)) return weapon;
    if (auto* agent = dynamic_cast<Agent*>(actor)) return agent->EquipmentWeaponProxy();
    return nullptr;
}

bool EquipmentWeaponCombat::RoguelikeAppliesToEquipmentWeapon() {
    // Counts as off when there is no config. The switch gates both RebuildRoguelikeModifiers and
    // TryApplyWeaponBuff.
    const auto& config = ConfigManager::WeaponInventoryConfig();
    return config && config->RoguelikeAppliesToEquipmentWeapon;
}

// ---- the behaviour

std::shared_ptr<EquipmentWeaponBehaviour> EquipmentWeaponBehaviour::Create(Agent* owner,
                                                                           const EquipmentWeaponLoadout& loadout) {
    if (!owner || loadout.ProfileId.empty()) return nullptr;
    UnitLoaderSO& registry = UnitLoaderSO::Instance();
    UnitBase* unit = nullptr;
    // An id whose template is not a Weapon is refused here and ends in the warning and a null
    // behaviour, just like an unknown id.
    if (registry.TryGetUnit(loadout.ProfileId, unit) && dynamic_cast<Weapon*>(unit)) {
        const std::string& path = registry.dicAgent.at(loadout.ProfileId);
        engine::Node* copy = engine::World::Require().Instantiate(path, &owner->GetNode());
        if (auto* proxy = copy ? copy->Get<Weapon>() : nullptr) {
            copy->SetName(loadout.ProfileId + ProxyNameSuffix);
            // Targeted picks and buffs are later matched against UnitID, so the copy must carry
            // the template's.
            proxy->UnitID = unit->UnitID;
            copy->SetActive(false);
            // The final true hands the copy to the behaviour, so Dispose will destroy it.
            return std::make_shared<EquipmentWeaponBehaviour>(owner, proxy, loadout, true);
        }
    }
    engine::Log::Warning(
        "[EquipmentWeapon] Không tìm thấy prefab Weapon '{}' trong UnitLoaderSO — đòn đánh giữ kiểu cũ.",
        loadout.ProfileId);
    return nullptr;
}

EquipmentWeaponBehaviour::EquipmentWeaponBehaviour(Agent* owner, Weapon* proxy, EquipmentWeaponLoadout loadout,
                                                   bool ownsProxyObject)
    : _ownsProxyObject(ownsProxyObject), _loadout(std::move(loadout)) {
    if (owner) _owner = engine::Ref<Agent>(*owner);
    if (proxy) _proxy = engine::Ref<Weapon>(*proxy);
    if (proxy)
        proxy->InitAsEquipmentProxy(owner, _loadout.ProfileId, EquipmentWeaponCombat::ResolveSkill(_loadout.SkillId));
    // Comes last because it needs _owner and _proxy set, and it mirrors whatever speed the proxy
    // has after its initialisation.
    SubscribeSpeedMirror();
}

EquipmentWeaponBehaviour::~EquipmentWeaponBehaviour() = default;

bool EquipmentWeaponBehaviour::PrepareAttack(BattleInstance* battle) {
    if (!battle || !_proxy || !_owner) return false;
    // Synced at every attack, so changes to the owner's stats since the last one count.
    SyncCombatStatsFromOwner();
    return true;
}

void EquipmentWeaponBehaviour::SyncCombatStatsFromOwner() {
    Weapon* proxy = _proxy.Get();
    Agent* owner = _owner.Get();
    if (!proxy || !owner) return;
    proxy->TeamID = owner->TeamID;
    // The owner's GetMaxStat values become the proxy's base values. They are set, not added, so
    // repeated syncs do not accumulate.
    proxy->SetBaseStat(StatType::Damage, owner->GetMaxStat(StatType::Damage));
    proxy->SetBaseStat(StatType::CritChance, owner->GetMaxStat(StatType::CritChance));
    proxy->SetBaseStat(StatType::CritDamage, owner->GetMaxStat(StatType::CritDamage));
    const auto& config = ConfigManager::GameConfig();
    // The game-wide miss chance is added to the owner's: 0.05 and 0.1 give 0.15. Without a game
    // config only the owner's part counts.
    proxy->SetBaseStat(StatType::MissChance,
                       (config ? config->AttackMissChance : 0.0f) + owner->GetMaxStat(StatType::MissChance));
}

void EquipmentWeaponBehaviour::Execute(BattleInstance* battle) {
    if (!PrepareAttack(battle)) return;
    const bool suppress = battle->SuppressCritAndDoubleHit;
    WeaponAttackExecutor::Execute(_proxy.Get(), battle, suppress, suppress, WeaponAttackExecutor::CreateRng());
}

engine::Routine EquipmentWeaponBehaviour::CoExecute(BattleInstance* battle, std::function<void()> onShotFired) {
    if (!PrepareAttack(battle)) co_return;
    const bool suppress = battle->SuppressCritAndDoubleHit;
    // The proxy is passed as a Ref rather than a raw pointer, since the attack may span frames in
    // which the proxy goes away.
    co_await WeaponAttackExecutor::CoExecute(_proxy, battle, suppress, suppress, std::move(onShotFired),
                                             WeaponAttackExecutor::CreateRng());
}

void EquipmentWeaponBehaviour::OnBeginBattle(TeamID battleSide) {
    if (!_proxy) return;
    // Runs before the proxy's own OnBeginBattle, so the proxy enters the battle with its modifiers
    // in place.
    RebuildRoguelikeModifiers();
    _proxy->OnBeginBattle(battleSide);
}

void EquipmentWeaponBehaviour::OnEndBattle() {
    if (_proxy) _proxy->OnEndBattle();
}

void EquipmentWeaponBehaviour::RebuildRoguelikeModifiers() {
    Weapon* proxy = _proxy.Get();
    if (!proxy) return;
    // Both resets come before the remaining early returns. A rebuild therefore does not stack on
    // the previous one, and with the switch off or no roguelike run the proxy is left without the
    // old modifiers.
    WeaponPerkPipeline::ResetBattleModifiersOnWeapon(proxy);
    proxy->ResetAllModifiers();
    if (!EquipmentWeaponCombat::RoguelikeAppliesToEquipmentWeapon()) return;
    GroupUnit* player = _owner ? _owner->PlayerInstanceOwner() : nullptr;
    auto* runPlayer = dynamic_cast<PlayerInstance*>(player);
    RoguelikeSystem* roguelike = runPlayer ? runPlayer->Roguelike() : nullptr;
    if (!roguelike) return;
    // The weapon stats of the picks aimed at this weapon by name go on the proxy; its perks come from the perk
    // pipeline, when a pick in use has one.
    bool anyPerk = false;
    for (const RewardPowerUp& used : roguelike->GetListPowerUpUsed()) {
        const PowerUpConfig* config = RoguelikeSystem::GetPowerUPConfig(used.powerUpID);
        if (!config) continue;
        // A perk pick adds no stat in this loop, even when its TargetBuff names this weapon. The
        // flag makes the perk pipeline run once after the loop, however many perk picks there are.
        if (config->HasWeaponPerk()) {
            anyPerk = true;
            continue;
        }
        if (!AppliesTargetedStat(*config, proxy->UnitID)) continue;
        // Each applied tier contributes its own value: tiers worth 5 and 10 lead to two calls, one
        // with 5 and one with 10.
        for (const PowerUpPerlevel* tier : roguelike->CollectAppliedPerlevels(used.powerUpID))
            RoguelikeSystem::ApplyWeaponRoguelikeModifier(proxy, config, tier->value);
    }
    if (anyPerk) WeaponPerkPipeline::ApplyStatModifiersToWeapon(proxy, player);
}

bool EquipmentWeaponBehaviour::AppliesTargetedStat(const PowerUpConfig& config, std::string_view proxyUnitId) {
    // An empty TargetBuff is refused explicitly, otherwise an untargeted pick would match a proxy
    // whose UnitID is empty.
    return PowerUpTypeExtensions::AppliesWeaponStatOnSync(config.PowerUpType) && !config.TargetBuff.empty() &&
           config.TargetBuff == proxyUnitId;
}

void EquipmentWeaponBehaviour::TryApplyWeaponBuff(const std::string& weaponInventoryId, StatType statType,
                                                  float value) {
    // Adds to the current modifiers without a rebuild. An id that differs from the proxy's UnitID
    // is ignored silently.
    if (_proxy && EquipmentWeaponCombat::RoguelikeAppliesToEquipmentWeapon() && _proxy->UnitID == weaponInventoryId)
        _proxy->AddModifier(statType, value);
}

void EquipmentWeaponBehaviour::SubscribeSpeedMirror() {
    Stat* speed = _proxy ? _proxy->GetStat(StatType::SpeedAttackPercent) : nullptr;
    if (!speed) return;
    _proxySpeedPercent = engine::Ref<Stat>(*speed);
    speed->OnChangeValue.Add(*this, &EquipmentWeaponBehaviour::SyncSpeedMirror);
    // The event covers later changes only, so a speed already on the proxy has to be mirrored
    // here.
    SyncSpeedMirror();
}

// Adds only the difference since the last sync to the owner's stat. If the proxy goes from 0 to 20
// and then to 35, the owner gets +20 and then +15; a return to 0 gives -35.
void EquipmentWeaponBehaviour::SyncSpeedMirror() {
    if (!_proxy || !_owner) return;
    const float value = _proxy->GetMaxStat(StatType::SpeedAttackPercent);
    const float delta = value - _mirroredSpeedPercent;
    if (combat::Approximately(delta, 0)) return;
    // Recorded before the owner's stat changes, so a nested call finds a delta of 0 and stops.
    _mirroredSpeedPercent = value;
    if (Stat* ownerSpeed = _owner->GetStat(StatType::SpeedAttackPercent)) ownerSpeed->AddModifier(delta);
}

// To be called once the owner's modifiers have been wiped. Zeroing the record makes the next delta
// the full value, so a proxy speed of 35 is added again as +35; without a wipe beforehand it would
// count twice.
void EquipmentWeaponBehaviour::OnOwnerModifiersReset() {
    _mirroredSpeedPercent = 0;
    SyncSpeedMirror();
}

void EquipmentWeaponBehaviour::Dispose() {
    // Unsubscribes first, so the modifier reset below cannot send another speed change to the
    // owner.
    if (_proxySpeedPercent) _proxySpeedPercent->OnChangeValue.Remove(*this, &EquipmentWeaponBehaviour::SyncSpeedMirror);
    _proxySpeedPercent.Reset();
    // Takes back exactly what was mirrored and leaves the owner's other speed modifiers alone.
    if (_owner && !combat::Approximately(_mirroredSpeedPercent, 0))
        if (Stat* ownerSpeed = _owner->GetStat(StatType::SpeedAttackPercent))
            ownerSpeed->AddModifier(-_mirroredSpeedPercent);
    _mirroredSpeedPercent = 0;
    if (Weapon* proxy = _proxy.Get()) {
        WeaponPerkPipeline::ResetBattleModifiersOnWeapon(proxy);
        // A proxy the behaviour does not own has its battle modifiers reset but is not destroyed.
        if (_ownsProxyObject) DestroyProxyObject(proxy->GetNode());
    }
    // With the Ref dropped and the record at 0, a second Dispose changes nothing and later attacks
    // end in PrepareAttack.
    _proxy.Reset();
}

void EquipmentWeaponBehaviour::DestroyProxyObject(engine::Node& proxyObject) {
    // Destroying marks; the object goes at the end of the frame, in play and in tests alike.
    proxyObject.Destroy();
}

// ---- the hero skeleton

const HeroWeaponSpineSet& HeroWeaponSpine::Unarmed() {
    // Also the source of fallbacks: GetSet returns it for types without an entry, and Resolve
    // takes its animation names for missing ones. The empty skin means no weapon skin.
    static const HeroWeaponSpineSet set{"", "Idle", "Run", "Hit", "Attack_3"};
    return set;
}

const std::map<SpineWeaponType, HeroWeaponSpineSet>& HeroWeaponSpine::Sets() {
    static const std::map<SpineWeaponType, HeroWeaponSpineSet> sets{
        {SpineWeaponType::ShotGun_1,
         {"Weapon/Shotgun_1Hand", "Shotgun_1Hand_Idle", "Shotgun_1Hand_Run", "Shotgun_1Hand_Hit", "Attack_1"}},
        {SpineWeaponType::ShotGun_2,
         {"Weapon/Shotgun_2Hand", "Shotgun_2Hand_Idle", "Shotgun_2Hand_Run", "Shotgun_2Hand_Hit", "Attack_4"}},
        {SpineWeaponType::HandGun, {"Weapon/Pistol", "Pistol_Idle", "Pistol_Run", "Pistol_Hit", "Attack_5"}},
        {SpineWeaponType::Knife, {"Weapon/Dagger", "Dagger_Idle", "Dagger_Run", "Dagger_Hit", "Attack_2"}},
    };
    return sets;
}

SpineWeaponType HeroWeaponSpine::ResolveType(const ItemWeaponConfig* config) {
    if (!config) return SpineWeaponType::None;
    // An explicit type on the item wins. Otherwise ranged weapons use the ShotGun_1 set and all
    // others the Knife set.
    if (config->SpineAttackAnim != SpineWeaponType::None) return config->SpineAttackAnim;
    return config->WeaponType == WeaponType::Ranged ? SpineWeaponType::ShotGun_1 : SpineWeaponType::Knife;
}

const HeroWeaponSpineSet& HeroWeaponSpine::GetSet(SpineWeaponType type) {
    auto found = Sets().find(type);
    // SpineWeaponType::None has no entry in the map, so it ends up as the unarmed set.
    return found != Sets().end() ? found->second : Unarmed();
}

HeroWeaponSpineSet HeroWeaponSpine::Resolve(const engine::RigDefinition* rig, SpineWeaponType type) {
    // Without a rig the names cannot be checked, so they are returned as listed and not cached.
    if (!rig) return GetSet(type);
    const auto key = std::make_pair(rig, type);
    // Results are kept per rig and type, so warnings about missing parts are logged once per pair
    // and not at each request.
    if (auto found = _resolved.find(key); found != _resolved.end()) return found->second;
    const HeroWeaponSpineSet& wanted = GetSet(type);
    const HeroWeaponSpineSet& plain = Unarmed();
    // Each name is checked on its own, so a set can be mixed: a Knife on a rig lacking only
    // "Dagger_Run" gets "Dagger_Idle", "Run", "Dagger_Hit" and "Attack_2".
    HeroWeaponSpineSet set{ResolveSkin(*rig, wanted.WeaponSkin), ResolveAnim(*rig, wanted.Idle, plain.Idle),
                           ResolveAnim(*rig, wanted.Run, plain.Run), ResolveAnim(*rig, wanted.Hit, plain.Hit),
                           ResolveAnim(*rig, wanted.Attack, plain.Attack)};
    _resolved[key] = set;
    return set;
}

std::string HeroWeaponSpine::ResolveSkin(const engine::RigDefinition& rig, const std::string& skin) {
    // An empty skin passes without a warning because it is a valid choice; a missing one is logged
    // and becomes empty.
    if (skin.empty() || rig.FindSkin(skin)) return skin;
    engine::Log::Warning("[HeroWeaponSpine] {} thiếu skin vũ khí '{}'", rig.Name, skin);
    return {};
}

std::string HeroWeaponSpine::ResolveAnim(const engine::RigDefinition& rig, const std::string& anim,
                                         const std::string& fallback) {
    if (rig.FindAnimation(anim)) return anim;
    engine::Log::Warning("[HeroWeaponSpine] {} thiếu animation '{}', dùng '{}'", rig.Name, anim, fallback);
    // The fallback name is returned without being looked up in the rig.
    return fallback;
}

} // namespace marlow
