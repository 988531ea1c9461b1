#pragma once

#include <optional>
#include <string>

namespace varnik {

// Starts `command_line` (the program found through the normal search) in
// `folder` with no console window, without waiting for it.
bool start_hidden(const std::wstring& command_line, const std::wstring& folder);

// Runs `command_line` with no console window and returns what it wrote to
// its standard output; its exit status is not looked at. Empty when it
// could not be started.
std::optional<std::string> captured_output(const std::wstring& command_line);

}  // namespace varnik
