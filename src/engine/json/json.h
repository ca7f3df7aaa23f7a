// Reading and writing JSON: records and enumerations declared with RECORD and ENUM_NAMES (record.h), the standard
// containers, and a small handle on raw JSON for the rare code that walks arbitrary documents.
//
//     RefillConfig config;
//     if (auto status = engine::json::Populate(config, text, "Configs/RefillConfig.json"); !status) status.Log();
//     std::string saved = engine::json::ToText(config);
//
// Documents keep their member order. Members are matched by exact name, then ignoring case; a member missing from the
// document keeps its value, a JSON null empties it (optionals, pointers, texts and collections; a nested record goes
// back to its defaults). Nested records, collections and maps that the document names are built anew, never merged
// into. Comments are allowed. Errors name the file and the member path and are returned, never thrown.
//
// A type gets its own converter through two functions found beside it (argument-dependent lookup):
//     void JsonRead(const engine::json::Reader& in, RewardData& out);
//     void JsonWrite(engine::json::Writer out, const RewardData& value);
// A record may define `void AfterRead()`, called once its members were read.
#pragma once

#include <tsl/ordered_map.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/record.h"

namespace engine::json {

enum class Kind { Null, Bool, Integer, Float, String, Array, Object };
enum class Style { Compact, Indented };

using TimePoint = std::chrono::system_clock::time_point;
// How the unset time (TimePoint{}) is written: midnight of year 1, without a zone. Read back, with or without "Z",
// it gives the unset time again; an older profile's 1970 epoch reads as unset too.
inline constexpr std::string_view UnsetTimeText = "0001-01-01T00:00:00";

class Value;
class Reader;
namespace detail {
struct Access;
}

// The outcome of a read: empty when everything was understood. Each error reads "file: member.path: what".
class [[nodiscard]] Status {
public:
    bool Ok() const { return errors_.empty(); }
    explicit operator bool() const { return Ok(); }
    const std::vector<std::string>& Errors() const { return errors_; }
    // All errors joined by "; ".
    std::string Message() const;
    // Writes each error to the engine log as an error line tagged "[Json]".
    void Log() const;
    void Add(std::string error) { errors_.push_back(std::move(error)); }

private:
    std::vector<std::string> errors_;
};

// A read-only handle on one value inside a Value; cheap to copy and valid while that Value lives unchanged. A default
// View is absent (no value at all), which is not the same as a present JSON null.
class View {
public:
    View() = default;

    bool Present() const { return node_ != nullptr; }
    Kind Type() const; // Null when absent
    bool IsNull() const { return Present() && Type() == Kind::Null; }
    bool IsBool() const { return Type() == Kind::Bool; }
    bool IsNumber() const { return Type() == Kind::Integer || Type() == Kind::Float; }
    bool IsInteger() const { return Type() == Kind::Integer; }
    bool IsString() const { return Type() == Kind::String; }
    bool IsArray() const { return Type() == Kind::Array; }
    bool IsObject() const { return Type() == Kind::Object; }

    bool Bool() const;                  // false unless the boolean true
    std::optional<int64_t> Int() const; // a whole number (also written as 3.0) that fits 64 bits signed
    std::optional<uint64_t> UInt() const;
    double Number() const;           // any number; 0 for anything else
    std::string_view String() const; // empty unless a text
    std::string Text() const;        // a text as it is; any other value as compact JSON

    size_t Size() const;                      // elements of an array or members of an object; 0 otherwise
    View At(size_t index) const;              // element of an array, or value of the index-th member of an object
    std::string_view Key(size_t index) const; // name of the index-th member of an object
    View Find(std::string_view name) const;   // the member of that exact name
    View FindIgnoringCase(std::string_view name) const; // exact name first, else one that differs only in case

