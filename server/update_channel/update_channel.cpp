// The update channel of demos, tests and the download benchmark: serves the
// version file and the program from one folder over HTTPS on loopback. Both
// files are read at each request, so a scenario can change the offer while
// the channel runs.
#include <httplib.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: varnik-update-channel --cert PEM --key PEM --folder DIR [--listen 127.0.0.1:18444]\n"
    "       [--pace-ms N]   (a pause after each 64 KiB of the program, to watch the progress)\n";
// Bounds each read, and so the buffer held per running download. The usage text quotes the same 64
// KiB, so the two change together.
constexpr std::size_t kChunkBytes = 1 << 16;

struct Options {
    // Port 0 passes loopback_port and makes run() ask the system for a free port.
    int port = 18444;
    std::string cert;
    std::string key;
    fs::path folder;
    std::chrono::milliseconds pace{0};
};

// Accepts a value only when from_chars consumes the whole text and the result lies in 0..max.
// "80x" stops early at the x, "-5" parses but is out of range, and empty or overflowing text sets
// the error code.
std::optional<int> whole_number(std::string_view text, int max) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> loopback_port(std::string_view listen) {
    constexpr std::string_view kHost = "127.0.0.1:";
    if (!listen.starts_with(kHost)) {
        return std::nullopt;
    }
    return whole_number(listen.substr(kHost.size()), 65535);
}

std::optional<Options> parse_options(const std::vector<std::string>& args) {
    Options options;
    // Walks name and value pairs; a name given twice keeps its last value. A lone name at the end
    // is not visited here, and the odd count refuses it after the loop.
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        if (name == "--listen") {
            const auto port = loopback_port(value);
            if (!port) {
                return std::nullopt;
            }
            options.port = *port;
        } else if (name == "--cert") {
            options.cert = value;
        } else if (name == "--key") {
            options.key = value;
        } else if (name == "--folder") {
            options.folder = value;
        } else if (name == "--pace-ms") {
            const auto pace = whole_number(value, 10000);
            if (!pace) {
                return std::nullopt;
            }
            options.pace = std::chrono::milliseconds(*pace);
        } else {
            return std::nullopt;
        }
    }
    if (args.size() % 2 != 0 || options.cert.empty() || options.key.empty() ||
        options.folder.empty()) {
        return std::nullopt;
    }
    return options;
}

// Streams a file from disk in fixed chunks: memory stays the same whatever
// the size of the program on offer.
void serve_file(const fs::path& path, const char* type, std::chrono::milliseconds pace,
                httplib::Response& response) {
    std::error_code error;
    // With an error code a missing file is reported through `error` instead of an exception, and
    // ends as a 404 below.
    const auto size = fs::file_size(path, error);
    // The provider runs after this function has returned, so it must share ownership of the
    // stream. A shared pointer also keeps the lambda copyable, which std::function needs and a
    // bare ifstream would prevent.
    auto in = std::make_shared<std::ifstream>(path, std::ios::binary);
    if (error || !*in) {
        response.status = 404;
        return;
    }
    // The library calls the provider again with the offset reached and the length left until
    // `size` bytes are sent. A full download of 150000 bytes goes out as 65536, 65536 and 18928.
    response.set_content_provider(
        size, type, [in, pace](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // The first chunk of a full download goes out at once, so three chunks cost two
            // pauses.
            if (pace.count() > 0 && offset > 0) {
                std::this_thread::sleep_for(pace);
            }
            std::vector<char> chunk(std::min(length, kChunkBytes));
            // The position comes from the library, not from the last read, because a range request
            // may begin in the middle of the file.
            in->seekg(static_cast<std::streamoff>(offset));
            in->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            // False ends the transfer: either nothing could be read, as when the file has shrunk
            // since its size was taken, or the client no longer accepts data.
            return in->gcount() > 0 &&
                   sink.write(chunk.data(), static_cast<std::size_t>(in->gcount()));
        });
}

int run(const Options& options) {
    // The constructor loads both PEM files; a failure shows up only through is_valid().
    httplib::SSLServer server(options.cert.c_str(), options.key.c_str());
    if (!server.is_valid()) {
        std::cerr << "update channel: cannot load the certificate or key\n";
        return 1;
    }
    // Takes the port back at once after a scenario's earlier channel.
    server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    const fs::path folder = options.folder;
    const auto pace = options.pace;
    // File names on disk are fixed per route, so no part of a request's path reaches the file
    // system. The version file is sent without the pause.
    server.Get("/qxupdate/desktop-version.txt",
               [folder](const httplib::Request&, httplib::Response& response) {
                   serve_file(folder / "desktop-version.txt", "text/plain; charset=utf-8",
                              std::chrono::milliseconds(0), response);
               });
    server.Get("/qxupdate/varnik-desktop.exe", [folder, pace](const httplib::Request&,
                                                              httplib::Response& response) {
        serve_file(folder / "varnik-desktop.exe", "application/octet-stream", pace, response);
    });
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::cerr << request.method << " " << request.path << " " << response.status << "\n";
    });
    // bind_to_any_port returns the chosen port or a negative number. The yes or no of bind_to_port
    // is turned into the same form, so one check covers both.
    const int port = options.port == 0
                         ? server.bind_to_any_port("127.0.0.1")
                         : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (port < 0) {
        std::cerr << "update channel: cannot listen on 127.0.0.1:" << options.port << "\n";
        return 1;
    }
    // Printed after binding, since with port 0 the number is unknown before. endl flushes, so a
    // process reading this output through a pipe sees the address at once; request logs go to the
    // error stream.
    std::cout << "https://127.0.0.1:" << port << std::endl;
    // Blocks for as long as the server runs.
    return server.listen_after_bind() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::cerr << kUsage;
        // 2 marks a bad command line, while run() returns 1 when the certificate or the port
        // fails.
        return 2;
    }
    return run(*options);
}
