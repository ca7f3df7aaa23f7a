// How the opponent search looks and behaves: whether it shows, how long it searches, how its curtains, cards and
// "Go Battle" move, how the map preload is paced, and the names and avatars of generated opponents (the avatar
// list is also the player's own choice of avatars). Members keep their document names; the accessors give the
// values with their lower bounds applied, so a bad document never makes a tween of no length.
#pragma once

#include <string>
#include <vector>

#include "engine/json/record.h"

namespace marlow {

// Holds the defaults of the opponent search as member initialisers, so a document only needs the
// values it changes. Code reads through the accessors, since the raw members may hold values out
// of range. Durations used by tweens are raised to MinDuration, waiting times to zero, and shares
// are kept within 0 to 1; scales, speeds, search delays and the star and rank offsets are handed
// on as stored.
struct MatchingPlayerConfig {
    bool enabled = true;
    bool skipDuringTutorial = true;
    bool skipOnReplay = true;
    float searchDelayMin = 1.5f; // seconds
    float searchDelayMax = 4;
    int32_t carouselItemCount = 4;
    float carouselMoveSpeed = 1400; // layout units a second
    float carouselItemSpacing = 40;
    float matchRevealScaleDuration = 0.35f;
    float matchRevealScaleFrom = 0;
    float matchRevealScaleTo = 1;
    float matchFoundHoldSeconds = 1;
    float introCurtainDuration = 0.7f;
    float introVsTextScaleDuration = 0.35f;
    float introViewFadeDuration = 0.35f;
    // With the default curtain of 0.7 s, 0.9 is reached after 0.63 s.
    float introVsTextCurtainProgress = 0.9f; // share of the curtain time
    float goBattlePreScaleDelay = 0.5f;
    float goBattleScaleDuration = 0.3f;
    float goBattleScaleFrom = 1;
    float goBattleScaleTo = 3;
    float goBattleOutroScaleProgress = 0.9f;
    float outroCurtainDuration = 0.7f;
    float outroVsTextScaleDuration = 0.35f;
    float outroViewFadeDuration = 0.35f;
    // With the default curtain of 0.7 s, 0.1 is reached after 0.07 s.
    float outroVsTextCurtainProgress = 0.1f;
    float redTopCurtainOffsetY = 1400;
    float blueBottomCurtainOffsetY = 1400;
    int32_t mapPreloadStartDelayFrames = 2;
    int32_t mapPreloadRoomsPerYield = 1;
    float mapPreloadMaxMsPerFrame = 3;
    // Largest distance from the player's points, either way, for a matched opponent: a player at
    // 20 meets 12 to 28.
    int32_t matchedStarPointMaxOffset = 8;
    // The same for decoys, with a wider spread: at 20 points the draw runs from -20 to 60, and
    // results below zero become 0.
    int32_t decoyStarPointMaxOffset = 40;
    // Tiers above or below the player's that an opponent may have: with 1, a player of tier 3 gets
    // 2, 3 or 4, as far as those tiers exist.
    int32_t maxRankOffset = 1;
    bool useGeneratedUserStyleNames = true;
    // Chance from 0 to 1 that a name is generated instead of taken from opponentNames. It counts
    // only while useGeneratedUserStyleNames is set.
    float generatedUserStyleNameWeight = 0.35f;
    // Clearing this list does more than remove names: the matching module skips the search when it
    // is empty.
    std::vector<std::string> opponentNames{"ShadowHunter", "NightStalker", "IronWolf",     "CrimsonFox",  "GhostRider",
                                           "SteelViper",   "DarkPhoenix",  "StormBreaker", "SilentBlade", "NeonReaper",
                                           "FrostByte",    "VenomStrike",  "BlazeRunner",  "CipherX",     "ZeroHour"};
    // Picture paths; an empty entry is no picture.
    std::vector<std::string> opponentAvatars;
    // Index into opponentAvatars; the matching module clamps it to the list.
    int32_t initialAvatarIndex = 0;

    // The members the JSON record knows by name. A new member has to be listed here as well, or
    // the document cannot set it.
    RECORD(enabled, skipDuringTutorial, skipOnReplay, searchDelayMin, searchDelayMax, carouselItemCount,
           carouselMoveSpeed, carouselItemSpacing, matchRevealScaleDuration, matchRevealScaleFrom, matchRevealScaleTo,
           matchFoundHoldSeconds, introCurtainDuration, introVsTextScaleDuration, introViewFadeDuration,
           introVsTextCurtainProgress, goBattlePreScaleDelay, goBattleScaleDuration, goBattleScaleFrom, goBattleScaleTo,
           goBattleOutroScaleProgress, outroCurtainDuration, outroVsTextScaleDuration, outroViewFadeDuration,
           outroVsTextCurtainProgress, redTopCurtainOffsetY, blueBottomCurtainOffsetY, mapPreloadStartDelayFrames,
           mapPreloadRoomsPerYield, mapPreloadMaxMsPerFrame, matchedStarPointMaxOffset, decoyStarPointMaxOffset,
           maxRankOffset, useGeneratedUserStyleNames, generatedUserStyleNameWeight, opponentNames, opponentAvatars,
           initialAvatarIndex)