    std::string Dump(Style style = Style::Compact) const;
    friend bool operator==(const View& a, const View& b);

protected:
    explicit View(const void* node) : node_(node) {}
    const void* node_ = nullptr;
    friend class Value;
    friend class Writer;
    friend class Reader;
    friend struct detail::Access;
};

// A handle for writing one value inside a Value. Write a child completely before adding its next sibling: adding a
// member or element may move the earlier siblings (but never the parent).
class Writer {
public:
    explicit Writer(Value& value);

    void SetNull();
    void SetBool(bool value);
    void SetInt(int64_t value);
    void SetUInt(uint64_t value);
    void SetDouble(double value);
    void SetFloat(float value); // written with the float's own shortest digits: 0.1f gives 0.1
    void SetString(std::string_view value);
    void SetTime(TimePoint value); // ISO 8601 in UTC, "2024-01-05T07:08:09.5Z"; the unset time as UnsetTimeText
    void SetObject();              // an empty object
    void SetArray();               // an empty array
    void Copy(View value);
    // Becomes the value, taking its content without copying it; the value is left null.
    void Take(Value&& value);
    // Makes room in this object or array for that many members or elements in all, so that adding them moves none
    // of the earlier ones (a member moved is copied whole, with everything under it).
    void Reserve(size_t count);

    // Makes this an object when it is not one, and gives its member of that name (added as null when new).
    Writer Member(std::string_view name);
    // Makes this an array when it is not one, and appends a null element.
    Writer Append();

    template <class T>
    void Write(const T& value);

    View Read() const { return View(node_); }

private:
    explicit Writer(void* node) : node_(node) {}
    void* node_;
    friend struct detail::Access;
};

// An owned JSON document (or any JSON value), kept in document order.
class Value {
public:
    Value(); // null
    ~Value();
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    explicit Value(View view);

    operator View() const { return Read(); }
    View Read() const;
    Writer Write() { return Writer(*this); }
    std::string Dump(Style style = Style::Compact) const { return Read().Dump(style); }
    friend bool operator==(const Value& a, const Value& b) { return a.Read() == b.Read(); }

private:
    struct Node;
    std::unique_ptr<Node> node_;
    friend class Writer;
    friend struct detail::Access;
};

// Parses a document (comments allowed). On failure `out` is left unchanged and the status says where:
// "Configs/GameConfig.json: line 3, column 9: ...". With `firstValueOnly`, text after the first value is ignored.
Status Parse(std::string_view text, Value& out, std::string_view source = {}, bool firstValueOnly = false);

// Deep-merges a patch into a document: when both are objects, each member of the patch is added when the document
// lacks that exact name, skipped when it is null, merged when both are objects, and otherwise replaces the document's
// (arrays are replaced whole). When either is not an object, the patch replaces the document.
void Merge(Value& target, View patch);

namespace detail {
struct ReadContext {
    std::string_view Source;
    Status* Errors;
};
} // namespace detail

// A View that knows where it is, for reading into typed values and reporting errors with their member path.
// A child reader (Member, Element, Entry) is valid while its parent is.
class Reader : public View {
public:
    Reader(View value, detail::ReadContext& context) : View(value), context_(&context) {}

    // The member of that name, matched exactly, else ignoring case; absent when the object has none.
    Reader Member(std::string_view name) const;
    Reader Element(size_t index) const;
    // The index-th member of an object; its path segment is the member's name.
    Reader Entry(size_t index) const;

    // Reads this value into the target through its type's converter (a record in place, keeping what the value does
    // not name); false, with the error recorded, when some of it could not be read.
    template <class T>
    bool Read(T& target) const;

    // Records an error at this reader's path.
    void Fail(std::string_view what) const;
    std::string Path() const;

