/*
 * Fills the message centre: notifications for single employees, company notices and a log of
 * calls. Ages are stored as minutes or hours and turned into times counted back from now. The
 * calls are built from rows already in the orders table, so seed_orders has to run first or the
 * log stays empty.
 */
#include "seed.h"

namespace store {
namespace {

// Rows are filled by position, so a change in field order must be matched in the table below. The
// insert binds ref_type after content, unlike the order here.
struct DemoNotification {
    std::int64_t employee_id;
    const char* kind;
    const char* category;
    const char* ref_type;
    const char* title;
    const char* content;
    std::int64_t minutes_ago;
    bool read;
};

struct DemoNotice {
    const char* title;
    const char* content;
    std::int64_t hours_ago;
};

}  // namespace

void seed_messages(Database& db, std::int64_t now) {
    const DemoNotification notifications[] = {
        {2, "order", "order_dispatch", "", "新订单待接单", "临沂→石家庄 钢材 28吨，请在截止前接单",
         3, false},
        {2, "order", "order_dispatch", "", "新订单待接单", "郑州→广州 建材 18吨，请在截止前接单",
         12, false},
        {2, "order", "deal_rejected", "", "成交被驳回", "回单照片不清楚，请重新拍摄上传", 95,
         false},
        {2, "alert", "shipper_reclaim", "", "线索即将回收",
         "您认领的 2 条线索将在 1 小时内回到线索池", 40, false},
        {2, "system", "security", "", "账号安全提醒",
         "您的账号在新电脑上登录，如非本人操作请修改密码", 600, true},
        {2, "order", "deal_approved", "", "成交审核通过", "订单成交已通过审核，业绩已计入本月",
         1500, true},
        {2, "order", "order_reassigned", "", "订单已改派", "一笔订单超时未配车，已改派给其他同事",
         2900, true},
        {1, "alert", "review_pending", "review", "有新的审批", "李晓梅提交了 4 笔成交，请及时审批",
         30, false},
        {1, "system", "team_report", "", "团队周报", "上周团队成交 46 单，环比增长 12%", 1440,
         true},
        {3, "order", "order_dispatch", "", "新订单待接单", "武汉→长沙 化肥 30吨，请在截止前接单", 8,
         false},
    };
    for (const auto& n : notifications) {
        db.run(
            "INSERT INTO notifications (employee_id, kind, category, title, content, ref_type, "
            "is_read, created_at) VALUES (?,?,?,?,?,?,?,?)",
            {n.employee_id, n.kind, n.category, n.title, n.content, n.ref_type, n.read,
             now - n.minutes_ago * 60});
    }
    const DemoNotice notices[] = {
        {"元旦假期值班安排",
         "12月31日至1月2日实行轮班制，值班表已发到各组群，请提前确认自己的班次。", 20},
        {"关于规范成交回单上传的通知",
         "自本周起，成交回单须拍清运单号、收货人签字和日期，模糊照片将被驳回。", 50},
        {"冬季运输安全提醒", "北方多地降雪降温，配车时请提醒司机带防滑链，冷藏货注意防冻。", 120},
    };
    // Calls made on the demo orders, most recent first.
    const char* const kCalledColumns =
        "SELECT id, owner_id AS owner, contact_name AS name, contact_phone AS phone, "
        "driver_name AS driverName, driver_phone AS driverPhone FROM orders ";
    // Shared by both log_calls runs, so the second batch continues further back in time instead of
    // overlapping the first.
    std::int64_t minutes = 15;
    auto log_calls = [&](const std::vector<nlohmann::json>& called) {
        for (const auto& o : called) {
            // Adding 37 flips the parity each time (15, 52, 89), so calls alternate between driver
            // and shipper. An order with no driver phone falls back to the shipper.
            const bool driver = !o["driverPhone"].get<std::string>().empty() && minutes % 2 == 1;
            db.run(
                "INSERT INTO call_logs (employee_id, party, display_name, phone, order_id, "
                "purpose, created_at) VALUES (?,?,?,?,?,'assign',?)",
                {o["owner"].get<std::int64_t>(), driver ? "driver" : "shipper",
                 (driver ? o["driverName"] : o["name"]).get<std::string>(),
                 (driver ? o["driverPhone"] : o["phone"]).get<std::string>(),
                 o["id"].get<std::int64_t>(), now - minutes * 60});
            minutes += 37;
        }
    };
    // Unowned orders are left out because the owner becomes the caller, and reading a JSON null as
    // an integer throws.
    log_calls(db.rows(std::string(kCalledColumns) +
                      "WHERE owner_id IS NOT NULL AND status <> 'order_pending_accept' "
                      "ORDER BY id LIMIT 24"));
    // The manager's own calls, so their "mine" scope shows some too.
    log_calls(
        db.rows(std::string(kCalledColumns) +
                "WHERE owner_id = 1 AND status <> 'order_pending_accept' AND id NOT IN "
                "(SELECT order_id FROM call_logs WHERE order_id IS NOT NULL) ORDER BY id LIMIT 3"));
    for (const auto& n : notices) {
        db.run("INSERT INTO notices (title, content, created_at) VALUES (?,?,?)",
               {n.title, n.content, now - n.hours_ago * 3600});
    }
}

}  // namespace store
