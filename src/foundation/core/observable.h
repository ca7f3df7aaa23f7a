// An observable value: an ordered list of observers told synchronously when the value changes. Resource amounts,
// the user profile and the blueprint wallet derive from it; resource bars and screens observe them.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace marlow {

class Observable;

class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnObjectChanged(Observable& observable) = 0;
};

class IObservable {
public:
    virtual ~IObservable() = default;
    virtual void SetChanged() = 0;
    virtual void AddObserver(IObserver& observer) = 0;
    virtual void RemoveObserver(IObserver& observer) = 0;
};

// Observers are held without being owned. One that is an engine object (a component) lapses when it is destroyed,
// as if it had removed itself; any other observer must remove itself before it goes.
class Observable : public IObservable {
public:
    ~Observable() override = default;

    // Raises IsChanged and tells every observer, in list order, before returning. Observers added during the pass
    // are first told next time; observers removed during it are skipped.
    void SetChanged() final;
    // Appends a new observer; one already listed moves to the end of the order (unless it is the only one).
    void AddObserver(IObserver& observer) final;
    void RemoveObserver(IObserver& observer) final;

    bool IsChanged() const { return isChanged_; }
    void Commit() { isChanged_ = false; }
    void SetChangedAndCommit();
    // Drops every observer at once.
    void Clear();

protected:
    Observable() = default;
    // A copy starts with no observers; assigning values keeps the observers of the target.
    Observable(const Observable&) {}
    Observable& operator=(const Observable&) { return *this; }

    // Called after every change of the number of observers, with the new number.
    virtual void OnObserversChanged(int /*count*/) {}

private:
    struct Slot {
        IObserver* Observer = nullptr; // null: an emptied slot
        std::weak_ptr<engine::Object::Life> Life;
        bool Tracked = false; // the observer is an engine object whose life is known
        bool Lapsed() const;
    };

    int Find(const IObserver& observer) const;
    void Empty(Slot& slot);
    void DropLapsed();
    void Squeeze();

    std::vector<Slot> _observers;
    int _count = 0;
    bool isChanged_ = false;
    // Nested passes (an observer changing the value again) squeeze the list only when the outermost one ends,
    // so that no pass loses its place.
    int passes_ = 0;
};

} // namespace marlow
