// The device's Java side as the game reaches it: classes found by name, their static methods and fields called
// with boxed values, and program objects that implement a Java interface (proxies), whose calls arrive as a method
// name and arguments. This desktop has no Java runtime: classes are stand-ins of our own, registered by name. A call
// that finds no class or no method throws, as the real bridge does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace platform::android {

class JavaProxy;

// A handle of a Java object: nothing (null), a boxed value, a string, or a proxy of ours.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, std::shared_ptr<JavaProxy>>;
using JavaArgs = std::vector<JavaValue>;

// A Java exception that reached the caller.
struct JavaException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The object's "toString" ("" for null, "true"/"false", decimal numbers).
std::string ToJavaString(const JavaValue& value);
// The object's "booleanValue"; throws for anything but a boxed boolean.
bool BooleanValue(const JavaValue& value);

// A program object that implements a Java interface. Every call of the interface arrives here.
class JavaProxy {
public:
    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    const std::string& InterfaceName() const { return interfaceName_; }
    virtual JavaValue Invoke(const std::string& methodName, const JavaArgs& arguments) = 0;

protected:
    // What every proxy answers by itself: "equals", "hashCode" and "toString"; null for anything else.
    JavaValue DefaultInvoke(const std::string& methodName, const JavaArgs& arguments);

private:
    std::string interfaceName_;
};

// A stand-in of one Java class.
class JavaClassImpl {
public:
    virtual ~JavaClassImpl() = default;
    // Throws JavaException for an unknown method.
    virtual JavaValue CallStatic(const std::string& method, const JavaArgs& arguments) = 0;
    virtual JavaValue GetStatic(const std::string& field);
};

// A handle of a Java class, as the engine's bridge gives it.
class JavaClass {
public:
    // Throws JavaException when no such class is on the device.
    explicit JavaClass(const std::string& name);
    JavaValue CallStatic(const std::string& method, const JavaArgs& arguments = {}) const;
    JavaValue GetStatic(const std::string& field) const;

    // Puts a class on the device (null takes it off).
    static void Register(const std::string& name, std::shared_ptr<JavaClassImpl> impl);
    static bool Exists(const std::string& name);

private:
    std::string name_;
    std::shared_ptr<JavaClassImpl> impl_;
};

// The engine's player class on the device and its current activity (null before the game has one).
struct Player {
    static constexpr const char* ClassName = "GantryPlayer";
    static constexpr const char* CurrentActivityField = "currentActivity";
    // Registers the player class with an activity of its own, once.
    static void EnsureRegistered();
};

} // namespace platform::android
