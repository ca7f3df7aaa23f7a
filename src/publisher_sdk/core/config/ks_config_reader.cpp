// Reads the SDK documents from raw JSON. Unlike the tuning documents' reader this one matches member names exactly,
// so a member written in another case is ignored and keeps its default, and JSON null leaves a hole (an absent
// block or entry) that the validator can report instead of silently restoring defaults.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "engine/json/json.h"
#include "publisher_sdk/core/config/ks_config_documents.h"

namespace KestrelSDK::Config {
namespace {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

const char* KindName(engine::json::Kind kind) {
    switch (kind) {
    case engine::json::Kind::Null:
        return "null";
    case engine::json::Kind::Bool:
        return "a boolean";
    case engine::json::Kind::Integer:
    case engine::json::Kind::Float:
        return "a number";
    case engine::json::Kind::String:
        return "a text";
    case engine::json::Kind::Array:
        return "an array";
    case engine::json::Kind::Object:
        return "an object";
    }
    return "a value";
}

// Walks one document; the first value it cannot take ends the read with a message naming the member path.
class DocumentReader {
public:
    explicit DocumentReader(std::string_view source) : source_(source) {}

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    template <class T>
    void Read(engine::json::View value, T& target, const std::string& path) {
        if (Failed()) return;
        if constexpr (std::is_same_v<T, bool>) {
            if (value.IsNull()) return; // a null flag keeps its default, like a missing one
            if (!value.IsBool()) return Fail(path, "expected a boolean", value);
            target = value.Bool();
        } else if constexpr (std::is_same_v<T, int32_t>) {
            if (value.IsNull()) return;
            auto whole = value.Int();
            if (!value.IsNumber() || !whole) return Fail(path, "expected a whole number", value);
            if (*whole < std::numeric_limits<int32_t>::min() || *whole > std::numeric_limits<int32_t>::max())
                return Fail(path, "the number does not fit 32 bits", value);
            target = static_cast<int32_t>(*whole);
        } else if constexpr (std::is_same_v<T, float>) {
            if (value.IsNull()) return;
            if (!value.IsNumber()) return Fail(path, "expected a number", value);
            target = static_cast<float>(value.Number());
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (value.IsNull()) {
                target.clear();
            } else if (value.IsString()) {
                target = std::string(value.String());
            } else if (value.IsNumber() || value.IsBool()) {
                target = value.Text(); // a number or flag where a text is expected reads as its JSON text
            } else {
                Fail(path, "expected a text", value);
            }
        } else if constexpr (IsSharedPtr<T>::value) {
            if (value.IsNull()) {
                target.reset();
                return;
            }
            auto fresh = std::make_shared<typename T::element_type>();
            Read(value, *fresh, path);
            target = std::move(fresh);
        } else if constexpr (IsVector<T>::value) {
            if (value.IsNull()) {
                target.clear();
                return;
            }
            if (!value.IsArray()) return Fail(path, "expected an array", value);
            T fresh;
            fresh.reserve(value.Size());
            for (size_t i = 0; i < value.Size(); ++i) {
                typename T::value_type element{};
                Read(value.At(i), element, path + "[" + std::to_string(i) + "]");
                fresh.push_back(std::move(element));
            }
            target = std::move(fresh);
        } else {
            ReadRecord(value, target, path);
        }
    }

private:
    template <class T>
    void ReadRecord(engine::json::View value, T& target, const std::string& path) {
        if (!value.IsObject()) return Fail(path, "expected an object", value);
        auto visitor = [&](std::string_view name, auto& member, engine::json::MemberOptions options) {
            const std::string_view jsonName = options.JsonName.empty() ? name : options.JsonName;
            engine::json::View child = value.Find(jsonName); // exact name only
            if (!child.Present()) return;
            Read(child, member, path.empty() ? std::string(jsonName) : path + "." + std::string(jsonName));
        };
        T::EngineVisitMembers(target, visitor);
    }

    void Fail(const std::string& path, std::string_view what, engine::json::View found) {
        if (Failed()) return;
        error_ = fmt::format("{}: {}: {}, found {}", source_, path.empty() ? "(document)" : path, what,
                             KindName(found.Type()));
    }

    std::string_view source_;
    std::string error_;
};

template <class T>
KSConfigReadResult ReadDocument(std::string_view text, std::string_view source, std::shared_ptr<T>& document) {
    document.reset();
    engine::json::Value value;
    if (auto status = engine::json::Parse(text, value, source); !status) return {false, status.Message()};
    if (value.Read().IsNull()) return {}; // the document "null": no document, and nothing went wrong reading it
    auto fresh = std::make_shared<T>();
    DocumentReader reader(source);
    reader.Read(value.Read(), *fresh, "");
    if (reader.Failed()) return {false, reader.Error()};
    document = std::move(fresh);
    return {};
}

} // namespace

KSConfigReadResult ReadMainConfig(std::string_view text, std::shared_ptr<KSMainConfig>& document) {
    return ReadDocument(text, "ks_main_config.json", document);
}

KSConfigReadResult ReadAdsConfig(std::string_view text, std::shared_ptr<KSAdsConfig>& document) {
    return ReadDocument(text, "ks_ads_config.json", document);
}

} // namespace KestrelSDK::Config
