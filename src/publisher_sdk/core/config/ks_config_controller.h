// The SDK's configuration documents, each loaded from the resource store on first use, validated, logged and kept
// for the rest of the run: KSConfigController for "ks_main_config", KSAdsConfigController for "ks_ads_config". A
// document fixed while the game runs is seen at the next start. Callers share the cached objects and never change them.
#pragma once

#include <memory>

#include "publisher_sdk/core/config/ks_ads_runtime_config.h"
#include "publisher_sdk/core/config/ks_config_documents.h"
#include "publisher_sdk/core/config/ks_config_validator.h"

namespace KestrelSDK::Config {

class KSConfigController {
public:
    // The main document; null when the file is missing, empty or unreadable (the SDK then does not start). It is used
    // even when its validation holds Blocking issues: for this document they only make the log an error.
    static std::shared_ptr<const KSMainConfig> MainConfig();
    // Null until the document was read and validated.
    static std::shared_ptr<const KSConfigValidationResult> Validation();

    // Forgets the cache so the next read loads again.
    static void ResetForTests();
};

class KSAdsConfigController {
public:
    // The ads document behind its lookup index; null when the file is missing, empty or unreadable.
    static std::shared_ptr<const KSAdsRuntimeConfig> Config();
    // Null when the file was missing or empty, or before the first read.
    static std::shared_ptr<const KSConfigValidationResult> Validation();
    // Ads must not start while this is true.
    static bool HasBlockingIssue();

    static void ResetForTests();
};

} // namespace KestrelSDK::Config
