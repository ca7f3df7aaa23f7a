/*
 * Starts the game through a playtest session, drives it with script lines, and reads the process's
 * memory and the wall clock for the benches. The late profile is built in a fixed order: wait for
 * the home screen, change the player's data in memory, save, restart on that save, wait again, and
 * only then weaken the last level. Steps that can fail return false or null and leave the reason
 * in the caller's error string, and the first failure ends the sequence.
 */
#include "game_session.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <vector>

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "foundation/config/config_manager.h"
#include "foundation/game/game_manager.h"
#include "foundation/player/player_data.h"
#include "foundation/player/player_model.h"
#include "items/config/item_config.h"
#include "items/rarity.h"
#include "items/reward_data.h"
#include "items/rewards/module_reward_resolver.h"
#include "playtest/autoplay.h"
#include "playtest/script.h"
#include "tutorial/tutorial_id.h"

namespace bench {
namespace {

constexpr const char* LogKey = "[Bench]";
// What a late player has put by.
constexpr float LateCoins = 250000;
constexpr float LateGems = 5000;
constexpr float LateBlueprints = 400;
constexpr const char* LateBlueprintCodes[] = {"BlueprintWeapon", "BlueprintArmor"};
constexpr marlow::Rarity LateRarities[] = {marlow::Rarity::Common, marlow::Rarity::Uncommon, marlow::Rarity::Rare,
                                           marlow::Rarity::Epic, marlow::Rarity::Legendary};

marlow::RewardData Resource(std::string_view code, float amount) {
    marlow::RewardData reward;
    reward.RewardType = marlow::RewardType::Resource;
    reward.CodeReward = std::string(code);
    reward.RewardValue = amount;
    return reward;
}

marlow::RewardData Gear(std::string_view code, marlow::Rarity rarity) {
    marlow::RewardData reward;
    reward.RewardType = marlow::RewardType::Item;
    reward.CodeReward = std::string(code);
    reward.RewardValue = 1;
    reward.Rarity = rarity;
    return reward;
}

// VmRSS or VmHWM of /proc/self/status, in megabytes.
double StatusMegabytes(std::string_view field) {
    // The field is passed with its colon, and the number after it is in kilobytes: "VmRSS:"
    // followed by 204800 kB gives 200. A field that is not found gives 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field)) return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
    return 0;
}

// The loader gives way to the main scene once the publisher's services have reported.
bool WaitForHome(playtest::Session& session, std::string& error) {
    // The waits run in this order, and the first to fail stops the rest with its reason in the
    // error string.
    for (const char* line : {"wait-for GameManager 25", "wait-for HUDMainGame 5", "wait 1"})
        if (!Play(session, line, error)) return false;
    return true;
}

// The last level's building, rooms, enemies and boss, with the enemies as strong as the first level's: the
// autoplayer's squad gets through the whole building instead of falling in its first rooms. Until the next start;
// the document replaced stays alive, for the screens that still hold its chapters.
void SoftenLastLevel() {
    // Static, so the replaced documents live until the program ends; each call that swaps the
    // config adds one.
    static std::vector<std::shared_ptr<marlow::CampaignConfig>> retired;
    const auto& current = marlow::ConfigManager::CampaignConfig();
    std::string firstChapter, lastChapter;
    int firstLevel = 1, lastLevel = 1;
    // With no config, or when the first or last level cannot be resolved, the campaign is left as
    // it is.
    if (!current || !current->TryFromGlobalLevelIndex(1, firstChapter, firstLevel) ||
        !current->TryFromGlobalLevelIndex(current->GetTotalLevelCount(), lastChapter, lastLevel))
        return;
    const marlow::CampaignLevel* easiest = current->Chapters.at(firstChapter).GetLevel(firstLevel);
    if (!easiest) return;
    // Changes go into a copy, so whoever still holds the current document sees its values
    // unchanged.
    auto config = std::make_shared<marlow::CampaignConfig>(*current);
    auto& levels = config->Chapters[lastChapter].Levels;
    const marlow::CampaignLevel* hardest = config->Chapters.at(lastChapter).GetLevel(lastLevel);
    // The level is found by address: GetLevel points into the same copied map that this loop
    // walks. A pointer taken from the current document would match nothing here.
    for (auto level = levels.begin(); level != levels.end(); ++level)
        if (&level->second == hardest) {
            level.value().multipleStat = easiest->multipleStat;
            level.value().multipleStatBoss = easiest->multipleStatBoss;
        }
    // Retired before the swap, while this reference still names the old document.
    retired.push_back(current);
    marlow::ConfigManager::SetCampaignConfig(config);
}

} // namespace

DataFolder::DataFolder() {
    // mkdtemp replaces the six X's in this string itself, so the pattern has to be a writable
    // string and afterwards holds the real folder name. If it fails, the path stays empty and the
    // object tests false.
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

DataFolder::~DataFolder() {
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::unique_ptr<playtest::Session> StartGame(const std::filesystem::path& folder, bool firstRunDone,
                                             std::string& error) {
    playtest::Options options;
    options.Game.DataDir = folder;
    options.FirstRunDone = firstRunDone;
    auto session = std::make_unique<playtest::Session>(options);
    // A session that fails to start is destroyed here, and the caller gets null with the reason.
    if (!session->Start(error)) return nullptr;
    return session;
}

bool Play(playtest::Session& session, const std::string& line, std::string& error) {
    auto command = playtest::ParseLine(line, 1, error);
    if (!command) {
        // A line can parse to no command without an error, as when there is nothing in it; a
        // reason is supplied so that callers have one to print.
        if (error.empty()) error = fmt::format("nothing to do in '{}'", line);
        return false;
    }
    return session.Execute(*command, error);
}

bool MakeLateProfile(playtest::Session& session, std::string& error) {
    if (!WaitForHome(session, error)) return false;
    marlow::GameManager* game = marlow::GameManager::Instance();
    const marlow::CampaignConfig* campaign = marlow::CampaignSystem::Config();
    if (!game || !game->PlayerModel() || !campaign) {
        error = "the game has no profile or no campaign";
        return false;
    }
    marlow::PlayerModel& model = *game->PlayerModel();
    marlow::PlayerData& data = model.playerData;
    // Walks the enum by value with both ends included, so a lesson numbered between these two is
    // marked done as well.
    for (int lesson = int(marlow::TutorialId::TUT_EnterGame); lesson <= int(marlow::TutorialId::TUT_UseEquipment);
         ++lesson)
        data.TutData[marlow::TutorialId(lesson)] = true;
    const int last = campaign->GetTotalLevelCount();
    std::string lastChapter;
    int lastLevel = 1;
    if (!campaign->TryFromGlobalLevelIndex(last, lastChapter, lastLevel)) {
        error = "the campaign has no last level";
        return false;
    }
    // Global level numbers start at 1 and include the last; a number that does not resolve to a
    // chapter and level is skipped.
    for (int global = 1; global <= last; ++global) {
        std::string chapter;
        int level = 1;
        if (campaign->TryFromGlobalLevelIndex(global, chapter, level))
            marlow::CampaignSystem::Instance().MarkLevelMilestoneRewardClaimed(chapter, level);
    }
    model.SetCampaignProgress(lastChapter, lastLevel);
    // Reset after the progress is set, so that nothing the call above leaves in these two reaches
    // the save.
    model.IsChangeCampaignLevel = false;
    data.PendingChapterCompleteId.clear();

    std::vector<marlow::RewardData> hoard{Resource("Coin", LateCoins), Resource("Gem", LateGems)};
    for (const char* code : LateBlueprintCodes)
        hoard.push_back(Resource(code, LateBlueprints));
    // One piece per item and rarity: 10 items in the 5 rarities add 50 rewards. Without a gear
    // config, only the resources are granted.
    if (const auto& gear = marlow::ConfigManager::GearItemsFileConfig())
        for (const auto& [code, item] : gear->Items)
            if (item)
                for (marlow::Rarity rarity : LateRarities)
                    hoard.push_back(Gear(code, rarity));
    if (!marlow::ModuleRewardResolver::Grant(hoard, LogKey)) {
        error = "the late player's gear could not be granted";
        return false;
    }
    // The restart reads the profile from disk, so everything set above must be saved first.
    game->SaveGameNow();
    if (!Play(session, "restart", error) || !WaitForHome(session, error)) return false;
    // Comes after the restart because the softened config lasts only until the next start.
    SoftenLastLevel();
    return true;
}

bool HomeUsable(playtest::Session& session) {
    const std::vector<playtest::ScreenItem> items = session.Scan();
    // The button has to be live in a fresh scan; being present on the screen is not enough.
    return playtest::AutoplayScreen(items).LiveControl("HUDMainGame/StartBattleButton") != nullptr;
}

double ResidentMegabytes() { return StatusMegabytes("VmRSS:"); }
double PeakResidentMegabytes() { return StatusMegabytes("VmHWM:"); }

double WallMilliseconds() {
    using namespace std::chrono;
    // The steady clock never steps back, but its zero is arbitrary, so only the difference between
    // two readings means anything.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

} // namespace bench
