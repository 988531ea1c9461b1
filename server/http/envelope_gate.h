#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "api.h"
#include "envelope.h"
#include "result.h"

namespace http {

inline constexpr const char* kUnreadableRequest = "请求无法验证，请检查客户端版本和时间";

// Opens a sealed request body for `method` and the full "/api/v1" path; the
// plain text must be a JSON object. Fails with the Chinese message to answer.
wire::Result<nlohmann::json> open_request(const wire::EnvelopeKey& key, const std::string& method,
                                          const std::string& api_path, const std::string& body,
                                          std::int64_t now);

// The envelope text of an answer; fails only when the random source fails.
wire::Result<std::string> seal_answer(const wire::EnvelopeKey& key, const std::string& method,
                                      const std::string& api_path, const ApiReply& answer,
                                      std::int64_t now);

}  // namespace http
