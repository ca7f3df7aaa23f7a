// MD5 digests, for identifiers that the publisher's services expect in that form (not for security).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

std::array<std::uint8_t, 16> Md5(std::string_view data);
// 32 hexadecimal digits, two for each byte.
std::string Md5Hex(std::string_view data, bool upperCase = false);

} // namespace platform
