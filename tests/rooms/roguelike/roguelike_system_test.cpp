// Offers and picks: the pool of a rarity, the tier chain, reappearing tiers, conflicts inside one set of offers,
// rerolls, "get all", a pick that was overtaken, and the run checkpoint's re-application.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "roguelike_fixture.h"
#include "support/expect_log.h"

namespace {

using namespace roguelikeTest;
using marlow::RewardPowerUp;
using marlow::RoguelikeSystem;

class Offers : public RoguelikeScene {
protected:
    // Gives the tiers of one power-up that are on offer now, in the order the pool lists them;
    // empty means it is not offered. The name hides the fixture's Levels, which sets the level
    // table, so that one needs its class name here.
    std::vector<int> Levels(Rarity rarity, const std::string& id) {
        std::vector<int> levels;
        for (const RewardPowerUp& offer : Roguelike().GetEligibleOffersForRarity(rarity))
            if (offer.powerUpID == id) levels.push_back(offer.level);
        return levels;
    }
    // All three tiers are worth 1, so the leader's Damage modifier counts the picks that took
    // effect. `reappear` sets the flag of the whole power-up; the flags of the tiers keep their
    // defaults.
    static std::shared_ptr<PowerUpConfig> ThreeTiers(bool reappear) {
        auto config = PowerUp(PowerUpType::Buff_Player,
                              {Tier(Rarity::Common, 1), Tier(Rarity::Common, 1), Tier(Rarity::Common, 1)});
        config->statType = marlow::StatType::Damage;
        config->CanReappear = reappear;
        return config;
    }
};

TEST(PowerUpConfigQueries, SuffixesConditionsAndConflicts) {
    using marlow::PowerUpConfig;
    struct Case {
        const char* id;
        const char* stripped;
    };
    // The suffix must match in case and stand at the very end: "_epic" and "_Legendary" are left
    // alone, while "_Legend" is cut. An id that is nothing but a suffix stays whole, so stripping
    // never gives an empty id.
    for (Case c : {Case{"Fury_Epic", "Fury"}, Case{"Fury_epic", "Fury_epic"}, Case{"_Epic", "_Epic"},
                   Case{"Big_Fury_Legend", "Big_Fury"}, Case{"Fury_Legendary", "Fury_Legendary"}, Case{"Fury", "Fury"}})
        EXPECT_EQ(PowerUpConfig::StripRaritySuffix(c.id), c.stripped) << c.id;

    PowerUpConfig a, b;
    a.ConditionUnlock = "ALL";
    EXPECT_TRUE(a.IsConditionUnlockOpen());
    EXPECT_FALSE(a.RequiresWeaponForPool());
    a.ConditionUnlock = "Rifle";
    b.ConditionUnlock = "Rifle";
    EXPECT_TRUE(a.ConflictsWithOffer(&b));
    // A condition on one side only is no conflict; both have to name the same one.
    b.ConditionUnlock.clear();
    EXPECT_FALSE(a.ConflictsWithOffer(&b));
    // A shared perk is a conflict by itself, even though the weapon conditions now differ.
    a.WeaponPerkCodeName = b.WeaponPerkCodeName = "SPLASH_AMPLIFY";
    EXPECT_TRUE(a.ConflictsWithOffer(&b));
    EXPECT_FALSE(a.ConflictsWithOffer(nullptr));

    // "All" anywhere in the list widens the scope to everyone, whatever else is named. Without it
    // the names are matched with regard to case and joined in list order.
    a.Beneficiaries = {"Knife", "All"};
    EXPECT_TRUE(a.IsAllBeneficiaries());
    EXPECT_EQ(a.FormatBeneficiaryScope(), "all");
    a.Beneficiaries = {"Knife", "Bat"};
    EXPECT_TRUE(a.AppliesToBeneficiary("Bat"));
    EXPECT_FALSE(a.AppliesToBeneficiary("bat"));
    EXPECT_EQ(a.FormatBeneficiaryScope(), "Knife,Bat");
}

TEST_F(Offers, TheTierChainDecidesTheNextLevel) {
    // The two power-ups differ only in the reappear flag, so any difference in their offers comes
    // from it.
    Catalogue({{"Plain", ThreeTiers(false)}, {"Again", ThreeTiers(true)}});
    EXPECT_EQ(Levels(Rarity::Common, "Plain"), std::vector<int>{1});
    Roguelike().ApplyPowerUp({"Plain", 1});
    Roguelike().ApplyPowerUp({"Plain", 2});
    EXPECT_EQ(Levels(Rarity::Common, "Plain"), std::vector<int>{3});
    Roguelike().ApplyPowerUp({"Plain", 3});
    EXPECT_TRUE(Levels(Rarity::Common, "Plain").empty());
    // A tier that is not next is not recorded.
    Roguelike().ApplyPowerUp({"Plain", 1});
    // The level is still 3 after tier 1 was applied again: a refused pick neither lowers the level
    // nor adds to the stack.
    EXPECT_EQ(Roguelike().GetCurrentLevelPowerUp("Plain"), 3);

    // Reappearing: every owned tier that may reappear comes back, and picks 1, 1, 2 leave the chain one tier long.
    for (int tier : {1, 1, 2})
        Roguelike().ApplyPowerUp({"Again", tier});
    EXPECT_EQ(Applied("Again"), (std::vector<int>{1, 1, 2}));
    // Tier 3 is not on offer even though tier 2 was picked, because the repeated tier 1 does not
    // lengthen the chain.
    EXPECT_EQ(Levels(Rarity::Common, "Again"), (std::vector<int>{1, 2}));
    // The leader got a modifier per tier: tier values are increments.
    EXPECT_FLOAT_EQ(hero->GetStat(marlow::StatType::Damage)->GetModifier(), 6);
}

TEST_F(Offers, APerTierFlagOnlyNarrowsAReappearingPowerUp) {
    // The two cases are mirror images: here the power-up reappears but its first tier opts out,
    // and below the power-up does not reappear but its first tier asks to. Only tiers 2 and 3 of
    // the first come back.
    auto narrowed = ThreeTiers(true);
    narrowed->powerUpPerlevelConfigs[0]->CanReappear = false;
    auto gated = ThreeTiers(false);
    gated->powerUpPerlevelConfigs[0]->CanReappear = true;
    Catalogue({{"Narrowed", narrowed}, {"Gated", gated}});
    // All tiers are taken first, so that anything still offered can only be a reappearing tier and
    // not the next in the chain.
    for (const char* id : {"Narrowed", "Gated"})
        for (int tier : {1, 2, 3})
            Roguelike().ApplyPowerUp({id, tier});
    EXPECT_EQ(Levels(Rarity::Common, "Narrowed"), (std::vector<int>{2, 3}));
    EXPECT_TRUE(Levels(Rarity::Common, "Gated").empty());
}

TEST_F(Offers, WeightLevelAndRarityKeepPowerUpsOutOfThePool) {
    auto late = ThreeTiers(false);
    late->LevelUnlock = 5;
    Catalogue({{"Unweighted", PowerUp(PowerUpType::Buff_Player, {Tier(Rarity::Common, 1)}, 0)},
               {"Late", late},
               {"Rare", PowerUp(PowerUpType::Buff_Player, {Tier(Rarity::Rare, 1)})}});
    EXPECT_TRUE(Levels(Rarity::Common, "Unweighted").empty());
    EXPECT_TRUE(Levels(Rarity::Common, "Late").empty());
    // Setting the level directly changes the next query without starting the run again. The unlock
    // level is inclusive: 5 is enough for a LevelUnlock of 5.
    Roguelike().levelInBattle()->CurrentLevel = 5;
    EXPECT_EQ(Levels(Rarity::Common, "Late"), std::vector<int>{1});
    EXPECT_TRUE(Levels(Rarity::Common, "Rare").empty());
    EXPECT_EQ(Levels(Rarity::Rare, "Rare"), std::vector<int>{1});
}

TEST_F(Offers, ARollOnlyTakesRaritiesWithAPoolAndASetNeverHoldsTwoThatConflict) {
    auto perk = [](const char* code, const char* weapon) {
        auto config = PowerUp(PowerUpType::Buff_Weapon, {Tier(Rarity::Rare, 0.1f)});
        config->WeaponPerkCodeName = code;
        config->ConditionUnlock = weapon;
        return config;
    };
    // The two Splash entries share a perk and the two Rifle entries share a weapon condition. The
    // largest set without a conflict is one of each pair plus "Bleed", so three offers is the most
    // this catalogue can give.
    Catalogue({{"SplashA", perk("SPLASH_AMPLIFY", "")},
               {"SplashB", perk("SPLASH_AMPLIFY", "")},
               {"RifleA", perk("SPRAY_COUNT_UP", "Rifle")},
               {"RifleB", perk("SPRAY_RAMP_UP", "Rifle")},
               {"Bleed", perk("HIT_BLEED_APPLY", "")}});
    // A fixed seed makes the 40 rolls the same on every run, so a failure can be repeated.
    engine::Random::Seed(7);
    for (int roll = 0; roll < 40; ++roll) {
        const std::vector<RewardPowerUp> offers = Roguelike().RandomPowerUp(3);
        ASSERT_EQ(offers.size(), 3u);
        std::set<std::string> ids;
        for (const auto& offer : offers) {
            // Only Rare has a pool here, so a roll that landed on another rarity would show up as
            // a missing or wrong offer.
            EXPECT_EQ(RoguelikeSystem::GetOfferRarity(offer), Rarity::Rare);
            ids.insert(offer.powerUpID);
        }
        EXPECT_EQ(ids.size(), 3u);
        EXPECT_FALSE(ids.count("SplashA") && ids.count("SplashB"));
        EXPECT_FALSE(ids.count("RifleA") && ids.count("RifleB"));
    }
    // The pool runs dry: fewer than asked.
    EXPECT_EQ(Roguelike().PickPowerUpsForRarity(Rarity::Rare, 5).size(), 3u);
    // No tier in this catalogue is Epic. The result is empty and is not filled up from another
    // rarity.
    EXPECT_TRUE(Roguelike().RandomPowerUpEpic(3).empty());
}

TEST_F(Offers, ThePickTraceWritesFlagsAsWords) {
    Catalogue({{"Plain", ThreeTiers(false)}, {"Again", ThreeTiers(true)}});
    const std::vector<RewardPowerUp> offers = Roguelike().PickPowerUpsForRarity(Rarity::Common, 2);
    Roguelike().LogRoguelikePickedOffers("test", Rarity::Common, &offers, 2);
    // One power-up of each kind is picked, so both words must appear in the log. The space after
    // the word is part of the match, and the stack is 0 because nothing has been applied.
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "stack=0 CanReappear=False "));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Info, "stack=0 CanReappear=True "));
}

