/*
 * Runs real cmd.exe processes and writes real files in the temporary folder to check output
 * capture, hidden starts and file replacement, including how each reports failure.
 */
#include "child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/device_profile.h"
#include "file_contents.h"
#include "hostname.h"

namespace varnik {
namespace {

namespace fs = std::filesystem;

TEST(WindowsChildProcess, CapturesStandardOutputAndGivesTheDeviceNameOfHostname) {
    // echo ends its line with CR LF, which the capture keeps and device_name() drops on the next
    // line.
    EXPECT_EQ(captured_output(L"cmd.exe /D /C echo PC-01"), "PC-01\r\n");
    EXPECT_EQ(device_name(*captured_output(L"cmd.exe /D /C echo PC-01")), "Varnik电脑端 · PC-01");
    EXPECT_FALSE(captured_output(L"no-such-program-here.exe").has_value());

    const std::string host = machine_host_name();
    EXPECT_FALSE(host.empty());
    // rfind with position 0 matches only at the start, so this tests the prefix.
    EXPECT_EQ(device_name(host).rfind("Varnik电脑端 · ", 0), 0U) << host;
}

TEST(WindowsChildProcess, StartsHiddenInTheFolderGivenWithoutWaiting) {
    const fs::path folder = fs::temp_directory_path() / "varnik-start-hidden";
    // A here.txt left by an earlier run would satisfy the check below without any process having
    // started.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The file name is relative, so it lands in the folder only if that is the process's working
    // directory.
    ASSERT_TRUE(start_hidden(L"cmd.exe /D /S /C \"echo started> here.txt\"", folder.native()));
    // The start does not wait for the process, so the file is polled for up to 100 × 50 ms, 5 s.
    for (int i = 0; i < 100 && !fs::exists(folder / "here.txt"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(fs::exists(folder / "here.txt")) << "ran in the folder given";
    EXPECT_FALSE(start_hidden(L"no-such-program-here.exe", folder.native()));
}

TEST(WindowsFileContents, ReplacesAnExistingFileWithExactlyTheBytes) {
    const fs::path file = fs::temp_directory_path() / "varnik-export.csv";
    // The first content is longer than the second, so a write that failed to truncate would leave
    // a tail.
    ASSERT_TRUE(replace_file_contents(file, "a much longer old content\r\n"));
    ASSERT_TRUE(replace_file_contents(file, "姓名,电话\n张三,1\n"));
    // Text mode would turn CR LF into LF while reading and hide a changed line end.
    std::ifstream in(file, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, "姓名,电话\n张三,1\n") << "no byte-order mark, no line-end change";
    EXPECT_FALSE(
        replace_file_contents(fs::temp_directory_path() / "missing-folder" / "x.csv", "x"));
}

}  // namespace
}  // namespace varnik
