#include "core/update_service.h"

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base64.h"
#include "core/update_installer_script.h"
#include "tls_test_server.h"
#include "update_signer.h"

namespace varnik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVersionPath = "/qxupdate/desktop-version.txt";
constexpr const char* kProgramPath = "/qxupdate/varnik-desktop.exe";

using KeyPair = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

KeyPair make_key() { return {EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), &EVP_PKEY_free}; }

UpdatePublicKey public_half(EVP_PKEY* key) {
    // The uncompressed point: 0x04, then X and Y.
    std::array<unsigned char, 65> point{};
    std::size_t length = 0;
    EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size(),
                                    &length);
    UpdatePublicKey raw{};
    std::copy(point.begin() + 1, point.end(), raw.begin());
    return raw;
}

std::string sign(EVP_PKEY* key, std::uint32_t code, const std::string& program) {
    Sha256Stream digest;
    digest.add(program);
    const auto signature = sign_p256_sha256(key, update_signed_message(code, digest.finish()));
    return signature ? wire::base64_encode(signature->data(), signature->size()) : std::string();
}

std::string program_of(std::size_t size, const std::string& head = "MZ") {
    std::string bytes(size, '\x5A');
    bytes.replace(0, std::min(head.size(), size), head.substr(0, size));
    return bytes;
}

void serve_bytes(httplib::Response& response, const std::string& bytes) {
    response.set_content(bytes, "application/octet-stream");
}

// Streams `bytes` without a stated length, in 1 MiB chunks.
void serve_chunked(httplib::Response& response, const std::shared_ptr<const std::string>& bytes) {
    response.set_chunked_content_provider(
        "application/octet-stream", [bytes](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= bytes->size()) {
                sink.done();
                return true;
            }
            const auto size = std::min<std::size_t>(1 << 20, bytes->size() - offset);
            return sink.write(bytes->data() + offset, size);
        });
}

class UpdateServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("varnik-update-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "program");
        fs::create_directories(root_ / "data");
        std::ofstream(program()) << "old program";
        settings_.origin = server_.origin();
        settings_.host = "127.0.0.1";
        settings_.public_key = public_half(key_.get());
        settings_.client.extra_ca_pem = server_.certificate_pem();
        settings_.local_code = 7;
        settings_.local_name = "0.1.6";
        environment_.unix_millis = [] { return std::int64_t{1765843200123}; };
        environment_.executable_path = [this] { return std::optional<fs::path>(program()); };
        environment_.data_folder = [this] { return std::optional<fs::path>(root_ / "data"); };
        environment_.looks_executable = starts_like_windows_executable;
        environment_.install = [this](const fs::path& target, const fs::path& downloaded) {
            installed_.emplace_back(target, downloaded);
            return wire::Result<bool>(true);
        };
        environment_.progress = [this](int percent) {
            std::lock_guard lock(mutex_);
            events_.push_back(percent);
        };
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path program() const { return root_ / "program" / "varnik"; }
    fs::path updates() const { return root_ / "data" / "updates"; }

    void offer(const std::string& version_file,
               const std::function<void(httplib::Response&)>& program) {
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

    std::string signed_file(std::uint32_t code, const std::string& bytes,
                            const std::string& flag = "0") {
        return std::to_string(code) + "\n0.1.7\n" + flag + "\n" + sign(key_.get(), code, bytes) +
               "\n";
    }

    std::vector<int> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

    // Nothing may be left behind by a refused install.
    void expect_refused(const wire::Result<bool>& result, const std::string& text) {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), text);
        EXPECT_FALSE(running_.load());
        EXPECT_TRUE(installed_.empty());
        EXPECT_FALSE(fs::exists(updates() / "varnik-desktop.exe.part"));
        EXPECT_FALSE(fs::exists(updates() / "varnik-desktop.exe"));
        std::ifstream in(program());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old program");
    }

    test::TlsTestServer server_;
    KeyPair key_ = make_key();
    fs::path root_;
    UpdateSettings settings_;
    UpdateEnvironment environment_;
    std::atomic<bool> running_{false};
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

    const auto sent = server_.received().back();
    EXPECT_EQ(sent.target, "/qxupdate/desktop-version.txt?t=1765843200123");
    EXPECT_EQ(sent.header("cache-control"), "no-cache");
    EXPECT_EQ(sent.header("accept"), "text/plain");
}

