// The fight right after the lesson on attacking the rival: whichever battle starts next while the lesson's flag is
// set, only the main squad's fight against the rival bot is balanced, and only that fight spends the flag.
#include <gtest/gtest.h>

#include "combat/battle/battle_instance.h"
#include "combat/combat_fixture.h"
#include "foundation/config/game_config.h"
#include "map/ai/ai_controller.h"
#include "tutorial_fixture.h"

namespace tuttest {
namespace {

using marlow::GroupUnit;
using marlow::StatType;

class TutorialBotBalance : public TutorialFixture {
protected:
    TutorialBotBalance() : battles(combattest::SetUpCombat(world)) {
        auto config = std::make_shared<marlow::GameConfig>();
        config->HitToWinBattleWithBotPlayerOnTut = 3;
        marlow::ConfigManager::SetGameConfig(config);
        AddLesson(TutorialId::TUT_AttackPlayerOther, Lesson({TapStep()}));
        Frame();
    }
    ~TutorialBotBalance() override {
        marlow::ConfigManager::SetGameConfig(nullptr);
        combattest::TearDownCombat();
    }

    marlow::Agent& Fighter(const char* path) {
        auto* agent = marlow::Spawn(path, glm::vec3(0))->Get<marlow::Agent>();
        agent->Init(1);
        return *agent;
    }
    template <class Squad = GroupUnit>
    Squad& Team(const char* name, glm::vec3 at, const char* member) {
        auto& squad = world.ActiveScene().CreateNode(name).Add<Squad>();
        squad.GetNode().SetWorldPosition(at);
        squad.AddNewTeamMember(nullptr, &Fighter(member));
        return squad;
    }
    void FinishTheLesson() {
        ASSERT_TRUE(Manager().CheckOpenTut(TutorialId::TUT_AttackPlayerOther));
        Manager().CompleteTut(TutorialId::TUT_AttackPlayerOther);
        ASSERT_TRUE(Manager().JustFinishedAttackPlayerOtherTutorial());
    }

    marlow::BattleTurnBaseManager& battles;
};

TEST_F(TutorialBotBalance, OtherBattlesLeaveTheFlagAndEveryHealthAndTheBotFightIsThenBalanced) {
    GroupUnit& heroes = Team("Heroes", {-0.5f, 0, 0}, combattest::Hero);
    marlow::MainPlayerSquad::Set(&heroes);
    marlow::UnitBase* hero = heroes.Leader();
    hero->SetBaseStat(StatType::Health, 10000);
    hero->Stats->Health.SetCurrentValue(10000);
    FinishTheLesson();

    // The main squad against room enemies, then the rival against room enemies: neither is the bot fight.
    GroupUnit& rats = Team("Rats", {0.5f, 0, 0}, combattest::Grunt);
    auto roomFight = battles.StartBattle(&heroes, &rats, nullptr, true, true);
    EXPECT_FALSE(roomFight->SuppressCritAndDoubleHit);
    EXPECT_FLOAT_EQ(rats.Leader()->GetMaxStat(StatType::Health), 50) << "the enemies keep their health";
    EXPECT_TRUE(Manager().JustFinishedAttackPlayerOtherTutorial());

    auto& rival = Team<marlow::AIController>("Rival", {3, 0, 0}, combattest::Grunt);
    marlow::UnitBase* bot = rival.Leader();
    bot->SetBaseStat(StatType::Health, 10000);
    bot->Stats->Health.SetCurrentValue(10000);
    GroupUnit& moles = Team("Moles", {4, 0, 0}, combattest::Grunt);
    auto rivalsFight = battles.StartBattle(&rival, &moles, nullptr, true, true);
    EXPECT_FALSE(rivalsFight->SuppressCritAndDoubleHit);
    EXPECT_FLOAT_EQ(bot->GetMaxStat(StatType::Health), 10000) << "the rival keeps its health";
    EXPECT_TRUE(Manager().JustFinishedAttackPlayerOtherTutorial()) << "a rival's battle spends nothing";

    // The bot fight: three of the squad's hits of 40 win it; three of the bot's may take the leader's 65 down to 5.
    hero->SetBaseStat(StatType::Damage, 40);
    hero->Stats->Health.SetCurrentValue(65);
    bot->SetBaseStat(StatType::Damage, 50);
    bot->Stats->Health.SetCurrentValue(bot->GetMaxStat(StatType::Health));
    auto botFight = battles.StartBattle(&heroes, &rival, nullptr, true, true);
    EXPECT_TRUE(botFight->SuppressCritAndDoubleHit);
    EXPECT_FLOAT_EQ(bot->GetMaxStat(StatType::Health), 120);
    EXPECT_FLOAT_EQ(bot->GetMaxStat(StatType::Damage), 20) << "50 scaled by 20 / 50";
    EXPECT_FALSE(Manager().JustFinishedAttackPlayerOtherTutorial());
    EXPECT_EQ(botFight->GetWinningGroupUnit(), &heroes);
}

} // namespace
} // namespace tuttest
