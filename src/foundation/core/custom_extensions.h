// Text to enumeration with a fallback to the member named none, a backwards visit of an array, and making an
// object of a class chosen by name.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/json/record.h"

namespace marlow {

struct CustomExtensions {
    // The member named by the text, ignoring case (a decimal number gives that value, named or not); when that
    // fails, the member named "NONE" in any case. An enumeration without one throws std::invalid_argument.
    template <engine::NamedEnum E>
    static E ToEnum(std::string_view value) {
        if (auto parsed = engine::ParseEnum<E>(value)) return *parsed;
        for (const auto& entry : engine::EnumEntries<E>())
            if (engine::detail::EqualsIgnoringCase(entry.Name, "NONE")) return entry.Value;
        throw std::invalid_argument(std::string("no member is named \"") + std::string(value) +
                                    "\" and the enumeration has no None");
    }

    // Calls the action on every element from the last to the first.
    template <std::ranges::random_access_range Array, class Action>
    static void ForEach(Array& parent, Action&& action) {
        for (auto i = std::ranges::ssize(parent); i-- > 0;)
            action(std::ranges::begin(parent)[i]);
    }

    // Makes an object of the class registered under the name with the constructor whose parameters match the
    // arguments' types exactly. An unknown name gives null; a known one without a matching constructor throws
    // std::invalid_argument.
    template <class Base>
    static std::shared_ptr<Base> GetInstance(const std::string& strFullyQualifiedName,
                                             const std::vector<std::any>& argus = {}) {
        auto& constructors = Constructors<Base>();
        auto found = constructors.find(strFullyQualifiedName);
        if (found == constructors.end()) return nullptr;
        for (const auto& constructor : found->second)
            if (auto made = constructor(argus)) return made;
        throw std::invalid_argument("no constructor of " + strFullyQualifiedName + " takes these arguments");
    }

    // Makes a class constructible by name, with one of its constructors; register each constructor wanted.
    template <class Base, class T, class... Args>
    static void RegisterClass(const std::string& fullyQualifiedName) {
        Constructors<Base>()[fullyQualifiedName].push_back(
            [](const std::vector<std::any>& argus) -> std::shared_ptr<Base> {
                if (argus.size() != sizeof...(Args)) return nullptr;
                return Make<Base, T, Args...>(argus, std::index_sequence_for<Args...>{});
            });
    }

private:
    template <class Base>
    using Constructor = std::function<std::shared_ptr<Base>(const std::vector<std::any>&)>;

    template <class Base>
    static std::map<std::string, std::vector<Constructor<Base>>>& Constructors() {
        static std::map<std::string, std::vector<Constructor<Base>>> constructors;
        return constructors;
    }

    template <class Base, class T, class... Args, size_t... I>
    static std::shared_ptr<Base> Make(const std::vector<std::any>& argus, std::index_sequence<I...>) {
        (void)argus; // unused by a constructor without parameters
        if (!((argus[I].type() == typeid(Args)) && ...)) return nullptr;
        return std::make_shared<T>(std::any_cast<const Args&>(argus[I])...);
    }
};

} // namespace marlow
