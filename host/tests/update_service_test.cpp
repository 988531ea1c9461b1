/*
 * Runs check_app_update and install_app_update against a loopback TLS server and a temporary
 * folder. The fixture points the settings at that server and replaces the clock, the paths, the
 * installer and the progress sink, so a test can see what would be installed and which percents
 * were sent. A test first scripts the server through offer or respond, then makes the call, then
 * looks at the result, the running flag, the files on disk and the requests received.
 */
#include "core/update_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/update_installer_script.h"
#include "tls_test_server.h"
#include "update_faults.h"

namespace varnik {
namespace {

namespace fs = std::filesystem;
using test::kProgramPath;
using test::kVersionPath;
using test::program_of;
using test::serve_bytes;
using test::serve_chunked;

class UpdateServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep runs apart when tests execute side by side;
        // remove_all then clears whatever an earlier run with the same id left.
        root_ = fs::temp_directory_path() /
                ("varnik-update-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "program");
        fs::create_directories(root_ / "data");
        // The content is known on purpose: expect_refused reads it back to prove that a refused
        // install did not touch the program.
        std::ofstream(program()) << "old program";
        settings_.origin = server_.origin();
        // This has to match the host in origin. CheckFailsOnBadFilesRedirectsAndErrors changes it
        // to localhost alone, and the check then fails.
        settings_.host = "127.0.0.1";
        settings_.public_key = test::public_half(key_.get());
        settings_.client.extra_ca_pem = server_.certificate_pem();
        settings_.local_code = 7;
        settings_.local_name = "0.1.6";
        // A fixed clock makes the t parameter of the version request predictable, so the whole
        // target can be compared.
        environment_.unix_millis = [] { return std::int64_t{1765843200123}; };
        environment_.executable_path = [this] { return std::optional<fs::path>(program()); };
        environment_.data_folder = [this] { return std::optional<fs::path>(root_ / "data"); };
        environment_.looks_executable = starts_like_windows_executable;
        // Only records the two paths and reports success. The downloaded file therefore stays in
        // the updates folder, where tests can measure it.
        environment_.install = [this](const fs::path& target, const fs::path& downloaded) {
            installed_.emplace_back(target, downloaded);
            return wire::Result<bool>(true);
        };
        environment_.progress = [this](int percent) {
            // events() copies the list under the same mutex, so a percent may arrive on another
            // thread while a test reads.
            std::lock_guard lock(mutex_);
            events_.push_back(percent);
        };
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path program() const { return root_ / "program" / "varnik"; }
    fs::path updates() const { return root_ / "data" / "updates"; }

    void offer(const std::string& version_file,
               const std::function<void(httplib::Response&)>& program) {
        // Both arguments are captured by value because the handler runs for later requests, after
        // offer has returned.
        server_.respond(
            [version_file, program](const httplib::Request& request, httplib::Response& response) {
                if (request.path == kVersionPath) {
                    response.set_content(version_file, "text/plain");
                } else if (request.path == kProgramPath) {
                    program(response);
                } else {
                    response.status = 404;
                }
            });
    }

    // Signs with key_, whose public half SetUp puts into the settings, so the line verifies for
    // this code and these bytes unless a test removes the key.
    std::string signed_file(std::uint32_t code, const std::string& bytes,
                            const std::string& flag = "0") {
        return test::signed_version_file(key_.get(), code, bytes, flag);
    }

    std::vector<int> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

    // Nothing may be left behind by a refused install.
    void expect_refused(const wire::Result<bool>& result, const std::string& text) {
        // A failed ASSERT leaves only this helper, not the calling test; it keeps error() from
        // being read on a successful result.
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), text);
        // A refusal has to release the flag, otherwise every later attempt would be turned away as
        // already running.
        EXPECT_FALSE(running_.load());
        EXPECT_TRUE(installed_.empty());
        // The .part name and the final name are both checked, since a refusal can come before or
        // after the download is complete.
        EXPECT_FALSE(fs::exists(updates() / "varnik-desktop.exe.part"));
        EXPECT_FALSE(fs::exists(updates() / "varnik-desktop.exe"));
        std::ifstream in(program());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old program");
    }

