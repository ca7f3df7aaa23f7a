// A process-wide list of the objects of one kind that are shown now, in the order they were shown, so that the
// renderer visits them without walking the scene. Each object takes itself out before it goes.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace engine::render {

template <class T>
class Listed {
public:
    static std::span<T* const> All() { return Items(); }
    bool IsListed() const { return listed_; }

protected:
    Listed() = default;
    Listed(const Listed&) = delete;
    Listed& operator=(const Listed&) = delete;
    ~Listed() { Unlist(); }

    void List() {
        if (listed_) return;
        Items().push_back(static_cast<T*>(this));
        Keys().push_back(this);
        listed_ = true;
    }
    // Safe from the destructor: it finds the entry by this base's address, without casting to T.
    void Unlist() {
        if (!listed_) return;
        auto& keys = Keys();
        const auto at = std::find(keys.begin(), keys.end(), this) - keys.begin();
        keys.erase(keys.begin() + at);
        Items().erase(Items().begin() + at);
        listed_ = false;
    }

private:
    // Non-owning: entries leave the list in Unlist, at the latest when the object is destroyed.
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static std::vector<const Listed*>& Keys() {
        static std::vector<const Listed*> keys;
        return keys;
    }
    bool listed_ = false;
};

} // namespace engine::render
