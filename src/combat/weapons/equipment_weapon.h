// The hero's equipped gear weapon in battle: a hidden weapon unit (the proxy) built from the weapon template of the
// item's combat profile, which attacks with the item's skill in the hero's own turn and mirrors its attack-speed
// bonuses onto the hero. Also the mapping of the equipped weapon to the hero skeleton's weapon skin and animations.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "combat/stats/stat.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "items/config/item_config.h"

namespace engine {
class Node;
class RigDefinition;
} // namespace engine

namespace marlow {

class Agent;
class UnitBase;
class Weapon;
class BattleInstance;
class SkillBaseConfig;
struct ItemData;
struct PowerUpConfig;
enum class TeamID : int32_t;

struct EquipmentWeaponLoadout {
    // The weapon inventory id of the combat profile and of the weapon template.
    std::string ProfileId;
    // A skill id of "WeaponSkillConfig".
    std::string SkillId;
    bool IsValid() const { return !ProfileId.empty(); }
    bool SameAs(const EquipmentWeaponLoadout& other) const {
        return ProfileId == other.ProfileId && SkillId == other.SkillId;
    }
};

class EquipmentWeaponCombat {
public:
    static EquipmentWeaponLoadout ResolveLoadout(const ItemData* equippedWeapon);
    static EquipmentWeaponLoadout ResolveLoadout(const ItemWeaponConfig* config);
    // The registered skill, else the default one (with a warning for an id that names nothing).
    static const SkillBaseConfig* ResolveSkill(const std::string& skillId);
    // The actor itself when it is a weapon, an agent's proxy, else none.
    static Weapon* ResolveActingWeapon(UnitBase* actor);
    static bool RoguelikeAppliesToEquipmentWeapon();
};

class EquipmentWeaponBehaviour : public engine::Object {
public:
    static constexpr const char* ProxyNameSuffix = "_EquipmentProxy";

    // None without an owner, without a profile id, or when the unit registry has no weapon template of that id.
    static std::shared_ptr<EquipmentWeaponBehaviour> Create(Agent* owner, const EquipmentWeaponLoadout& loadout);
    EquipmentWeaponBehaviour(Agent* owner, Weapon* proxy, EquipmentWeaponLoadout loadout, bool ownsProxyObject);
    ~EquipmentWeaponBehaviour() override;

    Weapon* Proxy() const { return _proxy.Get(); }
    const EquipmentWeaponLoadout& Loadout() const { return _loadout; }

    // ---- attacks
    void Execute(BattleInstance* battle);
    engine::Routine CoExecute(BattleInstance* battle, std::function<void()> onShotFired);
    bool PrepareAttack(BattleInstance* battle);
    // The proxy attacks with the hero's side, damage, crit and miss values.
    void SyncCombatStatsFromOwner();

    // ---- battles and modifiers
    void OnBeginBattle(TeamID battleSide);
    void OnEndBattle();
    void RebuildRoguelikeModifiers();
    // A pick's weapon stat goes on the proxy only when the pick names this weapon.
    static bool AppliesTargetedStat(const PowerUpConfig& config, std::string_view proxyUnitId);
    void TryApplyWeaponBuff(const std::string& weaponInventoryId, StatType statType, float value);

    // ---- the speed mirror
    void SubscribeSpeedMirror();
    void SyncSpeedMirror();
    void OnOwnerModifiersReset();

    void Dispose();
    static void DestroyProxyObject(engine::Node& proxyObject);

private:
    engine::Ref<Agent> _owner;
    bool _ownsProxyObject = false;
    engine::Ref<Stat> _proxySpeedPercent;
    float _mirroredSpeedPercent = 0;
    engine::Ref<Weapon> _proxy;
    EquipmentWeaponLoadout _loadout;
};

struct HeroWeaponSpineSet {
    std::string WeaponSkin;
    std::string Idle;
    std::string Run;
    std::string Hit;
    std::string Attack;
};

class HeroWeaponSpine {
public:
    static const HeroWeaponSpineSet& Unarmed();
    static const std::map<SpineWeaponType, HeroWeaponSpineSet>& Sets();
    static SpineWeaponType ResolveType(const ItemWeaponConfig* config);
    static const HeroWeaponSpineSet& GetSet(SpineWeaponType type);
    // The set with every skin and animation the skeleton lacks replaced by its fallback (a warning each, once).
    static HeroWeaponSpineSet Resolve(const engine::RigDefinition* rig, SpineWeaponType type);
    static std::string ResolveSkin(const engine::RigDefinition& rig, const std::string& skin);
    static std::string ResolveAnim(const engine::RigDefinition& rig, const std::string& anim,
                                   const std::string& fallback);

private:
    inline static std::map<std::pair<const engine::RigDefinition*, SpineWeaponType>, HeroWeaponSpineSet> _resolved;
};

} // namespace marlow
