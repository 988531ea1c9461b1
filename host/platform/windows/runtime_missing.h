#pragma once

#include <windows.h>

#include "main_window.h"

namespace varnik {

// Shown in the main window instead of the UI when no WebView2 runtime is
// installed or it could not start.
inline constexpr const wchar_t* kRuntimeMissingMessage =
    L"无法显示 VarnikCRM 的界面：这台电脑没有安装 Microsoft Edge WebView2 运行时，或者它无法启动。"
    L"\r\n\r\n请从微软官网下载并安装“Microsoft Edge WebView2 运行时”（常青版），然后重新打开 "
    L"VarnikCRM。";

// The message as a static text control filling the window's client area.
class RuntimeMissingNotice final : public WindowContent {
  public:
    explicit RuntimeMissingNotice(HWND window);
    ~RuntimeMissingNotice() override;
    RuntimeMissingNotice(const RuntimeMissingNotice&) = delete;
    RuntimeMissingNotice& operator=(const RuntimeMissingNotice&) = delete;

    void resized(const RECT& area) override;
    void visibility_changed(bool) override {}

  private:
    HWND text_ = nullptr;
    HFONT font_ = nullptr;
};

}  // namespace varnik
