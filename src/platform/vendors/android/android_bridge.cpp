#include "platform/vendors/android/android_bridge.h"

#include <fmt/format.h>

#include <map>

namespace platform::android {
namespace {

std::map<std::string, std::shared_ptr<JavaClassImpl>>& Classes() {
    static std::map<std::string, std::shared_ptr<JavaClassImpl>> classes;
    return classes;
}

// The one activity of the game, a plain object.
class Activity : public JavaProxy {
public:
    Activity() : JavaProxy("android.app.Activity") {}
    JavaValue Invoke(const std::string& methodName, const JavaArgs& arguments) override {
        return DefaultInvoke(methodName, arguments);
    }
};

class PlayerClass : public JavaClassImpl {
public:
    // The player offers no static methods, so whatever name is asked for ends in this exception.
    JavaValue CallStatic(const std::string& method, const JavaArgs&) override {
        throw JavaException(fmt::format("java.lang.NoSuchMethodError: {}.{}", Player::ClassName, method));
    }
    JavaValue GetStatic(const std::string& field) override {
        if (field == Player::CurrentActivityField) return activity;
        return JavaClassImpl::GetStatic(field);
    }
    // Stored as the base pointer type, the alternative that JavaValue readers look for. The same
    // object is handed out on each read, so "equals" holds between two reads.
    JavaValue activity = std::shared_ptr<JavaProxy>(std::make_shared<Activity>());
};

// Held apart from the registry, so taking the class off and registering it again brings back the
// same activity.
std::shared_ptr<PlayerClass>& ThePlayer() {
    static std::shared_ptr<PlayerClass> player;
    return player;
}

} // namespace

// The visitor picks its branch by type at compile time. A null proxy pointer gives the same empty
// text as a null value.
std::string ToJavaString(const JavaValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, std::shared_ptr<JavaProxy>>)
                return v ? v->InterfaceName() : "";
            else
                return fmt::format("{}", v);
        },
        value);
}

// Nothing is converted: the number 1 and the string "true" both throw, and so does null.
bool BooleanValue(const JavaValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag;
    throw JavaException("java.lang.ClassCastException: not a java.lang.Boolean: " + ToJavaString(value));
}

JavaValue JavaProxy::DefaultInvoke(const std::string& methodName, const JavaArgs& arguments) {
    if (methodName == "toString") return interfaceName_ + "$Proxy";
    // Keeps the low 31 bits of the address, so the result is never negative and stays the same for
    // the object's lifetime: 0xF0001000 gives 0x70001000.
    if (methodName == "hashCode") return static_cast<int32_t>(reinterpret_cast<uintptr_t>(this) & 0x7fffffff);
    if (methodName == "equals") {
        // Equality is identity. A missing argument or one that is not a proxy gives false instead
        // of throwing.
        const auto* other = arguments.empty() ? nullptr : std::get_if<std::shared_ptr<JavaProxy>>(&arguments[0]);
        return other && other->get() == this;
    }
    return std::monostate{};
}

JavaValue JavaClassImpl::GetStatic(const std::string& field) {
    throw JavaException("java.lang.NoSuchFieldError: " + field);
}

JavaClass::JavaClass(const std::string& name) : name_(name) {
    auto it = Classes().find(name);
    if (it == Classes().end() || !it->second) throw JavaException("java.lang.ClassNotFoundException: " + name);
    // The handle shares ownership, so it keeps working on this implementation even if the name is
    // later removed or registered anew.
    impl_ = it->second;
}

JavaValue JavaClass::CallStatic(const std::string& method, const JavaArgs& arguments) const {
    return impl_->CallStatic(method, arguments);
}

JavaValue JavaClass::GetStatic(const std::string& field) const { return impl_->GetStatic(field); }

void JavaClass::Register(const std::string& name, std::shared_ptr<JavaClassImpl> impl) {
    if (impl)
        Classes()[name] = std::move(impl);
    else
        Classes().erase(name);
}

bool JavaClass::Exists(const std::string& name) { return Classes().contains(name); }

void Player::EnsureRegistered() {
    if (!ThePlayer()) ThePlayer() = std::make_shared<PlayerClass>();
    // A class already registered under this name is left in place, so a test's own player is not
    // overwritten.
    if (!JavaClass::Exists(ClassName)) JavaClass::Register(ClassName, ThePlayer());
}

} // namespace platform::android
