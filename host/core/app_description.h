#pragma once

#include <string_view>

namespace varnik::app {

inline constexpr std::string_view kProductName = "VarnikCRM";
inline constexpr std::string_view kProductDescription = "VarnikCRM 电脑端";
inline constexpr std::string_view kIdentifier = "cc.norwen.goods.desktop";
inline constexpr std::string_view kEntryDocument = "index.html";

inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 820;
inline constexpr int kWindowMinWidth = 1100;
inline constexpr int kWindowMinHeight = 720;

// The UI is served from this origin; only pages from it reach the bridge.
inline constexpr std::string_view kAssetScheme = "app";
inline constexpr std::string_view kAssetOrigin = "app://localhost";

}  // namespace varnik::app
