/*
 * Runs the real installer script under /bin/sh against a small folder tree and checks what it
 * leaves on disk. The fixture lays out an old program, a download and the script; run_installer
 * starts the script with the id of an ended process, the download, the target and the script's own
 * path, and returns its exit code. Success must replace and start the program, while failure must
 * keep the old one and write a reason to the error file. One further test checks program_behind,
 * which finds the path of a running program through its /proc link.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "running_program.h"
#include "update_installer.h"

namespace varnik::linux_host {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_all(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The id of a process that has already ended, as the quitting host's is.
pid_t ended_process() {
    // The child exits at once and is waited for. Without the wait it would stay a zombie, and its
    // id would still name a process.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// Polls every 20 ms until the file exists or the limit has passed. The last check outside the loop
// gives the answer, so a file that appears just at the end still counts.
bool appears_within(const fs::path& path, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(path) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fs::exists(path);
}

class LinuxInstallerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and single tests apart.
        root_ = fs::temp_directory_path() /
                ("varnik-installer-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(temp());
        fs::create_directories(root_ / "program");
        fs::create_directories(root_ / "updates");
        write_all(program(), "old program");
        // The new program records the folder it was started in.
        write_all(download(), "#!/bin/sh\npwd > started\n");
        // The script is written out as a file because it gets its own path as an argument and is
        // expected to be gone after a run. A test that runs it twice must write it again.
        write_all(script(), std::string(linux_installer_script()));
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path temp() const { return root_ / "tmp"; }
    fs::path program() const { return root_ / "program" / "varnik"; }
    fs::path download() const { return root_ / "updates" / "varnik-desktop.exe"; }
    fs::path script() const { return temp() / "qx-update-1.sh"; }
    fs::path error_file() const { return temp() / "qx-update-error.txt"; }

    // Runs the installer as the host does, with no desktop to show an error on;
    // files it writes may grow to `max_file_bytes`.
    int run_installer(const fs::path& downloaded, const fs::path& target,
                      rlim_t max_file_bytes = RLIM_INFINITY) const {
        const std::string pid = std::to_string(ended_process());
        const std::string tmpdir = "TMPDIR=" + temp().string();
        // After the shell and the script come the script's own arguments: the process id, the
        // download, the target and the script's path.
        std::vector<std::string> args = {"/bin/sh", script(), pid, downloaded, target, script()};
        std::vector<std::string> env = {tmpdir, "PATH=/usr/bin:/bin"};
        // The pointers refer to the strings in args and env, so neither vector may change or go
        // away before execve. Everything is built before the fork, leaving the child little to do.
        std::vector<char*> argv = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                                   args[4].data(), args[5].data(), nullptr};
        std::vector<char*> envp = {env[0].data(), env[1].data(), nullptr};
        const pid_t child = ::fork();
        if (child == 0) {
            // The limit is set in the child, so the test process keeps its own. With SIGXFSZ
            // ignored, a write past the limit fails with an error instead of killing the writer,
            // and the ignored signal stays ignored across execve.
            const rlimit limit{max_file_bytes, max_file_bytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
            ::execve("/bin/sh", argv.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // An exit code of 127 can mean that the shell itself could not be started; -1 means that
        // the script was ended by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root_;
};

TEST_F(LinuxInstallerTest, ReplacesTheProgramAndStartsItFromItsFolder) {
    // Read before the run, because a successful install removes the download.
    const std::string new_program = read_all(download());
    ASSERT_EQ(run_installer(download(), program()), 0);

    EXPECT_EQ(read_all(program()), new_program);
    EXPECT_NE(fs::status(program()).permissions() & fs::perms::owner_exec, fs::perms::none);
    // The new program runs on its own, so the script may return before the file is written. The
    // test therefore waits up to five seconds.
    ASSERT_TRUE(appears_within(root_ / "program" / "started", std::chrono::seconds(5)));
    EXPECT_EQ(read_all(root_ / "program" / "started"), (root_ / "program").string() + "\n");
    EXPECT_FALSE(fs::exists(download()));
    EXPECT_FALSE(fs::exists(script()));
    EXPECT_FALSE(fs::exists(error_file()));
    // The copy of the old program kept during the exchange must be gone once the new one has
    // started.
    EXPECT_FALSE(fs::exists(root_ / "program" / "varnik.qx-old"));
}

// A link left in the shared temporary folder is replaced, never written through.
TEST_F(LinuxInstallerTest, AFailedCopyLeavesTheProgramAndWritesTheError) {
    const auto victim = root_ / "victim.txt";
    struct Case {
        const char* name;
        fs::path downloaded;
        fs::path target;
    };
    // One case lacks the source and the other the folder to copy into, so the copy fails at either
    // end.
    const Case cases[] = {
        {"download gone", root_ / "updates" / "missing.exe", program()},
        {"program folder gone", download(), root_ / "gone" / "varnik"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_all(victim, "keep me");
        // The round before leaves a regular file here, and create_symlink fails if the path
        // already exists.
        fs::remove(error_file());
        fs::create_symlink(victim, error_file());
        write_all(script(), std::string(linux_installer_script()));

        EXPECT_EQ(run_installer(c.downloaded, c.target), 1);

        // The error file must now be a regular file of its own, and the file the link pointed to
        // must still have its text.
        EXPECT_FALSE(fs::is_symlink(error_file()));
        EXPECT_EQ(read_all(error_file()), "无法覆盖当前程序\n");
        EXPECT_EQ(read_all(victim), "keep me");
        EXPECT_EQ(read_all(program()), "old program");
        EXPECT_FALSE(fs::exists(c.target.parent_path() / "started"));
        EXPECT_FALSE(fs::exists(script()));
    }
}

// The kernel marks the link of a process whose file was replaced; the
// program to update is still the file at the original path.
TEST_F(LinuxInstallerTest, TheRunningProgramIsFoundAfterItsFileWasReplaced) {
    // A copy of sleep gives a running process whose file the test may replace.
    const auto running = root_ / "program" / "sleeper";
    fs::copy_file("/bin/sleep", running);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(running.c_str(), "sleeper", "5", nullptr);
        ::_exit(127);
    }
    const auto link = fs::path("/proc") / std::to_string(child) / "exe";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Until the child has reached execl, its link still names the test program, so the test waits
    // for it to change.
    while (program_behind(link) != running && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(program_behind(link), running);
    write_all(root_ / "program" / "sleeper.new", "new program");
    // The rename puts a new file at the path while the process keeps the old one. Writing into the
    // file of a running program would be refused by the kernel.
    fs::rename(root_ / "program" / "sleeper.new", running);
    // Confirms that the kernel really added its mark; otherwise the next check would prove
    // nothing.
    EXPECT_TRUE(fs::read_symlink(link).string().ends_with(" (deleted)"));
    EXPECT_EQ(program_behind(link), running);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(program_behind(root_ / "no-such-link"), std::nullopt);
}

// A copy cut short (here by a file size limit) leaves nothing beside the
// program, and the program as it was.
TEST_F(LinuxInstallerTest, ACopyCutShortLeavesNoPartialFile) {
    // The script is a little over 64 KiB, while the limit below is 16 KiB, so the copy stops
    // partway. The padding is one long comment line.
    write_all(download(),
              "#!/bin/sh\n" + std::string(std::size_t{64} * 1024, '#') + "\npwd > started\n");
    EXPECT_EQ(run_installer(download(), program(), rlim_t{16} * 1024), 1);

    EXPECT_EQ(read_all(error_file()), "无法覆盖当前程序\n");
    EXPECT_EQ(read_all(program()), "old program");
    // A count of one means that just the program is left, with no partial copy and no backup.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "program"), {}), 1);
    EXPECT_TRUE(fs::exists(download()));
    EXPECT_FALSE(fs::exists(script()));
}

// A program that passes the header check but that the system cannot run is
// a failure: the reason is written, the old program is back in place and the
// download kept.
TEST_F(LinuxInstallerTest, ANewProgramThatCannotStartIsAFailure) {
    // The literal is split after \x7f because the E that follows would otherwise be read as
    // another hex digit. The length of 7 is given explicitly, and the zeros after it describe
    // nothing the system could load.
    write_all(download(), std::string("\x7f"
                                      "ELF\x02\x01\x01",
                                      7) +
                              std::string(4096, '\0'));
    EXPECT_EQ(run_installer(download(), program()), 1);

    EXPECT_EQ(read_all(error_file()), "未能打开新程序\n");
    EXPECT_EQ(read_all(program()), "old program");
    // Again a single entry: the backup was moved back and not merely copied, and the new program
    // was never run to write "started".
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "program"), {}), 1);
    EXPECT_TRUE(fs::exists(download()));
    EXPECT_FALSE(fs::exists(script()));
}

}  // namespace
}  // namespace varnik::linux_host
