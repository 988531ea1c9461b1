#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "result.h"

namespace varnik {

enum class Command {
    kApiCall,
    kUploadImage,
    kDeviceProfile,
    kSaveTextFile,
    kAppVersion,
    kProtectSecret,
    kUnprotectSecret,
    kCheckAppUpdate,
    kInstallAppUpdate,
};

enum class RunsOn {
    kMainThread,
    kWorker,
    // Started at once on the backend client's network thread; no worker waits.
    kNetwork,
    // Answered when the platform's modal dialog closes.
    kDialog,
};

// A call whose every argument is present with its documented type; optional
// arguments that were left out are present as null.
struct CommandCall {
    Command command;
    RunsOn runs_on;
    nlohmann::json args;
};

// Checks a bridge message {cmd, args} against the command table before any
// command logic runs; the error text is for the UI.
wire::Result<CommandCall> check_command(const nlohmann::json& message);

}  // namespace varnik
