#pragma once

// Opens an update bracket (BeginUpdate) of a component and closes it (EndUpdate) on
// every path out of the scope, also when an exception leaves it.
template <typename T> class TUpdateGuard
{
public:
    explicit TUpdateGuard(T* component) : fComponent(*component) { fComponent.BeginUpdate(); }
    explicit TUpdateGuard(T& component) : fComponent(component) { fComponent.BeginUpdate(); }
    ~TUpdateGuard() { fComponent.EndUpdate(); }
    TUpdateGuard(const TUpdateGuard&) = delete;
    TUpdateGuard& operator=(const TUpdateGuard&) = delete;

private:
    T& fComponent;
};
