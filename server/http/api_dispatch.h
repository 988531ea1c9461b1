#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "api.h"
#include "router.h"

struct AppContext;

namespace http {

struct IncomingRequest {
    std::string method;    // upper case
    std::string api_path;  // full path, starting with "/api/v1"
    std::map<std::string, std::string> query;
    std::string authorization;
    std::string device_id;
    std::string body;
};

inline constexpr const char* kApiBase = "/api/v1";
inline constexpr const char* kSessionEnded = "登录已失效，请重新登录";

// Routes, authenticates, opens the body and runs the handler; the answer is
// still plain (sealing is the caller's last step).
ApiReply dispatch(AppContext& app, const Router& router, const IncomingRequest& in,
                  std::int64_t now);

}  // namespace http