TEST_F(Offers, RerollKeepsTheRarityAndGetAllStopsAtEpic) {
    Catalogue({{"E1", PowerUp(PowerUpType::Buff_Player, {Tier(Rarity::Epic, 1)})},
               {"E2", PowerUp(PowerUpType::Buff_Player, {Tier(Rarity::Epic, 1)})},
               {"R1", PowerUp(PowerUpType::Buff_Player, {Tier(Rarity::Rare, 1)})},
               {"C1", PowerUp(PowerUpType::Buff_Player, {Tier(Rarity::Common, 1)})}});
    // Stands for a set already on screen that holds one Epic offer; its rarity decides what the
    // reroll may draw from.
    const std::vector<RewardPowerUp> epic{{"E1", 1, 10}};
    for (const auto& offer : Roguelike().RerollPowerUpOffers(epic, 3))
        EXPECT_EQ(RoguelikeSystem::GetOfferRarity(offer), Rarity::Epic);
    // Three are asked for but only E1 and E2 are Epic, so two come back. This also shows that the
    // offer being rerolled may return, and that Rare and Common do not fill the gap.
    EXPECT_EQ(Roguelike().RerollPowerUpOffers(epic, 3).size(), 2u);
    EXPECT_FALSE(Roguelike().CanUseRoguelikeGetAllForOffers(epic));
    // "Get all" is open to sets below Epic. One Epic offer closes it, and so does an empty set.
    EXPECT_TRUE(Roguelike().CanUseRoguelikeGetAllForOffers({{"R1", 1, 1}, {"C1", 1, 1}}));
    EXPECT_FALSE(Roguelike().CanUseRoguelikeGetAllForOffers({}));
}

