// Which ad types the game may show: one optional condition per type, else the type's default from the ad
// configuration.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/json/record.h"

namespace marlow {

enum class AdType : int32_t {
    Banner = 0,
    Interstitial = 1,
    Rewarded = 2,
};
ENUM_NAMES(AdType, Banner, Interstitial, Rewarded)

class IAdUnlockCondition {
public:
    virtual ~IAdUnlockCondition() = default;
    virtual bool IsUnlocked() const = 0;
};

// A condition around one predicate; a predicate that throws counts as locked.
class FunctionAdUnlockCondition : public IAdUnlockCondition {
public:
    // Throws std::invalid_argument naming "unlockFunction" for an empty predicate.
    explicit FunctionAdUnlockCondition(std::function<bool()> unlockFunction);
    bool IsUnlocked() const override;

private:
    std::function<bool()> _unlockFunction;
};

struct MAXAdUnlockSettings {
    // Whether each type is unlocked when no condition is registered for it.
    bool bannerUnlockedByDefault = true;
    bool interstitialUnlockedByDefault = true;
    bool rewardedUnlockedByDefault = true;
    RECORD(bannerUnlockedByDefault, interstitialUnlockedByDefault, rewardedUnlockedByDefault)
};

struct MAXAdSettings {
    // The least played time between two interstitials, seconds (0 to 300).
    float interstitialInterval = 30;
    RECORD(interstitialInterval)
};

// The ad configuration asset.
struct MAXConfigs {
    std::shared_ptr<MAXAdSettings> adSettings = std::make_shared<MAXAdSettings>();
    std::shared_ptr<MAXAdUnlockSettings> unlockSettings = std::make_shared<MAXAdUnlockSettings>();
    RECORD(adSettings, unlockSettings)

    bool hasBanner() const { return true; }
    bool hasInterstitial() const { return true; }
    bool hasRewarded() const { return true; }
    // True without unlock settings and for any other type value.
    bool GetDefaultUnlockState(AdType adType) const;
};

} // namespace marlow
