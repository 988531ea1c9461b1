/*
 * Carries out calls that check_command has passed, turning their JSON arguments into the types the
 * lower layers take. run_command answers on the calling thread; for the two network commands it
 * waits on start_network_command, so waiting and non-waiting callers share one path to the client.
 * The argument readers throw on a missing or wrongly typed value, so a call has to come through
 * the table check first.
 */
#include "core/host_commands.h"

#include "core/upload_image.h"

namespace varnik {
namespace {

std::string text(const nlohmann::json& args, const char* name) {
    return args.at(name).get<std::string>();
}

ApiCall api_call_from(const nlohmann::json& args) {
    ApiCall call{text(args, "method"), text(args, "path"), {}, args.at("body"), std::nullopt};
    // The JSON object keeps its keys sorted, so entries follow key order, not the page's: {"b":
    // "2", "a": "1"} gives a, then b.
    for (const auto& [key, value] : args.at("query").items()) {
        call.query.emplace_back(key, value.get<std::string>());
    }
    // Null leaves the token unset. An empty text is set here, but start_backend_request treats it
    // like none.
    if (args.at("token").is_string()) {
        call.token = text(args, "token");
    }
    return call;
}

UploadImage upload_from(const nlohmann::json& args) {
    return {text(args, "token"), text(args, "purpose"), text(args, "fileName"),
            text(args, "contentType"), text(args, "dataB64")};
}

// Only one install at a time in the whole process; set until it exits.
std::atomic<bool> update_running{false};

Reply install_update(const HostState& state) {
    if (state.update == nullptr || state.update_environment == nullptr) {
        return Reply::failure("下载失败，请稍后重试");
    }
    const auto installed =
        install_app_update(*state.update, *state.update_environment, update_running);
    if (!installed) {
        return Reply::failure(installed.error());
    }
    // Reached only after a successful install, so a failed one leaves the host running. The reply
    // is returned after this call, so the exit must not happen inside it.
    state.update_environment->exit_soon();
    // Success has no value to give: the page gets null, which is distinct from a failure.
    return nlohmann::json(nullptr);
}

Reply as_reply(wire::Result<std::string> result) {
    if (!result) {
        return Reply::failure(result.error());
    }
    return nlohmann::json(std::move(result).value());
}

}  // namespace

Reply app_version_result(const HostState& state) {
    // The version is a build setting carried by the update settings.
    if (state.update == nullptr) {
        return Reply::failure("暂时无法读取版本");
    }
    return nlohmann::json{{"code", state.update->local_code}, {"name", state.update->local_name}};
}

Reply run_command(HostState& state, const CommandCall& call) {
    const nlohmann::json& args = call.args;
    switch (call.command) {
        case Command::kApiCall:
        case Command::kUploadImage: {
            // A CommandCall carries no time of its own, so on this path the limit counts from
            // here.
            const auto made_at = Clock::now();
            const auto answer = wait_for_answer([&](AnswerHandler done) {
                start_network_command(state, call, made_at, std::move(done));
            });
            if (!answer) {
                return Reply::failure(answer.error());
            }
            // Builds the whole answer as a tree, a cost that callers of start_network_command
            // avoid.
            return answer.value().tree();
        }
        case Command::kDeviceProfile:
            return nlohmann::json{{"id", state.device.id}, {"name", state.device.name}};
        case Command::kAppVersion:
            return app_version_result(state);
        case Command::kProtectSecret:
            return as_reply(state.tokens.protect(text(args, "plain")));
        case Command::kUnprotectSecret:
            return as_reply(state.tokens.unprotect(text(args, "sealed")));
        case Command::kCheckAppUpdate:
            if (state.update == nullptr || state.update_environment == nullptr) {
                return Reply::failure("暂时无法检查更新");
            }
            return check_app_update(*state.update, *state.update_environment);
        case Command::kInstallAppUpdate:
            return install_update(state);
        // Listed so that the switch names every command and needs no default, which lets the
        // compiler warn when a new one is not handled.
        case Command::kSaveTextFile:
            break;
    }
    return Reply::failure("未知命令");
}

void start_network_command(HostState& state, const CommandCall& call, Clock::time_point made_at,
                           AnswerHandler done) {
    switch (call.command) {
        case Command::kApiCall:
            // The ApiCall is a temporary that ends with this statement, so nothing that runs later
            // may refer to it.
            start_backend_request(state.client, state.backend, api_call_from(call.args), made_at,
                                  std::move(done));
            return;
        case Command::kUploadImage:
            start_upload_image(state.client, state.backend, upload_from(call.args), made_at,
                               std::move(done));
            return;
        default:
            // done must be called even here: wait_for_answer would otherwise block forever, and a
            // page's call would never be settled.
            done(Answer::failure("未知命令"));
    }
}

}  // namespace varnik
