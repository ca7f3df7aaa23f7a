// The rules of the chapter packs: activation when their feature unlocks, the order they are offered in, the red dot
// and seen marks, the automatic showing of their popup on the home screen, and taking a pack.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "items/reward_data.h"

namespace marlow {

struct CampaignConfig;
struct ChapterPackConfig;
struct ChapterPackEntry;
class ChapterPackSaveData;
class PopupChapterPack;

class ChapterPackSystem {
public:
    static constexpr const char* LogTag = "<color=#7FD1FF>[ChapterPack]</color>";
    static constexpr const char* EarnSource = "chapter_pack";

    // Raised after a change was saved.
    static engine::Event<>& OnChanged();

    // The loaded table, or an empty one.
    static const ChapterPackConfig& Config();
    // The profile's module; null before the player model exists.
    static ChapterPackSaveData* Save();

    // After the save was restored, last of the feature initialisations.
    static void Initialize();
    // Activates every locked pack whose feature is unlocked, and saves when one was.
    static void Refresh();
    static const ChapterPackEntry* GetPack(std::string_view packId);
    static bool IsActive(std::string_view packId);
    // The active packs sorted by the campaign place that unlocks them; the newest last.
    static std::vector<const ChapterPackEntry*> GetActivePacks();
    static bool HasActive();
    static bool HasRedDot();
    static void MarkAllSeen();
    static std::string GetDisplayName(const ChapterPackEntry* pack);
    static bool HasPendingAutoShow();
    static void ConsumePendingTriggers();
    // Opens the popup on the newest pack; null when nothing is active or the popup cannot be shown.
    static PopupChapterPack* ShowPopup(std::string_view source);
    // The take button: grants the pack once and marks it taken.
    static void TakePack(std::string_view packId);
    // The concrete rewards that taking the pack grants: chests rolled, random blueprints expanded, equal resources
    // merged.
    static std::vector<RewardData> BuildGrantList(const ChapterPackEntry& pack);

private:
    static void Commit();
    inline static bool pendingSessionShow_ = false;
};

class ChapterPackRules {
public:
    // The global level of the earliest campaign place that unlocks the pack's feature.
    static bool TryGetUnlockGlobalLevel(const CampaignConfig* campaign, const ChapterPackEntry* pack, int& globalLevel);
    // Stable: packs unlocked at the same place keep their order; a pack no place unlocks sorts last.
    static std::vector<const ChapterPackEntry*> SortByUnlockLevel(const CampaignConfig* campaign,
                                                                  const std::vector<const ChapterPackEntry*>& packs);
};

// The home screen's automatic show of the chapter pack popup: once the home has been empty for a moment, after the
// starter pack had its turn, at most one sale popup per home visit.
class ChapterPackHomeFlow {
public:
    // Real seconds.
    static constexpr float PollSeconds = 0.2f;
    static constexpr float StableSeconds = 0.6f;

    // Never ends by itself; it stops with the home screen's routines.
    static engine::Routine CoTryAutoShow();
    static bool CanAutoShowNow();
};

} // namespace marlow
