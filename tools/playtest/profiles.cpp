/*
 * Moves a loaded profile forward to a named stage, so that a script can start from a player who is
 * well into the game. A stage is described by a fixed recipe of campaign level, talents,
 * currencies and gear, and ApplyProfileStage carries it out through the game's own singletons. It
 * completes the lessons, claims the earlier level rewards, sets the campaign position and talents,
 * grants the wallet and saves last. The steps change live game state as they go, and a failure
 * part way does not undo the ones before it.
 */
#include "playtest/profiles.h"

#include <fmt/format.h>

#include <vector>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_model.h"
#include "items/rewards/module_reward_resolver.h"
#include "tutorial/tut_manager.h"
#include "tutorial/tutorial_id.h"

namespace playtest {
namespace {

using marlow::Rarity;
using marlow::RewardData;

constexpr std::string_view LogKey = "playtest_profile";

// Chapter and Gear hold views, not strings, so they must point at text that outlives the recipe,
// as the literals in RecipeOf do.
struct StageRecipe {
    // Together with Level this must name a level the campaign config knows; otherwise
    // ApplyProfileStage stops with an error.
    std::string_view Chapter;
    int Level = 1;
    // Primary talent levels bought.
    int Talents = 0;
    float Coins = 0;
    float Gems = 0;
    float Hammers = 0;
    // Spent in place of rewarded ads while they last.
    float SkipAdsTickets = 0;
    // Granted once for each of three kinds (weapon, armor, helmet), so 8 here gives 24 blueprints
    // in all.
    float Blueprints = 0;
    // Granted for both the Great and the Epic gear chest: 5 here means ten keys.
    float ChestKeys = 0;
    // Gear pieces in the inventory, of this rarity.
    std::vector<std::string_view> Gear;
    Rarity GearRarity = Rarity::Common;
};

// The hospital's fifth level (side modes and the daily features are open) and the school's sixth (all of them).
const StageRecipe& RecipeOf(ProfileStage stage) {
    // Static, so it is built on the first call and the returned reference stays valid afterwards.
    static const StageRecipe mid{.Chapter = "Chapter_Hospital",
                                 .Level = 5,
                                 .Talents = 8,
                                 .Coins = 4000,
                                 .Gems = 400,
                                 .Hammers = 10,
                                 .SkipAdsTickets = 3,
                                 .Blueprints = 8,
                                 .ChestKeys = 1,
                                 .Gear = {"Weapon_2_Shotgun", "Armor_2_Jacket", "Helmet_1_Cap", "Gloves_1_Mitts",
                                          "Boots_1_Sneakers", "Artifact_1_Charm", "Weapon_3_Handgun"},
                                 .GearRarity = Rarity::Uncommon};
    static const StageRecipe late{.Chapter = "Chapter_School",
                                  .Level = 6,
                                  .Talents = 30,
                                  .Coins = 60000,
                                  .Gems = 5000,
                                  .Hammers = 80,
                                  .SkipAdsTickets = 10,
                                  .Blueprints = 40,
                                  .ChestKeys = 5,
                                  .Gear = {"Weapon_4_Smg", "Armor_3_Plate", "Helmet_3_Bucket", "Gloves_3_Claws",
                                           "Boots_3_Rockets", "Artifact_3_Idol", "Weapon_2_Shotgun", "Armor_2_Jacket",
                                           "Helmet_2_Hood", "Artifact_2_Satchel"},
                                  .GearRarity = Rarity::Epic};
    // Any stage but Late gets the mid recipe. Early never comes here, because ApplyProfileStage
    // returns before it asks for one.
    return stage == ProfileStage::Late ? late : mid;
}

RewardData Resource(std::string_view code, float amount) {
    RewardData reward;
    reward.RewardType = marlow::RewardType::Resource;
    reward.CodeReward = std::string(code);
    reward.RewardValue = amount;
    return reward;
}

// One reward is one piece, so a code listed twice in a recipe asks for two pieces.
RewardData Piece(std::string_view code, Rarity rarity) {
    RewardData reward;
    reward.RewardType = marlow::RewardType::Item;
    reward.CodeReward = std::string(code);
    reward.RewardValue = 1;
    reward.Rarity = rarity;
    return reward;
}

} // namespace

// Exact small-letter names only; anything else gives nullopt and the caller decides how to report
// it.
std::optional<ProfileStage> ProfileStageFromName(std::string_view name) {
    if (name == "early") return ProfileStage::Early;
    if (name == "mid") return ProfileStage::Mid;
    if (name == "late") return ProfileStage::Late;
    return std::nullopt;
}

// Returns false with a sentence in error. When the profile is not loaded nothing has been changed
// yet; after a bad level or a refused grant the earlier steps stay in memory and the save at the
// end is not reached.
bool ApplyProfileStage(ProfileStage stage, std::string& error) {
    marlow::GameManager* game = marlow::GameManager::Instance();
    marlow::TutManager* lessons = marlow::TutManager::Instance();
    const marlow::CampaignConfig* campaign = marlow::CampaignSystem::Config();
    // This check comes before the early return below, so even the early stage fails until the
    // profile is loaded.
    if (!game || !game->PlayerModel() || !lessons || !campaign) {
        error = "the profile is not loaded yet (wait for the home screen first)";
        return false;
    }
    // An early profile is the one a won first run leaves: nothing to add.
    if (stage == ProfileStage::Early) return true;
    const StageRecipe& recipe = RecipeOf(stage);
    marlow::PlayerModel& model = *game->PlayerModel();
    marlow::PlayerData& data = model.playerData;

    // Every lesson is behind a player this far on, and every level's reward on the way was taken.
    for (int id = int(marlow::TutorialId::TUT_EnterGame); id <= int(marlow::TutorialId::TUT_UseEquipment); ++id)
        lessons->ForceCompleteTut(marlow::TutorialId(id));
    marlow::CampaignSystem& progress = marlow::CampaignSystem::Instance();
    // Levels are counted from 1 across all chapters, so zero or less is taken as "no such level".
    const int target = campaign->ToGlobalLevelIndex(recipe.Chapter, recipe.Level);
    if (target <= 0) {
        error = fmt::format("the campaign has no level {} in '{}'", recipe.Level, recipe.Chapter);
        return false;
    }
    // Stops short of the target: with a target of 12, levels 1 to 11 are marked as claimed and the
    // reward of level 12 is still open. A number the config cannot turn back into a chapter and
    // level is skipped.
    for (int global = 1; global < target; ++global) {
        std::string chapter;
        int level = 1;
        if (campaign->TryFromGlobalLevelIndex(global, chapter, level))
            progress.MarkLevelMilestoneRewardClaimed(chapter, level);
    }
    model.SetCampaignProgress(recipe.Chapter, recipe.Level);
    // Reset after SetCampaignProgress, so that whatever that call leaves in the flag or in the
    // pending chapter does not outlast the jump.
    model.IsChangeCampaignLevel = false;
    data.PendingChapterCompleteId.clear();
    // Read back into the talent tree at the next start.
    data.CurrentLevelTalents = recipe.Talents;

    // Resources and gear go into one list and one Grant call, so a single result covers them all:
    // 9 resources and 7 pieces for mid, 9 and 10 for late.
    std::vector<RewardData> wallet{Resource("Coin", recipe.Coins),
                                   Resource("Gem", recipe.Gems),
                                   Resource("Hammer", recipe.Hammers),
                                   Resource("SkipAdsTicket", recipe.SkipAdsTickets),
                                   Resource("BlueprintWeapon", recipe.Blueprints),
                                   Resource("BlueprintArmor", recipe.Blueprints),
                                   Resource("BlueprintHelmet", recipe.Blueprints),
                                   Resource("ChestKey_Gear_Great", recipe.ChestKeys),
                                   Resource("ChestKey_Gear_Epic", recipe.ChestKeys)};
    for (std::string_view code : recipe.Gear)
        wallet.push_back(Piece(code, recipe.GearRarity));
    if (!marlow::ModuleRewardResolver::Grant(wallet, LogKey)) {
        error = "the profile's wallet and gear could not be granted";
        return false;
    }
    // Comes last so that the lessons, progress, talents and wallet are all in place when the game
    // is saved.
    game->SaveGameNow();
    return true;
}

} // namespace playtest
