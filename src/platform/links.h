// Opens web, mail and store links with the desktop's own handler, started directly (no shell ever sees the link).
// Links of any other scheme are refused. Every attempt is logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Links {
public:
    // True when the link was handed to the desktop (or to the opener set for tests).
    static bool Open(std::string_view url);
    // An http, https, mailto or market link without spaces or control characters.
    static bool IsAllowed(std::string_view url);
    // Tests and the playtest tool take the links instead of the desktop; an empty opener restores the desktop's.
    using Opener = std::function<bool(const std::string& url)>;
    static void SetOpener(Opener opener);
};

} // namespace platform
