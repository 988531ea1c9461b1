/*
 * Hands a signed-in caller a short-lived address for uploading one image. The request's purpose,
 * type and size are checked first, then a random storage key is made, recorded in the uploads
 * table and signed into the URL. The image bytes do not pass through this handler.
 */
#include <array>
#include <cctype>

#include "app_context.h"
#include "families.h"
#include "http/upload_storage.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

// A double because request numbers arrive as doubles; exactly 10485760 bytes still passes.
constexpr double kMaxUploadBytes = 10.0 * 1024 * 1024;

// The purpose becomes a folder name in the key and part of the URL, so only lowercase letters and
// underscores pass, which rules out slashes, dots and characters that need escaping.
bool valid_purpose(const std::string& purpose) {
    if (purpose.empty() || purpose.size() > 32) {
        return false;
    }
    for (const char c : purpose) {
        // islower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes; hence the cast.
        if (!(std::islower(static_cast<unsigned char>(c)) || c == '_')) {
            return false;
        }
    }
    return true;
}

// Any other image type falls back to .jpg, image/jpeg included.
std::string extension_for(const std::string& content_type) {
    if (content_type == "image/png") {
        return ".png";
    }
    if (content_type == "image/webp") {
        return ".webp";
    }
    if (content_type == "image/gif") {
        return ".gif";
    }
    return ".jpg";
}

// Gives 32 hex digits, two per byte with the high half first: 0xa7 becomes "a7". Empty when the
// random source fails, which the caller answers with a 500.
std::optional<std::string> random_name() {
    std::array<std::uint8_t, 16> raw{};
    if (!wire::random_bytes(raw.data(), raw.size())) {
        return std::nullopt;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const auto b : raw) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0f];
    }
    return out;
}

ApiReply sign(AppContext& app, const ApiRequest& req) {
    const std::string purpose = req.trimmed("purpose");
    const std::string content_type = req.trimmed("contentType");
    const auto size = req.number("fileSize");
    if (!valid_purpose(purpose)) {
        return http::bad_request("上传用途不对");
    }
    if (!content_type.starts_with("image/") || content_type.size() > 64) {
        return http::bad_request("只能上传图片");
    }
    if (!size || *size < 1 || *size != static_cast<double>(static_cast<std::int64_t>(*size))) {
        return http::bad_request("图片大小不对");
    }
    if (*size > kMaxUploadBytes) {
        return http::bad_request("图片太大，最大 10 MB");
    }
    const auto name = random_name();
    if (!name) {
        return http::refuse(500, "签名失败，请稍后再试");
    }
    const std::string key = "uploads/" + purpose + "/" + *name + extension_for(content_type);
    const auto bytes = static_cast<std::int64_t>(*size);
    const std::int64_t expires = req.now + http::UploadSigner::kLifetimeSeconds;
    // The row is written when the address is issued, so it exists whether or not an upload
    // follows.
    app.db.run(
        "INSERT INTO uploads (key, employee_id, purpose, content_type, size, created_at) "
        "VALUES (?,?,?,?,?,?)",
        {key, req.caller.id, purpose, content_type, bytes, req.now});
    // The signature also covers the content type, which the query string leaves out.
    const std::string url = app.origin + http::kStoragePrefix + key +
                            "?expires=" + std::to_string(expires) +
                            "&size=" + std::to_string(bytes) +
                            "&sig=" + app.upload_signer.sign(key, content_type, bytes, expires);
    return http::ok({{"uploadUrl", url},
                     {"key", key},
                     {"expiresAt", expires},
                     {"headers", {{http::kUploadKeyHeader, key}}}});
}

}  // namespace

void register_uploads(http::Router& router) {
    router.post("/uploads/sign", http::Access::kSignedIn, sign);
}

}  // namespace api
