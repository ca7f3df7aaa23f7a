#include "combat/templates/unit_templates.h"

#include <algorithm>
#include <string>

#include "combat/anim/weapon_attack_effects.h"
#include "combat/units/action_move_melee.h"
#include "combat/units/action_shoot.h"
#include "combat/units/player.h"
#include "combat/units/player_ai.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/rig_player.h"
#include "engine/anim/rig_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

// World units. A storey is 2 tall: the hero stands about 1.1 of it, as big as a figure in a cutaway should look, and
// is about half a unit across.
constexpr float BodyRadius = 0.27f;
constexpr float HeroScale = 0.8f;
// The hero rig's figure is about 270 rig units (1.35 world units at its 200 per unit) tall before scaling.
constexpr float HeroRigHeight = 1.35f;
// Weapons are drawn about this long (world units) at their longest.
constexpr float WeaponLength = 0.58f;
constexpr int WeaponLevels = 6;
// Wind-up from the start of a strike to the hit, matching the "strike" key of the rigs' attack animations.
constexpr float MeleeStrikeDelay = 0.24f;
constexpr float ShotDelay = 0.1f;
// A weapon's pause between reaching its spot and the hit.
constexpr float WeaponStrikeDelay = 0.05f;
// In front of the figure (units draw at 0 and up).
constexpr int HeroEffectSortingOrder = 40;

// A boss stands about 1.45 tall, a head over the biggest enemy, and leaves room under a storey's lamp (1.72 over the
// floor) for the health bar over its head.
constexpr float BossScale = 0.88f;

constexpr EnemyTemplate Enemies[] = {
    {"Enemy_Apartment_Rat", "rigs/enemies/apartment_rat.json", 0.65f, EnemyAttack::Melee},
    {"Enemy_Apartment_Roach", "rigs/enemies/apartment_roach.json", 0.72f, EnemyAttack::Melee},
    {"Enemy_Apartment_Blob", "rigs/enemies/apartment_blob.json", 0.9f, EnemyAttack::Melee},
    {"Enemy_Hospital_Germ", "rigs/enemies/hospital_germ.json", 0.65f, EnemyAttack::Ranged},
    {"Enemy_Hospital_Mummy", "rigs/enemies/hospital_mummy.json", 0.83f, EnemyAttack::Melee},
    {"Enemy_Hospital_Skeleton", "rigs/enemies/hospital_skeleton.json", 0.79f, EnemyAttack::Melee},
    {"Enemy_Office_Gremlin", "rigs/enemies/office_gremlin.json", 0.68f, EnemyAttack::Melee},
    {"Enemy_Office_Ghost", "rigs/enemies/office_ghost.json", 0.76f, EnemyAttack::Ranged},
    {"Enemy_Office_Shredder", "rigs/enemies/office_shredder.json", 0.9f, EnemyAttack::Melee},
    {"Enemy_PoliceStation_Thug", "rigs/enemies/policestation_thug.json", 0.79f, EnemyAttack::Melee},
    {"Enemy_PoliceStation_Drone", "rigs/enemies/policestation_drone.json", 0.68f, EnemyAttack::Ranged},
    {"Enemy_PoliceStation_Brute", "rigs/enemies/policestation_brute.json", 0.94f, EnemyAttack::Melee},
    {"Enemy_School_Slime", "rigs/enemies/school_slime.json", 0.83f, EnemyAttack::Melee},
    {"Enemy_School_Goblin", "rigs/enemies/school_goblin.json", 0.76f, EnemyAttack::Ranged},
    {"Enemy_School_Bully", "rigs/enemies/school_bully.json", 0.9f, EnemyAttack::Melee},
    {"Enemy_Boss", "rigs/enemies/boss.json", BossScale, EnemyAttack::Melee, true},
    {"Enemy_Boss_Hospital", "rigs/enemies/boss_hospital.json", BossScale, EnemyAttack::Melee, true},
    {"Enemy_Boss_Office", "rigs/enemies/boss_office.json", BossScale, EnemyAttack::Melee, true},
    {"Enemy_Boss_PoliceStation", "rigs/enemies/boss_policestation.json", BossScale, EnemyAttack::Melee, true},
    {"Enemy_Boss_School", "rigs/enemies/boss_school.json", BossScale, EnemyAttack::Melee, true},
};

constexpr WeaponTemplate Weapons[] = {
    {"Handgun", "weapons/handgun", {96, 64}, true}, {"Revolver", "weapons/revolver", {110, 64}, true},
    {"Rifle", "weapons/rifle", {180, 60}, true},    {"Shotgun", "weapons/shotgun", {170, 60}, true},
    {"Knife", "weapons/knife", {100, 40}, false},   {"Machete", "weapons/machete", {140, 50}, false},
    {"Bat", "weapons/bat", {150, 40}, false},       {"SMG", "weapons/smg", {130, 70}, true},
};

