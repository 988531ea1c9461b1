// The installer as bytes and arguments: wine runs cmd.exe but has no
// PowerShell to run the script.
#include "update_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/update_installer_script.h"

namespace varnik {
namespace {

namespace fs = std::filesystem;

// One call of the process starter, kept for the test to compare.
struct Started {
    std::wstring command_line;
    std::wstring folder;
};

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs start_installer with fixed places and a starter that records its arguments, so the script
// is really written but no process is started.
class WindowsInstaller : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(temporary_);
        fs::create_directories(temporary_);
        places_ = {4242, temporary_, "C:\\Windows"};
    }
    // `starts` is what the fake starter answers. The call is recorded even when the answer is
    // false, so an empty `started_` proves that the installer stopped before trying to start
    // anything.
    wire::Result<bool> install(const fs::path& program, bool starts = true) {
        return start_installer(program, "C:\\Users\\u\\AppData\\Roaming\\x\\updates\\new.exe",
                               places_, [this, starts](const auto& line, const auto& folder) {
                                   started_.push_back({line, folder});
                                   return starts;
                               });
    }

    fs::path temporary_ = fs::temp_directory_path() / "varnik-installer-test";
    InstallerPlaces places_;
    std::vector<Started> started_;
};

TEST_F(WindowsInstaller, WritesTheScriptAsQxUpdatePidAndStartsCmdWithTheExactLine) {
    ASSERT_TRUE(install("C:\\Program Files\\Varnik\\varnik-desktop.exe").ok());
    // The process id in the name is the fixed 4242 of SetUp, not that of the test.
    const fs::path script = temporary_ / "qx-update-4242.ps1";
    const auto script_text = clean_path(script.string());
    ASSERT_TRUE(script_text.has_value());
    EXPECT_EQ(
        file_bytes(script),
        installer_script_bytes(4242, "C:\\Users\\u\\AppData\\Roaming\\x\\updates\\new.exe",
                               "C:\\Program Files\\Varnik\\varnik-desktop.exe", *script_text));
    // FF FE is the byte order mark of UTF-16 little endian, checked apart from the shared script
    // builder so that both sides cannot be wrong together.
    EXPECT_EQ(file_bytes(script).substr(0, 2), "\xFF\xFE");
    ASSERT_EQ(started_.size(), 1U);
    // `start` takes its first quoted argument as a window title, so the empty pair of quotes must
    // stay in front of the options.
    const std::string expected =
        "cmd.exe /D /S /C start \"\" /D \"C:\\Windows\" powershell.exe -NoProfile "
        "-ExecutionPolicy Bypass -WindowStyle Hidden -File \"" +
        *script_text + "\"";
    EXPECT_EQ(started_[0].command_line, fs::path(expected).native());
    EXPECT_EQ(started_[0].folder, L"C:\\Windows");
}

TEST_F(WindowsInstaller, RefusesPathsAndReportsEachFailureWithItsText) {
    // Paths stand between quotes in the command line, and a quote inside one would end it early.
    EXPECT_EQ(install("C:\\a\"b\\varnik.exe").error(), "路径无效");
    EXPECT_TRUE(started_.empty());

    // The program path is valid this time; the refusal comes from building the command line with
    // the Windows folder.
    places_.windows_folder = "C:\\Win\"dows";
    EXPECT_EQ(install("C:\\Varnik\\varnik.exe").error(), "路径无效");
    EXPECT_TRUE(started_.empty());

    places_.windows_folder = "C:\\Windows";
    EXPECT_EQ(install("C:\\Varnik\\varnik.exe", false).error(), "无法启动更新");

    // The folder was never created, so writing the script fails.
    places_.temporary_folder = temporary_ / "missing";
    EXPECT_EQ(install("C:\\Varnik\\varnik.exe").error(), "无法准备更新");
}

// The Windows folder comes from "SystemRoot" as this process sees it at the
// moment of the install; restored whatever the test does.
class SystemRootVariable : public WindowsInstaller {
  protected:
    void SetUp() override {
        WindowsInstaller::SetUp();
        // With no buffer the call returns the length including the final null: "C:\Windows" has 10
        // characters and gives 11. The second call fills all 11, and the last resize cuts the null
        // off again. A size of 0 stays 0 instead of wrapping around.
        const DWORD size = GetEnvironmentVariableW(L"SystemRoot", nullptr, 0);
        saved_.resize(size);
        GetEnvironmentVariableW(L"SystemRoot", saved_.data(), size);
        saved_.resize(size == 0 ? 0 : size - 1);
    }
    void TearDown() override { SetEnvironmentVariableW(L"SystemRoot", saved_.c_str()); }

    std::wstring saved_;
};

TEST_F(SystemRootVariable, AnEmptyValueIsAnInvalidPathAndAMissingOneTheDefaultFolder) {
    ASSERT_FALSE(saved_.empty());
    // An empty text keeps the variable set, while the null further down removes it; the two must
    // lead to different results.
    ASSERT_TRUE(SetEnvironmentVariableW(L"SystemRoot", L""));
    places_ = installer_places();
    // installer_places() also finds the user's real temporary folder; this puts the script back
    // into the test's own.
    places_.temporary_folder = temporary_;
    EXPECT_EQ(places_.windows_folder, "");
    EXPECT_EQ(install("C:\\Varnik\\varnik.exe").error(), "路径无效");
    EXPECT_TRUE(started_.empty());

    ASSERT_TRUE(SetEnvironmentVariableW(L"SystemRoot", nullptr));
    places_ = installer_places();
    places_.temporary_folder = temporary_;
    EXPECT_EQ(places_.windows_folder, "C:\\Windows");
    ASSERT_TRUE(install("C:\\Varnik\\varnik.exe").ok());
    // One start in total, since the attempt with the empty folder was refused before the starter
    // was called.
    ASSERT_EQ(started_.size(), 1U);
    EXPECT_EQ(started_[0].folder, L"C:\\Windows");

    ASSERT_TRUE(SetEnvironmentVariableW(L"SystemRoot", L"D:\\WinRoot"));
    EXPECT_EQ(installer_places().windows_folder, "D:\\WinRoot");
}

// No window is needed, as exit_soon is not called here; the other hooks are used as the program
// gets them.
TEST(WindowsUpdateEnvironment, KnowsItsOwnProgramAndPeExecutables) {
    const auto environment = windows_update_environment(nullptr, std::nullopt, [](int) {});
    const auto program = environment.executable_path();
    ASSERT_TRUE(program.has_value());
    EXPECT_EQ(program->filename(), "windows_layer_tests.exe");
    EXPECT_TRUE(environment.looks_executable("MZ\x90"));
    // The literal is split because a hex escape takes every hex digit that follows, and the E of
    // "ELF" would become part of it.
    EXPECT_FALSE(
        environment.looks_executable("\x7F"
                                     "ELF"));
    const auto places = installer_places();
    EXPECT_NE(places.process_id, 0U);
    EXPECT_TRUE(fs::is_directory(places.temporary_folder));
    EXPECT_FALSE(places.windows_folder.empty());
}

}  // namespace
}  // namespace varnik
