// The chapter reward track at run time: records won campaign levels in the profile, lists the track's entries in
// campaign order, decides which can be claimed, chooses which one a screen shows first and claims them (grant,
// economy source, analytics, save). One manager lives under the game manager for the app's lifetime.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "items/reward_data.h"
#include "ui/hud/base_hud.h"

namespace marlow {

struct CampaignConfig;
struct ChapterRewardConfig;
struct ChapterRewardEntry;

class ChapterRewardManager : public engine::Component {
public:
    static constexpr const char* LogTag = "[ChapterReward]";

    // The live manager, or null.
    static ChapterRewardManager* Instance() { return instance_.Get(); }
    // Creates the child "ChapterRewardManager" under the game manager unless a manager exists or one is among its
    // children (inactive ones included).
    static void EnsureOnGameManager(engine::Node& gameManager);

    // Raised when a level win was recorded or an entry was claimed.
    engine::Event<> OnUpdate;

    // The loaded track; an empty one without a document.
    static const ChapterRewardConfig& Config();

    // Opens the chapter reward popup.
    void ShowPopup();

    // ---- won levels
    void RecordLevelWin(std::string_view chapterId, int levelInChapter);
    static std::string GetProgressKey(std::string_view chapterId, int levelInChapter);
    // Recorded, or before the profile's current campaign position.
    bool HasWonLevel(std::string_view chapterId, int levelInChapter) const;
    bool HasWonLevel(const ChapterRewardEntry* entry) const;

    // ---- the track in campaign order
    // The chapter's level count (at least 1); the largest int for a chapter the campaign does not have.
    static int GetChapterLevelCount(std::string_view chapterId);
    std::vector<const ChapterRewardEntry*> GetEntriesForChapter(std::string_view chapterId) const;
    std::vector<const ChapterRewardEntry*> GetAllEntriesOrdered() const;
    std::vector<const ChapterRewardEntry*> GetEntriesUpToReachedChapter() const;
    static int GetReachedChapterSortOrder(const CampaignConfig& campaign);

    // ---- claiming
    bool IsClaimed(std::string_view entryId) const;
    bool HasReachedLevelRange(const ChapterRewardEntry* entry) const;
    bool CanClaim(const ChapterRewardEntry* entry) const;
    bool HasAnyClaimable() const;
    const ChapterRewardEntry* GetFirstClaimableEntry(const std::vector<const ChapterRewardEntry*>& list) const;

    // ---- what a screen shows first
    const ChapterRewardEntry* GetNextDisplayEntry() const;
    static int GetEntryIndex(const std::vector<const ChapterRewardEntry*>& list, std::string_view entryId);
    int GetDefaultSelectedIndex(const std::vector<const ChapterRewardEntry*>& list) const;
    int GetFirstUnclaimedChapterEntryIndex(const std::vector<const ChapterRewardEntry*>& list) const;
    int GetChapterPostClaimSelectedIndex(const std::vector<const ChapterRewardEntry*>& list) const {
        return GetFirstUnclaimedChapterEntryIndex(list);
    }
    int GetChapterScrollerFocusIndex(const std::vector<const ChapterRewardEntry*>& list) const;
    std::string GetRequirementDescription(const ChapterRewardEntry* entry) const;

    // Grants a claimable entry, marks it claimed and saves; false (nothing granted or sent) otherwise.
    bool TryClaim(const ChapterRewardEntry* entry, std::vector<RewardData>& granted);
    void MarkClaimed(std::string_view entryId);
    // The entry's rewards in their grant form, chests and random blueprints not yet rolled.
    static std::vector<RewardData> BuildDisplayRewards(const ChapterRewardEntry* entry);
    // Rolls chests and random blueprints and grants everything; a reward that cannot be granted is logged and
    // skipped, the others still go. Does not save.
    std::vector<RewardData> GrantRewards(const ChapterRewardEntry* entry);
    static void ShowGrantedRewardsOverview(const std::vector<RewardData>& rewards, HudCallback onClosed);
    static std::string FormatLevelRangeText(const ChapterRewardEntry* entry);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    inline static engine::Ref<ChapterRewardManager> instance_;
};

} // namespace marlow
