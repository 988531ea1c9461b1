/*
 * Builds the drivers, past shipper deals and orders that the rest of the demo hangs on.
 * seed_orders makes one picker and passes it to the driver and history steps before walking a
 * table of plans, each giving an owner, a status, a progress and a count. Every order is inserted
 * with the common columns, then updated or given follow-ups and reviews according to its status.
 * Because the picker is shared, a new draw anywhere alters the data after it; dial tokens come
 * from a random source instead and differ between runs.
 */
#include <cstdio>
#include <vector>

#include "seed.h"
#include "seed_random.h"
#include "shanghai_time.h"

namespace store {
namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

struct Route {
    const char* origin;
    const char* origin_address;
    const char* dest;
    const char* dest_address;
    double km;
};

const Route kRoutes[] = {
    {"临沂", "山东省临沂市兰山区义堂镇物流园", "石家庄", "河北省石家庄市长安区谈固南大街88号", 520},
    {"郑州", "河南省郑州市管城区南三环物流港", "广州", "广东省广州市白云区太和镇大源北路", 1560},
    {"苏州", "江苏省苏州市吴中区木渎镇金枫路", "成都", "四川省成都市新都区传化物流基地", 1950},
    {"武汉", "湖北省武汉市东西湖区走马岭汇通大道", "长沙", "湖南省长沙市雨花区黎托街道", 350},
    {"济南", "山东省济南市历城区唐冶工业园", "上海", "上海市嘉定区马陆镇宝安公路", 850},
    {"天津", "天津市东丽区空港物流加工区", "西安", "陕西省西安市灞桥区新合街道", 1060},
    {"合肥", "安徽省合肥市蜀山区经开区繁华大道", "杭州", "浙江省杭州市萧山区临浦镇", 420},
    {"临沂", "山东省临沂市河东区相公街道工业园", "重庆", "重庆市渝北区空港工业园", 1620},
    {"潍坊", "山东省潍坊市寿光市蔬菜物流园", "北京", "北京市大兴区新发地农产品批发市场", 480},
    {"佛山", "广东省佛山市南海区里水镇", "南宁", "广西南宁市江南区沙井大道", 620},
};

// For a private shipper the name and the contact are the same person. The enterprise flag also
// decides whether the order's enterprise_name is filled.
struct Shipper {
    const char* name;
    const char* contact;
    bool enterprise;
};

const Shipper kShippers[] = {
    {"临沂鑫源商贸有限公司", "赵国强", true},
    {"山东华强钢构有限公司", "孙丽", true},
    {"郑州万通建材有限公司", "周明", true},
    {"苏州恒达家具厂", "钱卫东", true},
    {"吴海涛", "吴海涛", false},
    {"郑秀英", "郑秀英", false},
    {"冯建军", "冯建军", false},
    {"武汉楚天化肥有限公司", "陈立新", true},
    {"蒋志刚", "蒋志刚", false},
    {"合肥美佳电器有限公司", "韩梅", true},
    {"褚卫东", "褚卫东", false},
    {"寿光绿源果蔬合作社", "王春来", true},
};

const char* const kCargo[] = {"钢材", "板材",     "化肥",     "水泥",     "日用百货",
                              "家具", "建材",     "家用电器", "瓶装饮料", "纸箱",
                              "大米", "机械配件", "塑料颗粒", "蔬菜"};
const char* const kVehicleTypes[] = {"高栏", "平板", "厢式", "冷藏", "飞翼", "自卸"};
const char* const kLengths[] = {"4.2米", "6.8米", "9.6米", "13米", "17.5米"};
const char* const kLoadingTimes[] = {"今天下午装",    "明天上午8点装", "随时装",
                                     "后天早上7点装", "今天晚上装",    "明天全天可装"};
const char* const kDeposits[] = {"定金500元", "不需要定金", "定金1000元，装货后退", "到付"};
// The empty string appears twice, so about two orders in seven carry no remark.
const char* const kRemarks[] = {
    "", "需要带篷布", "不压车，卸货快", "一装一卸", "需要尾板", "走高速，路费货主出", ""};

const char* const kDriverNames[] = {"马国栋", "杨树林", "黄志强", "何建平", "罗海军", "梁永刚",
                                    "宋大伟", "郭春生", "许明亮", "唐建华", "邓小兵", "曹立军",
                                    "萧建国", "田广福", "董志勇", "袁宏伟", "潘振华", "于长江",
                                    "蔡国平", "余海波", "杜建设", "叶青松", "程卫国", "魏东升",
                                    "苏振兴", "吕长海", "丁国庆", "任志远", "沈大海", "姜永福"};
const char* const kPlatePrefixes[] = {"鲁Q", "豫A", "冀A", "苏E", "川A",
                                      "鄂A", "湘A", "皖A", "津B", "陕A"};

// An empty owner leaves the order unassigned. Plans that are being followed or wait for review
// must have one, since their follow-ups and reviews dereference it.
struct Plan {
    std::optional<std::int64_t> owner;
    const char* status;
    const char* progress;
    // Number of orders to make. The position within the plan, from 0, also drives deadlines, pins,
    // locks and reasons, so changing a count can add or drop those cases.
    int count;
};

std::string plate(SeedPicker& pick) {
    static const char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
    std::string out = kPlatePrefixes[pick.next(10)];
    out += kLetters[pick.next(24)];
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>('0' + pick.next(10));
    }
    return out;
}

