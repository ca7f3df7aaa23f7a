// The player stat trace: only the main player, only known reasons, nothing while a bag re-sync is under way.
#include <gtest/gtest.h>

#include "../combat_fixture.h"
#include "combat/battle/main_player_squad.h"
#include "combat/log/player_stat_talent_log.h"
#include "combat/perks/weapon_perk_pipeline.h"
#include "combat/weapons/weapon.h"
#include "engine/json/json.h"
#include "foundation/config/config_manager.h"
#include "foundation/localization/localization_manager.h"
#include "rooms/roguelike/power_up_config.h"
#include "rooms/roguelike/roguelike_system.h"
#include "run/game_play_manager.h"

namespace {

using marlow::PlayerStatTalentLog;
using marlow::StatType;

// Gives the tests a player's squad, a rival squad and a run, and reads the results back from the
// engine's log history. Tests clear that history first and then count lines, so a line written
// during setup does not disturb them.
class StatLog : public combattest::CombatScene {
protected:
    // The squads can be made in the initialiser list because the base class has already set up the
    // pool and the unit templates. Members are initialised in the order of their declaration, so
    // mine comes before bots.
    StatLog()
        : mine(Squad("Mine", {0, 0, 0}, {combattest::Hero})), bots(Squad("Bots", {3, 0, 0}, {combattest::Grunt})) {
        // In a run, whose controller has taken this squad as its main player.
        run = &world.ActiveScene().CreateNode("Run").Add<marlow::GamePlayManager>();
        marlow::MainPlayerSquad::Set(&mine);
        // The lines name stats in the player's language.
        marlow::LocalizationManager::Instance().Load();
        // WeaponOf spawns from this template. It sets no UnitID, so a test that wants a named
        // weapon fills it in.
        engine::World::RegisterTemplate("Test/LogWeapon", [](engine::Node& root) { root.Add<marlow::Weapon>(); });
    }
    ~StatLog() override {
        // The flags are static and outlive the fixture. Clearing them here also covers tests that
        // leave one set or stop early at a failed assertion.
        PlayerStatTalentLog::SuppressPlayerStatLogging = false;
        PlayerStatTalentLog::SuppressWeaponBagLogging = false;
    }
    // Builds a fresh list from the whole history on each call, oldest first, and keeps the
    // messages that start with the trace's key. Other log output therefore never changes the
    // counts.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& entry : engine::Log::History())
            if (entry.Message.starts_with(PlayerStatTalentLog::Key)) lines.push_back(entry.Message);
        return lines;
    }
    // Gives the squad's leader a level 2 weapon with 12 damage and an attack speed of 1.5, the
    // numbers the formatted entries below start from. The squad must already have a leader that is
    // an Agent.
    marlow::Weapon& WeaponOf(marlow::GroupUnit& squad) {
        auto* weapon = marlow::Spawn("Test/LogWeapon", glm::vec3(0))->Get<marlow::Weapon>();
        auto* agent = dynamic_cast<marlow::Agent*>(squad.Leader());
        weapon->Init(12, 1.5f, 2, agent, 0, 1);
        // Put straight into the leader's list, which is where the bag lines find their weapons.
        agent->ListWeapons.emplace_back(*weapon);
        return *weapon;
    }

    // Out of a run: no run controller.
    void LeaveTheRun() {
        run->GetNode().Destroy();
        world.Frame(0.01, false);
        ASSERT_EQ(marlow::GamePlayManager::Instance(), nullptr);
    }

    // The squads live on nodes of the base class's world, so these references stay valid for the
    // length of a test unless it destroys them.
    marlow::GroupUnit& mine;
    marlow::GroupUnit& bots;
    marlow::GamePlayManager* run = nullptr;
};