TEST_F(UpdateServiceTest, CheckFailsOnBadFilesRedirectsAndErrors) {
    using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;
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
    settings_.host = "localhost";
    offer("9\n", [](httplib::Response&) {});
    EXPECT_FALSE(check_app_update(settings_, environment_).ok());
}

TEST_F(UpdateServiceTest, InstallsASignedProgramOfExactlyOneMebibyte) {
    const auto bytes = program_of(1048576);
    offer(signed_file(8, bytes), [bytes](httplib::Response& r) { serve_bytes(r, bytes); });
    const auto result = install_app_update(settings_, environment_, running_);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(running_.load());
    ASSERT_EQ(installed_.size(), 1U);
    EXPECT_EQ(installed_[0].first, program());
    EXPECT_EQ(installed_[0].second, updates() / "varnik-desktop.exe");
    EXPECT_EQ(fs::file_size(updates() / "varnik-desktop.exe"), 1048576U);
    EXPECT_FALSE(fs::exists(updates() / "varnik-desktop.exe.part"));
    const auto sent = events();
    ASSERT_GE(sent.size(), 2U);
    EXPECT_EQ(sent.front(), 0);
    EXPECT_EQ(sent.back(), 100);
    for (std::size_t i = 1; i < sent.size(); ++i) {
        EXPECT_LT(sent[i - 1], sent[i]);
    }
    EXPECT_EQ(server_.received().back().target, "/qxupdate/varnik-desktop.exe?v=8");
    EXPECT_EQ(server_.received().back().header("cache-control"), "no-cache");
}

TEST_F(UpdateServiceTest, WithoutALengthOnlyZeroAndHundredAreSent) {
    const auto bytes = std::make_shared<const std::string>(program_of(3 << 20));
    offer(signed_file(9, *bytes), [bytes](httplib::Response& r) { serve_chunked(r, bytes); });
    ASSERT_TRUE(install_app_update(settings_, environment_, running_).ok());
    EXPECT_EQ(events(), (std::vector<int>{0, 100}));
}

