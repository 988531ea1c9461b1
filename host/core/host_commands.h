#pragma once

#include <nlohmann/json.hpp>

#include "core/backend_client.h"
#include "core/backend_request.h"
#include "core/command_table.h"
#include "core/device_profile.h"
#include "core/token_protector.h"
#include "core/update_service.h"
#include "result.h"

namespace varnik {

// Created once at start-up and read by the commands; the client and the
// protector are safe to use from several worker threads.
struct HostState {
    DeviceProfile device;
    BackendContext backend;
    BackendClient& client;
    TokenProtector& tokens;
    // Absent in builds and tests without the update channel.
    const UpdateSettings* update = nullptr;
    const UpdateEnvironment* update_environment = nullptr;
};

wire::Result<nlohmann::json> app_version_result(const HostState& state);

// Runs a checked call on the calling thread, waiting for network commands.
// Commands answered by a platform dialog (RunsOn::kDialog) are not run here.
wire::Result<nlohmann::json> run_command(HostState& state, const CommandCall& call);

// Starts a network command (RunsOn::kNetwork) without waiting; its time limit
// counts from `made_at`, when the page made the call. `done` runs once, on
// the network thread or, for a call refused at once, on this one.
void start_network_command(HostState& state, const CommandCall& call, Clock::time_point made_at,
                           AnswerHandler done);

}  // namespace varnik
