/*
 * Picks the text form by the type the value holds, at compile time for each alternative, so the
 * formatter never has to take std::monostate or a string.
 */
#include "publisher_sdk/core/ks_params.h"

#include "engine/core/format.h"

namespace KestrelSDK {

std::string KSValueText(const KSValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return engine::Format("{0}", v);
        },
        value);
}

} // namespace KestrelSDK
