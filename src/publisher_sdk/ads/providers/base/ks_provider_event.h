// A multicast list of handlers that any thread may subscribe to: adding and removing swap in a new list by
// compare-and-swap, so a handler is never lost to a race. Raising calls a snapshot of the list in order.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace KestrelSDK::Ads::Providers {

template <class... Args>
class KSProviderEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Add(Handler handler) {
        const Token token = next_.fetch_add(1) + 1;
        Swap([&](List& list) { list.push_back({token, handler}); });
        return token;
    }
    void Remove(Token token) {
        Swap([&](List& list) { std::erase_if(list, [&](const Entry& e) { return e.Id == token; }); });
    }

    size_t Count() const { return list_.load()->size(); }
    explicit operator bool() const { return Count() > 0; }

    void Raise(Args... args) const {
        const auto snapshot = list_.load();
        for (const Entry& entry : *snapshot)
            entry.Call(args...);
    }

private:
    struct Entry {
        Token Id;
        Handler Call;
    };
    using List = std::vector<Entry>;

    template <class Change>
    void Swap(Change change) {
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            change(*next);
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
    std::atomic<Token> next_{0};
};

} // namespace KestrelSDK::Ads::Providers