TEST_F(StatLog, OnlyTheMainPlayerAndKnownReasonsAreWritten) {
    engine::Log::ClearHistory();
    marlow::UnitBase* hero = mine.Leader();
    // Two rows are written and three are not. Each refused row breaks one condition: an unknown
    // reason, a leader who is not the main player, or no leader at all.
    const struct {
        marlow::UnitBase* leader;
        const char* reason;
        bool written;
    } cases[] = {{hero, "RunStart", true},
                 {hero, "LowHpKillHeal", true},
                 {hero, "Whatever", false},
                 {bots.Leader(), "RunStart", false},
                 {nullptr, "RunStart", false}};
    for (const auto& c : cases) {
        // Comparing with the count before the call judges each row by itself, whatever the rows
        // before it wrote.
        const size_t before = Lines().size();
        PlayerStatTalentLog::LogPlayerStatsSnapshot(c.leader, c.reason, StatType::NONE, 0);
        EXPECT_EQ(Lines().size() - before, c.written ? 1u : 0u) << c.reason;
    }
    // This has to be a copy: Lines returns a temporary list, and a reference into it would dangle
    // after this statement.
    const std::string first = Lines().front();
    EXPECT_TRUE(first.starts_with("[PlayerStatTalent] [Main(Mine) | PlayerStats | RunStart | Damage=")) << first;
    EXPECT_NE(first.find(", Health=200/200, "), std::string::npos) << "health as current over maximum, in stat order";
    EXPECT_TRUE(first.ends_with("]"));

    PlayerStatTalentLog::SuppressPlayerStatLogging = true;
    // The modifier is added while writing is off, so the count stays at the two lines from the
    // table.
    hero->AddModifier(StatType::Damage, 5);
    EXPECT_EQ(Lines().size(), 2u) << "a bag re-sync writes nothing";
    PlayerStatTalentLog::SuppressPlayerStatLogging = false;
    hero->AddModifier(StatType::Damage, 5);
    ASSERT_EQ(Lines().size(), 3u);
    // The line gives the size of this change, 5, and not the 10 that both modifiers add up to.
    EXPECT_NE(Lines().back().find("| StatChanged | changed=Deals 5 damage with each hit. |"), std::string::npos)
        << Lines().back();
}

TEST_F(StatLog, WeaponLinesNameTheWeaponAndSkipBots) {
    marlow::Weapon& gun = WeaponOf(mine);
    WeaponOf(bots);
    EXPECT_EQ(PlayerStatTalentLog::FormatWeaponEntry(&gun), "? Lv2 Dmg=12.0 SpdAtk=1.50 Crit=0 % CritDmg=0 %")
        << "no id shows as ?, and no damage bonus has no part of its own";
    gun.UnitID = "SMG";
    gun.AddModifier(StatType::DamagePercent, 0.25f);
    // The percentage raises 12 to 15 and the flat bonus makes it 15.25; the speed becomes 1.5 +
    // 0.125 = 1.625. These values are exact in binary, so they are true ties, and rounding to even
    // would print 15.2 and 1.62.
    gun.AddModifier(StatType::Damage, 0.25f);
    gun.AddModifier(StatType::SpeedAttack, 0.125f);
    EXPECT_EQ(PlayerStatTalentLog::FormatWeaponEntry(&gun),
              "SMG Lv2 Dmg=15.3 DmgPct=25 % SpdAtk=1.63 Crit=0 % CritDmg=0 %")
        << "a tie (15.25, 1.625) rounds away from zero";

    // Cleared only now, so that lines caused by the modifiers above are not counted.
    engine::Log::ClearHistory();
    PlayerStatTalentLog::LogWeaponBagSnapshot(&bots, "BagSync");
    // Two routes are tried for the bot: a snapshot asked for directly and a stat change on its
    // weapon. Inside a run neither may write.
    dynamic_cast<marlow::Agent*>(bots.Leader())->GetListWeapons().front()->AddModifier(StatType::Damage, 1);
    EXPECT_TRUE(Lines().empty());
    PlayerStatTalentLog::LogWeaponBagSnapshot(&mine, "BagSync");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NE(Lines()[0].find("Main(Mine) | WeaponBag | BagSync | SMG Lv2"), std::string::npos) << Lines()[0];
    // The bag has its own switch, separate from the one for player stats. While it is set the
    // count must stay at one.
    PlayerStatTalentLog::SuppressWeaponBagLogging = true;
    PlayerStatTalentLog::LogWeaponBagSnapshot(&mine, "BagSync");
    EXPECT_EQ(Lines().size(), 1u);
}

