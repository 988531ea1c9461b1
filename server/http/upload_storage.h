#pragma once

#include <cstdint>
#include <map>
#include <string>

struct AppContext;

namespace http {

inline constexpr const char* kStoragePrefix = "/storage/";
inline constexpr const char* kUploadKeyHeader = "x-upload-key";

struct UploadPut {
    std::string key;  // path after kStoragePrefix
    std::map<std::string, std::string> query;
    std::string content_type;
    std::string key_header;
    std::string body;
};

// Stores the bytes of a signed upload; answers the HTTP status (200, or 403
// for a bad or expired signature, 404 for a key never signed).
int store_upload(AppContext& app, const UploadPut& put, std::int64_t now);

}  // namespace http
