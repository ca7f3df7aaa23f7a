/*
 * Routes a battle request either into the opponent search popup or straight into the run, and
 * generates the profiles the search displays. A request stores its chapter as the pending zone;
 * the search collects it later with TakePendingZoneId, while a direct start clears it at once. The
 * configuration is loaded on first use and shared by the routing, the generators and the avatar
 * accessors. Ranks, stars, names and avatars are drawn at random within the configured bounds, so
 * two calls normally give different profiles.
 */
#include "campaign/matching/matching_player_module.h"

#include <algorithm>

#include "campaign/matching/matching_player_config.h"
#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/model/ranking_system.h"
#include "campaign/session/campaign_lobby_session.h"
#include "campaign/session/campaign_session_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/json/json.h"
#include "items/profile_access.h"
#include "platform/resource_store.h"
#include "progression/profile/user_profile_module.h"
#include "run/game_play_manager.h"
#include "telemetry/trackers/player_progression_tracker.h"
#include "tutorial/tut_manager.h"
#include "ui/hud/base_manager_hud.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {

namespace {

constexpr const char* PopupName = "PopupMatchingPlayer";

// A rank without info gives an empty path.
std::string RankIcon(RankingType rank) {
    const RankInfo* info = SpriteStoreConfig::GetRankInfo(rank);
    return info ? info->RankIcon : std::string();
}

} // namespace

// A null profile gives the default display data, so callers need no check of their own.
PlayerInfoDisplayData PlayerInfoDisplayData::FromProfile(const MatchedOpponentProfile* profile) {
    if (!profile) return {};
    return {.DisplayName = profile->DisplayName,
            .Avatar = profile->Avatar,
            .StarPoint = profile->StarPoint,
            .Rank = profile->Rank};
}

// ---- the document

const MatchingPlayerConfig* MatchingPlayerModule::EnsureConfig() {
    // The document is read once; later calls return the cached object until SetConfig replaces it.
    if (_config) return _config.get();
    auto config = std::make_shared<MatchingPlayerConfig>();
    // A missing document leaves the defaults.
    if (const auto text = platform::ResourceStore::Main().ReadText(ConfigResourcePath, {".json"}); text)
        if (auto status = engine::json::Populate(*config, *text, std::string(ConfigResourcePath) + ".json"); !status)
            status.Log();
    _config = std::move(config);
    return _config.get();
}

const MatchingPlayerConfig& MatchingPlayerModule::Config() { return *EnsureConfig(); }

// Gives shared ownership, so a holder keeps its configuration alive after SetConfig installs
// another. The reference from Config has no such protection.
std::shared_ptr<const MatchingPlayerConfig> MatchingPlayerModule::SharedConfig() {
    EnsureConfig();
    return _config;
}

// Passing null drops the cached configuration, and the next access loads the document again.
void MatchingPlayerModule::SetConfig(std::shared_ptr<const MatchingPlayerConfig> config) {
    _config = std::move(config);
}

// Forgets the match, the replay request and the pending chapter, but keeps the loaded
// configuration.
void MatchingPlayerModule::ResetState() {
    _currentMatch.reset();
    _replayRequested = false;
    _pendingZoneId.clear();
}

// ---- requests

void MatchingPlayerModule::RequestBattleFromMainMenu() {
    CampaignSystem& campaign = CampaignSystem::Instance();
    const CampaignLevel* level = campaign.GetCurrentLevel();
    // Checked before anything changes, so a missing level starts no lobby session and tracks no
    // play.
    if (!level || level->GetLegacyZoneId().empty()) {
        engine::Log::Error("[MatchingPlayerModule] No current campaign level.");
        return;
    }
    // Copied before TryUnlockChapters runs, so the battle uses the chapter that was current when
    // play was pressed.
    const std::string chapterId = campaign.GetCurrentChapterId();
    CampaignSessionSystem& sessions = CampaignSessionSystem::Instance();
    sessions.BeginLobbySession(CampaignLobbySession::CreateAndRollLevel(level));
    sessions.TryUnlockChapters();
    PlayerProgressionTracker::TrackMainMenuPlay();
    RequestBattleForZone(chapterId);
}

