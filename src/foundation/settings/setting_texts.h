// What the settings popup writes and builds from the settings: volume labels, the short user id, the support
// mail link, and how far the panel shrinks to fit a small screen.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace marlow {

struct SupportMailFacts {
    std::string ProductName;
    std::string AppVersion;
    std::string UserId;
    std::string DeviceModel;
    std::string OperatingSystem;
};

class SettingTexts {
public:
    // Ids of this many characters or more are cut to their first 8 and last 4.
    static constexpr size_t ShortUserIdFrom = 15;

    // "Off" (in the current language) at 0 or less, else the percentage rounded half to even: 0.125 gives "12%".
    static std::string SliderLabel(float value);
    // "0f3c9a1e…7b2d" for a long id; a short or empty one whole.
    static std::string ShortUserId(std::string_view userId);
    // Every byte but the unreserved characters (letters, digits, "-", ".", "_", "~") as %XX.
    static std::string PercentEncode(std::string_view text);
    // A mailto link on a phone; on a desktop the web-mail compose page when one is configured, else mailto too.
    static std::string SupportLink(std::string_view address, std::string_view webMailBase, bool mobile,
                                   const SupportMailFacts& facts);
    // The uniform scale that fits a panel of `panel` units into `maxFill` of the area `parent`: at most 1, and none
    // (the panel is left as it is) when any of the sizes is not positive.
    static std::optional<float> FitScale(glm::vec2 parent, glm::vec2 panel, glm::vec2 maxFill = {0.92f, 0.9f});
};

} // namespace marlow
