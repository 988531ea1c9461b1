#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace varnik::linux_host {

// How this start was asked to behave; read from the environment only, never
// from the command line, so an ordinary start can never be switched over.
struct LaunchMode {
    // VARNIK_AUTOMATION=1 in a build with automation: WebDriver may drive
    // the main window.
    bool automation = false;
    // VARNIK_DATA_DIR, honoured only in automation mode: keeps test runs out
    // of the user's own data folder.
    std::optional<std::filesystem::path> data_folder;
    // VARNIK_FIRST_PAINT_FILE (benchmark mode): where the start-up milestones go.
    std::optional<std::filesystem::path> first_paint_file;
    // VARNIK_ANSWER_TRACE_FILE (benchmark mode): where each backend answer's
    // stages on its way to the page go.
    std::optional<std::filesystem::path> answer_trace_file;

    bool answers_first_paint() const { return automation || first_paint_file.has_value(); }
};

// None, with the reason in `problem`, when automation is asked for without an
// absolute data folder. Without `automation_built` the request is ignored.
std::optional<LaunchMode> launch_mode_from_environment(bool automation_built, std::string& problem);

}  // namespace varnik::linux_host
