/*
 * Gives each object its own id and a shared life record, which the destructor marks dead for the
 * handles still holding it.
 */
#include "engine/core/object.h"

#include <atomic>
#include <cxxabi.h>
#include <typeinfo>

namespace engine {
namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : life_(std::make_shared<Life>()), id_(nextId++) { life_->Target = this; }

Object::~Object() {
    life_->Alive = false;
    life_->Target = nullptr;
}

std::string Object::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    // The demangled name is allocated with malloc, hence std::free; on failure the mangled one is
    // returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

} // namespace engine
