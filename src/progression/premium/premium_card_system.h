// The premium cards: a weekly and a monthly card, each taken for a number of days. While one is active the player
// claims its daily rewards once per UTC date and enjoys its benefits (free rerolls, "get all" picks and bag
// expansions in each run, a longer idle limit, more quick idle uses and side-mode tickets a day). A static service
// over the tuning document and the profile's PremiumCardSaveData; the card screens read it and call its claims.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "items/reward_data.h"
#include "progression/afk/premium_card_afk_calculator.h"
#include "progression/premium/premium_card_config.h"
#include "progression/premium/premium_card_save_data.h"

namespace marlow {

class PopupPremiumCard;
class RewardFlyTarget;

class PremiumCardSystem {
public:
    using Duration = std::chrono::system_clock::duration;

    static constexpr std::string_view LogTag = "<color=#FFD166>[PremiumCard]</color>";

    // At load, after energy: repairs the save and remembers the current state without announcing it.
    static void Initialize();

    static const PremiumCardConfig* Config();
    // The current player's record, or null before the player model exists.
    static PremiumCardSaveData* Save();
    static const PremiumCardDefinition* GetDefinition(PremiumCardType type);
    static const PremiumCardSaveEntry* Entry(PremiumCardType type);

    static bool IsUnlocked();
    static bool IsActive(PremiumCardType type);
    static int GetDaysRemaining(PremiumCardType type);
    static bool CanClaimDaily(PremiumCardType type);
    // Up to the next UTC midnight.
    static Duration TimeUntilNextClaim();
    // Unlocked and some card can claim now.
    static bool HasRedDot();
    // Unlocked and some card is on its last day.
    static bool HasRenewReminder();

    // Announces OnChanged only when the state changed (midnight, an expiry); the screens call it every second.
    static void Refresh();
    // Announces OnChanged in any case.
    static void NotifyChanged();

    // The benefit of that type summed over the active cards, rounded half to even, never below 0. An empty target
    // counts every benefit of the type; a given one only benefits aimed at exactly it.
    static int GetBenefitSum(PremiumBenefitType type, std::string_view target = {});
    // The idle cap that holds now: the larger of the base cap and the cap of the card spans covering now.
    static double GetAfkMaxSeconds(double baseCapSeconds);
    // Idle seconds from the last claim to now under the caps of the stored card spans.
    static double GetAfkAccumulatedSeconds(AfkUtcTime lastClaimUtc, AfkUtcTime nowUtc, double baseCapSeconds,
                                           double bonusSeconds);

    // Opens the card screen; null while the feature is locked or the screen cannot open.
    static PopupPremiumCard* ShowPopup(std::string_view source);
    // Takes the card: extends its active time by its duration and grants its purchase rewards.
    static void GrantCard(PremiumCardType type);
    // Grants today's rewards once per UTC date while the card is active; currencies fly to the target.
    static bool ClaimDaily(PremiumCardType type, const RewardFlyTarget* flyTarget);

    // "monthly" or "weekly".
    static std::string GetAnalyticsCardType(PremiumCardType type);
    static int GetPeriodDayIndex(const PremiumCardSaveEntry* entry, PremiumUtcTime nowUtc);
    // "HH:MM:SS" with the whole hours (26:05:09); a negative span reads 00:00:00.
    static std::string FormatCountdown(Duration left);
    // The concrete rewards of a configured list: chests opened, random blueprints rolled, resources merged by code.
    static std::vector<RewardData> BuildGrantList(const std::vector<RewardData>* configRewards);

    static engine::Event<>& OnChanged();

private:
    static int ComputeStateMask(PremiumUtcTime nowUtc);
    static void BuildAfkWindows();
    static PremiumUtcTime Now();

    inline static int _lastStateMask = -1;
    // Rebuilt on each use; main thread only.
    inline static std::vector<AfkCapWindow> AfkWindows = std::vector<AfkCapWindow>(8);
};

} // namespace marlow
