// The update download faults the native install passes, served by the
// native update peers (one loopback port per fault) and met by the Windows
// download: WinHTTP streaming into the data folder, the size limits and the
// signature check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "peer_settings.h"
#include "update_platform.h"

namespace varnik {
namespace {

namespace fs = std::filesystem;

// Reads one JSON object per line, up to the first empty line or the end of the file. A file that
// cannot be opened gives an empty list, which the test refuses before its loop, as it would
// otherwise pass without checking a single peer.
std::vector<nlohmann::json> update_peers() {
    std::ifstream in(test::peer_setting("VARNIK_TEST_UPDATE_PEERS_FILE"));
    std::vector<nlohmann::json> peers;
    std::string line;
    while (std::getline(in, line) && !line.empty()) {
        peers.push_back(nlohmann::json::parse(line));
    }
    return peers;
}

// Two hex digits make one byte: "0a1f" gives key[0] = 10 and key[1] = 31. Text that is too short
// leaves the remaining bytes zero, and digits beyond the key's size are ignored.
UpdatePublicKey key_from_hex(const std::string& text) {
    UpdatePublicKey key{};
    for (std::size_t i = 0; i < key.size() && 2 * i + 1 < text.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(std::stoi(text.substr(2 * i, 2), nullptr, 16));
    }
    return key;
}

// A file that cannot be opened reads as empty text, so a comparison with known content also fails
// when the file is gone.
std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class WindowsUpdateDownload : public ::testing::Test {
  protected:
    // Only the program's folder is made; data/updates is left for the download to create.
    void SetUp() override {
        fs::remove_all(root_);
        fs::create_directories(root_ / "program");
        std::ofstream(program(), std::ios::binary) << "old program";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path program() const { return root_ / "program" / "varnik-desktop.exe"; }
    fs::path updates() const { return root_ / "data" / "updates"; }

    // Keeps the real Windows environment except for two hooks: the program is the fixture's small
    // file, and an install only records the downloaded path, so no installer starts. The hooks
    // hold `this` and a reference to `installed`, which must both outlive the returned
    // environment.
    UpdateEnvironment environment(std::vector<fs::path>& installed) const {
        auto environment = windows_update_environment(nullptr, root_ / "data", [](int) {});
        environment.executable_path = [this] { return std::optional<fs::path>(program()); };
        environment.install = [&installed](const fs::path&, const fs::path& downloaded) {
            installed.push_back(downloaded);
            return wire::Result<bool>(true);
        };
        return environment;
    }

    // A user folder with Chinese letters in its name, as many users have.
    fs::path root_ = fs::temp_directory_path() / fs::path(u8"varnik-更新-test");
};

TEST_F(WindowsUpdateDownload, EachFaultEndsWithTheTextOfTheNativeInstall) {
    const auto peers = update_peers();
    ASSERT_FALSE(peers.empty());
    for (const auto& peer : peers) {
        const std::string name = peer.at("name");
        const std::string expected = peer.at("expected");
        SCOPED_TRACE(name);
        UpdateSettings settings;
        settings.origin = peer.at("origin");
        settings.host = "127.0.0.1";
        settings.public_key = key_from_hex(peer.at("publicKey"));
        settings.client.extra_ca_pem = peer.at("certificate");
        settings.local_code = 7;
        settings.local_name = "0.1.6";
        std::vector<fs::path> installed;
        std::atomic<bool> running{false};
        const auto result = install_app_update(settings, environment(installed), running);
        // An empty "expected" marks the peer whose download must succeed; any other value is the
        // exact error text.
        if (expected.empty()) {
            ASSERT_TRUE(result.ok()) << result.error();
            ASSERT_EQ(installed.size(), 1U);
            EXPECT_EQ(installed[0], updates() / "varnik-desktop.exe");
            const std::string downloaded = file_text(installed[0]);
            // 1048576 bytes is 1024 * 1024, so a download cut short fails here even if it starts
            // correctly.
            EXPECT_EQ(downloaded.size(), 1048576U);
            EXPECT_TRUE(downloaded.starts_with("MZ"));
        } else {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error(), expected);
            EXPECT_FALSE(running.load());
            EXPECT_TRUE(installed.empty());
            // A failed download may leave neither the partial file nor one under the final name.
            EXPECT_FALSE(fs::exists(updates() / "varnik-desktop.exe.part"));
            EXPECT_FALSE(fs::exists(updates() / "varnik-desktop.exe"));
        }
        EXPECT_EQ(file_text(program()), "old program");
        // The peers share one fixture, so a file left by one would be taken for the result of the
        // next.
        fs::remove_all(updates());
    }
}

}  // namespace
}  // namespace varnik
