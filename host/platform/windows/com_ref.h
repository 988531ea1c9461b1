#pragma once

namespace varnik {

// Owns one reference to a COM interface and releases it.
template <typename T>
struct ComRef {
    T* value = nullptr;
    ComRef() = default;
    explicit ComRef(T* owned) : value(owned) {}
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (value != nullptr) {
            value->Release();
        }
    }
    T* operator->() const { return value; }
};

}  // namespace varnik
