// A multicast event: listeners are called in the order they were added, from a snapshot taken when it is raised.
#pragma once

#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

namespace detail {
// Identifies a member function so that (owner, method) can be removed again.
struct MethodKey {
    std::array<unsigned char, 2 * sizeof(void*)> Bytes{};
    bool Set = false;
    template <class M>
    static MethodKey Of(M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*));
        MethodKey key;
        std::memcpy(key.Bytes.data(), &method, sizeof(M));
        key.Set = true;
        return key;
    }
    bool operator==(const MethodKey&) const = default;
};
void ReportListenerFailure(const char* what);
} // namespace detail

// Returned by Add for listeners without an owner; Remove(token) takes them off.
using ListenerToken = uint64_t;

template <class... Args>
class Event {
public:
    // A listener that lapses when its owner is destroyed, removable by (owner, method).
    template <class Owner>
    void Add(Owner& owner, void (Owner::*method)(Args...)) {
        Owner* target = &owner;
        Push(owner.LifeHandle(), detail::MethodKey::Of(method),
             [target, method](Args... args) { (target->*method)(args...); });
    }
    template <class Owner>
    void Remove(Owner& owner, void (Owner::*method)(Args...)) {
        auto key = detail::MethodKey::Of(method);
        std::erase_if(listeners_,
                      [&](const auto& l) { return l->Owner.lock() == owner.LifeHandle() && l->Key == key; });
    }

    // A callable that lapses with the owner; removed with RemoveAll(owner).
    template <class Owner, class F>
        requires std::is_invocable_v<F, Args...>
    void Add(Owner& owner, F callable) {
        Push(owner.LifeHandle(), {}, std::function<void(Args...)>(std::move(callable)));
    }

    // A callable without an owner; it stays until Remove(token) or Clear.
    template <class F>
        requires std::is_invocable_v<F, Args...>
    ListenerToken Add(F callable) {
        Push(nullptr, {}, std::function<void(Args...)>(std::move(callable)));
        return listeners_.back()->Token;
    }
    void Remove(ListenerToken token) {
        std::erase_if(listeners_, [&](const auto& l) { return l->Token == token; });
    }

    void RemoveAll(const Object& owner) {
        std::erase_if(listeners_, [&](const auto& l) { return l->Owner.lock() == owner.LifeHandle(); });
    }
    void Clear() { listeners_.clear(); }

    // Counts the listeners whose owners are still alive.
    size_t Count() const {
        size_t count = 0;
        for (const auto& l : listeners_)
            if (l->Live()) ++count;
        return count;
    }
    bool Empty() const { return Count() == 0; }

    // Calls a snapshot of the listeners in order. One that throws is logged and the rest still run;
    // one whose owner dies during the raise is skipped.
    void Raise(Args... args) {
        std::erase_if(listeners_, [](const auto& l) { return !l->Live(); });
        auto snapshot = listeners_;
        for (const auto& listener : snapshot) {
            if (!listener->Live()) continue;
            try {
                listener->Call(args...);
            } catch (const std::exception& error) { detail::ReportListenerFailure(error.what()); }
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Listener {
        std::weak_ptr<Object::Life> Owner;
        bool HasOwner = false;
        detail::MethodKey Key;
        ListenerToken Token = 0;
        std::function<void(Args...)> Call;
        bool Live() const {
            if (!HasOwner) return true;
            auto life = Owner.lock();
            return life && life->Alive;
        }
    };

    void Push(const std::shared_ptr<Object::Life>& owner, detail::MethodKey key, std::function<void(Args...)> call) {
        auto listener = std::make_shared<Listener>();
        listener->Owner = owner;
        listener->HasOwner = owner != nullptr;
        listener->Key = key;
        listener->Token = ++nextToken_;
        listener->Call = std::move(call);
        listeners_.push_back(std::move(listener));
    }

    std::vector<std::shared_ptr<Listener>> listeners_;
    ListenerToken nextToken_ = 0;
};

} // namespace engine
