#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace varnik {

// A path made safe for the script's single-quoted literals and the
// double-quoted command line: valid UTF-8, the verbatim prefixes dropped, and
// no quote, carriage return or line feed. nullopt when refused.
std::optional<std::string> clean_path(std::string_view path);

// The Windows installer script for already cleaned paths, as the file's
// bytes: UTF-16LE with a byte-order mark, every line ended by CR LF.
std::string installer_script_bytes(std::uint64_t process_id, std::string_view downloaded_path,
                                   std::string_view program_path, std::string_view script_path);

// "SystemRoot" when set, else the default Windows folder.
std::string windows_folder(const char* system_root);

// The text put after "cmd.exe" on its command line, exactly as written;
// "路径无效" when the folder or the script path is empty or holds a double
// quote or a line break.
wire::Result<std::string> installer_command_arguments(std::string_view windows_folder,
                                                      std::string_view script_path);

// The downloaded program must start like a Windows executable.
bool starts_like_windows_executable(std::string_view first_bytes);

}  // namespace varnik
