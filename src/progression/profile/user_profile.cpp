/*
 * Reads and writes the profile as a JSON object. A null value or an absent member leaves the
 * target's fields as they were, while any other value that is not an object fails the read.
 */
#include "progression/profile/user_profile.h"

#include "engine/json/json.h"

namespace marlow {

void JsonRead(const engine::json::Reader& in, UserProfile& out) {
    if (in.IsNull()) return;
    if (!in.IsObject()) {
        in.Fail("expected an object");
        return;
    }
    if (auto name = in.Member("userName"); name.Present()) name.Read(out.userName);
    if (auto avatar = in.Member("idAvatar"); avatar.Present()) avatar.Read(out.idAvatar);
}

void JsonWrite(engine::json::Writer out, const UserProfile& value) {
    out.SetObject();
    out.Member("userName").Write(value.userName);
    out.Member("idAvatar").Write(value.idAvatar);
    out.Member("IsChanged").SetBool(value.IsChanged());
}

} // namespace marlow
