/*
 * Pure text and size helpers that work from their arguments alone, apart from the "off" label,
 * which comes from the localization. SupportLink builds on PercentEncode to place free text in a
 * link.
 */
#include "foundation/settings/setting_texts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "foundation/localization/localization_manager.h"

namespace marlow {

// A volume just above 0 is not "off": 0.004 gives 0.4, which rounds to "0%".
std::string SettingTexts::SliderLabel(float value) {
    if (value <= 0) return Loc::Get("setting_off");
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return fmt::format("{}%", static_cast<long long>(std::nearbyint(static_cast<double>(value) * 100.0)));
}

std::string SettingTexts::ShortUserId(std::string_view userId) {
    // Lengths are in bytes. An id of 14 stays whole, one of 15 shows 12 of its characters; the
    // limit also keeps both cuts in range and apart.
    if (userId.size() < ShortUserIdFrom) return std::string(userId);
    return fmt::format("{}…{}", userId.substr(0, 8), userId.substr(userId.size() - 4));
}

std::string SettingTexts::PercentEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // A plain char may be negative, which isalnum must not be given; the byte 0xC3 is written
        // as "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~')
            out.push_back(c);
        else
            out += fmt::format("%{:02X}", byte);
    }
    return out;
}

std::string SettingTexts::SupportLink(std::string_view address, std::string_view webMailBase, bool mobile,
                                      const SupportMailFacts& facts) {
    // Encoded before it is placed, so a space or "&" in a product name cannot end the field early.
    const std::string subject = PercentEncode(fmt::format("[{}] Support v{}", facts.ProductName, facts.AppVersion));
    const std::string body =
        PercentEncode(fmt::format("\n\n---\nVersion: {}\nUser ID: {}\nDevice: {} ({})", facts.AppVersion, facts.UserId,
                                  facts.DeviceModel, facts.OperatingSystem));
    if (mobile || webMailBase.empty()) return fmt::format("mailto:{}?subject={}&body={}", address, subject, body);
    // The base is joined as it stands, so it must already end in "?" or "&".
    return fmt::format("{}view=cm&fs=1&to={}&su={}&body={}", webMailBase, PercentEncode(address), subject, body);
}

std::optional<float> SettingTexts::FitScale(glm::vec2 parent, glm::vec2 panel, glm::vec2 maxFill) {
    const glm::vec2 room = parent * maxFill;
    // Rejecting sizes of 0 or less also keeps the divisions below defined.
    if (room.x <= 0 || room.y <= 0 || panel.x <= 0 || panel.y <= 0) return std::nullopt;
    // The tighter side wins: room 920 x 720 and a panel of 800 x 900 give 1.15 and 0.8, so the
    // scale is 0.8.
    return std::min({1.0f, room.x / panel.x, room.y / panel.y});
}

} // namespace marlow
