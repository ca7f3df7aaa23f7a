/*
 * Computes an MD5 digest in one init, update and final pass, and spells its 16 bytes as
 * hexadecimal text.
 */
#include "platform/md5.h"

#include <md5.h>

#include <fmt/format.h>

namespace platform {

std::array<std::uint8_t, 16> Md5(std::string_view data) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    std::array<std::uint8_t, 16> digest{};
    MD5Final(digest.data(), &context);
    return digest;
}

std::string Md5Hex(std::string_view data, bool upperCase) {
    std::string hex;
    // Padded to two digits, so byte 0x0A gives "0a" and the length stays 32.
    for (std::uint8_t byte : Md5(data))
        hex += upperCase ? fmt::format("{:02X}", byte) : fmt::format("{:02x}", byte);
    return hex;
}

} // namespace platform
