/*
 * Logs each text issue, then hands it to the single replaceable handler held here.
 */
#include "engine/text/text_report.h"

#include "engine/core/log.h"

namespace engine::text {
namespace {

TextReportHandler& Handler() {
    static TextReportHandler handler;
    return handler;
}

} // namespace

void SetTextReportHandler(TextReportHandler handler) { Handler() = std::move(handler); }

void ReportTextIssue(TextIssue issue, std::string message) {
    Log::Warning("[Text] {}", message);
    // Moves the message away, so the log call has to come first.
    if (Handler()) Handler()(TextReport{issue, std::move(message)});
}

} // namespace engine::text
