#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <utility>

namespace varnik {

// A COM object implementing one of WebView2's handler interfaces, each of
// which has a single Invoke method, by a C++ function.
template <typename Interface, typename... Args>
class ComCallback final : public Interface {
  public:
    ComCallback(const IID& iid, std::function<HRESULT(Args...)> invoke)
        : iid_(iid), invoke_(std::move(invoke)) {}

    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return invoke_(args...); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

  private:
    const IID& iid_;
    std::function<HRESULT(Args...)> invoke_;
    std::atomic<ULONG> references_{1};
};

template <typename Interface, typename Method>
struct ComCallbackFor;

template <typename Interface, typename... Args>
struct ComCallbackFor<Interface, HRESULT (STDMETHODCALLTYPE Interface::*)(Args...)> {
    using Type = ComCallback<Interface, Args...>;
};

// A new handler object holding one reference, which the caller releases
// once it has handed the handler on.
template <typename Interface, typename Function>
Interface* com_callback(const IID& iid, Function invoke) {
    using Callback = typename ComCallbackFor<Interface, decltype(&Interface::Invoke)>::Type;
    return new Callback(iid, std::move(invoke));
}

}  // namespace varnik
