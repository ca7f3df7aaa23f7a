/*
 * Turns a hexadecimal colour code into four floats: the length is checked first, then characters
 * become digits, and the digits are combined into channels.
 */
#include "foundation/core/color_extensions.h"

#include <array>

namespace marlow {

glm::vec4 ColorExtensions::ToColor(std::string_view code) {
    const glm::vec4 opaqueBlack(0, 0, 0, 1);
    const size_t n = code.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return opaqueBlack;
    std::array<int, 8> digits{};
    for (size_t i = 0; i < n; ++i) {
        char c = code[i];
        if (c >= '0' && c <= '9')
            digits[i] = c - '0';
        else if (c >= 'a' && c <= 'f')
            digits[i] = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digits[i] = c - 'A' + 10;
        else
            return opaqueBlack;
    }
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 1 and is overwritten only when the code has a fourth channel.
    glm::vec4 color(0, 0, 0, 1);
    for (size_t k = 0; k < channels; ++k) {
        // Multiplying by 17 equals writing the digit twice: 8 gives 136, as 88 does.
        int value = shortForm ? digits[k] * 17 : digits[2 * k] * 16 + digits[2 * k + 1]; // F in short form is FF
        color[static_cast<int>(k)] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

} // namespace marlow
