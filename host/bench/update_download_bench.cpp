// One download of the offered program through install_app_update, with an
// installer that does nothing; bench/update-download.sh times it and reads
// its peak memory.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "core/update_service.h"
#include "core/update_url.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_text(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads two hex digits per key byte, so "a0" gives 160. Text past the key, such as a line end, is
// ignored; text that is too short gives no key.
std::optional<varnik::UpdatePublicKey> public_key(const std::string& hex) {
    varnik::UpdatePublicKey key{};
    if (hex.size() < key.size() * 2) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    }
    return key;
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name too. Status 2 marks wrong usage, 1 a failed download.
    if (argc != 5) {
        std::cerr << "usage: update_download_bench ORIGIN PUBLIC-KEY-FILE CA-PEM WORK-DIR\n";
        return 2;
    }
    varnik::UpdateSettings settings;
    settings.origin = argv[1];
    settings.host = varnik::origin_host(settings.origin);
    settings.public_key = public_key(read_text(argv[2]));
    settings.client.extra_ca_pem = read_text(argv[3]);
    settings.local_code = 7;
    settings.local_name = "0.1.6";
    const fs::path work = argv[4];

    varnik::UpdateEnvironment environment;
    environment.unix_millis = [] { return std::int64_t{0}; };
    environment.executable_path = [work] { return std::optional(work / "program" / "varnik"); };
    environment.data_folder = [work] { return std::optional(work / "data"); };
    environment.looks_executable = [](std::string_view head) {
        // True only when `head` is exactly the four bytes of the ELF magic. The literal is split
        // because \x7F followed directly by E would be read as one longer hex escape.
        return head ==
               "\x7F"
               "ELF";
    };
    environment.install = [](const fs::path&, const fs::path&) { return wire::Result<bool>(true); };
    environment.progress = [](int) {};
    environment.exit_soon = [] {};
    // The program path handed out above lies in this folder; the data folder is not created here.
    fs::create_directories(work / "program");

    std::atomic<bool> running{false};
    const auto result = varnik::install_app_update(settings, environment, running);
    if (!result) {
        std::cerr << "download refused: " << result.error() << "\n";
        return 1;
    }
    return 0;
}
