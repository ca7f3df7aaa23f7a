// Small guards for texts that may be missing or blank. A missing text is an empty optional or a null pointer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marlow::StringExtensions {

// A text that may be missing, as the guards below take it.
class MaybeText {
public:
    MaybeText(std::nullopt_t) {}
    MaybeText(const char* text) : present_(text != nullptr), text_(text ? text : "") {}
    MaybeText(std::string_view text) : present_(true), text_(text) {}
    MaybeText(const std::string& text) : present_(true), text_(text) {}
    MaybeText(const std::optional<std::string>& text)
        : present_(text.has_value()), text_(text ? std::string_view(*text) : std::string_view()) {}

    bool Present() const { return present_; }
    std::string_view Text() const { return text_; }

private:
    bool present_ = false;
    std::string_view text_;
};

// True for a missing or empty text, or one of white space only (Unicode spaces included).
bool IsNullOrWhiteSpace(MaybeText val);
inline bool IsNullOrEmpty(MaybeText value) { return value.Text().empty(); }
inline bool IsBlank(MaybeText val) { return IsNullOrWhiteSpace(val); }
// The text, or the empty text when there is none.
inline std::string OrEmpty(MaybeText val) { return std::string(val.Text()); }
// No text when the text is blank, otherwise the text.
std::optional<std::string> OrNull(MaybeText val);

} // namespace marlow::StringExtensions
