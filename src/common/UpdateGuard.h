#pragma once

// Opens an update bracket (BeginUpdate) of a component and closes it (EndUpdate) on
// every path out of the scope, also when an exception leaves it.
template <typename T> class UpdateGuard
{
public:
    explicit UpdateGuard(T* component) : fComponent(*component) { fComponent.BeginUpdate(); }
    explicit UpdateGuard(T& component) : fComponent(component) { fComponent.BeginUpdate(); }
    ~UpdateGuard() { fComponent.EndUpdate(); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
    T& fComponent;
};
