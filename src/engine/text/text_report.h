// What text reports about content faults: a glyph that no font has, text that overflows its box, an unknown sprite.
#pragma once

#include <functional>
#include <string>

namespace engine::text {

enum class TextIssue { MissingGlyph, Overflow, MissingSprite };

struct TextReport {
    TextIssue Issue = TextIssue::MissingGlyph;
    std::string Message; // the same words as the log line, without the "[Text] " tag
};

// Every report is logged as a warning beginning "[Text] " and handed to the handler, when one is set (the playtest
// tool collects them this way). Setting an empty handler removes it.
using TextReportHandler = std::function<void(const TextReport&)>;
void SetTextReportHandler(TextReportHandler handler);

void ReportTextIssue(TextIssue issue, std::string message);

} // namespace engine::text
