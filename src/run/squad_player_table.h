// A small table keyed by run player, for the run controller's per-squad walk state. A player that has been
// destroyed no longer matches, so a later object at the same address never inherits its entry.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace marlow {

class PlayerInstance;

template <class T>
class SquadPlayerTable {
public:
    struct Entry {
        engine::Ref<PlayerInstance> Player;
        T Value;
    };

    T* Find(const PlayerInstance* player) {
        for (auto& entry : entries_)
            if (player && entry.Player && entry.Player.Get() == player) return &entry.Value;
        return nullptr;
    }
    const T* Find(const PlayerInstance* player) const { return const_cast<SquadPlayerTable*>(this)->Find(player); }
    bool Contains(const PlayerInstance* player) const { return Find(player) != nullptr; }

    // Replaces an earlier entry of the player.
    T& Set(PlayerInstance* player, T value) {
        Prune();
        if (T* existing = Find(player)) {
            *existing = std::move(value);
            return *existing;
        }
        entries_.push_back({engine::Ref<PlayerInstance>(player), std::move(value)});
        return entries_.back().Value;
    }
    bool Remove(const PlayerInstance* player) {
        Prune();
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [player](const Entry& e) { return player && e.Player.Get() == player; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    // The live entries in insertion order.
    std::vector<Entry> Snapshot() const {
        std::vector<Entry> live;
        for (const auto& entry : entries_)
            if (entry.Player) live.push_back(entry);
        return live;
    }
    bool Empty() const {
        return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.Player); });
    }
    void Clear() { entries_.clear(); }

private:
    void Prune() {
        std::erase_if(entries_, [](const Entry& e) { return !e.Player; });
    }

    std::vector<Entry> entries_;
};

} // namespace marlow
