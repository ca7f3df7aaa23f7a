// Guards for programming errors: each raises an exception that names what was wrong.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/format.h"
#include "engine/core/object.h"

namespace marlow {

// A required reference was missing or its object destroyed.
class ArgumentNullError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An operation was called in a state that does not allow it.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Predicates {
public:
    Predicates() = delete;

    static constexpr std::string_view DefaultStateMessage =
        "Operation is not valid due to the current state of the object.";

    // The reference when its object exists and is not destroyed; otherwise throws ArgumentNullError.
    template <class T>
    static const engine::Ref<T>& CheckNotNull(const engine::Ref<T>& reference, std::string_view message = {}) {
        if (!reference) throw ArgumentNullError(std::string(message));
        return reference;
    }
    template <class T>
    static T* CheckNotNull(T* reference, std::string_view message = {}) {
        if (!reference) throw ArgumentNullError(std::string(message));
        if constexpr (std::is_base_of_v<engine::Object, T>)
            if (!reference->Alive()) throw ArgumentNullError(std::string(message));
        return reference;
    }

    static void CheckState(bool expression) { CheckState(expression, DefaultStateMessage); }
    static void CheckState(bool expression, std::string_view message) {
        if (!expression) throw InvalidOperationError(std::string(message));
    }
    // The message is formatted ("{0} of {1:D2}") whether or not the state holds, by the formatter that never throws:
    // a bad template leaves its placeholder as written.
    template <class First, class... Rest>
    static void CheckState(bool expression, std::string_view messageTemplate, const First& first, const Rest&... rest) {
        std::string message = engine::Format(messageTemplate, first, rest...);
        CheckState(expression, message);
    }
};

} // namespace marlow
