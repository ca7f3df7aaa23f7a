/*
 * Fetches the remote configuration and answers the SDK's queries for its values. RegisterEvent
 * attaches the object to the buses; a fetch then runs through OnFetched and OnActivated, and
 * success sets isInitialize and announces the values on the internal bus and then on the game's. A
 * failure at either stage goes to Failed, and OnNetworkRestored starts another attempt while
 * isInitialize is false. Until activation has succeeded, the typed getters return the caller's
 * default and GetRemoteConfig returns nothing.
 */
#include "publisher_sdk/core/ks_remote_config_firebase.h"

#include <cctype>
#include <charconv>

#include "engine/core/format.h"
#include "platform/vendors/remote_config/remote_config_service.h"
#include "publisher_sdk/core/ks_init_funnel.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_public_event.h"

namespace KestrelSDK::Analytics::RemoteConfig {

using platform::vendors::RemoteConfigService;
using platform::vendors::RemoteValue;
using platform::vendors::RemoteValueSource;
using Public::Common::KSEvent;
using Public::Common::KSPublicEvent;
using Public::Common::KSRemoteObject;
using Public::Core::KSInitFunnel;
using Utils::KSLogHelper;

namespace {

// The whole text must be a number: "12" gives 12, while "12.5", " 12", "+12" and an empty text
// give nothing.
std::optional<int64_t> AsLong(const std::string& text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The remote service's own reading of truth values.
std::optional<bool> AsBool(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values other than EOF.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true" || text == "1" || text == "yes" || text == "y" || text == "on") return true;
    // An empty text counts as false, while an unknown word or a number such as "2" gives nothing,
    // so the caller's default applies.
    if (text == "false" || text == "0" || text == "no" || text == "n" || text == "off" || text.empty()) return false;
    return std::nullopt;
}

} // namespace

void KSRemoteConfigFirebase::RegisterEvent() {
    // A repeated call must not attach the listeners twice or start another fetch.
    if (_registered) return;
    _registered = true;
    KSEvent::InitEvent::FirebaseInitComplete.Add(*this, &KSRemoteConfigFirebase::OnFirebaseInitComplete);
    KSEvent::RemoteConfig::OnGetRemoteConfig.Add(*this, &KSRemoteConfigFirebase::GetRemoteConfig);
    KSEvent::RemoteConfig::OnGetRemoteConfigBool.Add(*this, &KSRemoteConfigFirebase::GetRemoteConfigBool);
    KSEvent::RemoteConfig::OnGetRemoteConfigInt.Add(*this, &KSRemoteConfigFirebase::GetRemoteConfigInt);
    KSEvent::RemoteConfig::OnGetRemoteConfigString.Add(*this, &KSRemoteConfigFirebase::GetRemoteConfigString);
    KSEvent::RemoteConfig::IsRemoteConfigReady.Add(*this, &KSRemoteConfigFirebase::RemoteConfigReady);
    KSEvent::Network::OnNetworkRestored.Add(*this, &KSRemoteConfigFirebase::OnNetworkRestored);
    // Firebase may have become ready before this object was listening, so the fetch does not rely
    // on the completion event alone.
    if (KSEvent::InitEvent::FirebaseReady) FetchRemoteConfig();
}

void KSRemoteConfigFirebase::DestroyEvent() {
    // Allows a later RegisterEvent to attach the listeners again. isInitialize keeps its value,
    // and a fetch already under way is not cancelled here.
    _registered = false;
    KSEvent::InitEvent::FirebaseInitComplete.Remove(*this, &KSRemoteConfigFirebase::OnFirebaseInitComplete);
    KSEvent::RemoteConfig::OnGetRemoteConfig.Remove(*this, &KSRemoteConfigFirebase::GetRemoteConfig);
    KSEvent::RemoteConfig::OnGetRemoteConfigBool.Remove(*this, &KSRemoteConfigFirebase::GetRemoteConfigBool);
    KSEvent::RemoteConfig::OnGetRemoteConfigInt.Remove(*this, &KSRemoteConfigFirebase::GetRemoteConfigInt);
    KSEvent::RemoteConfig::OnGetRemoteConfigString.Remove(*this, &KSRemoteConfigFirebase::GetRemoteConfigString);
    KSEvent::RemoteConfig::IsRemoteConfigReady.Remove(*this, &KSRemoteConfigFirebase::RemoteConfigReady);
    KSEvent::Network::OnNetworkRestored.Remove(*this, &KSRemoteConfigFirebase::OnNetworkRestored);
}

void KSRemoteConfigFirebase::OnFirebaseInitComplete() { FetchRemoteConfig(); }

void KSRemoteConfigFirebase::OnNetworkRestored() {
    // Once values are active, a returning network triggers no new fetch. Before Firebase is ready
    // nothing happens here either, as OnFirebaseInitComplete will start the fetch.
    if (!isInitialize && KSEvent::InitEvent::FirebaseReady) FetchRemoteConfig();
}

void KSRemoteConfigFirebase::FetchRemoteConfig() {
    // The funnel step and its timeout are started before the request, so they are in place even if
    // the service answers at once. A retry passes through here as well.
    KSInitFunnel::Started(KSInitFunnel::Step::RemoteConfig);
    KSInitFunnel::StartTimeout(KSInitFunnel::Step::RemoteConfig);
    // The singleton lives for the process, so the continuations may hold it.
    RemoteConfigService::Current().Fetch([this](std::optional<std::string> error) { OnFetched(std::move(error)); });
}

void KSRemoteConfigFirebase::OnFetched(std::optional<std::string> error) {
    if (error) {
        Failed(*error);
        return;
    }
    // A completed fetch is only half of the work: the step stays open until activation has
    // reported its own result.
    RemoteConfigService::Current().Activate(
        [this](std::optional<std::string> error) { OnActivated(std::move(error)); });
}

void KSRemoteConfigFirebase::OnActivated(std::optional<std::string> error) {
    if (error) {
        Failed(*error);
        return;
    }
    // Set before the events below, so that a listener reading a value in its handler gets the
    // remote one instead of the default.
    isInitialize = true;
    KSLogHelper::Log("[Firebase Remote Config] Fetched Data");
    KSInitFunnel::Complete(KSInitFunnel::Step::RemoteConfig, std::string(KSInitFunnel::Success));
    if (KSEvent::RemoteConfig::OnRemoteConfigFetched) KSEvent::RemoteConfig::OnRemoteConfigFetched();
    if (KSPublicEvent::RemoteConfig::OnRemoteConfigFetched) KSPublicEvent::RemoteConfig::OnRemoteConfigFetched();
}

// Takes failures of the activation as well as of the fetch. It leaves isInitialize untouched,
// which is what keeps OnNetworkRestored able to retry after a first failure.
void KSRemoteConfigFirebase::Failed(const std::string& message) {
    // Not fetched: the next network restoration tries again.
    KSLogHelper::Error("[Firebase Remote Config] Fetch failed: " + message);
    KSInitFunnel::Complete(KSInitFunnel::Step::RemoteConfig, std::string(KSInitFunnel::Fail));
}

int32_t KSRemoteConfigFirebase::GetRemoteConfigInt(const std::string& key, int32_t defaultValue) {
    if (!isInitialize) return defaultValue;
    const RemoteValue value = RemoteConfigService::Current().GetValue(key);
    // Only a value that came from the server counts; one from any other source gives way to the
    // caller's default.
    if (value.Source != RemoteValueSource::Remote) return defaultValue;
    const std::optional<int64_t> number = AsLong(value.Text);
    if (!number) return defaultValue;
    KSLogHelper::Log(engine::Format("remote int {0} = {1}", key, *number));
    return static_cast<int32_t>(*number);
}

bool KSRemoteConfigFirebase::GetRemoteConfigBool(const std::string& key, bool defaultValue) {
    if (!isInitialize) return defaultValue;
    const RemoteValue value = RemoteConfigService::Current().GetValue(key);
    if (value.Source != RemoteValueSource::Remote) return defaultValue;
    // An empty remote text therefore returns false here, not the default, unlike in
    // GetRemoteConfigString.
    const std::optional<bool> flag = AsBool(value.Text);
    if (!flag) return defaultValue;
    KSLogHelper::Log(engine::Format("remote bool {0} = {1}", key, *flag));
    return *flag;
}

std::string KSRemoteConfigFirebase::GetRemoteConfigString(const std::string& key, const std::string& defaultValue) {
    if (!isInitialize) return defaultValue;
    const RemoteValue value = RemoteConfigService::Current().GetValue(key);
    // The text decides here, not the source: any non-empty text is returned, and an empty one
    // gives the default.
    return value.Text.empty() ? defaultValue : value.Text;
}

KSRemoteObject KSRemoteConfigFirebase::GetRemoteConfig(const std::string& key, const KSRemoteObject& defaultValue) {
    (void)defaultValue; // the template decides; the bus reader applies the caller's default
    if (!isInitialize) return std::nullopt;
    const RemoteValue value = RemoteConfigService::Current().GetValue(key);
    if (value.Text.empty()) return std::nullopt;
    engine::json::Value tree;
    // Only a JSON object is accepted: valid JSON of another kind, such as "[1,2]" or "5", gives
    // nothing, just like text that does not parse.
    if (!engine::json::Parse(value.Text, tree, key) || !tree.Read().IsObject()) return std::nullopt;
    return tree;
}

} // namespace KestrelSDK::Analytics::RemoteConfig
