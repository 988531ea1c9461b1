/*
 * Finds out whether a newer program exists, and downloads, verifies and hands it to the platform's
 * installer. Both entry points read the version file afresh; installing then goes on through the
 * folder probe, the streamed download, the signature check and a rename. The streaming callbacks
 * share one Download object, which gathers the byte count, digest, first bytes and reason for
 * refusal while the file is written. Nothing reaches the installer until the size, the first bytes
 * and the signature have all passed.
 */
#include "core/update_service.h"

#include <fstream>
#include <system_error>

#include "core/update_progress.h"
#include "core/update_url.h"

namespace varnik {
namespace {

namespace fs = std::filesystem;
using Done = wire::Result<bool>;

constexpr std::string_view kCheckFailed = "暂时无法检查更新";
constexpr std::string_view kDownloadFailed = "下载失败，请稍后重试";
constexpr std::string_view kInvalidPackage = "安装包无效，已取消";
constexpr std::string_view kNoPermission = "没有权限覆盖当前程序";
constexpr std::string_view kFolderNotWritable =
    "没有权限覆盖当前程序，请把程序放到可写的文件夹后再更新";

// Enough for the executable signatures the platforms check.
constexpr std::size_t kHeadBytes = 4;

Done fail(std::string_view text) { return Done::failure(std::string(text)); }

// Tests the URL carried by the answer as well as the status, so a 200 that names another host or
// plain http is still refused.
bool answer_passes(const UpdateAnswer& answer, std::string_view host) {
    return answer.status >= 200 && answer.status <= 299 && is_update_url(answer.url, host);
}

// A failed removal is ignored: the file may simply not exist, and the steps that follow report
// their own errors.
void remove_quietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Everything the streaming callbacks decide, read back after the transfer.
struct Download {
    // Keeps references only, so the settings and environment must outlive the transfer.
    Download(const UpdateSettings& s, const UpdateEnvironment& e) : settings(s), environment(e) {}

    const UpdateSettings& settings;
    const UpdateEnvironment& environment;
    fs::path partial;
    // Opened from the path itself, not from narrow text: Windows would read
    // that in the user's code page, and the data folder may hold any letter.
    std::ofstream file;
    std::optional<DownloadProgress> progress;
    Sha256Stream digest;
    std::uint64_t count = 0;
    std::string head;
    // A view, so it may only point at text that lives long enough, as the constants above do.
    // Empty when no callback refused.
    std::optional<std::string_view> refusal;

    bool on_answer(const UpdateAnswer& answer) {
        if (!answer_passes(answer, settings.host)) {
            refusal = kDownloadFailed;
            return false;
        }
        // A missing length passes here; the running count in on_chunk then holds the limit.
        if (answer.content_length && *answer.content_length > kMaxUpdateBytes) {
            refusal = kInvalidPackage;
            return false;
        }
        const auto folder = environment.data_folder();
        std::error_code error;
        // The comma expression creates the folders first and then tests the error code. A folder
        // that already exists is not an error.
        if (!folder || (fs::create_directories(*folder / "updates", error), error)) {
            refusal = kDownloadFailed;
            return false;
        }
        partial = *folder / "updates" / "varnik-desktop.exe.part";
        remove_quietly(partial);
        file.open(partial, std::ios::binary | std::ios::trunc);
        if (!file.is_open()) {
            refusal = kDownloadFailed;
            return false;
        }
        // Exists only once an answer was accepted; on_chunk and the closing finish() dereference
        // it without a test.
        progress.emplace(answer.content_length);
        environment.progress(progress->start());
        return true;
    }