    test::TlsTestServer server_;
    test::KeyPair key_ = test::make_update_key();
    fs::path root_;
    UpdateSettings settings_;
    UpdateEnvironment environment_;
    // Handed to install_app_update by reference. It stays true after a successful install and goes
    // back to false after a failure.
    std::atomic<bool> running_{false};
    // Target first, downloaded file second, one pair for each call of the recording installer.
    std::vector<std::pair<fs::path, fs::path>> installed_;
    std::mutex mutex_;
    std::vector<int> events_;
};

TEST_F(UpdateServiceTest, CheckReportsTheRemoteVersion) {
    const auto bytes = program_of(1 << 20);
    struct Case {
        std::string file;
        bool available;
        bool force;
    };
    // The local code is 7, so only code 8 with a signature line that can be used counts as
    // available. Without a signature, or with a malformed one, the check still succeeds and
    // reports the name, but available is false. Codes 7 and 3 are not newer. force is reported
    // only together with available: code 7 with the word force still gives false.
    const Case cases[] = {
        {signed_file(8, bytes, "force"), true, true},
        {signed_file(8, bytes, "0"), true, false},
        {"8\n0.1.7\nforce\n", false, false},
        {"8\n0.1.7\nforce\nnot-a-signature\n", false, false},
        {signed_file(7, bytes, "force"), false, false},
        {signed_file(3, bytes, "1"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        offer(c.file, [](httplib::Response&) {});
        const auto result = check_app_update(settings_, environment_);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.value()["localCode"], 7);
        EXPECT_EQ(result.value()["localName"], "0.1.6");
        EXPECT_EQ(result.value()["remoteName"], "0.1.7");
        EXPECT_EQ(result.value()["available"], c.available);
        EXPECT_EQ(result.value()["force"], c.force);
    }
    // A build that cannot check a signature could never install what it offers.
    auto unsigned_build = settings_;
    unsigned_build.public_key.reset();
    offer(signed_file(8, bytes, "force"), [](httplib::Response&) {});
    const auto without_key = check_app_update(unsigned_build, environment_);
    ASSERT_TRUE(without_key.ok());
    EXPECT_EQ(without_key.value()["remoteCode"], 8);
    EXPECT_EQ(without_key.value()["available"], false);
    EXPECT_EQ(without_key.value()["force"], false);

    // The last request belongs to the check without a key, which shows that the version file is
    // fetched even then.
    const auto sent = server_.received().back();
    EXPECT_EQ(sent.target, "/qxupdate/desktop-version.txt?t=1765843200123");
    EXPECT_EQ(sent.header("cache-control"), "no-cache");
    EXPECT_EQ(sent.header("accept"), "text/plain");
}

TEST_F(UpdateServiceTest, CheckFailsOnBadFilesRedirectsAndErrors) {
    using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;
    // The first four answers arrive with status 200 but hold no usable code: zero, a negative
    // number, letters, and 4294967296, which is one more than 32 bits can hold. All answers must
    // end in the same text, so the caller cannot tell the causes apart.
    const Answer answers[] = {
        [](const httplib::Request&, httplib::Response& r) { r.set_content("0\n", "text/plain"); },
        [](const httplib::Request&, httplib::Response& r) { r.set_content("-3\n", "text/plain"); },
        [](const httplib::Request&, httplib::Response& r) { r.set_content("abc", "text/plain"); },
        [](const httplib::Request&, httplib::Response& r) {
            r.set_content("4294967296\n", "text/plain");
        },
        [](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("https://127.0.0.1/qxupdate/desktop-version.txt", 301);
        },
        [](const httplib::Request&, httplib::Response& r) {
            r.set_redirect("https://127.0.0.1/qxupdate/desktop-version.txt", 302);
        },
        [](const httplib::Request&, httplib::Response& r) {
            // The body would parse as code 9, so it is the status that makes this answer fail.
            r.status = 500;
            r.set_content("9\n", "text/plain");
        },
    };
    for (const auto& answer : answers) {
        server_.respond(answer);
        const auto result = check_app_update(settings_, environment_);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), "暂时无法检查更新");
    }
    // The origin still names the old address, so the host no longer matches. The file itself is
    // fine: a lone code line is enough to parse.
    settings_.host = "localhost";
    offer("9\n", [](httplib::Response&) {});
    EXPECT_FALSE(check_app_update(settings_, environment_).ok());
}

