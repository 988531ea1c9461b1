/*
 * Handles sign-in, the signed-in employee's own data, password changes and the lock that ties an
 * account to one computer. Login takes two transactions with the slow password check between them:
 * the first counts the attempt and reads the hash, the second reads the employee again and issues
 * the session. Changing a password likewise hashes before its transaction opens. The handlers
 * share session_answer and device_lock_json, so the page gets the same shape from each.
 */
#include <string>

#include "app_context.h"
#include "employee_view.h"
#include "families.h"
#include "http/sessions.h"
#include "http/unlocked_handler.h"
#include "login_guard.h"
#include "store/password_hash.h"
#include "store/transaction.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

constexpr std::size_t kMinPasswordLength = 6;

// A device id in the body wins over the one that came with the request.
std::string device_of(const ApiRequest& req) {
    const std::string from_body = req.trimmed("deviceId");
    return from_body.empty() ? req.device_id : from_body;
}

nlohmann::json session_answer(store::Database& db, std::int64_t employee_id,
                              const std::string& device_id) {
    return {{"pendingAcceptCount", pending_accept_count(db, employee_id)},
            {"employee", employee_json(db, employee_id)},
            {"deviceLock", device_lock_json(db, employee_id, device_id)}};
}

// The end of a sign-in whose password check is done; `verified_hash` is the
// hash the password matched, none when it matched nothing.
ApiReply finish_login(AppContext& app, const ApiRequest& req, const std::string& username,
                      const std::optional<std::string>& verified_hash) {
    // Read again inside the second transaction, because the row may have changed or vanished while
    // the password was being checked.
    const auto employee = app.db.row(
        "SELECT id, password_hash AS hash, active, device_lock_enabled AS locked, "
        "device_lock_device_id AS lockedDevice, device_lock_device_name AS lockedName FROM "
        "employees WHERE username = ?",
        {username});
    // A password changed while this one was being checked no longer signs in.
    if (!verified_hash || !employee || (*employee)["hash"] != *verified_hash) {
        // An unknown name and a wrong password get the same answer, so it does not tell which
        // names exist.
        return http::refuse(401, "账号或密码错误");
    }
    // Clears the attempt that login counted in advance. This comes before the checks below, so a
    // right password resets the count even when the account is disabled or locked to another
    // computer.
    forget_failed_logins(app.db, username);
    // Tested only after the password has matched, so the state of an account is not shown to
    // someone who merely knows its name.
    if ((*employee)["active"] != 1) {
        return http::refuse(403, "账号已停用，请联系主管");
    }
    const std::string device_id = device_of(req);
    if ((*employee)["locked"] == 1 && (*employee)["lockedDevice"] != device_id) {
        return http::refuse(403, "该账号已锁定在电脑“" +
                                     (*employee)["lockedName"].get<std::string>() +
                                     "”上登录，请在该电脑登录或请主管解除设备锁");
    }
    const std::int64_t id = (*employee)["id"].get<std::int64_t>();
    const auto token = http::issue_session(app.db, id, device_id, req.now);
    if (!token) {
        return http::refuse(500, "登录失败，请稍后再试");
    }
    auto answer = session_answer(app.db, id, device_id);
    answer["token"] = *token;
    answer["expiresIn"] = http::kSessionSeconds;
    return http::ok(std::move(answer));
}

// Runs unlocked: the password is hashed between two short transactions.
ApiReply login(AppContext& app, const ApiRequest& req) {
    ++app.login_calls;
    const std::string username = req.trimmed("username");
    const std::string password = req.text("password");
    if (username.empty() || password.empty()) {
        return http::bad_request("请输入账号和密码");
    }
    std::optional<std::string> stored;
    // The lambda's result says whether to refuse. A blocked attempt returns before it is counted
    // and before the hash is read.
    const bool blocked = store::in_transaction(app.db, [&] {
        if (login_blocked(app.db, username, req.now)) {
            return true;
        }
        if (const auto row = app.db.row(
                "SELECT password_hash AS hash FROM employees WHERE username = ?", {username})) {
            stored = (*row)["hash"].get<std::string>();
        }
        // Counted before the slow check, so that attempts running side by side
        // cannot pass the limit; a right password takes it back.
        record_failed_login(app.db, username, req.now);
        return false;
    });
    if (blocked) {
        return http::refuse(429, kTooManyFailures);
    }
    // An unknown name costs the same hashing work as a known one.
    const bool right = store::verify_secret(password, stored ? *stored : store::decoy_hash());
    // For an unknown name `stored` is empty, so even a match with the decoy hash leaves nothing
    // verified, and finish_login refuses.
    const auto verified = right ? stored : std::nullopt;
    return store::in_transaction(app.db,
                                 [&] { return finish_login(app, req, username, verified); });
}

