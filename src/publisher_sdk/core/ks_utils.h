// Small helpers the SDK's modules share: value texts, the screen density, where a medium rectangle ad goes, and
// the device's hashed id for consent testing.
#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <typeinfo>

#include "publisher_sdk/core/ks_params.h"

namespace KestrelSDK::Utils {

class KSUtils {
public:
    // Half of a 300 by 250 density-independent MREC.
    static constexpr float MRecHalfWidthDp = 150;
    static constexpr float MRecHalfHeightDp = 125;

    // "" for none; numbers in the invariant culture; "true" or "false"; texts as they are.
    static std::string FormatObject(const KSValue& value);
    static tsl::ordered_map<std::string, std::string> ToStringDictionary(const KSParams& values);

    // Pixels per density-independent unit. This desktop has no display metrics: the density falls back to 1.
    static float GetScreenDensity();
    // (300 × density, 250 × density) pixels.
    static glm::vec2 GetMRecSize();
    // The top-left corner, in density-independent units from the safe area's top-left, of an MREC centred on a
    // screen point (pixels from the bottom-left).
    static glm::vec2 ScreenToMRecPosMax(glm::vec2 point);
    // The same measured from the screen's top-left corner.
    static glm::vec2 ScreenToMRecPosAdmob(glm::vec2 point);
    // The device's id hashed with MD5, 32 upper-case hexadecimal digits; "UNKNOWN" when there is none.
    static std::string GetDeviceId();
};

} // namespace KestrelSDK::Utils
