// The tuning documents of the shop, the offers, the daily features, the side modes and the lessons.
#include "foundation/config/config_manager.h"

#include "dailylibs/adapters/daily_mission_game_config.h"
#include "dailylibs/adapters/daily_reward_manager.h"
#include "dailylibs/adapters/seven_day_challenge_game_manager.h"
#include "foundation/player/profile_documents.h"
#include "items/energy/energy_config.h"
#include "offers/chapterreward/chapter_reward_config.h"
#include "offers/growthfund/growth_fund_game_config.h"
#include "offers/packs/chapter_pack_config.h"
#include "offers/shop/shop_config.h"
#include "offers/shop/shop_free_daily_config.h"
#include "offers/shop/shop_reset_config.h"
#include "offers/starterpack/starter_pack_config.h"
#include "progression/afk/afk_config.h"
#include "progression/collection/collection_config.h"
#include "progression/leaderboard/leader_board_config.h"
#include "progression/premium/premium_card_config.h"
#include "rooms/mysterybox/mystery_box_config.h"
#include "sidemodes/system/side_mode_config.h"
#include "sidemodes/tickets/side_mode_ticket_config.h"
#include "tutorial/tutorial_flags_config.h"

namespace marlow {

// Most steps follow one pattern: read the document, put a default record in place of a null
// result, normalise it, then store it. The null check has to come before NormalizeAfterLoad, which
// is called through the pointer. A second run stores newly read records in the members, so a
// pointer taken from a member earlier still refers to the old record.
void ConfigManager::ReadOfferConfigs() {
    // 20-21. The shop catalogue and the limited packs; null when missing.
    shopConfig_ = ConfigHelpers<marlow::ShopConfig>::ReadConfig("ShopConfig");
    // Neither shop member gets a fallback here, so code that reads them must test for null first.
    shopResetConfig_ = ConfigHelpers<marlow::ShopResetConfig>::ReadConfig("ShopResetConfig");
    // 22. The offline leaderboard, or the defaults.
    leaderBoardConfig_ = ConfigHelpers<marlow::LeaderBoardConfig>::ReadConfig("LeaderBoardConfig");
    // No normalising step follows for this document or the idle rewards, so the members hold the
    // record just as it was read or default-constructed.
    if (!leaderBoardConfig_) leaderBoardConfig_ = std::make_shared<marlow::LeaderBoardConfig>();
    // 23. The idle rewards.
    afkConfig_ = ConfigHelpers<marlow::AfkConfig>::ReadConfig("AfkConfig");
    if (!afkConfig_) afkConfig_ = std::make_shared<marlow::AfkConfig>();
    // 24. The daily login rewards.
    {
        // Name and path come from the record type because this document has its own folder: the
        // patch table lists it as "MW_DailyReward/DailyRewardConfig", not under "Configs/".
        auto daily = ConfigHelpers<DailyRewardGameConfig>::ReadConfig(DailyRewardGameConfig::ConfigName,
                                                                      DailyRewardGameConfig::ConfigPath);
        if (!daily) daily = std::make_shared<DailyRewardGameConfig>();
        // Runs after the fallback, so a default record is normalised just like one that was read.
        daily->NormalizeAfterLoad();
        // Stored last: if normalising throws, the member still holds what it had before.
        dailyRewardConfig_ = daily;
    }
    // 25. The daily missions.
    {
        // Also outside "Configs/": the patch table has it as "MW_DailyMission/DailyMissionConfig",
        // so a changed name or path must be changed there too or the patch no longer matches.
        auto missions = ConfigHelpers<marlow::DailyMissionGameConfig>::ReadConfig(
            marlow::DailyMissionGameConfig::ConfigName, marlow::DailyMissionGameConfig::ConfigPath);
        if (!missions) missions = std::make_shared<marlow::DailyMissionGameConfig>();
        missions->NormalizeAfterLoad();
        dailyMissionConfig_ = missions;
    }
    // 26. The seven-day challenge.
    {
        auto challenge = ConfigHelpers<SevenDayChallengeGameConfig>::ReadConfig(
            SevenDayChallengeGameConfig::ConfigName, SevenDayChallengeGameConfig::ConfigPath);
        // A missing challenge document yields a default-constructed record, which keeps the next
        // call from dereferencing null.
        if (!challenge) challenge = std::make_shared<SevenDayChallengeGameConfig>();
        challenge->NormalizeAfterLoad();
        sevenDayChallengeConfig_ = challenge;
    }
    // 27. The growth fund.
    growthFundConfig_ = ConfigHelpers<GrowthFundGameConfig>::ReadConfig(GrowthFundGameConfig::ConfigName,
                                                                        GrowthFundGameConfig::ConfigPath);
    if (!growthFundConfig_) growthFundConfig_ = std::make_shared<GrowthFundGameConfig>();
    // Normalised in place through the member, which already points at the record, so no second
    // assignment is needed. Unlike the blocks with a local pointer, the member is visible here
    // before it is normalised.
    growthFundConfig_->NormalizeAfterLoad();
    // 28. The chapter reward track.
    chapterRewardConfig_ = ConfigHelpers<marlow::ChapterRewardConfig>::ReadConfig("ChapterRewardConfig");
    if (!chapterRewardConfig_) chapterRewardConfig_ = std::make_shared<marlow::ChapterRewardConfig>();
    // The fallback above guarantees a non-null pointer here; keep the two lines in this order.
    chapterRewardConfig_->NormalizeAfterLoad();
    // 29. Energy; the profile's energy migration reads the same document.
    {
        auto energy = ConfigHelpers<marlow::EnergyConfig>::ReadConfig("EnergyConfig");
        if (!energy) energy = std::make_shared<marlow::EnergyConfig>();
        energy->NormalizeAfterLoad();
        energyConfig_ = energy;
        // Comes after normalising so that the profile side is given the same completed record as
        // energyConfig_. Anything that replaces one of the two must replace the other, or they may
        // disagree.
        ProfileDocuments::SetEnergy(energy);
    }
    // 30. The mystery box.
    {
        auto box = ConfigHelpers<marlow::MysteryBoxConfig>::ReadConfig("MysteryBoxConfig");
        if (!box) box = std::make_shared<marlow::MysteryBoxConfig>();
        // Works on the local pointer, so mysteryBoxConfig_ changes only once the record is
        // complete.
        box->NormalizeAfterLoad();
        mysteryBoxConfig_ = box;
    }
    // 31-32. The starter pack and the chapter packs.
    starterPackConfig_ = ConfigHelpers<marlow::StarterPackConfig>::ReadConfig("StarterPackConfig");
    if (!starterPackConfig_) starterPackConfig_ = std::make_shared<marlow::StarterPackConfig>();
    // The starter pack is finished before the chapter packs are read; each is normalised through
    // its own member.
    starterPackConfig_->NormalizeAfterLoad();
    chapterPackConfig_ = ConfigHelpers<marlow::ChapterPackConfig>::ReadConfig("ChapterPackConfig");
    if (!chapterPackConfig_) chapterPackConfig_ = std::make_shared<marlow::ChapterPackConfig>();
    chapterPackConfig_->NormalizeAfterLoad();
    // 33. The premium cards.
    {
        auto cards = ConfigHelpers<marlow::PremiumCardConfig>::ReadConfig("PremiumCardConfig");
        if (!cards) cards = std::make_shared<marlow::PremiumCardConfig>();
        // Needs the fallback above, since a null result from the reader would otherwise be
        // dereferenced.
        cards->NormalizeAfterLoad();
        premiumCardConfig_ = cards;
    }
    // 34. The free daily slots.
    {
        auto freeDaily = ConfigHelpers<marlow::ShopFreeDailyConfig>::ReadConfig("ShopFreeDailyConfig");
        if (!freeDaily) freeDaily = std::make_shared<marlow::ShopFreeDailyConfig>();
        freeDaily->NormalizeAfterLoad();
        // From here on the member is non-null, whether the document was found or not.
        shopFreeDailyConfig_ = freeDaily;
    }
    // 35. The collection's catalogue, or an empty one.
    {
        auto collection = ConfigHelpers<marlow::CollectionConfig>::ReadConfig("CollectionConfig");
        // The setter is given a non-null catalogue in both cases, and no normalising is done at
        // this point.
        SetCollectionConfig(collection ? collection : std::make_shared<marlow::CollectionConfig>());
    }
    // 36-37. The side-mode tickets (remotely patched) and the side-mode catalogue (not patched).
    SetSideModeTicketConfigs(ConfigHelpers<ConfigDict<SideModeTicketConfig>>::ReadConfig("SideModeTicketConfig"));
    // Both side-mode results go to their setters without a null check, so a null from the reader
    // reaches them unchanged. This document has no row in the patch table; patching it would take
    // a new one there.
    SetSideModeConfigs(ConfigHelpers<ConfigDict<SideModeConfig>>::ReadConfig("SideModeConfig"));
    // 38. Which tutorials run; without the document only the enter-game tutorial.
    {
        auto flags = ConfigHelpers<marlow::TutorialFlagsConfig>::ReadConfig("TutorialFlagsConfig");
        // The fallback comes from a named factory, not from make_shared as in the blocks above;
        // swapping one for the other could change which tutorials run.
        if (!flags) flags = marlow::TutorialFlagsConfig::CreateDefaultOnlyEnterGameEnabled();
        flags->NormalizeAfterLoad();
        tutorialFlagsConfig_ = flags;
    }
}

} // namespace marlow
