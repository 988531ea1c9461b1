#include "single_instance.h"

#include <string>

namespace varnik {
namespace {

// "Local\" keeps the name inside the user's session; the user name keeps two
// users of one session apart.
std::wstring mutex_name() {
    wchar_t user[257] = {};
    DWORD size = 257;
    GetUserNameW(user, &size);
    return std::wstring(L"Local\\cc.norwen.goods.desktop.") + user;
}

}  // namespace

SingleInstance::SingleInstance() {
    mutex_ = CreateMutexW(nullptr, FALSE, mutex_name().c_str());
    first_ = mutex_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
}

SingleInstance::~SingleInstance() {
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
    }
}

UINT show_again_message() {
    static const UINT message = RegisterWindowMessageW(L"cc.norwen.goods.desktop.show-again");
    return message;
}

void SingleInstance::hand_over() {
    // The first instance may still be creating its window.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (HWND window = FindWindowW(kMainWindowClass, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            AllowSetForegroundWindow(owner);
            PostMessageW(window, show_again_message(), 0, 0);
            return;
        }
        Sleep(100);
    }
}

void bring_back(HWND window) {
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
}

}  // namespace varnik
