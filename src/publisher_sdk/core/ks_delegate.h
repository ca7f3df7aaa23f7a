// One member of the SDK's buses: a multicast callback that one side raises and the other subscribes.
//
//     KSEvent::InitEvent::OnSDKReady.Add(*this, &KSSDK::OnSDKReady);   // removable by (target, method)
//     if (KSEvent::InitEvent::OnSDKReady) KSEvent::InitEvent::OnSDKReady();
//
// Subscribers run in subscription order on the raising thread. Unlike the engine's events, an exception thrown by a
// subscriber stops the raise and reaches the raiser, which decides what a failing module means. A query member
// answers with its last subscriber's result. A subscriber that is a scene object lapses when it is destroyed.
// The buses hold no lock: subscribing happens on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace KestrelSDK {

template <class Signature>
class KSDelegate;

template <class R, class... Args>
class KSDelegate<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;
    using Token = uint64_t;

    // A member function of a target; the same (target, method) pair removes it again. Adding it twice calls it twice.
    template <class T>
    void Add(T& target, R (T::*method)(Args...)) {
        T* self = &target;
        Push(Key::Of(&target, method), LifeOf(target),
             [self, method](Args... args) -> R { return (self->*method)(std::forward<Args>(args)...); });
    }
    // Removes one subscription of the pair (the latest), as a multicast delegate does.
    template <class T>
    void Remove(T& target, R (T::*method)(Args...)) {
        const Key key = Key::Of(&target, method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->Id == key) {
                entries_.erase(std::next(it).base());
                return;
            }
    }

    // A free callable; removed with Remove(token).
    Token Add(Function function) {
        Push(Key{}, {}, std::move(function));
        return entries_.back().Number;
    }
    void Remove(Token token) {
        std::erase_if(entries_, [&](const Entry& e) { return e.Number == token; });
    }

    // Replaces every subscriber with this one (a module that owns the member outright).
    void Set(Function function) {
        entries_.clear();
        if (function) Add(std::move(function));
    }
    void Clear() { entries_.clear(); }

    bool HasSubscribers() const {
        for (const Entry& e : entries_)
            if (e.Live()) return true;
        return false;
    }
    explicit operator bool() const { return HasSubscribers(); }
    size_t Count() const {
        size_t n = 0;
        for (const Entry& e : entries_)
            if (e.Live()) ++n;
        return n;
    }

    // Calls a snapshot of the live subscribers in order; a query gives the last one's answer (a default R when
    // none is left). The first exception ends the raise and passes to the caller.
    R Invoke(Args... args) const {
        std::vector<Entry> snapshot;
        snapshot.reserve(entries_.size());
        for (const Entry& e : entries_)
            if (e.Live()) snapshot.push_back(e);
        if constexpr (std::is_void_v<R>) {
            for (const Entry& e : snapshot)
                if (e.Live()) e.Call(args...);
        } else {
            R result{};
            for (const Entry& e : snapshot)
                if (e.Live()) result = e.Call(args...);
            return result;
        }
    }
    R operator()(Args... args) const { return Invoke(args...); }

private:
    struct Key {
        const void* Target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> Method{};
        bool operator==(const Key&) const = default;
        template <class T, class M>
        static Key Of(T* target, M method) {
            static_assert(sizeof(M) <= 2 * sizeof(void*));
            Key key;
            key.Target = target;
            std::memcpy(key.Method.data(), &method, sizeof(M));
            return key;
        }
    };
    struct Entry {
        Key Id;
        Token Number = 0;
        bool Tracked = false;
        std::weak_ptr<engine::Object::Life> Life;
        Function Call;
        bool Live() const {
            if (!Tracked) return true;
            auto life = Life.lock();
            return life && life->Alive;
        }
    };

    template <class T>
    static std::shared_ptr<engine::Object::Life> LifeOf(T& target) {
        if constexpr (std::is_base_of_v<engine::Object, T>)
            return target.LifeHandle();
        else
            return nullptr;
    }

    void Push(Key key, std::shared_ptr<engine::Object::Life> life, Function call) {
        Entry entry;
        entry.Id = key;
        entry.Number = ++next_;
        entry.Tracked = life != nullptr;
        entry.Life = life;
        entry.Call = std::move(call);
        entries_.push_back(std::move(entry));
    }

    std::vector<Entry> entries_;
    Token next_ = 0;
};

} // namespace KestrelSDK