ApiReply me(AppContext& app, const ApiRequest& req) {
    auto answer = session_answer(app.db, req.caller.id, req.device_id);
    // Gives the seconds left in this session, whereas login reports the full lifetime. With
    // expires_at 5000 and now 4400 the answer is 600.
    answer["expiresIn"] = app.db.count("SELECT expires_at - ? FROM sessions WHERE token_hash = ?",
                                       {req.now, req.caller.token_hash});
    return http::ok(std::move(answer));
}

// Runs unlocked: both passwords are hashed outside the store's lock.
ApiReply change_password(AppContext& app, const ApiRequest& req) {
    const std::string old_password = req.text("oldPassword");
    const std::string new_password = req.text("newPassword");
    // The old password is checked first, so the rules for the new one are reported only to someone
    // who knows the old one. An empty result means that the check passed.
    if (auto refused =
            check_login_password(app.db, req.caller.id, old_password, "原密码不对", req.now)) {
        return *refused;
    }
    if (new_password.size() < kMinPasswordLength) {
        return http::bad_request("新密码至少 6 位");
    }
    if (new_password == old_password) {
        return http::bad_request("新密码不能与原密码相同");
    }
    const auto hash = store::hash_secret(new_password);
    if (!hash) {
        return http::refuse(500, "修改失败，请稍后再试");
    }
    // The new hash and the removal of the other sessions belong in one transaction: otherwise a
    // failure between them could leave old sessions alive under the new password. The session
    // making this request is kept.
    return store::in_transaction(app.db, [&] {
        app.db.run("UPDATE employees SET password_hash = ? WHERE id = ?", {*hash, req.caller.id});
        // Other computers signed in with the old password must sign in again.
        app.db.run("DELETE FROM sessions WHERE employee_id = ? AND token_hash <> ?",
                   {req.caller.id, req.caller.token_hash});
        return http::ok();
    });
}

ApiReply switch_device_lock(AppContext& app, const ApiRequest& req) {
    // A missing flag is refused rather than read as false, which would switch the lock off by
    // accident.
    const auto enabled = req.flag("enabled");
    if (!enabled) {
        return http::bad_request("缺少开关状态");
    }
    const std::string device_id = device_of(req);
    if (*enabled) {
        // finish_login compares the stored id with the device signing in, so the lock needs an id
        // to compare with.
        if (device_id.empty()) {
            return http::bad_request("缺少设备信息");
        }
        std::string device_name = req.trimmed("deviceName");
        if (device_name.empty()) {
            device_name = "未命名电脑";
        }
        app.db.run(
            "UPDATE employees SET device_lock_enabled = 1, device_lock_device_id = ?, "
            "device_lock_device_name = ? WHERE id = ?",
            {device_id, device_name, req.caller.id});
    } else {
        // Switching off also clears the stored computer, so no old id or name lingers in the row.
        app.db.run(
            "UPDATE employees SET device_lock_enabled = 0, device_lock_device_id = '', "
            "device_lock_device_name = '' WHERE id = ?",
            {req.caller.id});
    }
    // Read back from the table, so the answer shows what was stored.
    return http::ok({{"deviceLock", device_lock_json(app.db, req.caller.id, device_id)}});
}

}  // namespace

void register_auth(http::Router& router) {
    using http::Access;
    using http::UnlockedHandler;
    // The two handlers that hash passwords are wrapped to run unlocked and open their own
    // transactions; the other two are registered plainly.
    router.post("/auth/login", Access::kPublic, UnlockedHandler{login});
    router.get("/auth/me", Access::kSignedIn, me);
    router.post("/auth/password", Access::kSignedIn, UnlockedHandler{change_password});
    router.post("/auth/device-lock", Access::kSignedIn, switch_device_lock);
}

}  // namespace api
