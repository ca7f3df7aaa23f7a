// What the content tests check of every shipped document: it reads into its record without an error or a warning,
// and it holds no member that the record does not know.
#pragma once

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "foundation/localization/localization_manager.h"
#include "platform/resource_store.h"

namespace testsupport {

// How a document's member names are matched with the record's: the game's records read them ignoring case, the
// SDK's by their exact names.
enum class MemberNames { IgnoringCase, Exact };

// Members of the document that the record lacks: the record read and written back has every member it knows,
// so a document member with no counterpart there is unknown.
inline void FindUnknownMembers(engine::json::View document, engine::json::View written, const std::string& path,
                               std::vector<std::string>& unknown, MemberNames names = MemberNames::IgnoringCase) {
    if (document.IsObject() && written.IsObject()) {
        for (size_t i = 0; i < document.Size(); ++i) {
            const std::string name(document.Key(i));
            engine::json::View counterpart =
                names == MemberNames::Exact ? written.Find(name) : written.FindIgnoringCase(name);
            if (!counterpart.Present())
                unknown.push_back(path + name);
            else
                FindUnknownMembers(document.At(i), counterpart, path + name + ".", unknown, names);
        }
    } else if (document.IsArray() && written.IsArray()) {
        for (size_t i = 0; i < document.Size() && i < written.Size(); ++i)
            FindUnknownMembers(document.At(i), written.At(i), path + "[" + std::to_string(i) + "].", unknown, names);
    }
}

// Reads the document into its record; the problems found, one line each.
template <class T>
std::vector<std::string> ReadProblems(const std::string& file,
                                      const std::function<void(const T&, std::vector<std::string>&)>& validate = {}) {
    std::vector<std::string> problems;
    auto text = platform::ResourceStore::Main().ReadText(file);
    if (!text) return {file + ": missing"};
    engine::json::Value document;
    if (auto status = engine::json::Parse(*text, document, file); !status) return status.Errors();
    const size_t logged = engine::Log::History().size();
    T record;
    if (auto status = engine::json::Populate(record, document.Read(), file); !status)
        for (const auto& error : status.Errors())
            problems.push_back(error);
    for (size_t i = logged; i < engine::Log::History().size(); ++i)
        if (engine::Log::History()[i].Level != engine::LogLevel::Info)
            problems.push_back(file + ": logged " + engine::Log::History()[i].Message);
    std::vector<std::string> unknown;
    FindUnknownMembers(document.Read(), engine::json::ToValue(record).Read(), "", unknown);
    for (const auto& member : unknown)
        problems.push_back(file + ": " + member + ": not a member of the record");
    if (validate) validate(record, problems);
    return problems;
}

// A key of the shipped text table, in every language.
inline bool HasText(const std::string& key) {
    auto& localization = marlow::LocalizationManager::Instance();
    localization.Load();
    std::string text;
    return localization.TryGet(key, text) && !text.empty();
}

// A shipped document and what is wrong with it, one line each.
struct ShippedDocument {
    std::string File; // resource path with its extension
    std::function<std::vector<std::string>(const std::string&)> Problems;
};

// The campaign's documents (campaign_documents.cpp): chapters, weapons, buildings, talents, units, the opponent
// search, the side modes and the room pools.
std::vector<ShippedDocument> CampaignDocuments();

inline std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace testsupport
