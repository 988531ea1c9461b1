#pragma once

#include <string>
#include <string_view>

namespace varnik {

// UTF-8 to the UTF-16 of Windows' wide-character functions, and back; ill-formed
// input gives an empty text.
std::wstring to_wide(std::string_view text);
std::string from_wide(std::wstring_view text);

}  // namespace varnik
