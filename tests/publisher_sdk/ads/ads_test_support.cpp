/*
 * Builds the ads documents the tests run on and filters a recording provider's calls. A test takes
 * the JSON text, may swap a piece of it, then has it parsed into the runtime config. Failed parses
 * and missing replacement texts are reported as test failures, but the helpers still return a
 * value.
 */
#include "publisher_sdk/ads/ads_test_support.h"

#include <fmt/format.h>

namespace adstest {

// The arguments are pasted in as raw JSON: providers is a list of quoted names, extraTop needs its
// own trailing comma when not empty, and formats is the inside of the object without its braces.
std::string AdsJson(const std::string& providers, const std::string& extraTop, const std::string& formats) {
    const std::string formatBlock = formats.empty() ? R"(
        "interstitial": { "enabled": true, "autoLoad": true, "autoReloadAfterClose": true },
        "rewarded": { "enabled": true, "autoLoad": true, "autoReloadAfterClose": true },
        "appOpen": { "enabled": true, "autoLoad": true, "autoReloadAfterClose": true },
        "banner": { "enabled": true, "autoLoad": true, "adaptive": true, "position": "bottom" },
        "mrec": { "enabled": true, "autoLoad": true },
        "native": { "enabled": false, "autoLoad": true })"
                                                    : formats;
    // Doubled braces come out as single ones; each bare pair takes the next argument in order. The
    // groups "home" and "shared" have the same unit id, so a recorded call on "admob-inter-home"
    // doesn't tell which group caused it.
    return fmt::format(R"({{
      "configVersion": 2, "enabled": true, {}
      "providers": {{ "android": [{}] }},
      "maxSdkKey": "test-sdk-key",
      "admobAppId": {{ "android": "ca-app-pub-1~1" }},
      "formats": {{ {} }},
      "max": {{
        "interstitial": {{ "android": "max-inter" }}, "rewarded": {{ "android": "max-reward" }},
        "banner": {{ "android": "max-banner" }}, "mrec": {{ "android": "max-mrec" }},
        "appOpen": {{ "android": "max-ao" }}
      }},
      "admob": {{
        "rewarded": {{ "android": "admob-reward" }}, "banner": {{ "android": "admob-banner" }},
        "mrec": {{ "android": "admob-mrec" }},
        "interstitial": [
          {{ "group": "home", "enabled": true, "autoLoad": true, "android": "admob-inter-home" }},
          {{ "group": "levelup", "enabled": true, "autoLoad": true, "android": "admob-inter-levelup" }},
          {{ "group": "shared", "enabled": true, "autoLoad": true, "android": "admob-inter-home" }}
        ],
        "appOpen": [ {{ "group": "launch", "enabled": true, "autoLoad": true, "android": "admob-ao" }} ]
      }}
    }})",
                       extraTop, providers, formatBlock);
}

std::shared_ptr<const KestrelSDK::Config::KSAdsRuntimeConfig> AdsConfig(const std::string& json) {
    std::shared_ptr<KestrelSDK::Config::KSAdsConfig> document;
    auto read = KestrelSDK::Config::ReadAdsConfig(json, document);
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value;
    // execution goes on to the return even after a failed read.
    EXPECT_TRUE(read.Ok) << read.Error;
    return std::make_shared<const KestrelSDK::Config::KSAdsRuntimeConfig>(document);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The failed expectation doesn't stop the function, and replace at npos would throw, so the
    // text then goes back unchanged.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> RecordingProvider::CallsStartingWith(const std::string& head) const {
    std::vector<std::string> found;
    // Searching backwards from position 0 matches only at the start. "ShowMRec" also finds
    // "ShowMRecAt unit"; "ShowMRec " with the space doesn't.
    for (const auto& call : Calls)
        if (call.rfind(head, 0) == 0) found.push_back(call);
    return found;
}

} // namespace adstest
