// Host command arguments: a bridge message that passes the command table has
// every argument of its command, each of its documented type.
#include <nlohmann/json.hpp>

#include "core/command_table.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto message = nlohmann::json::parse(as_text(data, size), nullptr, false);
    if (message.is_discarded()) {
        return 0;
    }
    const auto call = varnik::check_command(message);
    if (!call) {
        require(!call.error().empty());
        return 0;
    }
    const auto& args = call.value().args;
    require(args.is_object());
    if (call.value().command == varnik::Command::kApiCall) {
        require(args.at("method").is_string() && args.at("path").is_string());
        require(args.at("query").is_object());
        for (const auto& value : args.at("query")) {
            require(value.is_string());
        }
        require(args.at("token").is_null() || args.at("token").is_string());
        require(args.contains("body"));
    }
    return 0;
}
