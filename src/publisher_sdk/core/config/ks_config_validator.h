// Checks a parsed SDK document against the rules an integrator must keep, and lists what is wrong. It never changes
// the document and never fails: every rule only adds issues. The messages are written for the integrator and stay
// in the publisher's language, word for word, because their tooling searches for them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "publisher_sdk/core/config/ks_config_documents.h"

namespace KestrelSDK::Config {

enum class KSConfigIssueLevel : int32_t {
    Warning = 0,
    Blocking = 1, // in the ads document: ads do not start
};
ENUM_NAMES(KSConfigIssueLevel, Warning, Blocking)

struct KSConfigIssue {
    KSConfigIssueLevel Level = KSConfigIssueLevel::Warning;
    std::string Path; // the document path it concerns, such as "admob.interstitial[2].group"
    std::string Message;

    // "[Level] Path: Message".
    std::string ToString() const;
};

class KSConfigValidationResult {
public:
    const std::vector<KSConfigIssue>& Issues() const { return Issues_; }
    bool HasBlocking() const;

    void Add(KSConfigIssueLevel level, std::string path, std::string message);
    void Block(std::string path, std::string message) { Add(KSConfigIssueLevel::Blocking, path, message); }
    void Warn(std::string path, std::string message) { Add(KSConfigIssueLevel::Warning, path, message); }

    // "Config hợp lệ." without issues; otherwise each issue's text on a line of its own, indented by two blanks.
    std::string Format() const;

private:
    std::vector<KSConfigIssue> Issues_;
};

class KSConfigValidator {
public:
    // A null document gives the one Blocking issue "file unreadable".
    static std::shared_ptr<KSConfigValidationResult> ValidateMain(const KSMainConfig* cfg);
    static std::shared_ptr<KSConfigValidationResult> ValidateAds(const KSAdsConfig* cfg);
};

} // namespace KestrelSDK::Config
