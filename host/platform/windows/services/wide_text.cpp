/*
 * Converts between UTF-8 and UTF-16, measuring with a first call and converting with a second.
 */
#include "services/wide_text.h"

#include <windows.h>

namespace varnik {

std::wstring to_wide(std::string_view text) {
    // The Windows call treats a length of zero as an error, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    // The length is passed explicitly, so no terminator is counted: the two bytes of "é" give a
    // size of 1. Ill-formed input gives 0.
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                            static_cast<int>(text.size()), out.data(), size);
    }
    return out;
}

std::string from_wide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    // An unpaired surrogate makes the size 0 and the result empty, instead of becoming a
    // replacement character.
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(),
                            static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(),
                            static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    }
    return out;
}

}  // namespace varnik