// Out of a run every player's lines are written, and none is the main player.
TEST_F(StatLog, OutOfARunABotsLinesAreWrittenToo) {
    marlow::Weapon& gun = WeaponOf(bots);
    gun.UnitID = "Club";
    LeaveTheRun();
    engine::Log::ClearHistory();
    // Three calls give two lines. The bag and the perk are now written for the bot, while the
    // snapshot of the player's stats is dropped because no run is left to name a main player.
    PlayerStatTalentLog::LogWeaponBagSnapshot(&bots, "BagSync");
    PlayerStatTalentLog::LogRoguelikePerkActivation(&bots, "BLEED_ON_HIT", nullptr, &gun, true, 1);
    PlayerStatTalentLog::LogPlayerStatsSnapshot(mine.Leader(), "RunStart", StatType::NONE, 0);
    ASSERT_EQ(Lines().size(), 2u) << "a stats snapshot needs the run's main player";
    EXPECT_NE(Lines()[0].find("Bot(Bots) | WeaponBag | BagSync | Club Lv2"), std::string::npos) << Lines()[0];
    EXPECT_NE(Lines()[1].find("Bot(Bots) | RoguelikeBuff | BLEED_ON_HIT |"), std::string::npos) << Lines()[1];
    // A perk looked up for the bot's weapon is written as well.
    dynamic_cast<marlow::Agent*>(bots.Leader())->SetPlayerInstanceOwner(&bots);
    // The value is ignored: the lookup itself writes the line. It goes from the weapon to its
    // holder and on to the squad, which is why the owner is set just before.
    marlow::WeaponPerkResolver::GetPerkValueForWeapon(&gun, "HIT_COUNT_SPEED");
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_NE(Lines()[2].find("Bot(Bots) | RoguelikeBuff | HIT_COUNT_SPEED |"), std::string::npos) << Lines()[2];
}

// A talent purchase names its column and level and what it adds; in a run it is the main player's line (and its bag
// when weapons gain), out of one the profile's.
TEST_F(StatLog, TalentUpgradesNameTheColumnLevelAndChanges) {
    // Kept so that it can be put back at the end. The talent definitions are shared by the whole
    // process, and the fixture's teardown does not restore them.
    const auto previous = marlow::ConfigManager::StatTalentsConfigs();
    auto tree = std::make_shared<marlow::TalentsStatConfigs>();
    // Each entry serves one case: primary level 1 raises both the player and the weapons, primary
    // level 2 raises nothing, and secondary level 1 raises only the player.
    ASSERT_TRUE(engine::json::Populate(*tree, R"({ "Default": {
      "PrimaryStatIncreasePerLevelConfig": [
        { "LevelConfig": 1, "statIncreases": { "Damage": 2 }, "weaponStatIncreases": { "Damage": 3 } },
        { "LevelConfig": 2 } ],
      "SecondaryStatIncreasePerLevelConfig": [ { "LevelConfig": 1, "statIncreases": { "Armor": 4 } } ] } })",
                                       "StatTalentsConfigs.json")
                    .Ok());
    marlow::ConfigManager::SetStatTalentsConfigs(tree);
    WeaponOf(mine).UnitID = "Bat";
    // Suppression is for re-syncs only: a purchase is written all the same.
    PlayerStatTalentLog::SuppressPlayerStatLogging = true;
    engine::Log::ClearHistory();

    // Without a column argument the upgrade counts as Primary. It gives two lines, first the stats
    // and then the bag, because this level also raises weapon damage.
    PlayerStatTalentLog::LogTalentUpgrade("Default", 1);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(
        Lines()[0].starts_with("[PlayerStatTalent] [Main(Mine) | PlayerStats | TalentUpgrade Primary Lv1 | "
                               "+Deals 2 damage with each hit., Weapon Deals 3 damage with each hit. | Damage="))
        << Lines()[0];
    EXPECT_NE(Lines()[1].find("Main(Mine) | WeaponBag | TalentUpgrade Primary Lv1 | Bat Lv2"), std::string::npos)
        << Lines()[1];

    // A level without gains is still written, but the part listing the changes is left out instead
    // of being shown empty.
    PlayerStatTalentLog::LogTalentUpgrade("Default", 2);
    ASSERT_EQ(Lines().size(), 3u) << "no weapon gain, no bag line";
    EXPECT_NE(Lines()[2].find("| TalentUpgrade Primary Lv2 | Damage="), std::string::npos) << "no changes, no +part";

    LeaveTheRun();
    // With the run gone the line is headed Profile instead of the player's name. This level has no
    // weapon gain, so one line is added and the total becomes four.
    PlayerStatTalentLog::LogTalentUpgrade("Default", marlow::TalentColumn::Secondary, 1);
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_TRUE(Lines()[3].starts_with("[PlayerStatTalent] [Profile | PlayerStats | TalentUpgrade Secondary Lv1 | +"))
        << Lines()[3];
    // Undoes the replacement above, so that later tests in the same process see the earlier
    // definitions.
    marlow::ConfigManager::SetStatTalentsConfigs(previous);
}

