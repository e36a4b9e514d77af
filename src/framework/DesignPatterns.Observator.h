// TObservable: the listener registry of one observed object.
#pragma once

#include "framework/DesignPatterns.Observator.Intf.h"

#include <algorithm>
#include <memory>
#include <vector>

template <typename T> class TObservable : public IObservable<T>
{
public:
    explicit TObservable(T* aOwner) : fOwner(aOwner) {}
    virtual ~TObservable() = default;

    TObservable(const TObservable&) = delete;
    TObservable& operator=(const TObservable&) = delete;

    // Appends the listener unless it is registered already.
    void RegisterListener(const std::shared_ptr<IObserver<T>>& Listener) override
    {
        if (Listener &&
            std::find(fObservers.begin(), fObservers.end(), Listener) == fObservers.end())
            fObservers.push_back(Listener);
    }

    // Removes the listener; one never registered is ignored.
    void UnregisterListener(const std::shared_ptr<IObserver<T>>& Listener) override
    {
        auto it = std::find(fObservers.begin(), fObservers.end(), Listener);
        if (it != fObservers.end())
            fObservers.erase(it);
    }

    // Tells every listener, in registration order. A listener may register or
    // unregister others while it is told; this round still tells those
    // registered when it started.
    void NotifyListeners() override
    {
        const std::vector<std::shared_ptr<IObserver<T>>> observers = fObservers;
        for (const auto& observer : observers)
            observer->Notify(fOwner);
    }

    int Count() const { return static_cast<int>(fObservers.size()); }

private:
    std::vector<std::shared_ptr<IObserver<T>>> fObservers;
    T* fOwner;
};
