#include <algorithm>

#include "app_context.h"
#include "families.h"
#include "http/unlocked_handler.h"
#include "login_guard.h"
#include "store/password_hash.h"
#include "store/transaction.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

constexpr int kMaxWrongPins = 5;
constexpr const char* kPinAlreadySet = "锁屏密码已设置，请在“我的”页修改";

bool pin_follows_rule(const std::string& pin) {
    return pin.size() >= 4 && pin.size() <= 8 &&
           std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<nlohmann::json> pin_state(store::Database& db, std::int64_t employee_id) {
    return db.row("SELECT pin_hash AS hash, pin_failures AS failures FROM employees WHERE id = ?",
                  {employee_id});
}

// Hashes a new PIN outside the store's lock, then stores it; `first` stores
// it only where none is set yet.
ApiReply store_pin(store::Database& db, std::int64_t employee_id, const std::string& pin,
                   bool first = false) {
    if (!pin_follows_rule(pin)) {
        return http::bad_request("锁屏密码需要 4–8 位数字");
    }
    const auto hash = store::hash_secret(pin);
    if (!hash) {
        return http::refuse(500, "设置失败，请稍后再试");
    }
    return store::in_transaction(db, [&] {
        const int stored =
            db.run(first ? "UPDATE employees SET pin_hash = ?, pin_failures = 0 WHERE id = ? AND "
                           "pin_hash IS NULL"
                         : "UPDATE employees SET pin_hash = ?, pin_failures = 0 WHERE id = ?",
                   {*hash, employee_id});
        return stored > 0 ? http::ok() : http::bad_request(kPinAlreadySet);
    });
}

// Checks a PIN outside the store's lock; every check counts toward the limit
// before the slow part, and a right one clears the count. Answers the
// refusal, or nothing when right.
std::optional<ApiReply> check_pin(store::Database& db, std::int64_t employee_id,
                                  const std::string& pin, const std::string& wrong_message) {
    std::string hash;
    if (auto refused = store::in_transaction(db, [&]() -> std::optional<ApiReply> {
            const auto state = pin_state(db, employee_id);
            if (!state || !(*state)["hash"].is_string()) {
                return http::bad_request("尚未设置锁屏密码");
            }
            if ((*state)["failures"].get<int>() >= kMaxWrongPins) {
                return http::refuse(429, "锁屏密码错误次数过多，请用登录密码重置");
            }
            hash = (*state)["hash"];
            // Counted before the slow check, so that checks running side by
            // side cannot pass the limit.
            db.run("UPDATE employees SET pin_failures = pin_failures + 1 WHERE id = ?",
                   {employee_id});
            return std::nullopt;
        })) {
        return refused;
    }
    if (!store::verify_secret(pin, hash)) {
        return http::bad_request(wrong_message);
    }
    // A PIN changed while this one was being checked no longer counts as right.
    const int cleared = store::in_transaction(db, [&] {
        return db.run("UPDATE employees SET pin_failures = 0 WHERE id = ? AND pin_hash = ?",
                      {employee_id, hash});
    });
    if (cleared == 0) {
        return http::bad_request(wrong_message);
    }
    return std::nullopt;
}

ApiReply status(AppContext& app, const ApiRequest& req) {
    const auto state = pin_state(app.db, req.caller.id);
    return http::ok({{"desktopLockSet", state && (*state)["hash"].is_string()}});
}

// The handlers below run unlocked: PINs and passwords are hashed outside the
// store's lock.
ApiReply set_first(AppContext& app, const ApiRequest& req) {
    const bool already_set = store::in_transaction(app.db, [&] {
        const auto state = pin_state(app.db, req.caller.id);
        return state && (*state)["hash"].is_string();
    });
    if (already_set) {
        return http::bad_request(kPinAlreadySet);
    }
    return store_pin(app.db, req.caller.id, req.trimmed("pin"), true);
}

ApiReply verify(AppContext& app, const ApiRequest& req) {
    if (auto refused = check_pin(app.db, req.caller.id, req.trimmed("pin"), "锁屏密码不对")) {
        return *refused;
    }
    return http::ok();
}

ApiReply change(AppContext& app, const ApiRequest& req) {
    if (auto refused = check_pin(app.db, req.caller.id, req.trimmed("oldPin"), "原锁屏密码不对")) {
        return *refused;
    }
    return store_pin(app.db, req.caller.id, req.trimmed("newPin"));
}

ApiReply reset(AppContext& app, const ApiRequest& req) {
    if (auto refused = check_login_password(app.db, req.caller.id, req.text("loginPassword"),
                                            "登录密码不对", req.now)) {
        return *refused;
    }
    return store_pin(app.db, req.caller.id, req.trimmed("newPin"));
}

}  // namespace

void register_desktop_lock(http::Router& router) {
    using http::Access;
    router.get("/auth/desktop-lock", Access::kSignedIn, status);
    using http::UnlockedHandler;
    router.post("/auth/desktop-lock", Access::kSignedIn, UnlockedHandler{set_first});
    router.post("/auth/desktop-lock/verify", Access::kSignedIn, UnlockedHandler{verify});
    router.post("/auth/desktop-lock/change", Access::kSignedIn, UnlockedHandler{change});
    router.post("/auth/desktop-lock/reset", Access::kSignedIn, UnlockedHandler{reset});
}

}  // namespace api