TEST_F(UpdateServiceTest, InstallsASignedProgramOfExactlyOneMebibyte) {
    const auto bytes = program_of(1048576);
    offer(signed_file(8, bytes), [bytes](httplib::Response& r) { serve_bytes(r, bytes); });
    const auto result = install_app_update(settings_, environment_, running_);
    ASSERT_TRUE(result.ok()) << result.error();
    // The flag stays set after success, so a second run is refused while the installer takes over.
    EXPECT_TRUE(running_.load());
    ASSERT_EQ(installed_.size(), 1U);
    EXPECT_EQ(installed_[0].first, program());
    EXPECT_EQ(installed_[0].second, updates() / "varnik-desktop.exe");
    EXPECT_EQ(fs::file_size(updates() / "varnik-desktop.exe"), 1048576U);
    EXPECT_FALSE(fs::exists(updates() / "varnik-desktop.exe.part"));
    const auto sent = events();
    // How many percents appear depends on how the body is split on its way, so only the two ends
    // and a strict rise are checked.
    ASSERT_GE(sent.size(), 2U);
    EXPECT_EQ(sent.front(), 0);
    EXPECT_EQ(sent.back(), 100);
    for (std::size_t i = 1; i < sent.size(); ++i) {
        EXPECT_LT(sent[i - 1], sent[i]);
    }
    // The v parameter carries the offered code, here 8, not the local one.
    EXPECT_EQ(server_.received().back().target, "/qxupdate/varnik-desktop.exe?v=8");
    EXPECT_EQ(server_.received().back().header("cache-control"), "no-cache");
}

TEST_F(UpdateServiceTest, WithoutALengthOnlyZeroAndHundredAreSent) {
    const auto bytes = std::make_shared<const std::string>(program_of(3 << 20));
    // A chunked answer states no length, so no percent can be worked out on the way: 0 comes from
    // the start and 100 from the end. The body is shared, so the handler keeps it alive without
    // copying three mebibytes.
    offer(signed_file(9, *bytes), [bytes](httplib::Response& r) { serve_chunked(r, bytes); });
    ASSERT_TRUE(install_app_update(settings_, environment_, running_).ok());
    EXPECT_EQ(events(), (std::vector<int>{0, 100}));
}

TEST_F(UpdateServiceTest, EachUpdateFaultEndsWithItsTextAndLeavesNothingBehind) {
    for (const auto& fault : test::update_faults(key_.get())) {
        SCOPED_TRACE(fault.name);
        server_.respond([fault](const httplib::Request& request, httplib::Response& response) {
            test::serve_update(fault, request, response);
        });
        const auto result = install_app_update(settings_, environment_, running_);
        // An empty text marks an entry that must install. All entries share one fixture, so the
        // recorded call, the flag and the updates folder are reset by hand; otherwise the next
        // entry would meet a set flag, and expect_refused would find the old file.
        if (fault.text.empty()) {
            ASSERT_TRUE(result.ok()) << result.error();
            ASSERT_EQ(installed_.size(), 1U);
            EXPECT_EQ(fs::file_size(installed_[0].second), kMinUpdateBytes);
            installed_.clear();
            running_ = false;
            fs::remove_all(updates());
            continue;
        }
        expect_refused(result, fault.text);
    }
}

