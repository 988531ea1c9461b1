#pragma once

#include <string>

#include <nlohmann/json.hpp>

struct AppContext;

namespace http {

inline constexpr const char* kTestHookPrefix = "/__test/";

// Hooks for the end-to-end suite; the server mounts them only when started
// with --test-hooks and answers them only to loopback peers. Plain JSON,
// no envelope. Answers status and body.
std::pair<int, nlohmann::json> run_test_hook(AppContext& app, const std::string& method,
                                             const std::string& path, const std::string& body,
                                             std::int64_t now);

}  // namespace http
