// The player's display name and avatar, kept in the player record; observers (the profile bar) hear when either
// changes.
#pragma once

#include <string>

#include "foundation/core/observable.h"

namespace engine::json {
class Reader;
class Writer;
} // namespace engine::json

namespace marlow {

class UserProfile : public Observable {
public:
    std::string userName;
    // Index into the avatar list.
    int32_t idAvatar = 0;
};

// Stored as "userName", "idAvatar" and the observable's "IsChanged" flag, which is written but never read back.
void JsonRead(const engine::json::Reader& in, UserProfile& out);
void JsonWrite(engine::json::Writer out, const UserProfile& value);

} // namespace marlow
