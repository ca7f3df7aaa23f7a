#include "foundation/player/game_resource.h"

#include "engine/json/json.h"

namespace marlow {

void JsonRead(const engine::json::Reader& in, GameResource& out) {
    if (in.IsNull()) return;
    if (!in.IsObject()) {
        in.Fail("expected an object");
        return;
    }
    // An amount beyond a float's range is reported and the wallet keeps what it had.
    if (auto value = in.Member("Value"); value.Present()) value.ReadFloat(out.Value);
    if (auto type = in.Member("resourceType"); type.Present()) type.Read(out.resourceType);
}

void JsonWrite(engine::json::Writer out, const GameResource& value) {
    out.SetObject();
    out.Member("Value").Write(value.Value);
    out.Member("resourceType").Write(value.resourceType);
    out.Member("IsChanged").SetBool(value.IsChanged());
}

} // namespace marlow
