// Gear skills in a real run: bag skills granted once when a run starts, damage stacks per room and critical stacks
// per critical hit on the hero and on every weapon (one gained mid-run too), the heals, the dodge and the shield
// bonus, all for the main player's squad only, and the stacks that come back with a resumed run.
#include <gtest/gtest.h>

#include "../../run/run_fixture.h"
#include "battlebag/battle_bag_grid.h"
#include "battlebag/battle_bag_item_so.h"
#include "battlebag/battle_bag_manager.h"
#include "combat/stats/combat_stats.h"
#include "combat/units/action_move_melee.h"
#include "combat/units/action_shoot.h"
#include "combat/units/agent.h"
#include "combat/units/player.h"
#include "combat/weapons/weapon.h"
#include "foundation/core/spawn.h"
#include "items/config/item_config_manager.h"
#include "items/equipment/equipment.h"
#include "items/gear/gear_skill_buff_pipeline.h"
#include "run/save/in_progress_run_save_system.h"
#include "support/expect_log.h"

namespace marlow {
namespace {

// Both the hero's extra weapons and the victim in the heal test are spawned from this one
// template.
constexpr const char* WeaponPath = "Test/Gear/Weapon";
using Pipeline = GearSkillBuffPipeline;

// Plays real runs on top of RunFixture. Gear is worn first and Start is called afterwards, since
// bag skills are granted and the hero is set up at that moment. The hero pointer belongs to the
// current run and is read again after every start and resume.
class GearInRun : public testing::RunFixture {
protected:
    GearInRun() {
        BattleBagItemSO::ReloadFromResources();
        data->Energy = 100;
        engine::World::RegisterTemplate(WeaponPath, [](engine::Node& root) { root.Add<Weapon>().UnitID = "Gun"; });
    }
    // WearCharm replaces the definitions in the shared ItemConfigManager, so the configured ones
    // are put back for the tests that follow.
    ~GearInRun() override {
        BattleBagItemSO::UseDefinitions({});
        ItemConfigManager::Init(ConfigManager::ResourceItemConfigs(), ConfigManager::GearItemConfigs());
    }
    // Wears a test charm whose Common tier names these player buffs.
    void WearCharm(const StatValues& buffs, EquipmentType slot = EquipmentType::Artifact) {
        auto charm = std::make_shared<ItemWeaponConfig>();
        charm->EquipmentType = slot;
        charm->StatModifiers[StatType::Damage] = {1};
        charm->StatModifiersByRarity[Rarity::Common].BuffPlayer = buffs;
        // A copy, so ConfigManager keeps its own set without the charms and the destructor can
        // restore from it.
        GearItemsConfig gear = ConfigManager::GearItemConfigs();
        // Named after the slot: a second charm for the same slot replaces the first in testGear,
        // while charms in different slots exist side by side.
        const std::string code = "TestCharm_" + engine::EnumName(slot);
        testGear.insert_or_assign(code, charm);
        // Each call builds the set anew from the configured gear, so charms from earlier calls are
        // added again. Otherwise an item still worn would lose its definition.
        for (const auto& [id, config] : testGear)
            gear.insert_or_assign(id, config);
        ItemConfigManager::Init(ConfigManager::ResourceItemConfigs(), gear);
        Wear(code, Rarity::Common);
    }
    // The slot comes from the item's own definition, so a test names only the code and the rarity.
    void Wear(const std::string& code, Rarity rarity) {
        const ItemConfig* config = ItemConfigManager::GetConfig(code);
        // gtest's ASSERT macros return from the function they stand in and need it to return void,
        // as the helpers that use them here do.
        ASSERT_NE(config, nullptr) << code;
        model->EquipmentPlayer.Equip(dynamic_cast<const ItemEquipmentConfig*>(config)->EquipmentType,
                                     ItemData::Create(code, 1, rarity));
    }
    void Start() {
        auto mapInfo = std::make_shared<MapInfo>();
        mapInfo->SizeBagWidth = 6; // the level's own bag, as a resume builds it again
        mapInfo->SizeBagHeight = 4;
        run->PlayInternal(Context("Chapter_Apartment", mapInfo));
        ASSERT_NE(run->MainPlayer(), nullptr);
        // The leader of this run's squad. Pointers and references taken in an earlier run no
        // longer describe the current hero.
        hero = dynamic_cast<Agent*>(run->MainPlayer()->Leader());
        ASSERT_NE(hero, nullptr);
    }
    // Goes through the run's main player, so it is meant for use after Start.
    BattleBagGrid& Grid() { return *BattleBagManager::ExistingInstance()->GetGridForPlayer(run->MainPlayer()); }
    // Takes the first listed room that is not the current one, or nullptr when there is no other.
    RoomMap* AnotherRoom() {
        for (const auto& room : map->AllRoomMaps())
            if (room && room.Get() != run->MainPlayer()->CurrRoom()) return room.Get();
        return nullptr;
    }
    // Three calls reach at most two different rooms, so what the stacks count is entries and not
    // distinct rooms.
    void EnterRooms(int count) {
        for (int i = 0; i < count; ++i)
            run->EnterNode(run->MainPlayer(), AnotherRoom());
    }
    // Initialises the weapon with the hero as its owner and then adds it to him, which is how the
    // tests give him a weapon in the middle of a run.
    Weapon& GainWeapon() {
        auto* weapon = Spawn(WeaponPath, glm::vec3(0))->Get<Weapon>();
        weapon->Init(10, 1, 1, hero, 0, 1);
        hero->AddWeapon(*weapon);
        return *weapon;
    }
    // Tests compare this with a value read earlier in the same run, because the modifier may
    // already hold amounts that do not come from the stacks.
    float HeroModifier(StatType stat) { return hero->GetStat(stat)->GetModifier(); }
    static float Modifier(UnitBase& unit, StatType stat) { return unit.GetStat(stat)->GetModifier(); }
    // GetState makes a record for a squad that has none yet, so it can be dereferenced here.
    // HasState is the call that only looks.
    GearSkillBuffState& State() { return *Pipeline::GetState(run->MainPlayer()); }
    // Leaves the run with its save intact and resumes from it. The resume builds a new agent, so
    // hero has to be read again.
    void KillAndResume() {
        run->ReturnToMainMenuKeepUnfinishedRun();
        ASSERT_TRUE(InProgressRunSaveSystem::HasUnfinishedRun());
        InProgressRunSaveSystem::ResumeSavedRun();
        ASSERT_NE(run->MainPlayer(), nullptr);
        hero = dynamic_cast<Agent*>(run->MainPlayer()->Leader());
    }

