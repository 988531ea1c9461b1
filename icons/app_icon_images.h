#pragma once

#include <span>

namespace varnik {

// One rendering of the program's icon, as PNG bytes.
struct IconImage {
    int size;
    std::span<const unsigned char> png;
};

// Every size the icon is drawn at, smallest first; built into the program.
std::span<const IconImage> app_icon_images();

}  // namespace varnik
