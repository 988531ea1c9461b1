/*
 * Lists, adds, updates and deletes an employee's memos. Each statement carries the caller's id, so
 * someone else's memo answers like a missing one. add and update share check_text and both set
 * updated_at, which moves the memo to the front of the list.
 */
#include "app_context.h"
#include "families.h"
#include "store/shanghai_time.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

constexpr std::size_t kMaxMemoBytes = 4000;

ApiReply list(AppContext& app, const ApiRequest& req) {
    nlohmann::json items = nlohmann::json::array();
    for (auto row :
         app.db.rows("SELECT id, text, updated_at AS at FROM memos WHERE employee_id = ? "
                     "ORDER BY updated_at DESC, id DESC",
                     {req.caller.id})) {
        row["updatedAt"] = store::shanghai_date_time(row["at"].get<std::int64_t>());
        row.erase("at");
        items.push_back(std::move(row));
    }
    return http::ok({{"items", std::move(items)}});
}

// Returns the refusal, or nothing when the text may be stored. Blanks alone count as empty. The
// limit is in bytes: at three bytes for a common Chinese character in UTF-8, 4000 bytes hold 1333.
std::optional<ApiReply> check_text(const std::string& text) {
    if (http::trim(text).empty()) {
        return http::bad_request("请填写备忘内容");
    }
    if (text.size() > kMaxMemoBytes) {
        return http::bad_request("备忘内容太长");
    }
    return std::nullopt;
}

ApiReply add(AppContext& app, const ApiRequest& req) {
    const std::string text = req.trimmed("text");
    if (auto refused = check_text(text)) {
        return *refused;
    }
    app.db.run(
        "INSERT INTO memos (employee_id, text, device_id, created_at, updated_at) "
        "VALUES (?,?,?,?,?)",
        {req.caller.id, text, req.trimmed("deviceId"), req.now, req.now});
    return http::created({{"id", app.db.last_insert_id()}});
}

// A request without a number gets id 0 and takes the same path as an id the caller has no memo
// under.
std::int64_t memo_id(const ApiRequest& req) {
    const auto id = req.number("id");
    return id ? static_cast<std::int64_t>(*id) : 0;
}

ApiReply update(AppContext& app, const ApiRequest& req) {
    // Kept as sent, unlike in add: blanks at either end are stored and count toward the limit.
    const std::string text = req.text("text");
    if (auto refused = check_text(text)) {
        return *refused;
    }
    // The count of changed rows tells whether the memo exists and is the caller's, without reading
    // it first.
    if (app.db.run("UPDATE memos SET text = ?, device_id = ?, updated_at = ? WHERE id = ? AND "
                   "employee_id = ?",
                   {text, req.trimmed("deviceId"), req.now, memo_id(req), req.caller.id}) == 0) {
        return http::not_found("备忘不存在");
    }
    return http::ok();
}

ApiReply remove(AppContext& app, const ApiRequest& req) {
    if (app.db.run("DELETE FROM memos WHERE id = ? AND employee_id = ?",
                   {memo_id(req), req.caller.id}) == 0) {
        return http::not_found("备忘不存在");
    }
    return http::ok();
}

}  // namespace

void register_memos(http::Router& router) {
    using http::Access;
    router.get("/memos", Access::kSignedIn, list);
    router.post("/memos", Access::kSignedIn, add);
    router.post("/memos/update", Access::kSignedIn, update);
    router.post("/memos/delete", Access::kSignedIn, remove);
}

}  // namespace api
