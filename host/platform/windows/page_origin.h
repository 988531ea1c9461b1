#pragma once

#include <string_view>

namespace varnik {

// The one origin the UI is served under. A virtual https host answered by
// the host itself: custom schemes need environment options the runtime
// reads through COM objects of the app's own, while an https host needs
// none. The page's local storage lives under it: never change it.
inline constexpr std::string_view kPageOrigin = "https://app.varnik.example";

}  // namespace varnik
