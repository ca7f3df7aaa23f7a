/*
 * Keeps two lists of versions with one template; HistoryTraits supplies the preference key, the
 * source of the current version and the value for "none". Every access goes through Load, which
 * fills a per-type list from the preferences the first time and then hands out that same list.
 * RecordCurrentVersion appends to it in place and writes the whole list back, so later reads see
 * the new entry without reloading.
 */
#include "foundation/startup/app_version_history.h"

#include <fmt/ranges.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "foundation/startup/app_version_checker.h"
#include "platform/device.h"
#include "platform/preferences.h"

namespace marlow {
namespace {

// What differs between the two histories.
template <class T>
struct HistoryTraits;

template <>
struct HistoryTraits<int> {
    static constexpr const char* Key = "AppVersionHistory";
    static constexpr const char* InvalidJson = "AppVersionHistory | Invalid history json: ";
    static int None() { return -1; }
    static std::optional<int> Current() {
        int version = AppVersionChecker::GetClientVersion();
        // The checker's -1 becomes "unknown" here, so it is not recorded as a version.
        return version < 0 ? std::nullopt : std::optional<int>(version);
    }
    static std::string RecordedLine(int version, const std::vector<int>& history) {
        return fmt::format("AppVersionHistory | Recorded version {}, history [{}]", version, fmt::join(history, ","));
    }
};

template <>
struct HistoryTraits<std::string> {
    static constexpr const char* Key = "AppBuildVersionHistory";
    static constexpr const char* InvalidJson = "AppBuildVersionHistory | Invalid history json: ";
    static std::string None() { return {}; }
    static std::optional<std::string> Current() {
        std::string name = platform::Device::AppVersion();
        return name.empty() ? std::nullopt : std::optional<std::string>(name);
    }
    static std::string RecordedLine(const std::string& version, const std::vector<std::string>& history) {
        return "AppBuildVersionHistory | Recorded build " + version + ", history [" +
               fmt::format("{}", fmt::join(history, ",")) + "]";
    }
};

// Each T has its own static list; an empty optional means not loaded yet, while an empty vector
// means loaded with no entries.
template <class T>
std::optional<std::vector<T>>& Loaded() {
    static std::optional<std::vector<T>> loaded;
    return loaded;
}

} // namespace

template <class T>
std::vector<T>& VersionHistory<T>::Load() {
    auto& loaded = Loaded<T>();
    if (loaded) return *loaded;
    loaded.emplace();
    const std::string stored = platform::Preferences::GetString(HistoryTraits<T>::Key);
    if (stored.empty()) return *loaded;
    // Parsed into a separate vector so that a failed read leaves the loaded list empty rather than
    // partly filled.
    std::vector<T> parsed;
    if (auto status = engine::json::Populate(parsed, stored); !status) {
        // The stored text stays until the next record overwrites it.
        engine::Log::Error("{}{}\n{}", HistoryTraits<T>::InvalidJson, status.Message(), stored);
        return *loaded;
    }
    *loaded = std::move(parsed);
    return *loaded;
}

template <class T>
bool VersionHistory<T>::RecordCurrentVersion() {
    std::optional<T> current = HistoryTraits<T>::Current();
    if (!current) return false;
    std::vector<T>& history = Load();
    // Only the last entry is compared, so a usual launch of the same version writes nothing.
    if (!history.empty() && history.back() == *current) return false;
    history.push_back(*current);
    platform::Preferences::SetString(HistoryTraits<T>::Key,
                                     engine::json::ToText(history, engine::json::Style::Compact));
    platform::Preferences::Save();
    engine::Log::Info(HistoryTraits<T>::RecordedLine(*current, history));
    return true;
}

template <class T>
T VersionHistory<T>::FirstVersion() {
    const auto& history = Load();
    return history.empty() ? HistoryTraits<T>::None() : history.front();
}

template <class T>
T VersionHistory<T>::PreviousVersion() {
    const auto& history = Load();
    // The last entry counts as the current version, so record first: with [3, 4] stored and
    // version 5 running, this gives 3 before recording and 4 after.
    return history.size() < 2 ? HistoryTraits<T>::None() : history[history.size() - 2];
}

template <class T>
void VersionHistory<T>::Forget() {
    // Only memory is cleared; the stored text remains, and the next Load reads it again.
    // References obtained from History are invalid afterwards.
    Loaded<T>().reset();
}

// The member definitions live in this file, so these two instantiations are what other files link
// against. Another T would need its own HistoryTraits and a line here.
template class VersionHistory<int>;
template class VersionHistory<std::string>;

} // namespace marlow
