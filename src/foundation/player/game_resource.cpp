#include "foundation/player/game_resource.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/json/json.h"

namespace marlow {

void JsonRead(const engine::json::Reader& in, GameResource& out) {
    if (in.IsNull()) return;
    if (!in.IsObject()) {
        in.Fail("expected an object");
        return;
    }
    if (auto value = in.Member("Value"); value.Present()) {
        // An amount beyond a float's range would be held as an infinity, which the next save writes as null: the
        // save keeps the amount it had, and the damaged file is reported.
        double amount = 0;
        if (value.ReadDouble(amount)) {
            if (std::abs(amount) <= std::numeric_limits<float>::max())
                out.Value = static_cast<float>(amount);
            else
                value.Fail(fmt::format("{:g} does not fit an amount", amount));
        }
    }
    if (auto type = in.Member("resourceType"); type.Present()) type.Read(out.resourceType);
}

void JsonWrite(engine::json::Writer out, const GameResource& value) {
    out.SetObject();
    out.Member("Value").Write(value.Value);
    out.Member("resourceType").Write(value.resourceType);
    out.Member("IsChanged").SetBool(value.IsChanged());
}

} // namespace marlow
