// Reading SDK documents from inline JSON in tests; a failed read fails the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "publisher_sdk/core/config/ks_config_documents.h"
#include "publisher_sdk/core/config/ks_config_validator.h"

namespace testsupport {

inline std::shared_ptr<KestrelSDK::Config::KSAdsConfig> AdsDocument(const std::string& json) {
    std::shared_ptr<KestrelSDK::Config::KSAdsConfig> document;
    auto read = KestrelSDK::Config::ReadAdsConfig(json, document);
    EXPECT_TRUE(read.Ok) << read.Error;
    return document;
}

inline std::shared_ptr<KestrelSDK::Config::KSMainConfig> MainDocument(const std::string& json) {
    std::shared_ptr<KestrelSDK::Config::KSMainConfig> document;
    auto read = KestrelSDK::Config::ReadMainConfig(json, document);
    EXPECT_TRUE(read.Ok) << read.Error;
    return document;
}

// Each issue in its text form, in order.
inline std::vector<std::string> IssueLines(const KestrelSDK::Config::KSConfigValidationResult& result) {
    std::vector<std::string> lines;
    for (const auto& issue : result.Issues())
        lines.push_back(issue.ToString());
    return lines;
}

} // namespace testsupport
