/*
 * Reads, parses, validates, logs and caches each configuration document on the first request, with
 * one static state per document. A failed attempt counts as loaded too, so later calls return null
 * without another read until ResetForTests clears the state. The validation getters and
 * HasBlockingIssue only look at the state and never start a load, so MainConfig or Config has to
 * run before they can tell anything.
 */
#include "publisher_sdk/core/config/ks_config_controller.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "platform/resource_store.h"

namespace KestrelSDK::Config {
namespace {

constexpr const char* MainFile = "ks_main_config";
constexpr const char* AdsFile = "ks_ads_config";

// Loaded is kept apart from Cached because a null Cached alone could mean either "not tried yet"
// or "tried and failed".
struct MainState {
    bool Loaded = false;
    std::shared_ptr<const KSMainConfig> Cached;
    std::shared_ptr<const KSConfigValidationResult> Validation;
};
struct AdsState {
    bool Loaded = false;
    std::shared_ptr<const KSAdsRuntimeConfig> Cached;
    std::shared_ptr<const KSConfigValidationResult> Validation;
};

MainState& Main() {
    static MainState state;
    return state;
}
AdsState& Ads() {
    static AdsState state;
    return state;
}

// The document's text at the root of the resource store; none when it is missing or empty.
std::optional<std::string> ReadDocumentText(const char* name) {
    auto text = platform::ResourceStore::Main().ReadText(name, {".json"});
    if (!text || text->empty()) return std::nullopt;
    return text;
}

// Writes the issues straight to the engine log: an error when any blocks, else a warning; nothing without issues.
void LogValidation(const KSConfigValidationResult* validation, std::string_view head, bool adsDocument) {
    if (!validation || validation->Issues().empty()) return;
    std::string text = std::string(head) + "\n" + validation->Format();
    if (!validation->HasBlocking()) {
        engine::Log::Warning(text);
        return;
    }
    if (adsDocument) text += "\n→ Ads sẽ KHÔNG init cho tới khi sửa xong các dòng [Blocking].";
    engine::Log::Error(text);
}

} // namespace

std::shared_ptr<const KSMainConfig> KSConfigController::MainConfig() {
    MainState& state = Main();
    if (state.Loaded) return state.Cached;
    // Set before the reading, so that each early return below also counts as the one attempt and
    // its error is logged once.
    state.Loaded = true;
    auto text = ReadDocumentText(MainFile);
    if (!text) return nullptr;
    std::shared_ptr<KSMainConfig> document;
    if (auto read = ReadMainConfig(*text, document); !read.Ok) {
        engine::Log::Error("[KSSDK][Config] ks_main_config.json không parse được: " + read.Error);
        return nullptr;
    }
    // The JSON null reads without an error, so the document can be null here; it is validated all
    // the same, and the caller gets null.
    state.Validation = KSConfigValidator::ValidateMain(document.get());
    LogValidation(state.Validation.get(), "[KSSDK][Config] ks_main_config.json:", false);
    state.Cached = document;
    return state.Cached;
}

std::shared_ptr<const KSConfigValidationResult> KSConfigController::Validation() { return Main().Validation; }

void KSConfigController::ResetForTests() { Main() = {}; }

std::shared_ptr<const KSAdsRuntimeConfig> KSAdsConfigController::Config() {
    AdsState& state = Ads();
    if (state.Loaded) return state.Cached;
    state.Loaded = true;
    auto text = ReadDocumentText(AdsFile);
    if (!text) return nullptr;
    std::shared_ptr<KSAdsConfig> document;
    if (auto read = ReadAdsConfig(*text, document); !read.Ok)
        engine::Log::Error("[KSSDK][Config] ks_ads_config.json không parse được: " + read.Error);
    // An unreadable document is validated as missing, so it carries the Blocking issue that keeps ads off.
    state.Validation = KSConfigValidator::ValidateAds(document.get());
    LogValidation(state.Validation.get(), "[KSSDK][Config] ks_ads_config.json:", true);
    // A null document must not be wrapped: KSAdsRuntimeConfig would replace it with a default one,
    // and Config would no longer return null for an unreadable file.
    if (document) state.Cached = std::make_shared<const KSAdsRuntimeConfig>(document);
    return state.Cached;
}

std::shared_ptr<const KSConfigValidationResult> KSAdsConfigController::Validation() { return Ads().Validation; }

bool KSAdsConfigController::HasBlockingIssue() {
    const auto& validation = Ads().Validation;
    // Without a validation the answer is false, so false alone does not show that a document was
    // loaded; Config must be non-null as well.
    return validation && validation->HasBlocking();
}

// Objects already handed out stay alive through their shared pointers but keep the old content.
void KSAdsConfigController::ResetForTests() { Ads() = {}; }

} // namespace KestrelSDK::Config