// A version file is a few lines: past its cap it is unreadable, whether its
// length is stated or it streams without one, and it is never read whole.
TEST_F(UpdateServiceTest, AVersionFilePastItsCapIsUnreadable) {
    const auto bytes = program_of(1 << 20);
    const std::string file = signed_file(8, bytes, "0");
    // Newlines pad the file to exactly the cap without changing what it says. The subtraction is
    // unsigned, so the signed file must be shorter than the cap.
    const std::string at_cap = file + std::string(kMaxVersionFileBytes - file.size(), '\n');
    offer(at_cap, [](httplib::Response&) {});
    EXPECT_TRUE(check_app_update(settings_, environment_).ok());

    // One byte past the cap is enough to turn the same content into a failure.
    offer(at_cap + "\n", [](httplib::Response&) {});
    const auto stated = check_app_update(settings_, environment_);
    ASSERT_FALSE(stated.ok());
    EXPECT_EQ(stated.error(), "暂时无法检查更新");

    // Starts with a valid signed file followed by 64 MiB of blanks, so only its size can be the
    // reason for refusal.
    const auto endless = std::make_shared<const std::string>(file + std::string(64 << 20, ' '));
    server_.respond(
        [endless](const httplib::Request&, httplib::Response& r) { serve_chunked(r, endless); });
    EXPECT_FALSE(check_app_update(settings_, environment_).ok());
    // The same oversized file gives a different text here: an install reports a failed download, a
    // check reports that it could not check.
    expect_refused(install_app_update(settings_, environment_, running_), "下载失败，请稍后重试");
}

TEST_F(UpdateServiceTest, RefusesWithoutAKeyASecondRunAndAReadOnlyFolder) {
    const auto bytes = program_of(1048576);
    offer(signed_file(8, bytes), [bytes](httplib::Response& r) { serve_bytes(r, bytes); });

    // Stands for a run already in progress. The refused second call must leave the flag true,
    // because it belongs to the first run.
    running_ = true;
    const auto second = install_app_update(settings_, environment_, running_);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(), "正在下载");
    EXPECT_TRUE(running_.load());
    running_ = false;

    auto unsigned_build = settings_;
    unsigned_build.public_key.reset();
    expect_refused(install_app_update(unsigned_build, environment_, running_),
                   "安装包无效，已取消");

    environment_.executable_path = [] { return std::optional<fs::path>(); };
    expect_refused(install_app_update(settings_, environment_, running_), "没有权限覆盖当前程序");

    // The parent folder does not exist, so nothing can be written beside the program. This text
    // differs from the one for an unknown program path, as it tells the user what to do.
    environment_.executable_path = [this] {
        return std::optional<fs::path>(root_ / "missing-folder" / "varnik");
    };
    expect_refused(install_app_update(settings_, environment_, running_),
                   "没有权限覆盖当前程序，请把程序放到可写的文件夹后再更新");
    // The list covers every attempt in this test, so each refusal above came before the program
    // was requested.
    for (const auto& sent : server_.received()) {
        EXPECT_TRUE(sent.target.starts_with(kVersionPath)) << "no download was attempted";
    }
}

TEST_F(UpdateServiceTest, InstallerFailureClearsTheFlag) {
    const auto bytes = program_of(1048576);
    offer(signed_file(8, bytes), [bytes](httplib::Response& r) { serve_bytes(r, bytes); });
    // Download and signature are good here, so the error text is the installer's own and must
    // reach the caller unchanged.
    environment_.install = [](const fs::path&, const fs::path&) {
        return wire::Result<bool>::failure("无法启动更新");
    };
    const auto result = install_app_update(settings_, environment_, running_);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "无法启动更新");
    // With the flag released the user can try again without restarting the program.
    EXPECT_FALSE(running_.load());
}

}  // namespace
}  // namespace varnik