    // The primitive reads the built-in converters stand on; each records its own error.
    bool ReadBool(bool& out) const;
    bool ReadInteger(int64_t& out, int64_t min, int64_t max) const;
    bool ReadUnsigned(uint64_t& out, uint64_t max) const;
    bool ReadDouble(double& out) const;
    // A number beyond a float's range is an error and leaves `out` as it was: held as an infinity, it would be
    // written back as null.
    bool ReadFloat(float& out) const;
    bool ReadString(std::string& out) const; // null reads as the empty text; numbers and booleans as their text
    bool ReadTime(TimePoint& out) const;

private:
    Reader(View value, const Reader& parent, std::string_view key, size_t index)
        : View(value), context_(parent.context_), parent_(&parent), key_(key), index_(index) {}
    detail::ReadContext* context_;
    const Reader* parent_ = nullptr;
    std::string_view key_; // the member name; empty with an index for array elements
    size_t index_ = 0;
};

namespace detail {

template <class T>
concept Record = requires(T& value, void (*visitor)(std::string_view, int&, MemberOptions)) {
    T::EngineVisitMembers(value, visitor);
};

template <class T>
concept CustomRead = requires(const Reader& in, T& value) { JsonRead(in, value); };
template <class T>
concept CustomWrite = requires(Writer out, const T& value) { JsonWrite(out, value); };
// A type whose JSON can stand for no value at all (beyond null) says so with `bool JsonIsAbsent(const Reader&, const
// T*)`: a pointer or optional of it is then left empty, and a list or map leaves that entry out.
template <class T>
concept HasAbsentForm = requires(const Reader& in, const T* tag) {
    { JsonIsAbsent(in, tag) } -> std::convertible_to<bool>;
};
template <class T>
bool IsAbsent(const Reader& in) {
    if constexpr (HasAbsentForm<T>)
        return JsonIsAbsent(in, static_cast<const T*>(nullptr));
    else
        return false;
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A, class C, class I>
struct IsMap<tsl::ordered_map<K, V, H, E, A, C, I>> : std::true_type {};

template <class T>
inline constexpr bool Unsupported = false;

template <class E>
std::string EnumTypeName() {
    if constexpr (requires { EngineEnumTypeName(static_cast<E*>(nullptr)); })
        return std::string(EngineEnumTypeName(static_cast<E*>(nullptr)));
    else
        return "enumeration";
}

template <class E>
bool ReadEnum(const Reader& in, E& target) {
    using U = std::underlying_type_t<E>;
    if (in.IsString()) {
        if (auto value = ParseEnum<E>(in.String())) {
            target = *value;
            return true;
        }
        in.Fail("'" + std::string(in.String()) + "' is not a " + EnumTypeName<E>());
        return false;
    }
    int64_t number = 0;
    if constexpr (std::is_signed_v<U>) {
        if (!in.ReadInteger(number, std::numeric_limits<U>::min(), std::numeric_limits<U>::max())) return false;
    } else {
        uint64_t unsignedNumber = 0;
        if (!in.ReadUnsigned(unsignedNumber, std::numeric_limits<U>::max())) return false;
        number = static_cast<int64_t>(unsignedNumber);
    }
    target = static_cast<E>(static_cast<U>(number));
    return true;
}

template <class K>
bool ReadKey(const Reader& entry, std::string_view text, K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        key = std::string(text);
        return true;
    } else if constexpr (std::is_enum_v<K>) {
        if (auto value = ParseEnum<K>(text)) {
            key = *value;
            return true;
        }
        entry.Fail("'" + std::string(text) + "' is not a " + EnumTypeName<K>());
        return false;
    } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
        if (error == std::errc{} && end == text.data() + text.size()) return true;
        entry.Fail("the key '" + std::string(text) + "' is not a whole number that fits");
        return false;
    } else {
        static_assert(Unsupported<K>, "map keys are texts, enumerations or integers");
    }
}

template <class K>
std::string WriteKey(const K& key) {
    if constexpr (std::is_same_v<K, std::string>)
        return key;
    else if constexpr (std::is_enum_v<K>)
        return EnumName(key);
    else
        return std::to_string(key);
}

// Reads into the target. Records are read in place when `inPlace`, else rebuilt from their defaults first.
template <class T>
void ReadInto(const Reader& in, T& target, bool inPlace);

template <class T>
void ReadMap(const Reader& in, T& target, bool skipNullEntries);
template <class T>
void ReadList(const Reader& in, T& target, bool skipNullEntries);

template <class T>
void ReadRecord(const Reader& in, T& target, bool inPlace) {
    if (in.IsNull()) {
        target = T{};
        return;
    }
    if (!in.IsObject()) {
        in.Fail("expected an object");
        return;
    }
    if (!inPlace) target = T{};
    auto visitor = [&in](std::string_view name, auto& member, MemberOptions options) {
        if (options.WriteOnly) return;
        Reader child = in.Member(options.JsonName.empty() ? name : options.JsonName);
        if (!child.Present()) return;
        if constexpr (IsMap<std::decay_t<decltype(member)>>::value)
            if (options.SkipNullEntries) return ReadMap(child, member, true);
        if constexpr (IsVector<std::decay_t<decltype(member)>>::value)
            if (options.SkipNullEntries) return ReadList(child, member, true);
        ReadInto(child, member, false);
    };
    T::EngineVisitMembers(target, visitor);
    if constexpr (requires { target.AfterRead(); }) target.AfterRead();
}

template <class T>
void ReadInto(const Reader& in, T& target, bool inPlace) {
    if constexpr (CustomRead<T>) {
        JsonRead(in, target);
    } else if constexpr (std::is_same_v<T, bool>) {
        in.ReadBool(target);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            int64_t value = 0;
            if (in.ReadInteger(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()))
                target = static_cast<T>(value);
        } else {
            uint64_t value = 0;
            if (in.ReadUnsigned(value, std::numeric_limits<T>::max())) target = static_cast<T>(value);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        in.ReadFloat(target);
    } else if constexpr (std::is_floating_point_v<T>) {
        double value = 0;
        if (in.ReadDouble(value)) target = static_cast<T>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        in.ReadString(target);
    } else if constexpr (std::is_enum_v<T>) {
        ReadEnum(in, target);
    } else if constexpr (std::is_same_v<T, TimePoint>) {
        in.ReadTime(target);
    } else if constexpr (std::is_same_v<T, Value>) {
        target = Value(static_cast<const View&>(in));
    } else if constexpr (IsOptional<T>::value) {
        if (in.IsNull() || IsAbsent<typename T::value_type>(in)) {
            target.reset();
        } else {
            target.emplace();
            ReadInto(in, *target, false);
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        if (in.IsNull() || IsAbsent<typename T::element_type>(in)) {
            target.reset();
        } else {
            auto fresh = std::make_shared<typename T::element_type>();
            ReadInto(in, *fresh, true);
            target = std::move(fresh);
        }
    } else if constexpr (IsVector<T>::value) {
        ReadList(in, target, false);
    } else if constexpr (IsMap<T>::value) {
        ReadMap(in, target, false);
    } else if constexpr (Record<T>) {
        ReadRecord(in, target, inPlace);
    } else {
        static_assert(Unsupported<T>, "no JSON converter for this type: give it RECORD, ENUM_NAMES or JsonRead");
    }
}

template <class T>
void ReadList(const Reader& in, T& target, bool skipNullEntries) {
    if (in.IsNull()) {
        target.clear();
    } else if (!in.IsArray()) {
        in.Fail("expected an array");
    } else {
        T fresh;
        fresh.reserve(in.Size());
        for (size_t i = 0; i < in.Size(); ++i) {
            const Reader element = in.Element(i);
            if ((skipNullEntries && element.IsNull()) || IsAbsent<typename T::value_type>(element)) continue;
            typename T::value_type value{};
            ReadInto(element, value, true);
            fresh.push_back(std::move(value));
        }
        target = std::move(fresh);
    }
}

template <class T>
void ReadMap(const Reader& in, T& target, bool skipNullEntries) {
    if (in.IsNull()) {
        target.clear();
    } else if (!in.IsObject()) {
        in.Fail("expected an object");
    } else {
        T fresh;
        for (size_t i = 0; i < in.Size(); ++i) {
            Reader entry = in.Entry(i);
            if (skipNullEntries && entry.IsNull()) continue;
            typename T::key_type key{};
            if (!ReadKey(entry, in.Key(i), key) || IsAbsent<typename T::mapped_type>(entry)) continue;
            typename T::mapped_type element{};
            ReadInto(entry, element, true);
            fresh.insert_or_assign(std::move(key), std::move(element));
        }
        target = std::move(fresh);
    }
}

template <class T>
void WriteFrom(Writer out, const T& value) {
    if constexpr (CustomWrite<T>) {
        JsonWrite(out, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        out.SetBool(value);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            out.SetInt(value);
        else
            out.SetUInt(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out.SetFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        out.SetDouble(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.SetString(value);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_signed_v<U>)
            out.SetInt(static_cast<U>(value));
        else
            out.SetUInt(static_cast<U>(value));
    } else if constexpr (std::is_same_v<T, TimePoint>) {
        out.SetTime(value);
    } else if constexpr (std::is_same_v<T, Value>) {
        out.Copy(value.Read());
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        if (value)
            WriteFrom(out, *value);
        else
            out.SetNull();
    } else if constexpr (IsVector<T>::value) {
        out.SetArray();
        out.Reserve(value.size());
        for (const auto& element : value)
            WriteFrom(out.Append(), static_cast<const typename T::value_type&>(element));
    } else if constexpr (IsMap<T>::value) {
        out.SetObject();
        out.Reserve(value.size());
        for (const auto& [key, element] : value)
            WriteFrom(out.Member(WriteKey(key)), element);
    } else if constexpr (Record<T>) {
        out.SetObject();
        size_t members = 0;
        auto counter = [&members](std::string_view, const auto&, MemberOptions) { ++members; };
        T::EngineVisitMembers(value, counter);
        out.Reserve(members);
        auto visitor = [&out](std::string_view name, const auto& member, MemberOptions options) {
            Writer child = out.Member(options.JsonName.empty() ? name : options.JsonName);
            using Member = std::decay_t<decltype(member)>;
            if constexpr (std::is_same_v<Member, std::string>) {
                if (options.NullWhenEmpty && member.empty()) return child.SetNull();
            } else if constexpr (std::is_same_v<Member, std::vector<std::string>>) {
                if (options.NullWhenEmpty) {
                    child.SetArray();
                    child.Reserve(member.size());
                    for (const std::string& text : member) {
                        Writer element = child.Append();
                        if (text.empty())
                            element.SetNull();
                        else
                            WriteFrom(element, text);
                    }
                    return;
                }
            }
            WriteFrom(child, member);
        };
        T::EngineVisitMembers(value, visitor);
    } else {
        static_assert(Unsupported<T>, "no JSON converter for this type: give it RECORD, ENUM_NAMES or JsonWrite");
    }
}

} // namespace detail

template <class T>
bool Reader::Read(T& target) const {
    size_t before = context_->Errors->Errors().size();
    detail::ReadInto(*this, target, true);
    return context_->Errors->Errors().size() == before;
}

template <class T>
void Writer::Write(const T& value) {
    detail::WriteFrom(*this, value);
}

// Reads a parsed value into the target in place (a record keeps what the value does not name).
template <class T>
Status Populate(T& target, View value, std::string_view source = {}) {
    Status status;
    detail::ReadContext context{source, &status};
    Reader(value, context).Read(target);
    return status;
}

// Parses the text and reads it into the target in place.
template <class T>
Status Populate(T& target, std::string_view text, std::string_view source = {}) {
    Value value;
    Status status = Parse(text, value, source);
    if (!status) return status;
    return Populate(target, value.Read(), source);
}

template <class T>
Value ToValue(const T& value) {
    Value result;
    result.Write().Write(value);
    return result;
}

// Writes the value as JSON text; indented with two spaces, like the save file, unless compact is asked for.
template <class T>
std::string ToText(const T& value, Style style = Style::Indented) {
    return ToValue(value).Dump(style);
}

} // namespace engine::json
