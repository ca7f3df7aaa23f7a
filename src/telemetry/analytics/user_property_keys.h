// The names of the analytics user properties the game sets.
#pragma once

#include <string_view>

namespace marlow {

struct UserPropertyKeys {
    static constexpr std::string_view UserAlias = "user_alias";
    static constexpr std::string_view ActiveDay = "active_day_n";
    static constexpr std::string_view MediaSource = "media_source";
    static constexpr std::string_view Campaign = "campaign";
};

} // namespace marlow
