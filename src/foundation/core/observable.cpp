#include "foundation/core/observable.h"

#include <algorithm>

namespace marlow {

bool Observable::Slot::Lapsed() const {
    if (!Observer || !Tracked) return false;
    auto life = Life.lock();
    return !life || !life->Alive;
}

int Observable::Find(const IObserver& observer) const {
    for (size_t i = 0; i < _observers.size(); ++i)
        if (_observers[i].Observer == &observer && !_observers[i].Lapsed()) return static_cast<int>(i);
    return -1;
}

void Observable::Empty(Slot& slot) {
    slot = Slot{};
    --_count;
    OnObserversChanged(_count);
}

// An observer destroyed without removing itself counts as removed; its address may already belong to another.
void Observable::DropLapsed() {
    for (auto& slot : _observers)
        if (slot.Lapsed()) Empty(slot);
}

void Observable::AddObserver(IObserver& observer) {
    DropLapsed();
    Slot slot;
    slot.Observer = &observer;
    if (auto* object = dynamic_cast<engine::Object*>(&observer)) {
        slot.Life = object->LifeHandle();
        slot.Tracked = true;
    }
    int found = Find(observer);
    if (found < 0) {
        _observers.push_back(slot);
        ++_count;
        OnObserversChanged(_count);
        return;
    }
    if (_count == 1) return;
    _observers[static_cast<size_t>(found)] = Slot{};
    _observers.push_back(slot);
}

void Observable::RemoveObserver(IObserver& observer) {
    DropLapsed();
    int found = Find(observer);
    if (found >= 0) Empty(_observers[static_cast<size_t>(found)]);
}

void Observable::SetChanged() {
    isChanged_ = true;
    if (_count == 0) return;
    // An observer's exception ends the pass and reaches the caller; the pass still stops counting as under way.
    struct PassCount {
        int& passes;
        explicit PassCount(int& count) : passes(++count) {}
        ~PassCount() { --passes; }
        PassCount(const PassCount&) = delete;
        PassCount& operator=(const PassCount&) = delete;
    } pass(passes_);
    const size_t length = _observers.size();
    for (size_t i = 0; i < std::min(length, _observers.size()); ++i) {
        Slot& slot = _observers[i];
        if (!slot.Observer) continue;
        if (slot.Lapsed()) {
            Empty(slot);
            continue;
        }
        slot.Observer->OnObjectChanged(*this);
    }
    if (passes_ == 1) Squeeze();
}

// Removes the empty slots from the last to the first, keeping the order of the rest.
void Observable::Squeeze() {
    if (static_cast<size_t>(_count) == _observers.size()) return;
    for (size_t i = _observers.size(); i-- > 0;)
        if (!_observers[i].Observer) _observers.erase(_observers.begin() + static_cast<std::ptrdiff_t>(i));
}

void Observable::SetChangedAndCommit() {
    SetChanged();
    isChanged_ = false;
}

void Observable::Clear() {
    _observers.clear();
    _count = 0;
    OnObserversChanged(0);
}

} // namespace marlow
