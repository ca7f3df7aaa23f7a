/*
 * Builds the translation table from CSV text. ParseLocalizationCsv cuts the text into lines, takes
 * the languages from the header, then splits each entry into cells and stores their unescaped
 * texts under the key. Lines are cut before quotes are looked at, so a quoted cell cannot span two
 * lines; a break inside a text is written as an escape. Rows match language codes without regard
 * to ASCII case, while the language list is compared exactly.
 */
#include "foundation/localization/localization_table.h"

#include <algorithm>

namespace marlow {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Lines end with CR LF, LF or CR; empty ones are dropped.
std::vector<std::string_view> NonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // Runs one step past the last character, so that a final line without a line break is taken
    // too.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        if (i > start) lines.push_back(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

} // namespace

bool LanguageCodeLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

std::string_view TrimText(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> SplitCsvLine(std::string_view line) {
    // Starts with one cell, so even an empty line yields a cell and the parser may read cells[0]
    // unchecked. For example, a,"b, ""c""" gives two cells: a and b, "c". A quote left open takes
    // in the rest of the line, commas included.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c != '"') {
                cells.back().push_back(c);
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                cells.back().push_back('"');
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back().push_back(c);
        }
    }
    return cells;
}

std::string UnescapeText(std::string_view cell) {
    if (cell.find('\\') == std::string_view::npos) return std::string(cell);
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        // A backslash in last place has nothing to escape and is copied.
        if (cell[i] != '\\' || i + 1 == cell.size()) {
            out.push_back(cell[i]);
            continue;
        }
        switch (cell[i + 1]) {
        case '\\':
            out.push_back('\\');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        default:
            out.push_back('\\');
            continue; // the next character is read as itself
        }
        // Skips the second character of the pair, so \\n gives a backslash and an n, not a line
        // break.
        ++i;
    }
    return out;
}

LocalizationParse ParseLocalizationCsv(std::string_view text) {
    const auto lines = NonEmptyLines(text);
    // Comment lines count here, so a header followed only by them passes and gives a table without
    // rows.
    if (lines.size() < 2) return {.Error = "[Localization] CSV must have a header row and at least one entry."};

    // The header is read as it stands: " Key" is not "Key".
    const auto header = SplitCsvLine(lines[0]);
    // The first non-empty line has to be the header, so a comment placed above it fails this test;
    // "key" and "KEY" pass.
    if (header.size() < 2 || !EqualsIgnoringCase(header[0], "Key"))
        return {.Error = "[Localization] First column header must be 'Key'."};

    LocalizationTable table;
    std::vector<std::string> columns(header.size()); // the language of each column; empty: ignored
    for (size_t i = 1; i < header.size(); ++i) {
        columns[i] = std::string(TrimText(header[i]));
        if (!columns[i].empty() &&
            std::find(table.Languages.begin(), table.Languages.end(), columns[i]) == table.Languages.end())
            table.Languages.push_back(columns[i]);
    }

    for (size_t n = 1; n < lines.size(); ++n) {
        // Trimming the whole line also drops blanks after an unquoted last cell; blanks around the
        // other texts are kept.
        const std::string_view line = TrimText(lines[n]);
        if (line.empty() || line.front() == '#') continue;
        const auto cells = SplitCsvLine(line);
        const std::string key(TrimText(cells[0]));
        if (key.empty()) continue;
        LocalizationTable::Row row;
        // Cells beyond the header are ignored, and a short line leaves its missing languages
        // without an entry. Columns "ru" and "RU" share one entry, where the rightmost cell wins.
        for (size_t i = 1; i < std::min(cells.size(), columns.size()); ++i)
            if (!columns[i].empty()) row[columns[i]] = UnescapeText(cells[i]);
        table.Rows[key] = std::move(row); // a later line of the same key replaces the row whole
    }
    return {.Table = std::move(table)};
}

} // namespace marlow
