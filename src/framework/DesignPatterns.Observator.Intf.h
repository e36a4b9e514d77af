// IObserver / IObservable: listeners told when an observed object changes.
#pragma once

#include <memory>

template <typename T> class IObserver
{
public:
    virtual ~IObserver() = default;
    // Called with the observed object.
    virtual void Notify(T* aObserved) = 0;
};

// A registry of listeners. Registered listeners are shared: a listener stays
// alive while it is registered. Listeners are compared by identity.
template <typename T> class IObservable
{
public:
    virtual void RegisterListener(const std::shared_ptr<IObserver<T>>& Listener) = 0;
    virtual void UnregisterListener(const std::shared_ptr<IObserver<T>>& Listener) = 0;
    virtual void NotifyListeners() = 0;

protected:
    // A holder of the interface does not own the registry.
    ~IObservable() = default;
};
