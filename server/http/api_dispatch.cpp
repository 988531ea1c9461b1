#include "api_dispatch.h"

#include <exception>

#include "app_context.h"
#include "body_numbers.h"
#include "envelope_gate.h"
#include "sessions.h"

namespace http {
namespace {

std::string bearer_token(const std::string& authorization) {
    constexpr std::string_view kPrefix = "Bearer ";
    if (authorization.size() <= kPrefix.size() || !authorization.starts_with(kPrefix)) {
        return "";
    }
    return trim(authorization.substr(kPrefix.size()));
}

}  // namespace

ApiReply dispatch(AppContext& app, const Router& router, const IncomingRequest& in,
                  std::int64_t now) {
    ApiRequest req;
    req.method = in.method;
    req.path = in.api_path.substr(std::string_view(kApiBase).size());
    req.query = in.query;
    req.device_id = in.device_id;
    req.now = now;
    const Route* route = router.match(req.method, req.path, req.params);
    if (route == nullptr) {
        return not_found("接口不存在");
    }
    auto guard = app.db.lock();
    if (route->access != Access::kPublic) {
        const auto caller = resolve_session(app.db, bearer_token(in.authorization), now);
        if (!caller) {
            return refuse(401, kSessionEnded);
        }
        if (route->access == Access::kManager && !caller->is_manager) {
            return refuse(403, "只有主管可以操作");
        }
        req.caller = *caller;
    }
    if (req.method != "GET") {
        auto opened = open_request(app.envelope_key, req.method, in.api_path, in.body, now);
        if (!opened) {
            return bad_request(opened.error());
        }
        req.body = std::move(opened).value();
        if (auto fault = body_number_fault(req.body)) {
            return bad_request(*fault);
        }
    }
    try {
        app.db.run("BEGIN");
        ApiReply reply = route->handler(app, req);
        app.db.run("COMMIT");
        return reply;
    } catch (const std::exception&) {
        app.db.run("ROLLBACK");
        return refuse(500, "服务器内部错误");
    }
}

}  // namespace http