// Runs before any order is made, because orders pick a driver by id. Routes repeat after ten
// drivers, so driver 11 shares the first driver's route.
void seed_drivers(Database& db, SeedPicker& pick) {
    for (std::size_t i = 0; i < std::size(kDriverNames); ++i) {
        const Route& r = kRoutes[i % std::size(kRoutes)];
        db.run(
            "INSERT INTO drivers (name, phone, plate, dial_token, vehicle_type, vehicle_length, "
            "latest_origin, latest_dest) VALUES (?,?,?,?,?,?,?,?)",
            {kDriverNames[i], pick.mobile(), plate(pick), random_dial_token("drv_"),
             kVehicleTypes[pick.next(6)], kLengths[pick.next(5)], r.origin, r.dest});
        const std::int64_t driver_id = db.last_insert_id();
        // Draws 0 to 3 past deals once, in the loop header, so some drivers have no history.
        for (std::uint32_t d = 0, n = pick.next(4); d < n; ++d) {
            db.run("INSERT INTO driver_deals (driver_id, shipper_name, fee) VALUES (?,?,?)",
                   {driver_id, kShippers[pick.next(std::size(kShippers))].name,
                    static_cast<double>(200 + pick.next(12) * 50)});
        }
    }
}

// Takes every second shipper, which leaves the others with no past deals. Each one taken gets 2 to
// 5 deals a week apart, the latest 30 days ago.
void seed_shipper_history(Database& db, SeedPicker& pick, std::int64_t now) {
    for (std::size_t s = 0; s < std::size(kShippers); s += 2) {
        for (std::uint32_t d = 0, n = 2 + pick.next(4); d < n; ++d) {
            char order_no[32];
            // At most five deals per shipper and steps of ten between neighbours keep the suffix
            // unique: shipper 4, deal 2 gives 3042, dated 44 days back.
            std::snprintf(order_no, sizeof order_no, "VK%s%04u",
                          shanghai_date(now - (30 + d * 7) * kDay).substr(0, 4).c_str(),
                          3000 + static_cast<unsigned>(s * 10 + d));
            db.run(
                "INSERT INTO shipper_deals (shipper_name, employee_id, order_no, earned, at) "
                "VALUES (?,?,?,?,?)",
                {kShippers[s].name, static_cast<std::int64_t>(2 + pick.next(3)),
                 std::string(order_no), static_cast<double>(150 + pick.next(20) * 25),
                 now - (30 + d * 7) * kDay});
        }
    }
}

