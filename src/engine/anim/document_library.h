// Documents of one kind (rigs, clips) by resource path: read once through a reader the app supplies, shared after.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

template <class T>
class DocumentLibrary {
public:
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;
    // Reads a document's text; null with a message naming the source and the member when it is broken.
    using Parser = std::shared_ptr<T> (*)(std::string_view text, std::string_view source, std::string& error);

    DocumentLibrary(const char* tag, const char* kind, Parser parse) : tag_(tag), kind_(kind), parse_(parse) {}

    void SetReader(Reader reader) { reader_ = std::move(reader); }
    // The document, or null (and one logged error, however often it is asked for) when it is missing or broken.
    std::shared_ptr<const T> Get(const std::string& path) {
        if (auto found = documents_.find(path); found != documents_.end()) return found->second;
        std::shared_ptr<const T> document;
        std::optional<std::string> text = reader_ ? reader_(path) : std::nullopt;
        if (!text) {
            Log::Error("[{}] missing {} {}", tag_, kind_, path);
        } else {
            std::string error;
            document = parse_(*text, path, error);
            if (!document) Log::Error("[{}] {}", tag_, error);
        }
        documents_.emplace(path, document);
        return document;
    }
    void Clear() { documents_.clear(); }

private:
    const char* tag_;
    const char* kind_;
    Parser parse_;
    Reader reader_;
    std::map<std::string, std::shared_ptr<const T>, std::less<>> documents_;
};

} // namespace engine
