// Sets an enumeration member of a record from a value name, found by the member's name.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/json/record.h"

namespace marlow {

class EnumFieldFinder {
public:
    // True when the record has an enumeration member of that name and the text names one of its values (any case).
    template <class T>
    static bool SetEnumFieldByName(T* targetObject, std::string_view fieldName, std::string_view enumValueString) {
        if (!targetObject || fieldName.empty() || enumValueString.empty()) {
            engine::Log::Error("Thông tin đầu vào không hợp lệ.");
            return false;
        }
        bool found = false;
        bool set = false;
        std::string enumName;
        auto visitor = [&](std::string_view name, auto& member, engine::json::MemberOptions) {
            using M = std::remove_cvref_t<decltype(member)>;
            if constexpr (std::is_enum_v<M>) {
                if (found || name != fieldName) return;
                found = true;
                enumName = TypeName<M>();
                if (auto value = engine::ParseEnum<M>(enumValueString)) {
                    member = *value;
                    set = true;
                }
            }
        };
        if constexpr (requires { T::EngineVisitMembers(*targetObject, visitor); })
            T::EngineVisitMembers(*targetObject, visitor);
        if (!found) {
            engine::Log::Warning("Không tìm thấy trường Enum nào có tên '{}' trong '{}'.", fieldName, TypeName<T>());
            return false;
        }
        if (!set) {
            engine::Log::Error("Giá trị '{}' không hợp lệ cho Enum '{}'.", enumValueString, enumName);
            return false;
        }
        return true;
    }

    // The unqualified name of a type, for messages ("GameConfig").
    template <class T>
    static std::string TypeName() {
        std::string_view pretty = __PRETTY_FUNCTION__;
        auto start = pretty.find("T = ");
        if (start == std::string_view::npos) return "?";
        pretty.remove_prefix(start + 4);
        pretty = pretty.substr(0, pretty.find_first_of(";]"));
        auto colon = pretty.rfind("::");
        if (colon != std::string_view::npos) pretty.remove_prefix(colon + 2);
        return std::string(pretty);
    }
};

} // namespace marlow
