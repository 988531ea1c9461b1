/*
 * Takes one API request from raw strings to a plain reply. dispatch() checks the device identity,
 * matches the route, authorizes the caller, opens the body and runs the handler; the first step
 * that fails decides the reply. Authorization comes before the body, so a 401 or 403 wins over an
 * unreadable envelope. Most of the work runs under the store's lock, but a route marked by
 * UnlockedHandler has only its session check inside a transaction.
 */
#include "api_dispatch.h"

#include <exception>
#include <optional>

#include "app_context.h"
#include "body_numbers.h"
#include "body_texts.h"
#include "envelope_gate.h"
#include "sessions.h"
#include "store/transaction.h"
#include "unlocked_handler.h"

namespace http {
namespace {

// The scheme must match exactly: "Bearer abc" gives "abc", while "bearer abc" gives no token.
std::string bearer_token(const std::string& authorization) {
    constexpr std::string_view kPrefix = "Bearer ";
    if (authorization.size() <= kPrefix.size() || !authorization.starts_with(kPrefix)) {
        return "";
    }
    return trim(authorization.substr(kPrefix.size()));
}

constexpr const char* kInternalError = "服务器内部错误";

// The caller behind the bearer token, or the refusal; call under the store's
// lock.
std::optional<ApiReply> authorize(AppContext& app, const Route& route,
                                  const std::string& authorization, std::int64_t now,
                                  Caller& caller) {
    // Public routes skip the session lookup, so their handlers see the default caller: id 0 and
    // not a manager.
    if (route.access == Access::kPublic) {
        return std::nullopt;
    }
    const auto found = resolve_session(app.db, bearer_token(authorization), now);
    if (!found) {
        return refuse(401, kSessionEnded);
    }
    if (route.access == Access::kManager && !found->is_manager) {
        return refuse(403, "只有主管可以操作");
    }
    caller = *found;
    return std::nullopt;
}

// Opens a non-GET body into `req` and checks its numbers, or answers the
// refusal.
std::optional<ApiReply> open_body(AppContext& app, const IncomingRequest& in, std::int64_t now,
                                  ApiRequest& req) {
    // A GET leaves the body as the empty object; other methods, DELETE included, must send an
    // envelope.
    if (req.method == "GET") {
        return std::nullopt;
    }
    auto opened = open_request(app.envelope_key, req.method, in.api_path, in.body, now);
    if (!opened) {
        return bad_request(opened.error());
    }
    req.body = std::move(opened).value();
    // The number check comes first because it also bounds the nesting; the text check recurses
    // without a limit of its own.
    if (auto fault = body_number_fault(req.body)) {
        return bad_request(*fault);
    }
    if (auto fault = body_text_fault(req.body)) {
        return bad_request(*fault);
    }
    return std::nullopt;
}

}  // namespace

ApiReply dispatch(AppContext& app, const Router& router, const IncomingRequest& in,
                  std::int64_t now) {
    ApiRequest req;
    req.method = in.method;
    // api_path must start with kApiBase: "/api/v1/orders" becomes "/orders".
    req.path = in.api_path.substr(std::string_view(kApiBase).size());
    req.query = in.query;
    req.device_id = in.device_id;
    req.now = now;
    if (first_chars(in.device_id, kMaxDeviceIdChars) != in.device_id) {
        return bad_request("设备标识不能超过 " + std::to_string(kMaxDeviceIdChars) + " 个字");
    }
    const Route* route = router.match(req.method, req.path, req.params);
    if (route == nullptr) {
        return not_found("接口不存在");
    }
    // target() is non-null only when the std::function holds exactly an UnlockedHandler, so
    // wrapping one in a lambda would send it down the locked path.
    if (route->handler.target<UnlockedHandler>() != nullptr) {
        if (auto refused = store::in_transaction(app.db, [&] {
                return authorize(app, *route, in.authorization, now, req.caller);
            })) {
            return *refused;
        }
        if (auto refused = open_body(app, in, now, req)) {
            return *refused;
        }
        try {
            return route->handler(app, req);
        } catch (const std::exception&) {
            return refuse(500, kInternalError);
        }
    }
    auto guard = app.db.lock();
    if (auto refused = authorize(app, *route, in.authorization, now, req.caller)) {
        return *refused;
    }
    if (auto refused = open_body(app, in, now, req)) {
        return *refused;
    }
    try {
        app.db.run("BEGIN");
        // Only an exception rolls back; a refusal the handler returns as a reply still commits
        // what it wrote before.
        ApiReply reply = route->handler(app, req);
        app.db.run("COMMIT");
        return reply;
    } catch (const std::exception&) {
        app.db.run("ROLLBACK");
        return refuse(500, kInternalError);
    }
}

}  // namespace http
