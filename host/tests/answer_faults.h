#pragma once

// The answers of misbehaving servers and the text the backend client must
// give for each; shared by the native tests and the peers the Windows tests
// call.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "scripted_tls_server.h"

namespace varnik::test {

inline constexpr auto kFaultTimeLimit = std::chrono::milliseconds(400);
inline constexpr std::size_t kFaultAnswerLimit = 4096;
inline constexpr const char* kNetworkFailure = "0:网络连接失败，请稍后再试";

struct FaultCase {
    const char* name;
    std::function<Scripted(const RawRequest&)> script;
    std::string expected;  // with the token "t"; empty for a sound answer
};

Scripted close_after(std::string bytes);

// Faults of a POST /auth/me call, each with its text.
std::vector<FaultCase> answer_faults();

}  // namespace varnik::test
