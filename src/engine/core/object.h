// The base of everything the scene owns, and the weak handle that keeps a reference to one safely.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when a dead handle is followed: a bug in the caller, reported instead of touching freed memory.
class DeadRefError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Object {
public:
    // Shared between an object and every handle to it; outlives the object so handles can tell it is gone.
    struct Life {
        Object* Target = nullptr;
        bool Alive = true;
    };

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object has been destroyed (scene objects: at the end of the frame in which Destroy was called).
    bool Alive() const { return life_->Alive; }
    uint64_t InstanceId() const { return id_; }
    const std::shared_ptr<Life>& LifeHandle() const { return life_; }

    // The demangled class name, for logs.
    std::string TypeName() const;

protected:
    // Lets handles see the object as gone before its memory is released.
    void MarkDead() { life_->Alive = false; }

private:
    std::shared_ptr<Life> life_;
    uint64_t id_;
};

// A weak handle: tests false once its object is destroyed, and throws (never dangles) when followed then.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target) : life_(target.LifeHandle()), ptr_(&target) {}
    Ref(T* target) {
        if (target) *this = Ref(*target);
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : life_(other.Life()), ptr_(other.Raw()) {}

    explicit operator bool() const { return life_ && life_->Alive; }
    // The object, or null when it is gone.
    T* Get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return &Follow(); }
    T& operator*() const { return Follow(); }

    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* other) const { return Get() == other; }

    // For conversions and containers; not for following.
    const std::shared_ptr<Object::Life>& Life() const { return life_; }
    T* Raw() const { return ptr_; }

private:
    T& Follow() const {
        if (!*this) throw DeadRefError(ptr_ ? "followed a handle to a destroyed object" : "followed an empty handle");
        return *ptr_;
    }

    std::shared_ptr<Object::Life> life_;
    T* ptr_ = nullptr;
};

// A handle to an object of a derived type, or an empty one.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

} // namespace engine
