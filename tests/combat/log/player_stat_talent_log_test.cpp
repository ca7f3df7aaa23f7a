// The player stat trace: only the main player, only known reasons, nothing while a bag re-sync is under way.
#include <gtest/gtest.h>

#include "../combat_fixture.h"
#include "combat/battle/main_player_squad.h"
#include "combat/log/player_stat_talent_log.h"
#include "combat/weapons/weapon.h"
#include "foundation/localization/localization_manager.h"

namespace {

using marlow::PlayerStatTalentLog;
using marlow::StatType;

class StatLog : public combattest::CombatScene {
protected:
    StatLog()
        : mine(Squad("Mine", {0, 0, 0}, {combattest::Hero})), bots(Squad("Bots", {3, 0, 0}, {combattest::Grunt})) {
        marlow::MainPlayerSquad::Set(&mine);
        // The lines name stats in the player's language.
        marlow::LocalizationManager::Instance().Load();
        engine::World::RegisterTemplate("Test/LogWeapon", [](engine::Node& root) { root.Add<marlow::Weapon>(); });
    }
    ~StatLog() override {
        PlayerStatTalentLog::SuppressPlayerStatLogging = false;
        PlayerStatTalentLog::SuppressWeaponBagLogging = false;
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& entry : engine::Log::History())
            if (entry.Message.starts_with(PlayerStatTalentLog::Key)) lines.push_back(entry.Message);
        return lines;
    }
    marlow::Weapon& WeaponOf(marlow::GroupUnit& squad) {
        auto* weapon = marlow::Spawn("Test/LogWeapon", glm::vec3(0))->Get<marlow::Weapon>();
        auto* agent = dynamic_cast<marlow::Agent*>(squad.Leader());
        weapon->Init(12, 1.5f, 2, agent, 0, 1);
        agent->ListWeapons.emplace_back(*weapon);
        return *weapon;
    }

    marlow::GroupUnit& mine;
    marlow::GroupUnit& bots;
};

TEST_F(StatLog, OnlyTheMainPlayerAndKnownReasonsAreWritten) {
    engine::Log::ClearHistory();
    marlow::UnitBase* hero = mine.Leader();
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
        const size_t before = Lines().size();
        PlayerStatTalentLog::LogPlayerStatsSnapshot(c.leader, c.reason, StatType::NONE, 0);
        EXPECT_EQ(Lines().size() - before, c.written ? 1u : 0u) << c.reason;
    }
    const std::string first = Lines().front();
    EXPECT_TRUE(first.starts_with("[PlayerStatTalent] [Main(Mine) | PlayerStats | RunStart | Damage=")) << first;
    EXPECT_NE(first.find(", Health=200/200, "), std::string::npos) << "health as current over maximum, in stat order";
    EXPECT_TRUE(first.ends_with("]"));

    PlayerStatTalentLog::SuppressPlayerStatLogging = true;
    hero->AddModifier(StatType::Damage, 5);
    EXPECT_EQ(Lines().size(), 2u) << "a bag re-sync writes nothing";
    PlayerStatTalentLog::SuppressPlayerStatLogging = false;
    hero->AddModifier(StatType::Damage, 5);
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_NE(Lines().back().find("| StatChanged | changed=Deals 5 damage with each hit. |"), std::string::npos)
        << Lines().back();
}

TEST_F(StatLog, WeaponLinesNameTheWeaponAndSkipBots) {
    marlow::Weapon& gun = WeaponOf(mine);
    WeaponOf(bots);
    EXPECT_EQ(PlayerStatTalentLog::FormatWeaponEntry(&gun), "? Lv2 Dmg=12.0 SpdAtk=1.50 Crit=0% CritDmg=0%")
        << "no id shows as ?, and no damage bonus has no part of its own";
    gun.UnitID = "SMG";
    gun.AddModifier(StatType::DamagePercent, 0.25f);
    EXPECT_NE(PlayerStatTalentLog::FormatWeaponEntry(&gun).find(" DmgPct=25%"), std::string::npos);

    engine::Log::ClearHistory();
    PlayerStatTalentLog::LogWeaponBagSnapshot(&bots, "BagSync");
    dynamic_cast<marlow::Agent*>(bots.Leader())->GetListWeapons().front()->AddModifier(StatType::Damage, 1);
    EXPECT_TRUE(Lines().empty());
    PlayerStatTalentLog::LogWeaponBagSnapshot(&mine, "BagSync");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NE(Lines()[0].find("Main(Mine) | WeaponBag | BagSync | SMG Lv2"), std::string::npos) << Lines()[0];
    PlayerStatTalentLog::SuppressWeaponBagLogging = true;
    PlayerStatTalentLog::LogWeaponBagSnapshot(&mine, "BagSync");
    EXPECT_EQ(Lines().size(), 1u);
}

} // namespace