// The figure under the child "Model": a rig in a skin, playing its idle, scaled to its world size.
engine::RigPlayer& AddFigure(engine::Node& root, const std::string& rig, std::string_view skin, float scale) {
    engine::Node& model = root.AddChild("Model");
    model.SetLocalScale(glm::vec3(scale, scale, 1));
    auto& player = model.Add<engine::RigPlayer>();
    model.Add<engine::RigRenderer>();
    if (player.SetRig(rig) && !skin.empty()) player.SetSkin(skin);
    if (player.HasAnimation("Idle")) player.SetAnimation("Idle", true);
    return player;
}

// Height and centre from the figure's pictures in its first pose.
void FitBody(UnitBase& unit, engine::RigPlayer& figure, float scale) {
    figure.Advance(0);
    const auto bounds = figure.LocalBounds();
    unit.Height = bounds ? bounds->Size().y * scale : HeroRigHeight * scale;
    unit.Radius = BodyRadius;
    unit.SetUpData();
}

void AddShooting(engine::Node& root, float muzzleHeight) {
    auto& shoot = root.Add<Action_Shoot>();
    shoot.delayAttack = ShotDelay;
    engine::Node& muzzle = root.AddChild("FirePoint");
    muzzle.SetLocalPosition({BodyRadius, muzzleHeight, 0});
    shoot.firePoint = engine::Ref<engine::Node>(muzzle);
}

void AddMelee(engine::Node& root) { root.Add<Action_MoveMelee>().delayAttack = MeleeStrikeDelay; }

// Sparks where the hero is struck, a bubble while a battle shield holds and hearts rising while the squad rests;
// the bubble and the hearts start hidden.
void AddHeroEffects(Agent& hero) {
    WeaponAttackEffects::RegisterTemplates();
    hero.hitFX = WeaponAttackEffects::HitPath;
    engine::Node& root = hero.GetNode();

    engine::Node& shield = root.AddChild("BattleShieldFx");
    shield.SetLocalPosition({0, hero.Height * 0.5f, 0});
    auto& bubble = shield.Add<engine::SpriteRenderer>();
    bubble.SetSprite(kit::Picture("effects/shield_bubble.svg", {128, 128}));
    bubble.SetSize(glm::vec2(hero.Height * 1.15f));
    bubble.SetSortingOrder(HeroEffectSortingOrder);
    shield.SetActive(false);
    hero.battleShieldFx = engine::Ref<engine::Node>(shield);

    engine::Node& rest = root.AddChild("RestHealVisual");
    rest.SetLocalPosition({0, hero.Height * 0.3f, 0});
    auto& hearts = rest.Add<engine::ParticleSystem>();
    engine::ParticleSettings& s = hearts.Settings();
    s.Loop = true;
    s.RatePerSecond = 4;
    s.Lifetime = {0.9f, 1.3f};
    s.Speed = {0.25f, 0.45f};
    s.ConeAngle = 25;
    s.StartSize = {0.07f, 0.11f};
    s.EndSizeFactor = 0.6f;
    s.EndColor = {1, 1, 1, 0};
    hearts.SetSprite(kit::Picture("effects/heart.svg", {64, 64}));
    hearts.SetSortingOrder(HeroEffectSortingOrder);
    rest.SetActive(false);
    hero.restHealVisual = engine::Ref<engine::Node>(rest);
}

void BuildHero(engine::Node& root) {
    root.SetName("Agent_Guard");
    auto& hero = root.Add<Player>();
    hero.UnitID = "Agent_Guard";
    // The hero's skin and weapon look are put on at every spawn from the profile and the equipped weapon.
    engine::RigPlayer& figure = AddFigure(root, "rigs/hero.json", "H_01", HeroScale);
    FitBody(hero, figure, HeroScale);
    hero.WeaponContainer = engine::Ref<engine::Node>(root.AddChild("WeaponContainer"));
    hero.WeaponContainer->SetLocalPosition({0, hero.Height * 0.55f, 0});
    // The bag's weapons float on an arc around the head, clear of the face and the held weapon: centred on the
    // head, both rings wider than it.
    hero.weaponConeOffset = {0, hero.Height * 0.2f, 0};
    hero.weaponConeRadius = hero.Height * 0.7f;
    hero.weaponConeInnerRadiusNormalized = 0.65f;
    // Both turn actions: the equipped weapon switches one on at each spawn.
    AddMelee(root);
    AddShooting(root, hero.Height * 0.35f);
    AddHeroEffects(hero);
}