// A perk lookup names the perk, who it is for, the weapon and the value; picks name the power-up and its effect.
TEST_F(StatLog, APerkForEveryWeaponLookedUpForAWeaponIsWrittenAsAWeaponsOwnPerkIs) {
    marlow::Weapon& gun = WeaponOf(mine);
    gun.UnitID = "SMG";
    dynamic_cast<marlow::Agent*>(mine.Leader())->SetPlayerInstanceOwner(&mine); // as a run's squad has it
    engine::Log::ClearHistory();
    // None of these perks has been picked, so each lookup returns 0. It still writes a line,
    // marked as not applied, which makes three in all.
    for (const char* code : {"BLEED_VULNERABILITY", "BLEED_CRIT_EXECUTE", "STUN_PUNISH"})
        EXPECT_EQ(marlow::WeaponPerkResolver::GetPerkValueForAttacker(&gun, code), 0) << code;
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_NE(Lines()[2].find("| STUN_PUNISH | beneficiaries=? | weapon=SMG | applied=False | value=0]"),
              std::string::npos)
        << Lines()[2];
    // The hero's own look-up is no weapon's.
    marlow::WeaponPerkResolver::GetPerkValueForAttacker(mine.Leader(), "STUN_PUNISH");
    // The attacker may be a weapon or a unit. With the hero as attacker there is no weapon to
    // name, and the count stays at three.
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(StatLog, PerkLookupsAndPicksDescribeThePowerUp) {
    marlow::Weapon& gun = WeaponOf(mine);
    gun.UnitID = "SMG";
    marlow::PowerUpConfig perk;
    perk.Beneficiaries = {"SMG", "Rifle"};
    engine::Log::ClearHistory();
    // The value is written with at most three decimals, so 0.12345 becomes 0.123, and the
    // beneficiaries are joined by commas.
    PlayerStatTalentLog::LogRoguelikePerkActivation(&mine, "BLEED_ON_HIT", &perk, &gun, true, 0.12345f);
    // Missing parts are allowed: without a power-up the beneficiaries read ?, and without a weapon
    // the line says (none).
    PlayerStatTalentLog::LogRoguelikePerkActivation(&mine, "BLEED_ON_HIT", nullptr, nullptr, false, 0);
    PlayerStatTalentLog::LogRoguelikePerkActivation(&bots, "BLEED_ON_HIT", &perk, &gun, true, 1);
    PlayerStatTalentLog::LogRoguelikePerkActivation(&mine, "", &perk, &gun, true, 1);
    ASSERT_EQ(Lines().size(), 2u) << "bots and empty codes are not written";
    EXPECT_EQ(Lines()[0], "[PlayerStatTalent] [Main(Mine) | RoguelikeBuff | BLEED_ON_HIT | beneficiaries=SMG,Rifle | "
                          "weapon=SMG | applied=True | value=0.123]");
    EXPECT_NE(Lines()[1].find("beneficiaries=? | weapon=(none) | applied=False | value=0]"), std::string::npos)
        << Lines()[1];

    // A player mechanic shows its primary stat, its second value and its threshold.
    marlow::PowerUpConfig lifesteal;
    lifesteal.PowerUpType = marlow::PowerUpType::Buff_Player;
    lifesteal.PlayerRoguelikeBuffCodeName = "LOW_HP_FIRST_HIT_LIFESTEAL";
    // The second value of 2.5 is shown as a whole number of hits, 2, and the threshold 0.3 as 30%.
    // Unlike the weapon entries above, a tie here goes to the even number.
    marlow::PowerUpPerlevel tier{.value = 0.1f, .value2 = 2.5f, .lowHpThresholdPercent = 0.3f};
    const std::string detail = PlayerStatTalentLog::FormatRoguelikeApplyDetail(&lifesteal, &tier);
    EXPECT_TRUE(detail.starts_with("Buff_Player LOW_HP_FIRST_HIT_LIFESTEAL ")) << detail;
    EXPECT_TRUE(detail.ends_with(", hits=2, threshold=30%")) << detail << " (a tie goes to the even count)";
    // The stat follows from the mechanic's code name, not from a stat set on the config. Changing
    // the name alone changes the answer, and also whether the second value is shown.
    EXPECT_EQ(PlayerStatTalentLog::ResolveMechanicPrimaryStatType(lifesteal), StatType::HealthRegenPercent);
    lifesteal.PlayerRoguelikeBuffCodeName = "FIRST_DEATH_REVIVE";
    EXPECT_EQ(PlayerStatTalentLog::ResolveMechanicPrimaryStatType(lifesteal), StatType::HealthPercent);
    EXPECT_FALSE(PlayerStatTalentLog::ShouldLogMechanicSecondaryValue(lifesteal));

    // A weapon stat pick: its line, then the bag it changed.
    auto catalogue = std::make_shared<marlow::ConfigDict<marlow::PowerUpConfig>>();
    auto edge = std::make_shared<marlow::PowerUpConfig>();
    edge->Id = "Edge";
    edge->PowerUpType = marlow::PowerUpType::Buff_Weapon;
    edge->statType = StatType::Damage;
    // A single tier is enough, as the pick below is for level 1.
    edge->powerUpPerlevelConfigs = {std::make_shared<marlow::PowerUpPerlevel>(marlow::PowerUpPerlevel{.value = 4})};
    (*catalogue)["Edge"] = edge;
    // The pick carries just an id and a level, so its power-up has to be in the catalogue before
    // it is logged.
    marlow::ConfigManager::SetPowerUpConfig(catalogue);
    engine::Log::ClearHistory();
    const marlow::RewardPowerUp pick{"Edge", 1, 0};
    PlayerStatTalentLog::LogRoguelikeChoiceApplied(&mine, &pick);
    PlayerStatTalentLog::LogRoguelikeChoiceApplied(&bots, &pick);
    // Both lines come from the player's pick: one for the choice and, since it raises a weapon
    // stat, one for the bag. The bot's pick adds none.
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(
        Lines()[0].starts_with("[PlayerStatTalent] [Main(Mine) | RoguelikePick | Edge Lv1 (Buff_Weapon Damage "))
        << Lines()[0];
    EXPECT_NE(Lines()[0].find(") | apply=Buff_Weapon Damage "), std::string::npos) << Lines()[0];
    EXPECT_NE(Lines()[1].find("| WeaponBag | RoguelikePick | SMG Lv2"), std::string::npos) << Lines()[1];
    // The catalogue is shared too, so it is removed again once the lines have been checked.
    marlow::ConfigManager::SetPowerUpConfig(nullptr);
}

} // namespace
