// The table of translations as read from its CSV text: one row of texts per key, one column per language.
//
//     Key,en,br,ru
//     setting_music,Music,Música,Музыка
//     setting_copied,"Copied, ""ID""",...      quoted stretches hold commas; "" is one quote
//     # a comment line                          \n, \t, \r and \\ are escapes inside a text
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlow {

// Orders language codes without regard to ASCII case, so "RU" finds the texts of "ru".
struct LanguageCodeLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

struct LocalizationTable {
    // A language code to the text, codes compared without regard to case.
    using Row = std::map<std::string, std::string, LanguageCodeLess>;

    std::map<std::string, Row, std::less<>> Rows;
    // The header's language codes in column order, each once (compared with case).
    std::vector<std::string> Languages;
};

// The table of a CSV text, or the error line that explains why it has none.
struct LocalizationParse {
    std::optional<LocalizationTable> Table;
    std::string Error;
};
LocalizationParse ParseLocalizationCsv(std::string_view text);

// The cells of one line: commas separate them; a double quote (anywhere) opens a stretch in which commas are text
// and "" is one quote, and the next lone quote closes it. The quotes are not kept.
std::vector<std::string> SplitCsvLine(std::string_view line);
// \\, \n, \r and \t replaced, left to right; a backslash before anything else (or at the end) stays.
std::string UnescapeText(std::string_view cell);
// Without the ASCII white space at both ends.
std::string_view TrimText(std::string_view text);

} // namespace marlow
