// Declaring records and enumeration names: the one list of members that reading and writing JSON walk.
// This header is light on purpose: every record header includes it; only code that reads or writes JSON includes
// json.h.
//
//     struct RefillConfig {
//         int Capacity = 45;
//         float SecondsPerUnit = 600;
//         bool IsChanged = false;
//         RECORD(Capacity, (SecondsPerUnit, "secondsPerUnit"), (IsChanged, engine::json::WriteOnly))
//     };
//     enum class Rarity { None = -1, Common = 0, Uncommon = 1 };
//     ENUM_NAMES(Rarity, None, Common, Uncommon)   // at namespace scope, beside the enumeration
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::json {

// How one member of a record is read and written.
struct MemberOptions {
    std::string_view JsonName;    // empty: the member's own name
    bool WriteOnly = false;       // written, never read back
    bool NullWhenEmpty = false;   // a text, or each text of a list, written as null while empty (null reads as empty)
    bool SkipNullEntries = false; // a map's or list's entries that the document gives as null are left out when read
};

struct WriteOnlyTag {};
inline constexpr WriteOnlyTag WriteOnly{};
struct NullWhenEmptyTag {};
inline constexpr NullWhenEmptyTag NullWhenEmpty{};
struct SkipNullEntriesTag {};
inline constexpr SkipNullEntriesTag SkipNullEntries{};

namespace detail {
constexpr void Apply(MemberOptions& options, const char* jsonName) { options.JsonName = jsonName; }
constexpr void Apply(MemberOptions& options, WriteOnlyTag) { options.WriteOnly = true; }
constexpr void Apply(MemberOptions& options, NullWhenEmptyTag) { options.NullWhenEmpty = true; }
constexpr void Apply(MemberOptions& options, SkipNullEntriesTag) { options.SkipNullEntries = true; }
} // namespace detail

template <class... Options>
constexpr MemberOptions MakeOptions(Options... options) {
    MemberOptions result;
    (detail::Apply(result, options), ...);
    return result;
}

} // namespace engine::json

namespace engine {

template <class E>
struct EnumEntry {
    E Value;
    std::string_view Name;
};

// True for enumerations that were given names with ENUM_NAMES.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EngineEnumNames(static_cast<E*>(nullptr)); };

// The named values in the order they were listed.
template <NamedEnum E>
constexpr auto EnumEntries() {
    return EngineEnumNames(static_cast<E*>(nullptr));
}

namespace detail {
constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
} // namespace detail

// The value's name, or its number as decimal digits when it has none.
template <class E>
    requires std::is_enum_v<E>
std::string EnumName(E value) {
    if constexpr (NamedEnum<E>) {
        for (const auto& entry : EnumEntries<E>())
            if (entry.Value == value) return std::string(entry.Name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// A name (ignoring case and surrounding blanks) or a decimal number; any number is taken as it is, named or not.
template <class E>
    requires std::is_enum_v<E>
std::optional<E> ParseEnum(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    if constexpr (NamedEnum<E>) {
        for (const auto& entry : EnumEntries<E>())
            if (entry.Name == text) return entry.Value;
        for (const auto& entry : EnumEntries<E>())
            if (detail::EqualsIgnoringCase(entry.Name, text)) return entry.Value;
    }
    std::underlying_type_t<E> number{};
    if (text.front() == '+') text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return static_cast<E>(number);
}

} // namespace engine

// ---- Preprocessor machinery: a for-each over up to 256 arguments. ----
#define ENGINE_PP_PARENS ()
#define ENGINE_PP_EXPAND(...) ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(__VA_ARGS__))))
#define ENGINE_PP_EXPAND4(...) ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(__VA_ARGS__))))
#define ENGINE_PP_EXPAND3(...) ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(__VA_ARGS__))))
#define ENGINE_PP_EXPAND2(...) ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(__VA_ARGS__))))
#define ENGINE_PP_EXPAND1(...) __VA_ARGS__
#define ENGINE_PP_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_PP_EXPAND(ENGINE_PP_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ENGINE_PP_FOR_EACH_STEP(macro, first, ...)                                                                     \
    macro(first) __VA_OPT__(ENGINE_PP_FOR_EACH_AGAIN ENGINE_PP_PARENS(macro, __VA_ARGS__))
#define ENGINE_PP_FOR_EACH_AGAIN() ENGINE_PP_FOR_EACH_STEP
#define ENGINE_PP_CAT(a, b) ENGINE_PP_CAT_I(a, b)
#define ENGINE_PP_CAT_I(a, b) a##b
// 1 when the argument is wrapped in parentheses, else 0.
#define ENGINE_PP_IS_PAREN(x) ENGINE_PP_IS_PAREN_CHECK(ENGINE_PP_IS_PAREN_PROBE x)
#define ENGINE_PP_IS_PAREN_CHECK(...) ENGINE_PP_IS_PAREN_CHECK_N(__VA_ARGS__, 0, )
#define ENGINE_PP_IS_PAREN_CHECK_N(x, n, ...) n
#define ENGINE_PP_IS_PAREN_PROBE(...) ~, 1,

#define ENGINE_RECORD_MEMBER(entry) ENGINE_PP_CAT(ENGINE_RECORD_MEMBER_, ENGINE_PP_IS_PAREN(entry))(entry)
#define ENGINE_RECORD_MEMBER_0(member) visitor(#member, self.member, ::engine::json::MemberOptions{});
#define ENGINE_RECORD_MEMBER_1(entry) ENGINE_RECORD_MEMBER_WITH entry
#define ENGINE_RECORD_MEMBER_WITH(member, ...) visitor(#member, self.member, ::engine::json::MakeOptions(__VA_ARGS__));

// Lists a record's members, in the order they are written. An entry is a member name, or (member, options...) where
// an option is the member's own JSON name ("name"), engine::json::WriteOnly, engine::json::NullWhenEmpty or
// engine::json::SkipNullEntries.
#define RECORD(...)                                                                                                    \
    template <class EngineSelf, class EngineVisitor>                                                                   \
    static void EngineVisitMembers(EngineSelf& self, EngineVisitor& visitor) {                                         \
        ENGINE_PP_FOR_EACH(ENGINE_RECORD_MEMBER, __VA_ARGS__)                                                          \
    }

#define ENGINE_ENUM_ENTRY(name) ::engine::EnumEntry<EngineEnumType>{EngineEnumType::name, #name},

// Names the values of an enumeration, at namespace scope beside it. Reading accepts a name (ignoring case) or a
// number; values are written as numbers, and as names when they are the keys of a map.
#define ENUM_NAMES(Type, ...)                                                                                          \
    [[maybe_unused]] constexpr auto EngineEnumNames(Type*) {                                                           \
        using EngineEnumType = Type;                                                                                   \
        return std::array{ENGINE_PP_FOR_EACH(ENGINE_ENUM_ENTRY, __VA_ARGS__)};                                         \
    }                                                                                                                  \
    [[maybe_unused]] constexpr std::string_view EngineEnumTypeName(Type*) { return #Type; }
