/*
 * Checks the PowerShell script that puts an updated program in place, the command line that starts
 * it, and the path and file-type checks around them. Nothing is launched: the functions return
 * strings or flags, which are compared with exact values. utf16_body and crlf_lines turn the
 * script's bytes back into lines for that. Paths land inside quotes in both the script and the
 * command line, so the tests also cover quotes and line breaks, which could end the quoted text or
 * the line early.
 */
#include "core/update_installer_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnik {
namespace {

// Decodes the script file's bytes after the byte-order mark.
std::u16string utf16_body(const std::string& bytes) {
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: 4E 67 gives U+674E. Without the unsigned casts a byte from
        // 0x80 up would be sign-extended and spoil the other half.
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    return text;
}

std::vector<std::u16string> crlf_lines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // "a\r\nb\r\n" gives "a" and "b" and leaves start at 6, the size of the text. An unfinished
    // last line leaves start short of the size, which the check below reports.
    for (auto end = text.find(u"\r\n"); end != std::u16string::npos;
         end = text.find(u"\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "the last line must end with CR LF";
    return lines;
}

TEST(InstallerScript, IsThirtyCrLfLinesOfUtf16WithTheValuesFilledIn) {
    // The arguments are the process to wait for, the downloaded program, the installed program and
    // the script's own path. The wait has to stand before the copy, because Windows does not let a
    // running program's file be overwritten.
    const auto bytes = installer_script_bytes(
        4242, "C:\\Users\\李\\AppData\\updates\\varnik-desktop.exe", "D:\\Apps\\VarnikCRM.exe",
        "C:\\Users\\李\\AppData\\Local\\Temp\\qx-update-4242.ps1");
    ASSERT_GE(bytes.size(), 2U);
    // The little-endian byte-order mark, by which PowerShell recognises the file as UTF-16.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(bytes.size() % 2, 0U);
    const auto lines = crlf_lines(utf16_body(bytes));
    // An ASSERT, because the indexes below would otherwise run past a shorter list.
    ASSERT_EQ(lines.size(), 30U);
    EXPECT_EQ(lines[0], u"$ErrorActionPreference = 'Stop'");
    EXPECT_EQ(lines[2], u"try { Wait-Process -Id 4242 -ErrorAction SilentlyContinue } catch {}");
    EXPECT_EQ(lines[4],
              u"Copy-Item -LiteralPath 'C:\\Users\\李\\AppData\\updates\\varnik-desktop.exe' "
              u"-Destination 'D:\\Apps\\VarnikCRM.exe' -Force");
    EXPECT_EQ(lines[5], u"$exe = 'D:\\Apps\\VarnikCRM.exe'");
    EXPECT_EQ(lines[7], u"if ([string]::IsNullOrWhiteSpace($dir)) { throw '路径无效' }");
    EXPECT_EQ(
        lines[12],
        u"if ($null -eq [System.Diagnostics.Process]::Start($psi)) { throw '未能打开新程序' }");
    // The script deletes itself by the path it was given.
    EXPECT_EQ(lines[14],
              u"Remove-Item -LiteralPath 'C:\\Users\\李\\AppData\\Local\\Temp\\qx-update-4242.ps1' "
              u"-Force -ErrorAction SilentlyContinue");
    EXPECT_EQ(lines[27],
              u"[System.Windows.Forms.MessageBox]::Show($message, '更新失败') | Out-Null");
    EXPECT_EQ(lines[29], u"}");
}

TEST(InstallerScript, KeepsCharactersOutsideTheBasicPlaneAsSurrogatePairs) {
    // The character in this path is U+20000, which takes two UTF-16 units, D840 and DC00; the
    // expected literal holds the same pair.
    const auto bytes = installer_script_bytes(1, "C:\\𠀀.exe", "C:\\a.exe", "C:\\s.ps1");
    const auto lines = crlf_lines(utf16_body(bytes));
    ASSERT_EQ(lines.size(), 30U);
    EXPECT_EQ(lines[13],
              u"Remove-Item -LiteralPath 'C:\\𠀀.exe' -Force -ErrorAction SilentlyContinue");
}

TEST(CleanPath, DropsVerbatimPrefixesAndRefusesQuotesAndLineBreaks) {
    struct Case {
        std::string path;
        std::optional<std::string> cleaned;
    };
    const Case cases[] = {
        {"C:\\Apps\\VarnikCRM.exe", "C:\\Apps\\VarnikCRM.exe"},
        {"\\\\?\\C:\\Apps\\VarnikCRM.exe", "C:\\Apps\\VarnikCRM.exe"},
        {"\\\\?\\UNC\\server\\share\\a.exe", "\\\\server\\share\\a.exe"},
        {"\\\\server\\share\\a.exe", "\\\\server\\share\\a.exe"},
        {"C:\\Users\\李雷\\a.exe", "C:\\Users\\李雷\\a.exe"},
        {"/home/li/.local/bin/varnik", "/home/li/.local/bin/varnik"},
        {"C:\\Users\\O'Brien\\Temp\\qx-update-1.ps1", std::nullopt},
        {"\\\\?\\C:\\a\"b.exe", std::nullopt},
        {"C:\\a\rb.exe", std::nullopt},
        {"C:\\a\nb.exe", std::nullopt},
        {"C:\\a\xFF.exe", std::nullopt},
        {"C:\\a\xC0\xAF.exe", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(clean_path(c.path), c.cleaned);
    }
}

TEST(InstallerCommand, PutsTheArgumentsOnTheLineExactlyAsWritten) {
    // start takes its first quoted argument as the window title, so the empty quotes fill that
    // place. The two /D differ: the one for cmd skips AutoRun commands, the one for start sets the
    // working folder.
    const auto arguments =
        installer_command_arguments("C:\\Windows", "C:\\Users\\李\\Temp\\qx-update-7.ps1");
    ASSERT_TRUE(arguments.ok());
    EXPECT_EQ(arguments.value(),
              "/D /S /C start \"\" /D \"C:\\Windows\" powershell.exe -NoProfile -ExecutionPolicy "
              "Bypass -WindowStyle Hidden -File \"C:\\Users\\李\\Temp\\qx-update-7.ps1\"");

    // Null falls back to the usual folder, while a given value is passed on unchanged.
    EXPECT_EQ(windows_folder(nullptr), "C:\\Windows");
    EXPECT_EQ(windows_folder("E:\\WIN"), "E:\\WIN");
    // Set but empty is not "not set": the empty folder is refused below.
    EXPECT_EQ(windows_folder(""), "");

    // Each row spoils one argument and leaves the other sound, so both have to be checked. The
    // spoiled ones are empty or hold a double quote, a CR or an LF.
    for (const auto& [folder, script] :
         std::vector<std::pair<std::string, std::string>>{{"", "C:\\t.ps1"},
                                                          {"C:\\Windows", ""},
                                                          {"C:\\Win\"dows", "C:\\t.ps1"},
                                                          {"C:\\Windows\r", "C:\\t.ps1"},
                                                          {"C:\\Windows", "C:\\t\n.ps1"},
                                                          {"C:\\Windows", "C:\\\"t.ps1"}}) {
        SCOPED_TRACE(::testing::Message() << folder << " | " << script);
        const auto refused = installer_command_arguments(folder, script);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), "路径无效");
    }
}

TEST(WindowsExecutableCheck, WantsTheTwoLetterSignature) {
    EXPECT_TRUE(starts_like_windows_executable("MZ\x90\x00"));
    EXPECT_TRUE(starts_like_windows_executable("MZ"));
    // Both letters are needed, in upper case; a text too short to hold them is refused.
    EXPECT_FALSE(starts_like_windows_executable("M"));
    EXPECT_FALSE(starts_like_windows_executable(""));
    EXPECT_FALSE(starts_like_windows_executable("mz"));
    // The start of a Linux program, which must not pass for a Windows one.
    EXPECT_FALSE(
        starts_like_windows_executable("\x7F"
                                       "ELF"));
}

}  // namespace
}  // namespace varnik