void MatchingPlayerModule::RequestBattleForZone(const std::string& zoneId) {
    if (zoneId.empty()) return;
    // Set before ShouldShowMatching, which may replace it with the current chapter on a replay.
    _pendingZoneId = zoneId;
    if (ShouldShowMatching()) {
        // The pending chapter stays for the search's commit.
        if (PopupManagerHUD* popups = PopupManagerHUD::Instance()) popups->ShowHUD(PopupName, false, false, {}, {});
        return;
    }
    if (GamePlayManager* run = GamePlayManager::Instance()) run->StartBattleFromZone(zoneId);
    _pendingZoneId.clear();
}

// More than a query: once matching is enabled, it consumes the replay request, so that request
// affects a single decision. Call it once per battle request.
bool MatchingPlayerModule::ShouldShowMatching() {
    const MatchingPlayerConfig* cfg = EnsureConfig();
    if (!cfg || !cfg->Enabled()) return false;
    if (_replayRequested) {
        _replayRequested = false;
        if (cfg->SkipOnReplay()) return false;
        // A replay reaches the search without a request for a chapter: it replays the current one.
        if (cfg->HasOpponentNames()) _pendingZoneId = CampaignSystem::Instance().GetCurrentChapterId();
    }
    if (TutManager* tutorial = TutManager::Instance();
        cfg->SkipDuringTutorial() && tutorial && tutorial->ShouldRunStartZoneTutorial())
        return false;
    // An empty name list turns the search off even when the configuration enables it.
    return cfg->HasOpponentNames();
}

std::string MatchingPlayerModule::TakePendingZoneId() {
    std::string zone = std::move(_pendingZoneId);
    // A moved-from string has no guaranteed content, so it is cleared explicitly; a second call
    // then returns an empty id.
    _pendingZoneId.clear();
    return zone;
}

// ---- generated profiles

MatchedOpponentProfile MatchingPlayerModule::GenerateOpponent(RankingType playerRank) {
    return Generate(playerRank, EnsureConfig()->MatchedStarPointMaxOffset());
}

MatchedOpponentProfile MatchingPlayerModule::GenerateDecoyProfile(RankingType playerRank) {
    return Generate(playerRank, EnsureConfig()->DecoyStarPointMaxOffset());
}

MatchedOpponentProfile MatchingPlayerModule::Generate(RankingType playerRank, int starSpread) {
    const MatchingPlayerConfig* cfg = EnsureConfig();
    MatchedOpponentProfile profile;
    profile.DisplayName = PickRandomName(cfg);
    // The rank is chosen before the avatar because PickAvatar may fall back to that rank's icon.
    profile.Rank = PickOpponentRank(playerRank, cfg->MaxRankOffset());
    profile.Avatar = PickAvatar(cfg, profile.Rank);
    // Stars are drawn around the local player's points and not from the chosen rank, so the two
    // vary independently.
    profile.StarPoint = StarPointNear(GetPlayerRankPoint(), starSpread);
    return profile;
}

RankingType MatchingPlayerModule::PickOpponentRank(RankingType playerRank, int maxOffset) {
    const int tier = static_cast<int>(playerRank);
    const int low = std::max(0, tier - maxOffset);
    const int high = std::min(tier + maxOffset, RankingSystem::HighestTier);
    // Reached when the range is empty. With an offset of -1, tier 3 gives low 4 and high 2, and
    // the player's own tier is used, clamped to the existing ones.
    if (high < low) return static_cast<RankingType>(std::clamp(tier, 0, RankingSystem::HighestTier));
    // The upper bound of Range is exclusive, hence the added 1. Tier 0 with offset 1 gives low 0
    // and high 1, so either can come up.
    return static_cast<RankingType>(engine::Random::Range(low, high + 1));
}

