#include "foundation/core/m_logger.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace marlow {

namespace {
// A colour channel as a byte: clamped, then rounded to the nearest (ties to even).
int ToByte(float channel) { return static_cast<int>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }
} // namespace

void MLogger::Exception(const std::exception& exception) { engine::Log::Error(exception.what()); }

std::string MLogger::Colored(std::string_view mess, const glm::vec4& color) {
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", ToByte(color.r), ToByte(color.g), ToByte(color.b),
                       mess);
}

} // namespace marlow
