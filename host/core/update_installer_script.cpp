/*
 * Builds the PowerShell script that replaces the program after it exits, and the command arguments
 * that start that script; nothing is run or written here. Paths should go through clean_path
 * first, because installer_script_bytes puts them between single quotes without checking them. The
 * script text is filled line by line, then converted to UTF-16LE as a whole. A failed update is
 * logged to the temp folder and shown in a message box.
 */
#include "core/update_installer_script.h"

#include <array>

#include "core/text.h"

namespace varnik {
namespace {

// {0} process id, {1} downloaded file, {2} program, {3} the script itself.
constexpr std::array<std::string_view, 30> kScriptLines = {
    "$ErrorActionPreference = 'Stop'",
    "try {",
    "try { Wait-Process -Id {0} -ErrorAction SilentlyContinue } catch {}",
    "Start-Sleep -Milliseconds 600",
    "Copy-Item -LiteralPath {1} -Destination {2} -Force",
    "$exe = {2}",
    "$dir = [System.IO.Path]::GetDirectoryName($exe)",
    "if ([string]::IsNullOrWhiteSpace($dir)) { throw '路径无效' }",
    "$psi = New-Object System.Diagnostics.ProcessStartInfo",
    "$psi.FileName = $exe",
    "$psi.WorkingDirectory = $dir",
    "$psi.UseShellExecute = $false",
    "if ($null -eq [System.Diagnostics.Process]::Start($psi)) { throw '未能打开新程序' }",
    "Remove-Item -LiteralPath {1} -Force -ErrorAction SilentlyContinue",
    "Remove-Item -LiteralPath {3} -Force -ErrorAction SilentlyContinue",
    "} catch {",
    "$err = $_",
    "try {",
    "$log = Join-Path $env:TEMP 'qx-update-error.txt'",
    "$text = $err.Exception.ToString()",
    "if ([string]::IsNullOrWhiteSpace($text)) { $text = $err.ToString() }",
    "[System.IO.File]::WriteAllText($log, $text)",
    "} catch {}",
    "try {",
    "Add-Type -AssemblyName System.Windows.Forms",
    "$message = [string]$err.Exception.Message",
    "if ([string]::IsNullOrWhiteSpace($message)) { $message = $err.ToString() }",
    "[System.Windows.Forms.MessageBox]::Show($message, '更新失败') | Out-Null",
    "} catch {}",
    "}",
};

// Fills the placeholders in one pass. Inserted values are not scanned again, so a path that
// contains "{1}" stays as it is, and the script's own braces, as in "try {", are copied unchanged.
std::string fill_line(std::string_view line, const std::array<std::string, 4>& values) {
    std::string out;
    for (std::size_t pos = 0; pos < line.size();) {
        // The size test comes before the reads at pos + 1 and pos + 2.
        if (line[pos] == '{' && pos + 2 < line.size() && line[pos + 2] == '}' &&
            line[pos + 1] >= '0' && line[pos + 1] <= '3') {
            out += values[static_cast<std::size_t>(line[pos + 1] - '0')];
            pos += 3;
        } else {
            out += line[pos++];
        }
    }
    return out;
}

void append_utf16le(std::string& out, char32_t c) {
    // Writes the low byte first, as little-endian order requires.
    const auto unit = [&out](std::uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    // Values past 16 bits become a surrogate pair: U+1F600 leaves v = 0xF600, which gives D83D and
    // DE00, written as 3D D8 00 DE.
    if (c >= 0x10000) {
        const std::uint32_t v = c - 0x10000;
        unit(0xD800 + (v >> 10));
        unit(0xDC00 + (v & 0x3FF));
    } else {
        unit(c);
    }
}

// Input is valid UTF-8: the script's own text plus cleaned paths.
std::string utf8_to_utf16le(std::string_view text) {
    std::string out;
    // Enough for any valid input: one UTF-8 byte yields at most two bytes here, as with ASCII.
    out.reserve(text.size() * 2);
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        std::size_t length = 1;
        char32_t c = lead;
        // Tested from the longest form down, since a four-byte lead would also pass the lower
        // limits. "中" (E4 B8 AD) goes 0x4, 0x138, 0x4E2D.
        if (lead >= 0xF0) {
            length = 4, c = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3, c = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2, c = lead & 0x1F;
        }
        for (std::size_t i = 1; i < length && pos + i < text.size(); ++i) {
            c = (c << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
        }
        append_utf16le(out, c);
        pos += length;
    }
    return out;
}

bool holds_line_break_or_double_quote(std::string_view text) {
    return text.find_first_of("\"\r\n") != std::string_view::npos;
}

}  // namespace

std::optional<std::string> clean_path(std::string_view path) {
    if (!is_valid_utf8(path)) {
        return std::nullopt;
    }
    std::string cleaned;
    // The longer prefix must be tested first because it also begins with the shorter one.
    // "\\?\UNC\server\share" becomes "\\server\share", and "\\?\C:\app" becomes "C:\app".
    if (path.starts_with("\\\\?\\UNC\\")) {
        cleaned = "\\\\" + std::string(path.substr(8));
    } else if (path.starts_with("\\\\?\\")) {
        cleaned = path.substr(4);
    } else {
        cleaned = path;
    }
    // A single quote would end the quoted path in the script, a double quote the one in the
    // command line, and a line break would split either. Such paths are refused rather than
    // escaped.
    if (cleaned.find_first_of("'\"\r\n") != std::string::npos) {
        return std::nullopt;
    }
    return cleaned;
}

// The script waits for the process to exit and pauses 600 ms before copying, as Windows does not
// let a running program's file be overwritten. It deletes the download and itself only after the
// new program has started, so a failed copy leaves both in place.
std::string installer_script_bytes(std::uint64_t process_id, std::string_view downloaded_path,
                                   std::string_view program_path, std::string_view script_path) {
    // Appended piece by piece: GCC 12 misreads `"'" + std::string(path)` as an overlapping copy.
    const auto quoted = [](std::string_view path) {
        // PowerShell expands nothing inside single quotes, so a "$" in a path stays literal: "$exe
        // = {2}" becomes "$exe = 'C:\app\a.exe'".
        std::string text(1, '\'');
        text.append(path).push_back('\'');
        return text;
    };
    // The order must match the placeholder numbers in kScriptLines. The process id stays unquoted,
    // as a plain number.
    const std::array<std::string, 4> values = {std::to_string(process_id), quoted(downloaded_path),
                                               quoted(program_path), quoted(script_path)};
    std::string text;
    for (const auto line : kScriptLines) {
        text += fill_line(line, values);
        text += "\r\n";
    }
    // The byte order mark tells PowerShell the encoding, without which the Chinese messages and
    // paths could be misread. It goes in front after the conversion because it is already in its
    // final bytes.
    return "\xFF\xFE" + utf8_to_utf16le(text);
}

// Falls back when the caller found no system root; an empty string is passed on and refused by
// installer_command_arguments.
std::string windows_folder(const char* system_root) {
    return system_root != nullptr ? std::string(system_root) : std::string("C:\\Windows");
}

wire::Result<std::string> installer_command_arguments(std::string_view windows_folder,
                                                      std::string_view script_path) {
    // Both values end up between double quotes, so a quote or line break inside would change how
    // the command is split.
    if (windows_folder.empty() || script_path.empty() ||
        holds_line_break_or_double_quote(windows_folder) ||
        holds_line_break_or_double_quote(script_path)) {
        return wire::Result<std::string>::failure("路径无效");
    }
    // `start` takes its first quoted argument as a window title, so an empty one goes first. Its
    // /D sets the working folder, and it returns without waiting for the script, which itself
    // waits for the program to exit.
    return "/D /S /C start \"\" /D \"" + std::string(windows_folder) +
           "\" powershell.exe -NoProfile -ExecutionPolicy Bypass -WindowStyle Hidden -File \"" +
           std::string(script_path) + "\"";
}

// Looks at the two-byte mark alone and says nothing about the rest of the file; fewer than two
// bytes give false.
bool starts_like_windows_executable(std::string_view first_bytes) {
    return first_bytes.starts_with("MZ");
}

}  // namespace varnik