TEST_F(UpdateServiceTest, RefusesAndLeavesNothingBehind) {
    const auto good = program_of(1048576);
    const auto good_file = signed_file(8, good);
    const auto serve = [](const std::string& bytes) {
        return [bytes](httplib::Response& r) { serve_bytes(r, bytes); };
    };
    struct Case {
        const char* name;
        std::string version_file;
        std::function<void(httplib::Response&)> program;
        std::string text;
    };
    const auto short_program = program_of(1048575);
    const auto elf = program_of(1048576,
                                "\x7F"
                                "ELF");
    const Case cases[] = {
        {"version file invalid", "abc\n", serve(good), "下载失败，请稍后重试"},
        {"not newer", signed_file(7, good), serve(good), "已是最新版本"},
        {"missing signature", "8\n0.1.7\n0\n", serve(good), "安装包无效，已取消"},
        {"bad signature", "8\n0.1.7\n0\n" + sign(key_.get(), 8, short_program) + "\n", serve(good),
         "安装包无效，已取消"},
        {"replayed older signature", "9\n0.1.8\n0\n" + sign(key_.get(), 8, good) + "\n",
         serve(good), "安装包无效，已取消"},
        {"one byte short of 1 MiB", signed_file(8, short_program), serve(short_program),
         "安装包无效，已取消"},
        {"not an executable", signed_file(8, elf), serve(elf), "安装包无效，已取消"},
        {"301 not followed", good_file,
         [](httplib::Response& r) { r.set_redirect("/elsewhere", 301); }, "下载失败，请稍后重试"},
        {"302 not followed", good_file,
         [](httplib::Response& r) { r.set_redirect("/elsewhere", 302); }, "下载失败，请稍后重试"},
        {"server error", good_file, [](httplib::Response& r) { r.status = 503; },
         "下载失败，请稍后重试"},
        {"too large by header", good_file,
         [](httplib::Response& r) {
             r.set_content_provider(kMaxUpdateBytes + 1, "application/octet-stream",
                                    [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                        static const std::string block(1 << 16, 'M');
                                        return sink.write(block.data(), block.size());
                                    });
         },
         "安装包无效，已取消"},
        {"interrupted body", good_file,
         [good](httplib::Response& r) {
             r.set_content_provider(
                 good.size() * 2, "application/octet-stream",
                 [good](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                     if (offset >= good.size()) {
                         return false;
                     }
                     return sink.write(good.data(), good.size());
                 });
         },
         "下载失败，请稍后重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.version_file, c.program);
        expect_refused(install_app_update(settings_, environment_, running_), c.text);
    }
}

// A version file is a few lines: past its cap it is unreadable, whether its
// length is stated or it streams without one, and it is never read whole.
TEST_F(UpdateServiceTest, AVersionFilePastItsCapIsUnreadable) {
    const auto bytes = program_of(1 << 20);
    const std::string file = signed_file(8, bytes, "0");
    const std::string at_cap = file + std::string(kMaxVersionFileBytes - file.size(), '\n');
    offer(at_cap, [](httplib::Response&) {});
    EXPECT_TRUE(check_app_update(settings_, environment_).ok());

    offer(at_cap + "\n", [](httplib::Response&) {});
    const auto stated = check_app_update(settings_, environment_);
    ASSERT_FALSE(stated.ok());
    EXPECT_EQ(stated.error(), "暂时无法检查更新");

    const auto endless = std::make_shared<const std::string>(file + std::string(64 << 20, ' '));
    server_.respond(
        [endless](const httplib::Request&, httplib::Response& r) { serve_chunked(r, endless); });
    EXPECT_FALSE(check_app_update(settings_, environment_).ok());
    expect_refused(install_app_update(settings_, environment_, running_), "下载失败，请稍后重试");
}

TEST_F(UpdateServiceTest, RefusesAStreamLargerThanTheLimit) {
    const auto bytes = std::make_shared<const std::string>(program_of(kMaxUpdateBytes + 1));
    offer(signed_file(8, *bytes), [bytes](httplib::Response& r) { serve_chunked(r, bytes); });
    expect_refused(install_app_update(settings_, environment_, running_), "安装包无效，已取消");
}

TEST_F(UpdateServiceTest, RefusesWithoutAKeyASecondRunAndAReadOnlyFolder) {
    const auto bytes = program_of(1048576);
    offer(signed_file(8, bytes), [bytes](httplib::Response& r) { serve_bytes(r, bytes); });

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

    environment_.executable_path = [this] {
        return std::optional<fs::path>(root_ / "missing-folder" / "varnik");
    };
    expect_refused(install_app_update(settings_, environment_, running_),
                   "没有权限覆盖当前程序，请把程序放到可写的文件夹后再更新");
    for (const auto& sent : server_.received()) {
        EXPECT_TRUE(sent.target.starts_with(kVersionPath)) << "no download was attempted";
    }
}

TEST_F(UpdateServiceTest, InstallerFailureClearsTheFlag) {
    const auto bytes = program_of(1048576);
    offer(signed_file(8, bytes), [bytes](httplib::Response& r) { serve_bytes(r, bytes); });
    environment_.install = [](const fs::path&, const fs::path&) {
        return wire::Result<bool>::failure("无法启动更新");
    };
    const auto result = install_app_update(settings_, environment_, running_);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "无法启动更新");
    EXPECT_FALSE(running_.load());
}

}  // namespace
}  // namespace varnik
