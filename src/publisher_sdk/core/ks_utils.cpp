#include "publisher_sdk/core/ks_utils.h"

#include <cxxabi.h>

#include "engine/core/format.h"
#include "engine/ui/canvas.h"
#include "platform/device.h"
#include "platform/md5.h"
#include "publisher_sdk/core/ks_log_helper.h"
#include "publisher_sdk/core/ks_singleton.h"

namespace KestrelSDK::Utils {

namespace detail {
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? std::string(name.get()) : std::string(type.name());
    // Template arguments may hold "::" too; the type's own name is what follows the last one before them.
    const size_t angle = full.find('<');
    const size_t colon = full.rfind("::", angle);
    return colon == std::string::npos ? full : full.substr(colon + 2);
}
} // namespace detail

std::string KSUtils::FormatObject(const KSValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    return KSValueText(value);
}

tsl::ordered_map<std::string, std::string> KSUtils::ToStringDictionary(const KSParams& values) {
    tsl::ordered_map<std::string, std::string> texts;
    for (const auto& [key, value] : values)
        texts[key] = KSValueText(value);
    return texts;
}

float KSUtils::GetScreenDensity() {
    // A phone reports its display metrics; this desktop has none, so every call takes the fallback and says so.
    KSLogHelper::Warning("[MREC] GetScreenDensity failed: no display metrics on this device");
    // 160 dots per inch is the density of one.
    const float dpi = platform::Device::ScreenDpi();
    return dpi > 0 ? dpi / 160.0f : 1.0f;
}

glm::vec2 KSUtils::GetMRecSize() {
    const float d = GetScreenDensity();
    return {300 * d, 250 * d};
}

glm::vec2 KSUtils::ScreenToMRecPosMax(glm::vec2 point) {
    const float d = GetScreenDensity();
    const engine::ui::Rect safe = engine::ui::Screen::SafeArea();
    const float x = (point.x - safe.Min.x) / d - MRecHalfWidthDp;
    const float y = (safe.Min.y + safe.Size.y - point.y) / d - MRecHalfHeightDp;
    return {x, y};
}

glm::vec2 KSUtils::ScreenToMRecPosAdmob(glm::vec2 point) {
    const float d = GetScreenDensity();
    const float h = float(engine::ui::Screen::Size().y);
    return {point.x / d - MRecHalfWidthDp, (h - point.y) / d - MRecHalfHeightDp};
}

std::string KSUtils::GetDeviceId() {
    const std::string id = platform::Device::UniqueId();
    if (id.empty()) {
        KSLogHelper::Error("[AdMob] Failed to get device ID: the device has no id");
        return "UNKNOWN";
    }
    return platform::Md5Hex(id, true);
}

} // namespace KestrelSDK::Utils
