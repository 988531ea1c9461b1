#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/update_client.h"
#include "core/update_signature.h"
#include "core/update_version_file.h"
#include "result.h"

namespace varnik {

struct UpdateSettings {
    std::string origin;  // "https://" + update host
    std::string host;
    // Without a key the host can check but never installs.
    std::optional<UpdatePublicKey> public_key;
    UpdateClientOptions client;
    std::uint32_t local_code = 0;
    std::string local_name;
};

// What the update logic needs from the platform and the clock.
struct UpdateEnvironment {
    std::function<std::int64_t()> unix_millis;
    std::function<std::optional<std::filesystem::path>()> executable_path;
    std::function<std::optional<std::filesystem::path>()> data_folder;
    // Given the program's first four bytes (fewer for a shorter file).
    std::function<bool(std::string_view first_bytes)> looks_executable;
    // Hands the finished download to the platform's installer; the error is
    // the text shown to the user.
    std::function<wire::Result<bool>(const std::filesystem::path& program,
                                     const std::filesystem::path& downloaded)>
        install;
    std::function<void(int percent)> progress;
    // Ends the process in an orderly way 400 ms after a successful install.
    std::function<void()> exit_soon;
};

inline constexpr std::uint64_t kMaxUpdateBytes = 209715200;
inline constexpr std::uint64_t kMinUpdateBytes = 1048576;
// A version file is a few short lines; a longer one is unreadable.
inline constexpr std::size_t kMaxVersionFileBytes = 65536;

wire::Result<RemoteVersion> read_version_file(const UpdateSettings& settings,
                                              std::int64_t unix_millis);

// The `check_app_update` result object, or "暂时无法检查更新".
wire::Result<nlohmann::json> check_app_update(const UpdateSettings& settings,
                                              const UpdateEnvironment& environment);

// Writes and deletes ".qx-update-probe" beside the program.
wire::Result<bool> probe_program_folder(const std::filesystem::path& program);

// Downloads, checks and hands over the newer program. `running` is the
// process-wide flag: set on entry, cleared again on every failure. On
// success the caller exits the process 400 ms later.
wire::Result<bool> install_app_update(const UpdateSettings& settings,
                                      const UpdateEnvironment& environment,
                                      std::atomic<bool>& running);

}  // namespace varnik
