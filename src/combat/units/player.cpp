#include "combat/units/player.h"

#include "combat/units/action_move_melee.h"
#include "combat/units/action_shoot.h"
#include "combat/units/hero_skin_helper.h"
#include "combat/weapons/equipment_weapon.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config_manager.h"
#include "items/item_data.h"

namespace marlow {

namespace {
// The definition of the weapon in the equipped Weapon slot; null when none is equipped or it is no weapon.
const ItemWeaponConfig* EquippedWeaponDefinition() {
    GameManager* game = GameManager::Instance();
    Equipment* equipment = game ? game->EquipmentPlayer() : nullptr;
    const ItemDataPtr worn = equipment ? equipment->GetEquipped(EquipmentType::Weapon) : nullptr;
    return worn ? dynamic_cast<const ItemWeaponConfig*>(ItemConfigManager::GetConfig(worn->codeItem)) : nullptr;
}

HeroGender ProfileGender() {
    GameManager* game = GameManager::Instance();
    PlayerModel* model = game ? game->PlayerModel() : nullptr;
    return model ? model->playerData.heroGender : HeroGender::Male;
}
} // namespace

void Player::Init(float multipleStat) {
    Agent::Init(multipleStat);
    // The profile's stats replace the definition's: every modifier goes and each base takes the profile's value
    // with its modifiers.
    if (GameManager* game = GameManager::Instance(); game && game->PlayerModel()) {
        Stats->CopyFlatStatsFrom(&game->PlayerModel()->PlayerStats());
        game->PlayerModel()->StatTalents.ApplyPlayerBuffs(Stats.get());
    }
    Stats->ResetMaxHealth();
    ApplyWeaponLoadoutOnceForSession();
    ApplyHeroSpine();
}

void Player::ApplyWeaponLoadoutOnceForSession() {
    if (_sessionLoadoutApplied) return;
    if (!actionShoot)
        if (auto* found = GetNode().Get<Action_Shoot>()) actionShoot = engine::Ref<Action_Shoot>(*found);
    if (!actionMoveMelee)
        if (auto* found = GetNode().Get<Action_MoveMelee>()) actionMoveMelee = engine::Ref<Action_MoveMelee>(*found);
    const ItemWeaponConfig* weapon = EquippedWeaponDefinition();
    _spineWeapon = HeroWeaponSpine::ResolveType(weapon);
    if (weapon && weapon->WeaponType == WeaponType::Ranged)
        ActivateTurnBaseAction(actionShoot.Get(), actionMoveMelee.Get());
    else
        ActivateTurnBaseAction(actionMoveMelee.Get(), actionShoot.Get());
    // The same loadout keeps the bound behaviour.
    BindEquipmentWeapon(EquipmentWeaponCombat::ResolveLoadout(weapon));
    _sessionLoadoutApplied = true;
}

void Player::ActivateTurnBaseAction(UnitTurnBase_Action* activeAction, UnitTurnBase_Action* inactiveAction) {
    // Disabling cancels whatever turn the other action was playing.
    if (inactiveAction) inactiveAction->SetEnabled(false);
    if (!activeAction) return;
    activeAction->SetEnabled(true);
    TurnBase_Action = engine::Ref<UnitTurnBase_Action>(*activeAction);
    activeAction->Init(this);
}

void Player::ApplyHeroSpine() {
    const HeroWeaponSpineSet set = HeroWeaponSpine::Resolve(SpineSkeletonData(), _spineWeapon);
    ApplyHeroSkin(HeroSkinHelper::GetSkinName(ProfileGender()), set.WeaponSkin);
    ConfigureSpineAnimSet(set.Idle, set.Run, set.Hit, set.Attack);
}

void Player::SetFacing(int direction) {
    UnitBase::SetFacing(direction);
    LayoutWeaponsInFan();
}

void Player::OnBattlePresentationChanged(bool inBattle) {
    Agent::OnBattlePresentationChanged(inBattle);
    // The battle flattening changes the rest places.
    LayoutWeaponsInFan();
}

void Player::OnDespawn() {
    SetRestHealVisualActive(false);
    _sessionLoadoutApplied = false;
    Agent::OnDespawn();
}

} // namespace marlow