void BuildRival(engine::Node& root) {
    root.SetName("Player_AI_1");
    auto& rival = root.Add<PlayerAI>();
    rival.UnitID = "Player_AI_1";
    // Without it the rival never chases the player.
    rival.SmartAgent = true;
    engine::RigPlayer& figure = AddFigure(root, "rigs/hero.json", "Rival", HeroScale);
    figure.SetSkin("Rival", "Weapon/Pistol");
    FitBody(rival, figure, HeroScale);
    rival.WeaponContainer = engine::Ref<engine::Node>(root.AddChild("WeaponContainer"));
    rival.WeaponContainer->SetLocalPosition({0, rival.Height * 0.55f, 0});
    AddShooting(root, rival.Height * 0.35f);
}

void BuildEnemy(engine::Node& root, const EnemyTemplate& entry) {
    root.SetName(std::string(entry.id));
    Agent& agent = entry.boss ? static_cast<Agent&>(root.Add<Boss>()) : root.Add<Enemy>();
    agent.UnitID = std::string(entry.id);
    engine::RigPlayer& figure = AddFigure(root, std::string(entry.rig), "Default", entry.scale);
    FitBody(agent, figure, entry.scale);
    if (entry.attack == EnemyAttack::Ranged)
        AddShooting(root, agent.Height * 0.5f);
    else
        AddMelee(root);
}

// The attack animation asset of a weapon: guns shoot, the bat swings overhead, the machete swings with an extra
// drop, blades thrust.
const char* AttackAnimationOf(const WeaponTemplate& entry) {
    if (entry.shoots) return "Shoot";
    if (std::string_view(entry.id) == "Bat") return "MeleeOverheadSwing";
    if (std::string_view(entry.id) == "Machete") return "MeleeOverheadSwingExtended";
    return "MeleeThrust";
}

void BuildWeapon(engine::Node& root, const WeaponTemplate& entry) {
    root.SetName(std::string(entry.id));
    auto& weapon = root.Add<Weapon>();
    weapon.UnitID = std::string(entry.id);
    for (int level = 1; level <= WeaponLevels; ++level)
        weapon.VisualWeapon.push_back(std::string(entry.picture) + "_" + std::to_string(level) + ".svg");
    // The idle hover moves the pivot; the picture hangs under it, its grip at the pivot.
    engine::Node& pivot = root.AddChild(Weapon::IdlePivotName);
    engine::Node& model = pivot.AddChild("Model");
    auto& sprite = model.Add<engine::SpriteRenderer>();
    const glm::vec2 size = entry.pictureSize * (WeaponLength / std::max(entry.pictureSize.x, entry.pictureSize.y));
    sprite.SetSprite(kit::Picture(weapon.VisualWeapon.front(), entry.pictureSize));
    // A fixed world size, so that every level's picture shows at the same size.
    sprite.SetSize(size);
    sprite.SetPivot({0.35f, 0.5f});
    weapon.spriteRenderer = engine::Ref<engine::SpriteRenderer>(sprite);
    engine::Node* muzzle = nullptr;
    if (entry.shoots) {
        muzzle = &pivot.AddChild("FirePoint");
        muzzle->SetLocalPosition({size.x * 0.65f, size.y * 0.2f, 0});
    }
    WeaponAttackEffects::AddWeaponAttack(root, AttackAnimationOf(entry), muzzle, WeaponStrikeDelay);
    // The swing trail follows the far end of the picture.
    if (engine::Node* tip = pivot.Find("OverheadSwingTrail/Tip")) tip->SetLocalPosition({size.x * 0.6f, 0, 0});
}

} // namespace

std::span<const EnemyTemplate> EnemyTemplates() { return Enemies; }
std::span<const WeaponTemplate> WeaponTemplates() { return Weapons; }

std::string UnitTemplatePath(std::string_view unitId) { return "Units/" + std::string(unitId); }
std::string WeaponTemplatePath(std::string_view weaponId) { return "Units/Weapons/" + std::string(weaponId); }

void RegisterUnitTemplates() {
    if (engine::World::HasTemplate(UnitTemplatePath("Agent_Guard"))) return;
    engine::World::RegisterTemplate(UnitTemplatePath("Agent_Guard"), BuildHero);
    engine::World::RegisterTemplate(UnitTemplatePath("Player_AI_1"), BuildRival);
    for (const EnemyTemplate& entry : Enemies)
        engine::World::RegisterTemplate(UnitTemplatePath(entry.id),
                                        [&entry](engine::Node& root) { BuildEnemy(root, entry); });
    for (const WeaponTemplate& entry : Weapons)
        engine::World::RegisterTemplate(WeaponTemplatePath(entry.id),
                                        [&entry](engine::Node& root) { BuildWeapon(root, entry); });
}

} // namespace marlow