std::string MatchingPlayerModule::PickRandomOpponentName() { return PickRandomName(EnsureConfig()); }

std::string MatchingPlayerModule::PickRandomName(const MatchingPlayerConfig* cfg) {
    if (cfg && cfg->UseGeneratedUserStyleNames()) {
        const float roll = engine::Random::Value();
        // With the default weight of 0.35, about 35 of 100 names are generated here; the others
        // come from the list, or are generated below if it is empty.
        if (roll < cfg->GeneratedUserStyleNameWeight()) return UserProfileModule::GenerateRandomUserName();
    }
    if (cfg && cfg->HasOpponentNames()) {
        const auto& names = cfg->OpponentNames();
        return names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
    }
    return UserProfileModule::GenerateRandomUserName();
}

std::string MatchingPlayerModule::PickAvatar(const MatchingPlayerConfig* cfg, RankingType rank) {
    if (cfg && !cfg->OpponentAvatars().empty()) {
        const auto& avatars = cfg->OpponentAvatars();
        const std::string& avatar = avatars[static_cast<size_t>(engine::Random::Range(0, int(avatars.size())))];
        // An empty entry is allowed in the list and leads to the rank icon, just as an empty list
        // does.
        if (!avatar.empty()) return avatar;
    }
    return RankIcon(rank);
}

int MatchingPlayerModule::GetPlayerRankPoint() {
    // Without player data the player counts as having 1 point.
    if (!CurrentPlayerData()) return 1;
    return CampaignSystem::Instance().GetGlobalLevelIndex();
}

int MatchingPlayerModule::StarPointNear(int rankPoint, int spread) {
    int stars = rankPoint;
    // With 3 points and a spread of 8 the draw runs from -5 to 11; the negative results all become
    // 0 below. A spread of zero or less adds nothing.
    if (spread > 0) stars += engine::Random::Range(-spread, spread + 1);
    return std::max(stars, 0);
}

int MatchingPlayerModule::GenerateMatchedStarPoint(int rankPoint) {
    return StarPointNear(rankPoint, EnsureConfig()->MatchedStarPointMaxOffset());
}

int MatchingPlayerModule::GenerateDecoyStarPoint(int rankPoint) {
    return StarPointNear(rankPoint, EnsureConfig()->DecoyStarPointMaxOffset());
}

PlayerInfoDisplayData MatchingPlayerModule::GetLocalPlayerDisplayData() {
    const int point = GetPlayerRankPoint();
    // The local player's tier follows from the points, unlike that of a generated opponent.
    const RankingType tier = RankingSystem::Instance().GetRankingType(point);
    std::string avatar = UserProfileModule::GetAvatarSprite();
    if (avatar.empty()) avatar = RankIcon(tier);
    return {.DisplayName = UserProfileModule::GetDisplayName(), .Avatar = avatar, .StarPoint = point, .Rank = tier};
}

// ---- avatars

int MatchingPlayerModule::GetOpponentAvatarCount() {
    return static_cast<int>(EnsureConfig()->OpponentAvatars().size());
}

std::string MatchingPlayerModule::GetOpponentAvatar(int index) {
    const auto& avatars = EnsureConfig()->OpponentAvatars();
    if (avatars.empty()) return {};
    // An index outside the list goes to the nearest end: with 5 avatars, 9 gives the last and -1
    // the first.
    return avatars[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(avatars.size()) - 1))];
}

int MatchingPlayerModule::GetInitialAvatarIndex() {
    const int count = GetOpponentAvatarCount();
    // An empty list is handled first, because std::clamp with an upper bound of -1 below its lower
    // bound of 0 is undefined.
    return count < 1 ? 0 : std::clamp(EnsureConfig()->InitialAvatarIndex(), 0, count - 1);
}

} // namespace marlow
