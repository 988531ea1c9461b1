// Strict base64: whatever decodes is canonical, so encoding it again gives
// back exactly the text that was decoded.
#include "base64.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = as_text(data, size);
    if (const auto decoded = wire::base64_decode_strict(text)) {
        require(wire::base64_encode(*decoded) == text);
    }
    const wire::Bytes bytes(data, data + size);
    const auto again = wire::base64_decode_strict(wire::base64_encode(bytes));
    require(again && *again == bytes);
    return 0;
}
