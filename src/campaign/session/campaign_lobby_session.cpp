/*
 * Holds the buildings rolled for chapters during one lobby session and derives the map seeds they
 * are rolled from. A random session seed is drawn at construction; a chapter's seed is its level's
 * fixed seed if there is one, else the session seed mixed with a hash of the chapter key.
 * RollLevelLayout turns that seed into a building and stores it by chapter, and TryGetRolledLayout
 * reads it back. A failed roll is logged and stores nothing, so having a session does not mean
 * having a building.
 */
#include "campaign/session/campaign_lobby_session.h"

#include "campaign/model/campaign_config.h"
#include "campaign/model/campaign_system.h"
#include "campaign/session/campaign_session_system.h"
#include "campaign/sizes/campaign_building_layout_resolver.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "layoutgen/model/building_layout.h"

namespace marlow {
namespace {

// One below the largest int32_t, so that adding 1 for the exclusive upper bound does not overflow.
constexpr int32_t MaxSessionSeed = 2'147'483'646;

} // namespace

// A layout without a building reports 0 for width, height and rooms; run contexts take 0 rooms as
// the sign to leave the boss turn alone.
int CampaignLobbySession::RolledLayout::SizeMapWidth() const { return BuildingLayout ? BuildingLayout->Width() : 0; }
int CampaignLobbySession::RolledLayout::SizeMapHeight() const { return BuildingLayout ? BuildingLayout->Height() : 0; }
int CampaignLobbySession::RolledLayout::RoomCount() const {
    return BuildingLayout ? static_cast<int>(BuildingLayout->Rooms().size()) : 0;
}

CampaignLobbySession::CampaignLobbySession() : SessionSeed(engine::Random::Range(1, MaxSessionSeed + 1)) {}

// Rolls just the current chapter's current level; other chapters get a building through
// EnsureRolledForChapter. The session is returned even when nothing was rolled.
std::shared_ptr<CampaignLobbySession> CampaignLobbySession::CreateAndRollAll() {
    auto session = std::make_shared<CampaignLobbySession>();
    const CampaignLevel* level = CampaignSystem::Instance().GetCurrentLevel();
    const CampaignChapter* chapter =
        CampaignSessionSystem::GetChapter(CampaignSystem::Instance().GetCurrentChapterId());
    if (level && chapter) session->RollLevelLayout(*chapter, level);
    return session;
}

// The building is stored under the current chapter whichever level is passed, so the level should
// be one of that chapter's.
std::shared_ptr<CampaignLobbySession> CampaignLobbySession::CreateAndRollLevel(const CampaignLevel* level) {
    auto session = std::make_shared<CampaignLobbySession>();
    const CampaignChapter* chapter =
        CampaignSessionSystem::GetChapter(CampaignSystem::Instance().GetCurrentChapterId());
    if (level && chapter) session->RollLevelLayout(*chapter, level);
    return session;
}

std::shared_ptr<CampaignLobbySession> CampaignLobbySession::CreateAndRollChapter(const CampaignChapter* chapter) {
    auto session = std::make_shared<CampaignLobbySession>();
    if (chapter) session->EnsureRolledForChapter(chapter->ChapterId);
    return session;
}

bool CampaignLobbySession::EnsureRolledForChapter(std::string_view chapterId) {
    const std::string key = CampaignSessionSystem::ToChapterKey(chapterId);
    if (key.empty()) return false;
    // A chapter is rolled once per session this way; later calls keep the stored building,
    // including a restored one.
    if (_rolledByChapterId.contains(key)) return true;
    const CampaignConfig* campaign = CampaignSystem::Config();
    const CampaignChapter* chapter = campaign ? campaign->GetChapterById(key) : nullptr;
    if (!chapter) {
        engine::Log::Error("[CampaignLobbySession] Unknown chapter '{}'.", key);
        return false;
    }
    const CampaignLevel* level = ResolveLevelForChapter(chapter);
    if (!level) {
        engine::Log::Error("[CampaignLobbySession] No level to roll for '{}'.", key);
        return false;
    }
    RollLevelLayout(*chapter, level);
    // RollLevelLayout returns nothing, so the presence of the entry is what tells success from
    // failure.
    return _rolledByChapterId.contains(key);
}

// The current chapter yields the current level. Another chapter yields its level nearest to the
// player's current number, so a player on level 7 gets that chapter's nearest to 7; the lookup
// from 1 runs only if that finds none.
const CampaignLevel* CampaignLobbySession::ResolveLevelForChapter(const CampaignChapter* chapter) {
    if (!chapter) return nullptr;
    const CampaignLevel* current = CampaignSystem::Instance().GetCurrentLevel();
    if (current && chapter->ChapterId == CampaignSystem::Instance().GetCurrentChapterId()) return current;
    if (const CampaignLevel* nearest = chapter->GetNearestLevel(CampaignSystem::Instance().GetCurrentLevelInChapter()))
        return nearest;
    return chapter->GetNearestLevel(1);
}

void CampaignLobbySession::RollLevelLayout(const CampaignChapter& chapter, const CampaignLevel* level) {
    // A level without a fixed seed falls back to the chapter's seed, which may itself be the fixed
    // seed of the level ResolveLevelForSeed picks.
    const int32_t mapSeed =
        level && level->LayoutSeed != 0 ? level->LayoutSeed : GetMapSeedForChapter(chapter.ChapterId);
    std::shared_ptr<BuildingLayout> layout;
    std::string error;
    if (!CampaignBuildingLayoutResolver::TryResolve(&chapter, level, mapSeed, layout, error) || !layout) {
        engine::Log::Error("[CampaignLobbySession] Failed to generate layout for {}: {}", chapter.ChapterId, error);
        return;
    }
    // Replaces an earlier building of this chapter; the failure path above leaves the earlier one
    // in place.
    _rolledByChapterId.insert_or_assign(chapter.ChapterId, RolledLayout{std::move(layout)});
}

bool CampaignLobbySession::TryGetRolledLayout(std::string_view chapterId, RolledLayout& layout) const {
    // Cleared first, so a failed lookup hands back an empty layout and not the caller's old one.
    // On success the building itself is shared with the session.
    layout = {};
    auto found = _rolledByChapterId.find(CampaignSessionSystem::ToChapterKey(chapterId));
    if (found == _rolledByChapterId.end()) return false;
    layout = found->second;
    return true;
}

// 32-bit FNV-1a, which gives the same value on every platform: "a" hashes to 0xE40C292C. The
// unsigned char matters, since a sign-extended byte above 127 would alter the upper bits too.
uint32_t CampaignLobbySession::HashChapterKey(std::string_view key) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// Repeatable while the session seed and the resolved level stay the same. For a key "a" without a
// fixed seed, session seed 1 gives 0xE40C292D, which is -468965075, so callers must accept
// negative seeds.
int32_t CampaignLobbySession::GetMapSeedForChapter(std::string_view chapterId) const {
    const std::string key = CampaignSessionSystem::ToChapterKey(chapterId);
    if (const CampaignLevel* level = ResolveLevelForSeed(key); level && level->LayoutSeed != 0)
        return level->LayoutSeed;
    if (key.empty()) return SessionSeed;
    // Mixed in unsigned arithmetic: the result's bits are the seed's XOR the hash's.
    return static_cast<int32_t>(static_cast<uint32_t>(SessionSeed) ^ HashChapterKey(key));
}

// The given level's fixed seed wins over whatever level the key would resolve to.
int32_t CampaignLobbySession::ResolveMapSeed(std::string_view layoutKey, const CampaignLevel* level) const {
    if (level && level->LayoutSeed != 0) return level->LayoutSeed;
    return GetMapSeedForChapter(layoutKey);
}

// The tutorial is tested first because its level comes from CampaignSystem and not from a
// configured chapter.
const CampaignLevel* CampaignLobbySession::ResolveLevelForSeed(std::string_view chapterId) {
    if (CampaignConfig::IsTutorialChapterId(chapterId)) return &CampaignSystem::Instance().GetTutorialLevel();
    const CampaignConfig* campaign = CampaignSystem::Config();
    const CampaignChapter* chapter = campaign ? campaign->GetChapterById(chapterId) : nullptr;
    return chapter ? ResolveLevelForChapter(chapter) : nullptr;
}

// A null building or empty key changes nothing, so this cannot clear an entry. The session seed
// stays as it was, so GetMapSeedForChapter need not return the seed the restored building was made
// from.
void CampaignLobbySession::RestoreRolledLayout(std::string_view chapterId, std::shared_ptr<BuildingLayout> layout) {
    const std::string key = CampaignSessionSystem::ToChapterKey(chapterId);
    if (!layout || key.empty()) return;
    _rolledByChapterId.insert_or_assign(key, RolledLayout{std::move(layout)});
}

} // namespace marlow