    bool on_chunk(std::string_view chunk) {
        // Counted before writing, so a chunk that crosses the limit never reaches the file.
        count += chunk.size();
        if (count > kMaxUpdateBytes) {
            refusal = kInvalidPackage;
            return false;
        }
        if (!file.write(chunk.data(), static_cast<std::streamsize>(chunk.size()))) {
            refusal = kDownloadFailed;
            return false;
        }
        // The first bytes may be spread over chunks: after a chunk of 1 byte, up to 3 more are
        // taken from the next.
        if (head.size() < kHeadBytes) {
            head.append(chunk.substr(0, kHeadBytes - head.size()));
        }
        digest.add(chunk);
        if (const auto percent = progress->advance(count)) {
            environment.progress(*percent);
        }
        return true;
    }
};

Done download_and_install(const UpdateSettings& settings, const UpdateEnvironment& environment) {
    const auto remote = read_version_file(settings, environment.unix_millis());
    if (!remote) {
        return fail(kDownloadFailed);
    }
    const RemoteVersion& version = remote.value();
    // An equal code is refused too: local 12 against remote 12 counts as up to date.
    if (version.code <= settings.local_code) {
        return fail("已是最新版本");
    }
    // Refused before anything is fetched: an unsigned program is never run.
    if (!settings.public_key || !is_well_formed_update_signature(version.signature)) {
        return fail(kInvalidPackage);
    }
    const auto program = environment.executable_path();
    if (!program) {
        return fail(kNoPermission);
    }
    // Probed before the transfer, so a read-only folder is reported without first fetching up to
    // 200 MiB.
    if (auto probe = probe_program_folder(*program); !probe) {
        return probe;
    }

    Download download{settings, environment};
    const auto url = installer_url(settings.origin, version.code);
    if (!is_update_url(url, settings.host)) {
        return fail(kDownloadFailed);
    }
    const UpdateStream stream{
        [&download](const UpdateAnswer& answer) { return download.on_answer(answer); },
        [&download](std::string_view chunk) { return download.on_chunk(chunk); }};
    const auto transfer = update_get(settings.client, url, {"cache-control: no-cache"}, stream);
    // Closes before removing, since Windows does not delete a file this stream still holds open.
    // The path is empty when the answer was refused before it was set.
    const auto refuse = [&download](std::string_view text) {
        download.file.close();
        if (!download.partial.empty()) {
            remove_quietly(download.partial);
        }
        return fail(text);
    };
    if (transfer != UpdateTransfer::kComplete) {
        return refuse(download.refusal.value_or(kDownloadFailed));
    }
    // The digest is computed from memory and would not notice a lost write. A disk that fills up
    // late shows only in the stream state after the flush and the close, so both are tested.
    if (!download.file.flush()) {
        return refuse(kDownloadFailed);
    }
    download.file.close();
    if (!download.file) {
        return refuse(kDownloadFailed);
    }
    // The key was found present before the download, so it can be dereferenced. The digest is
    // finished only when the cheaper size and first-bytes tests have passed.
    if (download.count < kMinUpdateBytes || !environment.looks_executable(download.head) ||
        !verify_update_signature(*settings.public_key, version.code, download.digest.finish(),
                                 version.signature)) {
        return refuse(kInvalidPackage);
    }
    // The final name is given only after the checks; a leftover from an earlier run is removed
    // first to make room for the rename.
    const auto finished = download.partial.parent_path() / "varnik-desktop.exe";
    remove_quietly(finished);
    std::error_code error;
    fs::rename(download.partial, finished, error);
    if (error) {
        return refuse(kDownloadFailed);
    }
    // With a known length, 100 normally went out with the last byte and nothing is sent here; with
    // an unknown length this is the first event after 0.
    if (const auto last = download.progress->finish()) {
        environment.progress(*last);
    }
    return environment.install(*program, finished);
}

}  // namespace

wire::Result<RemoteVersion> read_version_file(const UpdateSettings& settings,
                                              std::int64_t unix_millis) {
    using R = wire::Result<RemoteVersion>;
    const auto url = version_file_url(settings.origin, unix_millis);
    if (!is_update_url(url, settings.host)) {
        return R::failure("refused url");
    }
    // Required besides a complete transfer, so a body counts only if its answer was accepted.
    bool passed = false;
    std::string body;
    const UpdateStream stream{[&](const UpdateAnswer& answer) {
                                  passed =
                                      answer_passes(answer, settings.host) &&
                                      answer.content_length.value_or(0) <= kMaxVersionFileBytes;
                                  return passed;
                              },
                              [&body](std::string_view chunk) {
                                  // Subtracting cannot wrap, because the body never grows past the
                                  // limit. With 65000 bytes held, 536 more fit and 537 are
                                  // refused.
                                  if (chunk.size() > kMaxVersionFileBytes - body.size()) {
                                      return false;
                                  }
                                  body.append(chunk);
                                  return true;
                              }};
    const auto transfer =
        update_get(settings.client, url, {"cache-control: no-cache", "accept: text/plain"}, stream);
    if (transfer != UpdateTransfer::kComplete || !passed) {
        return R::failure("unreachable");
    }
    auto version = parse_version_file(body);
    if (!version) {
        return R::failure("invalid");
    }
    return std::move(*version);
}

wire::Result<nlohmann::json> check_app_update(const UpdateSettings& settings,
                                              const UpdateEnvironment& environment) {
    const auto remote = read_version_file(settings, environment.unix_millis());
    if (!remote) {
        return wire::Result<nlohmann::json>::failure(std::string(kCheckFailed));
    }
    const RemoteVersion& version = remote.value();
    // The signature is only checked for its shape here, as verifying it needs the digest of the
    // whole program. A newer version without a usable signature is reported as not available, and
    // then never as forced.
    const bool available = version.code > settings.local_code && settings.public_key &&
                           is_well_formed_update_signature(version.signature);
    return nlohmann::json{
        {"localCode", settings.local_code}, {"localName", settings.local_name},
        {"remoteCode", version.code},       {"remoteName", version.name},
        {"available", available},           {"force", available && version.force}};
}

wire::Result<bool> probe_program_folder(const std::filesystem::path& program) {
    const auto folder = program.parent_path();
    // A bare file name has no parent path, so there is no folder to test.
    if (folder.empty()) {
        return fail(kFolderNotWritable);
    }
    const auto probe = folder / ".qx-update-probe";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << '1';
        out.close();
        // A failed open, write or close each leaves the stream in a failed state, so one test
        // after closing covers all three.
        if (!out) {
            return fail(kFolderNotWritable);
        }
    }
    remove_quietly(probe);
    return true;
}

wire::Result<bool> install_app_update(const UpdateSettings& settings,
                                      const UpdateEnvironment& environment,
                                      std::atomic<bool>& running) {
    // Sets the flag and reads its old value in one step, so of two simultaneous calls only one
    // goes on. The refused call leaves the flag alone, as it belongs to the other.
    if (running.exchange(true)) {
        return fail("正在下载");
    }
    auto result = download_and_install(settings, environment);
    // After a success the flag stays set, so no second install can start before the process exits.
    if (!result) {
        running.store(false);
    }
    return result;
}

}  // namespace varnik
