// One home-screen session: a seed drawn when it starts and, for each chapter asked for while it lives, one building
// rolled from that chapter's map seed. A chapter is rolled at most once per session, so the chapter screen, the map
// preload and the run itself all see the same building.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

namespace marlow {

class BuildingLayout;
struct CampaignChapter;
struct CampaignLevel;

class CampaignLobbySession {
public:
    // A rolled building, shared with the run context and the run controller; sizes are 0 without one.
    struct RolledLayout {
        std::shared_ptr<marlow::BuildingLayout> BuildingLayout;
        int SizeMapWidth() const;
        int SizeMapHeight() const;
        int RoomCount() const;
    };

    // Draws the session seed from 1 to 2,147,483,646.
    CampaignLobbySession();

    int32_t SessionSeed = 1;

    // A new session that rolls the current level for the current chapter, when both exist.
    static std::shared_ptr<CampaignLobbySession> CreateAndRollAll();
    // A new session that rolls the given level for the current chapter.
    static std::shared_ptr<CampaignLobbySession> CreateAndRollLevel(const CampaignLevel* level);
    static std::shared_ptr<CampaignLobbySession> CreateAndRollChapter(const CampaignChapter* chapter);

    // Rolls the chapter once per session; true when its key holds a layout afterwards.
    bool EnsureRolledForChapter(std::string_view chapterId);
    // The current level for the current chapter, else the chapter's level nearest to the current number, else
    // its level nearest to 1.
    static const CampaignLevel* ResolveLevelForChapter(const CampaignChapter* chapter);
    // Resolves a layout and stores it under the chapter's id, replacing an earlier one; logs a failure.
    void RollLevelLayout(const CampaignChapter& chapter, const CampaignLevel* level);
    bool TryGetRolledLayout(std::string_view chapterId, RolledLayout& layout) const;
    // The level's fixed seed, else the session seed mixed with the chapter key.
    int32_t GetMapSeedForChapter(std::string_view chapterId) const;
    int32_t GetMapSeedForZone(std::string_view chapterId) const { return GetMapSeedForChapter(chapterId); }
    int32_t ResolveMapSeed(std::string_view layoutKey, const CampaignLevel* level) const;
    // The tutorial level for the tutorial chapter; the rolled level for a campaign chapter; else null.
    static const CampaignLevel* ResolveLevelForSeed(std::string_view chapterId);
    // Puts a saved building back (a resumed run never rolls again).
    void RestoreRolledLayout(std::string_view chapterId, std::shared_ptr<BuildingLayout> layout);

    // A 32-bit FNV-1a hash of the key's bytes: the same for the same key for the life of the process.
    static uint32_t HashChapterKey(std::string_view key);

private:
    tsl::ordered_map<std::string, RolledLayout> _rolledByChapterId;
};

} // namespace marlow