// Returns the deadline and writes its caption to label, which is set on every path so no earlier
// text survives. Orders in other states get no deadline and an empty caption.
std::optional<std::int64_t> deadline_for(const std::string& status, const std::string& progress,
                                         int index, std::int64_t now, std::string& label) {
    static const std::int64_t kPending[] = {6 * kMinute,  18 * kMinute, 35 * kMinute,
                                            50 * kMinute, 75 * kMinute, 110 * kMinute,
                                            3 * kHour,    -5 * kMinute};
    if (status == "order_pending_accept") {
        label = "接单截止";
        // Positions 0 to 6 still have time left, from 6 minutes to 3 hours; position 7 is 5
        // minutes overdue. Only a plan of eight or more orders shows the overdue case.
        return now + kPending[index % 8];
    }
    if (status == "order_following" && progress == "lp_inquiry") {
        label = "配车截止";
        // Position 0 has 40 minutes left and position 3 has 115, while position 4 is 10 minutes
        // late. The count then resumes at 165 minutes for position 5.
        return now +
               (index % 5 == 4 ? -10 * kMinute : 40 * kMinute + std::int64_t{index} * 25 * kMinute);
    }
    label = "";
    return std::nullopt;
}

}  // namespace

void seed_orders(Database& db, std::int64_t now) {
    SeedPicker pick(20261215);
    seed_drivers(db, pick);
    seed_shipper_history(db, pick, now);

    // Plan order sets the order ids, and seed_messages takes the 24 lowest ids that fit for its
    // call log. With employee 2 first, all of those calls are theirs. Moving plans also changes
    // the serials and the drawn values.
    const std::vector<Plan> plans = {
        {2, "order_pending_accept", "", 8},
        {2, "order_following", "lp_inquiry", 8},
        {2, "order_following", "lp_driver_assigned", 4},
        {2, "order_following", "lp_loading", 3},
        {2, "order_following", "lp_in_transit", 3},
        {2, "order_following", "lp_delivered", 4},
        {2, "order_deal_pending_review", "lp_delivered", 4},
        {2, "order_invalid_source_pending_review", "lp_inquiry", 2},
        {2, "order_completed", "lp_delivered", 10},
        {2, "order_cancelled", "lp_inquiry", 2},
        {2, "order_invalid_source", "lp_inquiry", 2},
        {2, "order_timeout_reassigned", "", 2},
        {3, "order_pending_accept", "", 3},
        {3, "order_following", "lp_driver_assigned", 4},
        {3, "order_deal_pending_review", "lp_delivered", 2},
        {3, "order_invalid_source_pending_review", "lp_inquiry", 1},
        {3, "order_completed", "lp_delivered", 3},
        {4, "order_following", "lp_loading", 3},
        {4, "order_completed", "lp_delivered", 2},
        {1, "order_pending_accept", "", 1},
        {1, "order_following", "lp_in_transit", 3},
        {1, "order_completed", "lp_delivered", 2},
        {std::nullopt, "order_pending_accept", "", 6},
    };
    static const char* const kInvalidReasons[] = {"phone_unreachable", "shipper_found_truck",
                                                  "from_info_dept"};
    // Counts across all plans and never resets, unlike i. That keeps order number suffixes
    // distinct, 1000 to 1081 for the present 82 orders.
    int serial = 0;
    for (const auto& plan : plans) {
        for (int i = 0; i < plan.count; ++i, ++serial) {
            const Route& r = kRoutes[pick.next(std::size(kRoutes))];
            const Shipper& s = kShippers[pick.next(std::size(kShippers))];
            const std::string status = plan.status;
            const std::string progress = plan.progress;
            const bool ended = status == "order_completed" || status == "order_cancelled" ||
                               status == "order_invalid_source" ||
                               status == "order_timeout_reassigned";
            // Finished orders are at least a day old, open ones a matter of hours. Serial 40,
            // completed, is 16 days plus 40 hours old; serial 10, still open, is 4 hours plus 70
            // minutes.
            const std::int64_t age =
                ended ? (1 + serial % 25) * kDay + serial * kHour
                      : (serial % 6) * kHour + std::int64_t{serial} * 7 * kMinute;
            const std::int64_t created = now - age;
            std::string label;
            const auto deadline = deadline_for(status, progress, i, now, label);
            char order_no[32];
            // The date part is the Shanghai creation day with its separators cut out by the three
            // substr calls, so the number agrees with created_at.
            std::snprintf(order_no, sizeof order_no, "VK%s%s%s%04d",
                          shanghai_date(created).substr(0, 4).c_str(),
                          shanghai_date(created).substr(5, 2).c_str(),
                          shanghai_date(created).substr(8, 2).c_str(), 1000 + serial);
            const double weight = 5 + pick.next(28);
            // Freight runs from 1800 to 9750 in steps of 50. It is held in a variable because the
            // shipper price, driver price and review summary are all worked out from it.
            const double freight = 1800 + pick.next(160) * 50;
            // Columns and values pair up by position, so insert a new one at the same place in
            // both. The draws inside the list run left to right, which keeps them repeatable.
            // Finished orders show their last status change six hours after creation, still in the
            // past given their minimum age.
            db.run(
                "INSERT INTO orders (order_no, status, owner_id, logistics_progress, shipper_name, "
                "is_returning, contact_name, contact_phone, dial_token, cargo_name, weight_tons, "
                "vehicle_type, vehicle_length, loading_time, origin, dest, origin_address, "
                "dest_address, distance_km, freight_amount, deposit_text, shipper_price, remark, "
                "deadline_at, deadline_label, is_enterprise, enterprise_name, created_at, "
                "status_updated_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                "?,?)",
                {std::string(order_no),
                 status,
                 plan.owner,
                 progress,
                 s.name,
                 (serial % 3) != 0 && s.enterprise,
                 s.contact,
                 pick.mobile(),
                 random_dial_token("dt_"),
                 kCargo[pick.next(std::size(kCargo))],
                 weight,
                 kVehicleTypes[pick.next(6)],
                 kLengths[pick.next(5)],
                 kLoadingTimes[pick.next(std::size(kLoadingTimes))],
                 r.origin,
                 r.dest,
                 r.origin_address,
                 r.dest_address,
                 r.km,
                 freight,
                 kDeposits[pick.next(std::size(kDeposits))],
                 freight + 200 + pick.next(8) * 50,
                 kRemarks[pick.next(std::size(kRemarks))],
                 deadline,
                 label,
                 s.enterprise,
                 s.enterprise ? s.name : "",
                 created,
                 created + (ended ? 6 * kHour : 0)});
            // Later statements need this id, and the follow-up and review inserts would replace
            // it, so it is saved at once.
            const std::int64_t id = db.last_insert_id();

            const bool has_driver = progress == "lp_driver_assigned" || progress == "lp_loading" ||
                                    progress == "lp_in_transit" || progress == "lp_delivered";
            if (has_driver && status != "order_cancelled") {
                // Counts on driver ids running from 1 to 30, as they do when seed_drivers fills an
                // empty table. An id with no driver would make the joined update below change
                // nothing.
                const std::int64_t driver = 1 + pick.next(std::size(kDriverNames));
                // The driver gets 300 to 550 less than the freight, so even the lowest freight of
                // 1800 leaves 1250.
                const double driver_price = freight - 300 - pick.next(6) * 50;
                // Copies the driver's name, phone and plate into the order, so later changes to
                // the drivers table do not reach it. Positions 2, 5 and so on become online trades
                // with a platform; the rest are offline.
                db.run(
                    "UPDATE orders SET driver_phone = d.phone, driver_name = d.name, "
                    "driver_plate = d.plate, trade_channel = ?, online_platform = ?, "
                    "driver_shipper_price = ?, driver_price = ? FROM drivers d "
                    "WHERE d.id = ? AND orders.id = ?",
                    {i % 3 == 2 ? "online_third" : "offline", i % 3 == 2 ? "manbang" : "", freight,
                     driver_price, driver, id});
            }
            // The two notes are dated 5 and 20 minutes after creation. Followed orders start at
            // serial 8, which makes them at least 56 minutes old, so neither note lies in the
            // future. A followed plan placed first would break that.
            if (status == "order_following") {
                db.run(
                    "INSERT INTO order_follow_ups (order_id, employee_id, content, follow_type, "
                    "created_at) VALUES (?,?,?,?,?)",
                    {id, *plan.owner, "已接单", "system", created + 5 * kMinute});
                db.run(
                    "INSERT INTO order_follow_ups (order_id, employee_id, content, follow_type, "
                    "created_at) VALUES (?,?,?,?,?)",
                    {id, *plan.owner, "已报价，待货主回复", "note", created + 20 * kMinute});
                // Positions 0, 3 and 6 are 20 minutes overdue for contact; position 1 is due in
                // two hours and position 2 in three.
                const std::int64_t next_contact =
                    i % 3 == 0 ? now - 20 * kMinute : now + (i + 1) * kHour;
                // Pins the first order of each followed plan. Locking needs position 6 or above,
                // so just the last two of the eight inquiry orders are locked.
                db.run("UPDATE orders SET next_contact_at = ?, pinned = ?, locked = ? WHERE id = ?",
                       {shanghai_date_time(next_contact), i == 0,
                        progress == "lp_inquiry" && i >= 6, id});
            }
            // Marks one order, the last of the four delivered ones still being followed, as sent
            // back. The reason matches the rejection notification that seed_messages gives
            // employee 2.
            if (status == "order_following" && progress == "lp_delivered" && i == 3) {
                db.run("UPDATE orders SET deal_reject_reason = ? WHERE id = ?",
                       {"回单照片不清楚，请重新拍摄上传", id});
            }
            if (status == "order_deal_pending_review") {
                // The summary starts from a std::string so that the plus signs join text. Casting
                // freight to int gives 3000, where to_string on a double would give 3000.000000.
                db.run(
                    "INSERT INTO reviews (order_id, review_type, employee_id, summary, "
                    "created_at) VALUES (?, 'deal', ?, ?, ?)",
                    {id, *plan.owner,
                     std::string(r.origin) + "→" + r.dest + " · " + "运费 " +
                         std::to_string(static_cast<int>(freight)) + " 元",
                     now - std::int64_t{i + 1} * 40 * kMinute});
            }
            // Both the waiting and the settled state store a reason on the order, but only the
            // waiting one opens a review. The review repeats the same reason and remark so the two
            // records agree.
            if (status == "order_invalid_source_pending_review" ||
                status == "order_invalid_source") {
                const char* reason = kInvalidReasons[i % 3];
                db.run("UPDATE orders SET invalid_reason = ?, invalid_remark = ? WHERE id = ?",
                       {reason, i % 2 == 0 ? "打了三次都没人接" : "", id});
                if (status == "order_invalid_source_pending_review") {
                    db.run(
                        "INSERT INTO reviews (order_id, review_type, employee_id, summary, "
                        "invalid_reason, invalid_remark, created_at) VALUES "
                        "(?, 'invalid_source', ?, ?, ?, ?, ?)",
                        {id, *plan.owner, std::string(r.origin) + "→" + r.dest + " · 纠错", reason,
                         i % 2 == 0 ? "打了三次都没人接" : "",
                         now - std::int64_t{i + 1} * 25 * kMinute});
                }
            }
        }
    }
}

}  // namespace store
