/*
 * Tells whether an ad type is unlocked, either by asking a predicate given at construction or from
 * the defaults in the configuration.
 */
#include "telemetry/ads/ad_unlock.h"

#include <stdexcept>

namespace marlow {

FunctionAdUnlockCondition::FunctionAdUnlockCondition(std::function<bool()> unlockFunction)
    : _unlockFunction(std::move(unlockFunction)) {
    // Tests the member and not the parameter, which has been moved from by now.
    if (!_unlockFunction) throw std::invalid_argument("unlockFunction");
}

bool FunctionAdUnlockCondition::IsUnlocked() const {
    try {
        return _unlockFunction();
    } catch (...) { return false; }
}

bool MAXConfigs::GetDefaultUnlockState(AdType adType) const {
    if (!unlockSettings) return true;
    switch (adType) {
    case AdType::Banner:
        return unlockSettings->bannerUnlockedByDefault;
    case AdType::Interstitial:
        return unlockSettings->interstitialUnlockedByDefault;
    case AdType::Rewarded:
        return unlockSettings->rewardedUnlockedByDefault;
    }
    return true;
}

} // namespace marlow
