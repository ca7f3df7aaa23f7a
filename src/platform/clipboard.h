// The system clipboard (through SDL once the window is up); without a window, a clipboard of this process.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Clipboard {
public:
    static void SetText(std::string_view text);
    static std::string Text();
};

} // namespace platform
