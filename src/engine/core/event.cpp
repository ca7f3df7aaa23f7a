/*
 * Logs the text of an exception that Event::Raise caught.
 */
#include "engine/core/event.h"

namespace engine::detail {

void ReportListenerFailure(const char* what) { Log::Error("[Event] a listener failed: {}", what); }

} // namespace engine::detail
