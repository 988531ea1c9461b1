#include <algorithm>

#include "app_context.h"
#include "families.h"
#include "store/password_hash.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

constexpr int kMaxWrongPins = 5;

bool pin_follows_rule(const std::string& pin) {
    return pin.size() >= 4 && pin.size() <= 8 &&
           std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ApiReply store_pin(store::Database& db, std::int64_t employee_id, const std::string& pin) {
    if (!pin_follows_rule(pin)) {
        return http::bad_request("锁屏密码需要 4–8 位数字");
    }
    const auto hash = store::hash_secret(pin);
    if (!hash) {
        return http::refuse(500, "设置失败，请稍后再试");
    }
    db.run("UPDATE employees SET pin_hash = ?, pin_failures = 0 WHERE id = ?",
           {*hash, employee_id});
    return http::ok();
}

std::optional<nlohmann::json> pin_state(store::Database& db, std::int64_t employee_id) {
    return db.row("SELECT pin_hash AS hash, pin_failures AS failures FROM employees WHERE id = ?",
                  {employee_id});
}

ApiReply status(AppContext& app, const ApiRequest& req) {
    const auto state = pin_state(app.db, req.caller.id);
    return http::ok({{"desktopLockSet", state && (*state)["hash"].is_string()}});
}

ApiReply set_first(AppContext& app, const ApiRequest& req) {
    const auto state = pin_state(app.db, req.caller.id);
    if (state && (*state)["hash"].is_string()) {
        return http::bad_request("锁屏密码已设置，请在“我的”页修改");
    }
    return store_pin(app.db, req.caller.id, req.trimmed("pin"));
}

ApiReply verify(AppContext& app, const ApiRequest& req) {
    const auto state = pin_state(app.db, req.caller.id);
    if (!state || !(*state)["hash"].is_string()) {
        return http::bad_request("尚未设置锁屏密码");
    }
    if ((*state)["failures"].get<int>() >= kMaxWrongPins) {
        return http::refuse(429, "锁屏密码错误次数过多，请用登录密码重置");
    }
    if (!store::verify_secret(req.trimmed("pin"), (*state)["hash"].get<std::string>())) {
        app.db.run("UPDATE employees SET pin_failures = pin_failures + 1 WHERE id = ?",
                   {req.caller.id});
        return http::bad_request("锁屏密码不对");
    }
    app.db.run("UPDATE employees SET pin_failures = 0 WHERE id = ?", {req.caller.id});
    return http::ok();
}

ApiReply change(AppContext& app, const ApiRequest& req) {
    const auto state = pin_state(app.db, req.caller.id);
    if (!state || !(*state)["hash"].is_string()) {
        return http::bad_request("尚未设置锁屏密码");
    }
    if ((*state)["failures"].get<int>() >= kMaxWrongPins) {
        return http::refuse(429, "锁屏密码错误次数过多，请用登录密码重置");
    }
    if (!store::verify_secret(req.trimmed("oldPin"), (*state)["hash"].get<std::string>())) {
        app.db.run("UPDATE employees SET pin_failures = pin_failures + 1 WHERE id = ?",
                   {req.caller.id});
        return http::bad_request("原锁屏密码不对");
    }
    return store_pin(app.db, req.caller.id, req.trimmed("newPin"));
}

ApiReply reset(AppContext& app, const ApiRequest& req) {
    const auto row =
        app.db.row("SELECT password_hash AS hash FROM employees WHERE id = ?", {req.caller.id});
    if (!row ||
        !store::verify_secret(req.text("loginPassword"), (*row)["hash"].get<std::string>())) {
        return http::bad_request("登录密码不对");
    }
    return store_pin(app.db, req.caller.id, req.trimmed("newPin"));
}

}  // namespace

void register_desktop_lock(http::Router& router) {
    using http::Access;
    router.get("/auth/desktop-lock", Access::kSignedIn, status);
    router.post("/auth/desktop-lock", Access::kSignedIn, set_first);
    router.post("/auth/desktop-lock/verify", Access::kSignedIn, verify);
    router.post("/auth/desktop-lock/change", Access::kSignedIn, change);
    router.post("/auth/desktop-lock/reset", Access::kSignedIn, reset);
}

}  // namespace api