    bool Enabled() const { return enabled; }
    bool SkipDuringTutorial() const { return skipDuringTutorial; }
    bool SkipOnReplay() const { return skipOnReplay; }
    float SearchDelayMin() const { return searchDelayMin; }
    float SearchDelayMax() const { return searchDelayMax; }
    // Anything below 2 gives 1, so zero and negative counts still leave one item.
    int CarouselItemCount() const { return carouselItemCount < 2 ? 1 : carouselItemCount; }
    float CarouselMoveSpeed() const { return carouselMoveSpeed; }
    float CarouselItemSpacing() const { return carouselItemSpacing; }
    float MatchRevealScaleDuration() const { return AtLeast(matchRevealScaleDuration, MinDuration); }
    float MatchRevealScaleFrom() const { return matchRevealScaleFrom; }
    float MatchRevealScaleTo() const { return matchRevealScaleTo; }
    // A hold may be zero because it is a wait, unlike the tween durations, which stay above zero.
    float MatchFoundHoldSeconds() const { return AtLeast(matchFoundHoldSeconds, 0); }
    float IntroCurtainDuration() const { return AtLeast(introCurtainDuration, MinDuration); }
    float IntroVsTextScaleDuration() const { return AtLeast(introVsTextScaleDuration, MinDuration); }
    float IntroViewFadeDuration() const { return AtLeast(introViewFadeDuration, MinDuration); }
    // Clamped because it is a fraction of the curtain time: 1.4 becomes 1 and -0.2 becomes 0.
    float IntroVsTextCurtainProgress() const { return Share(introVsTextCurtainProgress); }
    float GoBattlePreScaleDelay() const { return AtLeast(goBattlePreScaleDelay, 0); }
    float GoBattleScaleDuration() const { return AtLeast(goBattleScaleDuration, MinDuration); }
    float GoBattleScaleFrom() const { return goBattleScaleFrom; }
    float GoBattleScaleTo() const { return goBattleScaleTo; }
    float GoBattleOutroScaleProgress() const { return Share(goBattleOutroScaleProgress); }
    float OutroCurtainDuration() const { return AtLeast(outroCurtainDuration, MinDuration); }
    float OutroVsTextScaleDuration() const { return AtLeast(outroVsTextScaleDuration, MinDuration); }
    float OutroViewFadeDuration() const { return AtLeast(outroViewFadeDuration, MinDuration); }
    float OutroVsTextCurtainProgress() const { return Share(outroVsTextCurtainProgress); }
    // The top curtain waits above its rest place, the bottom one below, whatever sign the document gives.
    float RedTopCurtainIntroY() const {
        // Both 1400 and -1400 give 1400.
        return redTopCurtainOffsetY < 0 ? -redTopCurtainOffsetY : redTopCurtainOffsetY;
    }
    float BlueBottomCurtainIntroY() const {
        // Both 1400 and -1400 give -1400, the mirror of the top curtain.
        return blueBottomCurtainOffsetY < 0 ? blueBottomCurtainOffsetY : -blueBottomCurtainOffsetY;
    }
    // A negative delay counts as none.
    int MapPreloadStartDelayFrames() const { return mapPreloadStartDelayFrames < 0 ? 0 : mapPreloadStartDelayFrames; }
    // At least one room per step, since with zero the preload would make no progress.
    int MapPreloadRoomsPerYield() const { return mapPreloadRoomsPerYield < 2 ? 1 : mapPreloadRoomsPerYield; }
    // At least one millisecond per frame, so a zero or negative budget still leaves time for work.
    float MapPreloadMaxMsPerFrame() const { return AtLeast(mapPreloadMaxMsPerFrame, 1); }
    int MatchedStarPointMaxOffset() const { return matchedStarPointMaxOffset; }
    int DecoyStarPointMaxOffset() const { return decoyStarPointMaxOffset; }
    int MaxRankOffset() const { return maxRankOffset; }
    bool UseGeneratedUserStyleNames() const { return useGeneratedUserStyleNames; }
    float GeneratedUserStyleNameWeight() const { return generatedUserStyleNameWeight; }
    const std::vector<std::string>& OpponentNames() const { return opponentNames; }
    const std::vector<std::string>& OpponentAvatars() const { return opponentAvatars; }
    int InitialAvatarIndex() const { return initialAvatarIndex; }
    bool HasOpponentNames() const { return !opponentNames.empty(); }

private:
    // Seconds; short enough to look immediate while keeping a tween's length above zero.
    static constexpr float MinDuration = 0.01f;
    static float AtLeast(float value, float least) { return value < least ? least : value; }
    static float Share(float value) { return value < 0 ? 0 : value > 1 ? 1 : value; }
};

} // namespace marlow
