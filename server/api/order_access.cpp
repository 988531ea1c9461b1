/*
 * Shared steps of the order handlers: load the order and check that the caller owns it, write, log
 * a follow-up, then answer. own_order has to come first, since the two writers check neither
 * ownership nor the order's current status.
 */
#include "order_access.h"

#include "order_view.h"

namespace api {

using Access = wire::Result<nlohmann::json, http::ApiReply>;

Access own_order(store::Database& db, std::int64_t order_id, const http::Caller& caller) {
    auto row = visible_order_row(db, order_id, caller);
    if (!row) {
        return Access::failure(http::not_found("订单不存在"));
    }
    // A manager also sees unowned orders; their ownerId is null, which equals no id, so they are
    // refused here too.
    if ((*row)["ownerId"] != caller.id) {
        return Access::failure(http::refuse(403, "只能操作自己的订单"));
    }
    return std::move(*row);
}

void add_order_follow_up(store::Database& db, std::int64_t order_id, std::int64_t employee_id,
                         const std::string& content, const std::string& follow_type,
                         std::int64_t now) {
    db.run(
        "INSERT INTO order_follow_ups (order_id, employee_id, content, follow_type, created_at) "
        "VALUES (?,?,?,?,?)",
        {order_id, employee_id, content, follow_type, now});
}

http::ApiReply order_answer(store::Database& db, std::int64_t order_id, const http::Caller& caller,
                            std::int64_t now) {
    // Read again after the handler's writes, so that the reply shows them.
    auto order = visible_order_json(db, order_id, caller, now);
    if (!order) {
        return http::not_found("订单不存在");
    }
    return http::ok({{"order", std::move(*order)}});
}

void set_order_status(store::Database& db, std::int64_t order_id, const std::string& status,
                      std::int64_t now) {
    db.run("UPDATE orders SET status = ?, status_updated_at = ? WHERE id = ?",
           {status, now, order_id});
}

}  // namespace api