TEST_F(Offers, AnOvertakenPickFallsBackToAnEligibleTierOrIsSkippedWithAWarning) {
    Catalogue({{"Plain", ThreeTiers(false)}});
    Roguelike().ApplyPowerUp({"Plain", 1});
    // Tier 1 was offered twice; the second pick takes tier 2, the lowest eligible one.
    EXPECT_TRUE(Roguelike().TryApplyRoguelikeOffer({"Plain", 1}));
    EXPECT_EQ(Applied("Plain"), (std::vector<int>{1, 2}));
    // Tier 3 is now next in the chain and is taken as offered. The same offer a second time finds
    // nothing left, since "Plain" does not reappear, so it returns false and logs the warning.
    EXPECT_TRUE(Roguelike().TryApplyRoguelikeOffer({"Plain", 3}));
    EXPECT_FALSE(Roguelike().TryApplyRoguelikeOffer({"Plain", 3}));
    EXPECT_TRUE(testsupport::Logged(engine::LogLevel::Warning,
                                    "[Roguelike] Skipped apply: no eligible tier for Plain level 3."));
    EXPECT_FALSE(Roguelike().TryApplyRoguelikeOffer({"Missing", 1}));
}

TEST_F(Offers, AnOlderCheckpointReappliesItsStacksTierByTier) {
    Catalogue({{"Plain", ThreeTiers(false)}, {"Again", ThreeTiers(true)}});
    // This form of the checkpoint stores only a count per id, so the tiers are rebuilt upwards
    // from 1 and the rest of the count repeats the last tier. A count of 5 over three tiers
    // becomes 1, 2, 3, 3, 3.
    Roguelike().ReapplySavedPowerUpStacks({{"Plain", 5}, {"Again", 5}, {"", 2}});
    // Tier 3 repeats take effect only where tier 3 may reappear.
    EXPECT_EQ(Applied("Plain"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Applied("Again"), (std::vector<int>{1, 2, 3, 3, 3}));
    // The newer form keeps the exact list of tiers. It is copied before Init clears the run, and
    // applying it again must give the same lists, repeats included.
    const auto copy = Roguelike().CopyPowerUpAppliedTiers();
    Roguelike().Init();
    Roguelike().ReapplySavedPowerUpAppliedTiers(copy);
    EXPECT_EQ(Roguelike().CopyPowerUpAppliedTiers(), copy);
}

TEST_F(Offers, AdPaidUsesStopAtTheRunMaximum) {
    // The game config is shared beyond this fixture, whose destructor does not reset it, so it is
    // saved here and put back at the end. The checks between are all EXPECT, which never leave the
    // test early.
    const auto shipped = marlow::ConfigManager::GameConfig();
    marlow::ConfigManager::SetGameConfig(std::make_shared<marlow::GameConfig>());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Roguelike().TryConsumeRoguelikeRerollAdUse());
    EXPECT_FALSE(Roguelike().TryConsumeRoguelikeRerollAdUse());
    EXPECT_EQ(Roguelike().GetRoguelikeRerollAdsRemaining(), 0);
    // A negative saved count is raised to 0. One "get all" use leaves 2, so the default maximum
    // there is 3, the same as the three rerolls allowed above.
    Roguelike().RestoreAdsUsed(-2, 1);
    EXPECT_EQ(Roguelike().RoguelikeRerollAdsUsed(), 0);
    EXPECT_EQ(Roguelike().GetRoguelikeGetAllAdsRemaining(), 2);
    marlow::ConfigManager::SetGameConfig(nullptr);
    // Without a game config no uses remain, even though the used count was just reset to 0.
    EXPECT_EQ(Roguelike().GetRoguelikeRerollAdsRemaining(), 0);
    marlow::ConfigManager::SetGameConfig(shipped);
}

} // namespace
