/*
 * Accepts the body of a signed upload and writes it into the row already waiting for it in the
 * uploads table. The signed terms are checked first, then the body against the signed size, and
 * only then is the database locked.
 */
#include "upload_storage.h"

#include <charconv>

#include "app_context.h"

namespace http {
namespace {

// Takes the whole text or nothing: "12x", an empty text and an overflowing number all give -1,
// which store_upload refuses as a size.
std::int64_t to_int(const std::string& text) {
    std::int64_t value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

std::string value_of(const std::map<std::string, std::string>& query, const std::string& name) {
    const auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

}  // namespace

int store_upload(AppContext& app, const UploadPut& put, std::int64_t now) {
    const std::int64_t expires = to_int(value_of(put.query, "expires"));
    const std::int64_t size = to_int(value_of(put.query, "size"));
    if (expires < now || size < 0 || put.key_header != put.key ||
        !app.upload_signer.verify(put.key, put.content_type, size, expires,
                                  value_of(put.query, "sig"))) {
        return 403;
    }
    if (static_cast<std::int64_t>(put.body.size()) != size) {
        return 400;
    }
    auto guard = app.db.lock();
    // An update, never an insert: the key and content type must already have a row, otherwise no
    // row changes and the answer is 404.
    const int changed = app.db.run(
        "UPDATE uploads SET data = CAST(? AS BLOB), created_at = ? WHERE key = ? AND "
        "content_type = ?",
        {put.body, now, put.key, put.content_type});
    return changed == 1 ? 200 : 404;
}

}  // namespace http
