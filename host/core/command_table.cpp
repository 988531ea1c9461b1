/*
 * Holds the table of commands a page may call and checks messages against it. check_command finds
 * the entry for "cmd", walks its argument rules in order and copies each value that fits into a
 * fresh args object. The result therefore has exactly the arguments the table names, and members
 * the table does not name are dropped without an error. The first problem found ends the check
 * with its error text.
 */
#include "core/command_table.h"

#include <array>
#include <initializer_list>
#include <string>

namespace varnik {
namespace {

// fits() judges a value that is present, may_be_left_out() one that is missing; a new kind has to
// be considered in both.
enum class Arg {
    kText,
    kTextOrNull,     // left out counts as null
    kTextMap,        // object whose values are all text
    kAnyJsonOrNull,  // left out counts as null
};

struct ArgRule {
    std::string_view name;
    Arg kind;
};

// The list does not own its rules: a copied entry still points at those of the static table.
struct CommandEntry {
    std::string_view name;
    Command command;
    RunsOn runs_on;
    std::initializer_list<ArgRule> args;
};

// The size must match the rows. Too many rows fail to compile, but too few leave entries with an
// empty name, which a "cmd" of "" would match.
const std::array<CommandEntry, 9> kCommands{{
    {"api_call",
     Command::kApiCall,
     RunsOn::kNetwork,
     {{"method", Arg::kText},
      {"path", Arg::kText},
      {"query", Arg::kTextMap},
      {"body", Arg::kAnyJsonOrNull},
      {"token", Arg::kTextOrNull}}},
    {"upload_image",
     Command::kUploadImage,
     RunsOn::kNetwork,
     {{"token", Arg::kText},
      {"purpose", Arg::kText},
      {"fileName", Arg::kText},
      {"contentType", Arg::kText},
      {"dataB64", Arg::kText}}},
    {"device_profile", Command::kDeviceProfile, RunsOn::kMainThread, {}},
    {"save_text_file",
     Command::kSaveTextFile,
     RunsOn::kDialog,
     {{"defaultName", Arg::kText}, {"contents", Arg::kText}}},
    {"app_version", Command::kAppVersion, RunsOn::kMainThread, {}},
    // The key may come from a desktop service over D-Bus: off the main thread.
    {"protect_secret", Command::kProtectSecret, RunsOn::kWorker, {{"plain", Arg::kText}}},
    {"unprotect_secret", Command::kUnprotectSecret, RunsOn::kWorker, {{"sealed", Arg::kText}}},
    {"check_app_update", Command::kCheckAppUpdate, RunsOn::kWorker, {}},
    {"install_app_update", Command::kInstallAppUpdate, RunsOn::kWorker, {}},
}};

bool fits(Arg kind, const nlohmann::json& value) {
    switch (kind) {
        case Arg::kText:
            return value.is_string();
        case Arg::kTextOrNull:
            return value.is_string() || value.is_null();
        case Arg::kTextMap:
            if (!value.is_object()) {
                return false;
            }
            // An empty object passes; {"page": "1"} passes too, but {"page": 1} does not.
            for (const auto& member : value) {
                if (!member.is_string()) {
                    return false;
                }
            }
            return true;
        case Arg::kAnyJsonOrNull:
            return true;
    }
    return false;
}

// A text map is not among them: api_call without "query" is refused, so a page with no query sends
// {}.
bool may_be_left_out(Arg kind) { return kind == Arg::kTextOrNull || kind == Arg::kAnyJsonOrNull; }

}  // namespace

wire::Result<CommandCall> check_command(const nlohmann::json& message) {
    using R = wire::Result<CommandCall>;
    if (!message.is_object()) {
        return R::failure("命令格式无效");
    }
    const auto name = message.find("cmd");
    if (name == message.end() || !name->is_string()) {
        return R::failure("命令格式无效");
    }
    const CommandEntry* entry = nullptr;
    for (const auto& candidate : kCommands) {
        if (candidate.name == name->get_ref<const std::string&>()) {
            entry = &candidate;
        }
    }
    if (entry == nullptr) {
        return R::failure("未知命令");
    }

    const auto given = message.find("args");
    // Null counts as no arguments at all. That is enough for app_version, while api_call then
    // fails on "method", its first rule.
    if (given != message.end() && !given->is_object() && !given->is_null()) {
        return R::failure("命令 " + std::string(entry->name) + " 的参数格式无效");
    }
    CommandCall call{entry->command, entry->runs_on, nlohmann::json::object()};
    for (const auto& arg : entry->args) {
        const std::string arg_name(arg.name);
        // The order matters: `given` may be the end iterator, which must not be dereferenced, and
        // the lookup by key below is defined only for a key that exists.
        const bool present =
            given != message.end() && given->is_object() && given->contains(arg_name);
        if (!present) {
            if (!may_be_left_out(arg.kind)) {
                return R::failure("命令 " + std::string(entry->name) + " 缺少参数 " + arg_name);
            }
            call.args[arg_name] = nullptr;
            continue;
        }
        const auto& value = (*given)[arg_name];
        // An explicit null for a kText argument ends here as a wrong type, not above as a missing
        // argument.
        if (!fits(arg.kind, value)) {
            return R::failure("命令 " + std::string(entry->name) + " 的参数 " + arg_name +
                              " 类型无效");
        }
        call.args[arg_name] = value;
    }
    return call;
}

}  // namespace varnik
