// Reading tuning documents from the resource store into records: one document (with its remote patch), every
// document of a folder, or the entries of several folder documents merged into one dictionary.
//
//     auto config = ConfigHelpers<GameConfig>::ReadConfig("GameConfig");          // "Configs/GameConfig"
//     auto levels = ConfigHelpers<LevelConfig>::ReadDictFolderConfig("LevelConfig");
//
// A null path means "Configs/"; a given path is used as it is and ends with "/". A shipped document that cannot be
// read throws ConfigReadError naming its file and member: the game must not start on half its tuning.
#pragma once

#include <tsl/ordered_map.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "foundation/config/enum_field_finder.h"
#include "foundation/config/remote_config_overrides.h"

namespace marlow {

// Documents and dictionary entries are shared by reference; an entry may be null.
template <class T>
using ConfigDict = tsl::ordered_map<std::string, std::shared_ptr<T>>;

// A shipped document that is not valid for its record. The message names the file and the member.
class ConfigReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace config_detail {
inline constexpr std::string_view DefaultPath = "Configs/";
inline std::string PathOr(const char* path) { return path ? std::string(path) : std::string(DefaultPath); }
// The text of a document at a resource path (no extension), when there is one.
std::optional<std::string> ReadDocument(std::string_view resourcePath);
// Resource paths (with ".json") of the documents under a folder, in the store's order (by name).
std::vector<std::string> ListDocuments(std::string_view folder);
// The document's name: its file name without the folder and without ".json".
std::string DocumentName(std::string_view resourcePath);
bool IsBlank(std::string_view text);

// Reads a parsed value into a fresh object; null for the JSON null. Errors go into `status`.
template <class T>
std::shared_ptr<T> Deserialize(std::string_view text, std::string_view source, engine::json::Status& status) {
    engine::json::Value value;
    status = engine::json::Parse(text, value, source);
    if (!status) return nullptr;
    if (value.Read().IsNull()) return nullptr;
    auto result = std::make_shared<T>();
    status = engine::json::Populate(*result, value.Read(), source);
    return result;
}
} // namespace config_detail

template <class T>
class ConfigHelpers {
public:
    // The document path + name, patched remotely when its patch applies and reads; null when it is missing (logged)
    // or is the JSON null. Throws ConfigReadError when the shipped text cannot be read.
    static std::shared_ptr<T> ReadConfig(std::string_view ConfigName, const char* path = nullptr) {
        const std::string folder = config_detail::PathOr(path);
        const std::string resourcePath = folder + std::string(ConfigName);
        std::optional<std::string> text = config_detail::ReadDocument(resourcePath);
        if (!text) {
            engine::Log::Error("Không tìm thấy file config '{}' trong '{}'.", ConfigName, folder);
            return nullptr;
        }
        const std::string source = resourcePath + ".json";
        std::optional<std::string> merged;
        if (RemoteConfigOverrides::TryApply(resourcePath, *text, merged) && merged) {
            engine::json::Status status;
            auto patched = config_detail::Deserialize<T>(*merged, source + " (remote patch)", status);
            if (status && patched) return patched;
            if (!status)
                engine::Log::Error("[RemoteConfig] Không parse được config '{}' sau khi merge, dùng file local: {}",
                                   ConfigName, status.Message());
        }
        engine::json::Status status;
        auto shipped = config_detail::Deserialize<T>(*text, source, status);
        if (!status) throw ConfigReadError(status.Message());
        return shipped;
    }

    // Every document of the folder path + name, keyed by document name. No patches. Throws ConfigReadError.
    static ConfigDict<T> ReadDictFolderConfig(std::string_view FolderName, const char* path = nullptr) {
        ConfigDict<T> result;
        const std::string folder = config_detail::PathOr(path) + std::string(FolderName) + "/";
        for (const std::string& document : config_detail::ListDocuments(folder)) {
            std::optional<std::string> text = config_detail::ReadDocument(document);
            if (!text) continue;
            engine::json::Status status;
            auto value = config_detail::Deserialize<T>(*text, document, status);
            if (!status) throw ConfigReadError(status.Message());
            result.insert_or_assign(config_detail::DocumentName(document), std::move(value));
        }
        return result;
    }

    // The entries of every dictionary document of the folder path + name, merged; a later document's entry wins
    // (with a warning). A document that cannot be read is logged and skipped.
    template <class TValue>
    static ConfigDict<TValue> ReadDictFolderMergeFiles(std::string_view folderName, const char* path = nullptr) {
        ConfigDict<TValue> result;
        const std::string folder = config_detail::PathOr(path) + std::string(folderName) + "/";
        for (const std::string& document : config_detail::ListDocuments(folder)) {
            std::optional<std::string> text = config_detail::ReadDocument(document);
            if (!text || config_detail::IsBlank(*text)) continue;
            const std::string name = config_detail::DocumentName(document);
            engine::json::Status status;
            auto entries = config_detail::Deserialize<ConfigDict<TValue>>(*text, document, status);
            if (!status) {
                engine::Log::Error("[Config] Không parse được '{}{}': {}", folder, name, status.Message());
                continue;
            }
            if (!entries) continue;
            for (auto& [key, value] : *entries) {
                if (result.contains(key))
                    engine::Log::Warning("[Config] Trùng key '{}' — ghi đè bởi file '{}'.", key, name);
                result.insert_or_assign(key, value);
            }
        }
        return result;
    }

    // A dictionary document keyed by an enumeration's value names; each value's "TypeConfig" member is set to its
    // key (a null value is logged as bad input). Throws ConfigReadError, also for a key that names no value.
    template <class TKey>
    static tsl::ordered_map<TKey, std::shared_ptr<T>> ReadDictionaryConfig(std::string_view txt) {
        engine::json::Status status;
        auto entries = config_detail::Deserialize<ConfigDict<T>>(txt, {}, status);
        if (!status) throw ConfigReadError(status.Message());
        tsl::ordered_map<TKey, std::shared_ptr<T>> result;
        if (!entries) return result;
        for (auto& [key, value] : *entries) {
            EnumFieldFinder::SetEnumFieldByName(value.get(), "TypeConfig", key);
            auto parsed = engine::ParseEnum<TKey>(key);
            if (!parsed) throw ConfigReadError("'" + key + "' names no " + EnumFieldFinder::TypeName<TKey>());
            result.insert_or_assign(*parsed, value);
        }
        return result;
    }
};

} // namespace marlow