    GearItemsConfig testGear;
    Agent* hero = nullptr;
};

TEST_F(GearInRun, WornBagSkillsGiveTheRunItsCellsOnceAndAResumeKeepsThem) {
    Start();
    // Taken from a run without the items under test, so the expected count does not depend on how
    // many bonus cells a plain run has.
    const int plainCells = Grid().BonusCellCount();
    run->ReturnToMainMenu();
    // The satchel's Common tier and the vest's Legendary tier each grant one cell; the bat's Legendary tier an
    // attack cell.
    Wear("Artifact_2_Satchel", Rarity::Common);
    // Worn between the two runs, because the grants are made when a run starts.
    Wear("Armor_1", Rarity::Legendary);
    Wear("Weapon_1_Bat", Rarity::Legendary);
    Start();
    EXPECT_EQ(Grid().BonusCellCount(), plainCells + 2) << "two items granting a cell unlock one each";
    int attackCells = 0;
    // Adds 1 for each enabled cell whose buff is Attack, as the comparison converts to 0 or 1.
    for (BagCell cell : Grid().EnabledCells())
        attackCells += Grid().GetSkillCellBuff(cell) == SkillCellBuffType::Attack;
    EXPECT_EQ(attackCells, 1);
    EXPECT_TRUE(
        testsupport::Logged(engine::LogLevel::Info, "[GearBagSkill] Artifact_2_Satchel BagSlot=1 applied=True"));
    KillAndResume();
    // Granting them once more on the resume would give plainCells + 4.
    EXPECT_EQ(Grid().BonusCellCount(), plainCells + 2) << "a resumed run is not granted them again";
}

TEST_F(GearInRun, DamageStacksGrowPerRoomUpToTheCapOnTheHeroAndEveryWeaponAlsoOneGainedLater) {
    // Each stack is worth 0.1 and two are allowed, so the bonus cannot exceed 0.2.
    WearCharm({{StatType::DmgStack, 0.1f}, {StatType::DmgStackMax, 2}});
    Start();
    Weapon& first = GainWeapon();
    // Both bases are read before the first room is entered, while no stack has been gained.
    const float heroBase = HeroModifier(StatType::DamagePercent);
    const float weaponBase = Modifier(first, StatType::DamagePercent);
    // One entry more than the cap, so the third must change neither the count nor the modifiers.
    EnterRooms(3);
    EXPECT_EQ(State().DmgStackCount, 2) << "capped";
    EXPECT_FLOAT_EQ(HeroModifier(StatType::DamagePercent), heroBase + 0.2f);
    EXPECT_FLOAT_EQ(Modifier(first, StatType::DamagePercent), weaponBase + 0.2f);
    // A weapon gained now gets the whole stack, and the others keep theirs.
    Weapon& second = GainWeapon();
    EXPECT_FLOAT_EQ(Modifier(second, StatType::DamagePercent), weaponBase + 0.2f);
    // Handing the stack to the new weapon must not hand it out again to the old one, which would
    // then stand at + 0.4.
    EXPECT_FLOAT_EQ(Modifier(first, StatType::DamagePercent), weaponBase + 0.2f);

    // The stacks come back with the run; the agent and weapons are rebuilt and receive them once.
    InProgressRunSaveSystem::CaptureCheckpointCore();
    // The weapons from before are not used past this point: first and second refer to objects of
    // the run that was left.
    KillAndResume();
    EXPECT_EQ(State().DmgStackCount, 2);
    // The amount recorded as already applied. It has to agree with what the rebuilt hero carries,
    // or a later change would add or remove the wrong difference.
    EXPECT_FLOAT_EQ(State().AppliedDmgStackBuff, 0.2f);
    EXPECT_FLOAT_EQ(HeroModifier(StatType::DamagePercent), heroBase + 0.2f);

    // Resetting clears the count and also takes the applied 0.2 off the hero again.
    Pipeline::ResetForPlayer(run->MainPlayer());
    EXPECT_EQ(State().DmgStackCount, 0);
    EXPECT_FLOAT_EQ(HeroModifier(StatType::DamagePercent), heroBase);
}

TEST_F(GearInRun, ANewRunStartsWithoutTheStacksOfTheLastOneOnTheSamePooledSquad) {
    // The cap of 5 is out of reach here, so three entries give three stacks.
    WearCharm({{StatType::DmgStack, 0.1f}, {StatType::DmgStackMax, 5}});
    Start();
    EnterRooms(3);
    ASSERT_EQ(State().DmgStackCount, 3);
    // Kept only for its address, to prove below that the pool handed out the same squad.
    const PlayerInstance* before = run->MainPlayer();
    run->ReturnToMainMenuKeepUnfinishedRun();
    Start(); // the squad comes from the pool again, before the run names it its main player
    // Without this the test could pass for the wrong reason, since a different squad would have no
    // stacks anyway.
    ASSERT_EQ(run->MainPlayer(), before);
    EXPECT_EQ(State().DmgStackCount, 0);
    EXPECT_FLOAT_EQ(State().AppliedDmgStackBuff, 0);
}

TEST_F(GearInRun, CriticalStacksFollowCritsAndAReusedWeaponCarriesNoOldRecord) {
    // Names no maximum for critical stacks, and a missing maximum means there is no cap.
    WearCharm({{StatType::CritDmgStack, 0.05f}});
    Start();
    Weapon& weapon = GainWeapon();
    const float weaponBase = Modifier(weapon, StatType::CritDamage);
    StatAttack crit;
    crit.isCrit = true;
    for (int i = 0; i < 3; ++i)
        Pipeline::OnDirectAttackHit(hero, nullptr, nullptr, crit, 5);
    // Still marked as a critical hit, so it is the miss flag alone that keeps it from counting.
    StatAttack missed = crit;
    missed.isMiss = true;
    Pipeline::OnDirectAttackHit(hero, nullptr, nullptr, missed, 5);
    Pipeline::OnDirectAttackHit(hero, nullptr, nullptr, crit, 0);
    EXPECT_EQ(State().CritDmgStackCount, 3) << "no cap; a miss or a hit for nothing adds none";
    // Three stacks of 0.05 each.
    EXPECT_FLOAT_EQ(Modifier(weapon, StatType::CritDamage), weaponBase + 0.15f);

    // The weapon goes back to the pool and comes out again as a fresh one: it must not lose what it never had.
    weapon.Init(10, 1, 1, hero, 0, 1);
    const float fresh = Modifier(weapon, StatType::CritDamage);
    Pipeline::OnDirectAttackHit(hero, nullptr, nullptr, crit, 5);
    // The fourth critical hit makes 4 x 0.05 = 0.2, and the weapon must receive all of it. If the
    // record of its earlier 0.15 had survived Init, only the difference of 0.05 would be added.
    EXPECT_FLOAT_EQ(Modifier(weapon, StatType::CritDamage), fresh + 0.2f);
}

TEST_F(GearInRun, HealsDodgeAndShieldsServeOnlyTheMainPlayer) {
    // A chance of 1 takes the luck out of the heal. The dodge chance of 1.5 lies above the valid
    // range on purpose, to show the clamp.
    WearCharm({{StatType::HealUponKill, 0.5f},
               {StatType::HealChance, 1},
               {StatType::HealChanceAmount, 0.5f},
               {StatType::DodgeChance, 1.5f},
               {StatType::ShieldGainPercent, 0.25f}});
    Start();
    Stat& health = hero->Stats->Health;
    const float max = health.GetMaxValue();
    // At 20 percent health 80 are missing. Half of that is 40, which brings him to 60.
    health.SetCurrentValue(max * 0.2f);
    StatAttack hit;
    Pipeline::OnDirectAttackHit(hero, nullptr, nullptr, hit, 5);
    EXPECT_FLOAT_EQ(health.CurrentValue(), max * 0.6f) << "half the missing health";
    health.SetCurrentValue(max * 0.1f);
    // A weapon serves as the unit that was hit. It has no owner and is marked dead by hand, since
    // the kill heal depends on the target being dead.
    Weapon& victim = *Spawn(WeaponPath, glm::vec3(0))->Get<Weapon>();
    victim.Init(1, 1, 1, nullptr, 0, 1);
    victim.Stats->isDead = true;
    Pipeline::OnDirectAttackHit(hero, nullptr, &victim, hit, 5);
    // From 10 percent the chance heal adds half of the missing 90, giving 55, and the kill heal
    // adds 50 percent of the maximum, which is cut at 100. The other order would end at 80: 10 +
    // 50 = 60, then half of the missing 40.
    EXPECT_FLOAT_EQ(health.CurrentValue(), max) << "the chance heal, then the kill heal, bounded by the maximum";

    EXPECT_FLOAT_EQ(Pipeline::GetDodgeChance(hero), 1) << "clamped";
    EXPECT_TRUE(Pipeline::TryDodge(hero));
    StatAttack blow;
    blow.Damage = 50;
    hero->SkipVisualBattle = true; // no floating text in this scene
    EXPECT_FLOAT_EQ(hero->Stats->TakeDamage(blow), 0) << "dodged";
    EXPECT_FLOAT_EQ(Pipeline::GetShieldGainMultiplier(hero), 1.25f);
    EXPECT_FLOAT_EQ(Pipeline::GetDodgeChance(&victim), 0) << "no agent of the main player";
    // The two queries treat strangers differently: dodge is refused unless the unit is an agent of
    // the main player, while the shield bonus is withheld only from agents of another squad.
    EXPECT_FLOAT_EQ(Pipeline::GetShieldGainMultiplier(&victim), 1.25f) << "only another squad's agent goes without";
    EXPECT_FLOAT_EQ(Pipeline::GetShieldGainMultiplier(nullptr), 1.25f) << "a shield scaled for nobody";

    // Takes the place of the first charm in the same slot, in the middle of the run. The
    // multiplier follows the worn gear at once and reads 1, not 0.8.
    WearCharm({{StatType::ShieldGainPercent, -0.2f}}, EquipmentType::Artifact);
    EXPECT_FLOAT_EQ(Pipeline::GetShieldGainMultiplier(hero), 1) << "a negative bonus counts as none";
}

TEST_F(GearInRun, AWornRangedWeaponMakesTheHeroShootWithItsOwnPicture) {
    Start();
    auto* plain = dynamic_cast<Player*>(hero);
    ASSERT_NE(plain, nullptr);
    // Compares with the component on the hero's own node, so it checks which of his actions was
    // chosen and not merely its type.
    EXPECT_EQ(plain->TurnBase_Action.Get(), plain->GetNode().Get<Action_MoveMelee>()) << "bare-handed he walks up";
    // The action is picked when a run sets the hero up, so the shotgun is put on between two runs.
    run->ReturnToMainMenu();
    Wear("Weapon_2_Shotgun", Rarity::Uncommon);
    Start();
    auto* armed = dynamic_cast<Player*>(hero);
    ASSERT_NE(armed, nullptr);
    EXPECT_EQ(armed->TurnBase_Action.Get(), armed->GetNode().Get<Action_Shoot>());
    EXPECT_EQ(armed->SpineWeapon(), SpineWeaponType::ShotGun_1);
}

TEST_F(GearInRun, ASquadsStacksGoWithIt) {
    auto& squad = world.ActiveScene().CreateNode("Gone").Add<PlayerInstance>();
    // The first request creates the record, which the next line confirms.
    Pipeline::GetState(&squad)->DmgStackCount = 4;
    ASSERT_TRUE(Pipeline::HasState(&squad));
    squad.GetNode().Destroy();
    // Gives the destruction a frame to be carried out before the record is looked for.
    Frames(1);
    EXPECT_FALSE(Pipeline::HasState(&squad)) << "a squad made later at the same address starts with none";
}

} // namespace
} // namespace marlow
