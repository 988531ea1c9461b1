/*
 * Turns order rows into the JSON that clients get, and decides which orders a caller may see. A
 * query selects kOrderColumns, and OrderWriter::append copies the plain columns of each row,
 * reshapes or drops those in kNotCopied, and adds labels, permissions and the shipper's history.
 * order_list_answer does this for a list and visible_order_json for one order, while
 * visible_order_row hands the raw row to handlers for their checks. The column aliases tie these
 * together: Columns looks values up by them, and copied columns use them as JSON keys.
 */
#include "order_view.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>

#include "store/shanghai_time.h"

namespace api {
namespace {

// A stage without an entry here is shown with an empty label.
const std::map<std::string, std::string>& progress_labels() {
    static const std::map<std::string, std::string> labels = {{"lp_inquiry", "找车"},
                                                              {"lp_driver_assigned", "已配车"},
                                                              {"lp_loading", "装货"},
                                                              {"lp_in_transit", "运输"},
                                                              {"lp_delivered", "送达"}};
    return labels;
}

// Columns the record never shows as they are: kept inside, or shown in
// another form under the same or another name. Sorted.
constexpr std::string_view kNotCopied[] = {
    "contactPhone", "createdAtUnix",   "deadlineAtUnix",     "dialToken",           "driverName",
    "driverPlate",  "driverPrice",     "driverShipperPrice", "invalidReason",       "isEnterprise",
    "isReturning",  "locked",          "onlinePlatform",     "onlinePlatformOther", "ownerId",
    "pinned",       "platformOrderNo", "selfEntered",        "statusUpdatedAtUnix", "tradeChannel"};

// The binary search relies on kNotCopied being sorted: a name out of order could be missed and its
// column sent to the client. A column that is not listed is copied by default.
bool copied(std::string_view column) {
    return !std::binary_search(std::begin(kNotCopied), std::end(kNotCopied), column);
}

// Reads a row's columns by name.
class Columns {
  public:
    // Keeps a reference only, so it must not outlive the row passed to the each_row callback.
    explicit Columns(const store::RowView& row) : row_(row) {}

    std::string text(std::string_view name) const { return std::string(row_.text(at(name))); }
    // Tells a stored number from NULL; append uses it to see whether a deadline is set.
    bool is_number(std::string_view name) const {
        const int c = at(name);
        return row_.is_integer(c) || row_.is_real(c);
    }
    std::int64_t integer(std::string_view name) const { return row_.integer(at(name)); }
    // NULL and text read as false, as does a zero of either number type.
    bool flag(std::string_view name) const {
        const int c = at(name);
        return (row_.is_integer(c) && row_.integer(c) != 0) ||
               (row_.is_real(c) && row_.real(c) != 0);
    }
    // The column's value as it is, under `key`.
    void copy(http::ObjectText& out, std::string_view key, std::string_view name) const {
        copy_column(out, key, at(name));
    }
    // Takes an index so that the loop in append need not search for each name again. A value that
    // is neither integer, real nor text becomes null, which keeps the key in the record.
    void copy_column(http::ObjectText& out, std::string_view key, int c) const {
        if (row_.is_integer(c)) {
            out.integer(key, row_.integer(c));
        } else if (row_.is_real(c)) {
            out.number(key, row_.real(c));
        } else if (row_.is_text(c)) {
            out.text(key, row_.text(c));
        } else {
            out.null(key);
        }
    }

  private:
    int at(std::string_view name) const {
        const int c = row_.index_of(name);
        // A missing column is a mistake in the query, not in the data, so it throws instead of
        // yielding a default. A query that feeds OrderWriter must therefore select every alias
        // that append asks for.
        if (c < 0) {
            throw std::logic_error("order row without " + std::string(name));
        }
        return c;
    }

    const store::RowView& row_;
};

// For "other" the typed name is shown, or a general word if there is none. An empty or unknown
// code gives an empty label.
std::string platform_label(const std::string& code, const std::string& other_name) {
    static const std::map<std::string, std::string> labels = {
        {"manbang", "运满满"}, {"huolala", "货拉拉"}, {"yidabao", "易达宝"}};
    if (code == "other") {
        return other_name.empty() ? "其他" : other_name;
    }
    const auto it = labels.find(code);
    return it == labels.end() ? std::string() : it->second;
}

// Names the step to offer next, and nothing outside order_following. From lp_driver_assigned on,
// the steps follow the stages of the advance handler; lp_delivered falls through to submit_deal.
std::string next_action(const std::string& status, const std::string& progress, bool has_driver) {
    if (status != "order_following") {
        return "";
    }
    if (progress.empty() || progress == "lp_inquiry" || progress == "lp_driver_matching") {
        return has_driver ? "mark_loading" : "assign_driver";
    }
    if (progress == "lp_driver_assigned") {
        return "mark_loading";
    }
    if (progress == "lp_loading") {
        return "mark_departed";
    }
    if (progress == "lp_in_transit") {
        return "mark_delivered";
    }
    return "submit_deal";
}

nlohmann::json shipper_history(store::Database& db, const std::string& shipper,
                               std::int64_t viewer_id) {
    // Matches on the shipper's name and takes in the deals of all employees, newest first. Of
    // these, `samples` gets the bare amounts, and only the viewer's own deals are listed with
    // order number and time.
    const auto deals = db.rows(
        "SELECT earned, employee_id AS employeeId, order_no AS orderNo, at FROM shipper_deals "
        "WHERE shipper_name = ? ORDER BY at DESC",
        {shipper});
    // A JSON null, so a shipper without deals can be told apart from one with zero earnings.
    if (deals.empty()) {
        return nullptr;
    }
    nlohmann::json samples = nlohmann::json::array();
    nlohmann::json own = nlohmann::json::array();
    double low = 0;
    double high = 0;
    double sum = 0;
    for (const auto& d : deals) {
        const double earned = d["earned"].get<double>();
        // The first deal sets both bounds. Starting from 0 instead would report a minimum of 0 for
        // earnings that are all positive.
        if (samples.empty()) {
            low = high = earned;
        }
        low = std::min(low, earned);
        high = std::max(high, earned);
        sum += earned;
        samples.push_back(earned);
        if (d["employeeId"] == viewer_id) {
            own.push_back({{"orderNo", d["orderNo"]},
                           {"earned", earned},
                           {"at", store::shanghai_date_time(d["at"].get<std::int64_t>())}});
        }
    }
    // The average is cut to two decimals, not rounded: 100, 200 and 200 give 166.666..., times 100
    // and cut to 16666, so 166.66. The division cannot hit zero, since the empty case has returned
    // above.
    return {{"samples", samples},
            {"dealCount", samples.size()},
            {"earnedMin", low},
            {"earnedMax", high},
            {"earnedAvg", static_cast<double>(static_cast<std::int64_t>(
                              sum / static_cast<double>(samples.size()) * 100)) /
                              100},
            {"ownDeals", own}};
}

}  // namespace

// Needs the orders table under the alias `o`. A column added here appears in each record that
// append writes unless its alias is also put into kNotCopied.
const char* const kOrderColumns =
    "o.id AS id, o.order_no AS orderNo, o.status AS status, o.owner_id AS ownerId, "
    "o.logistics_progress AS logisticsProgress, o.shipper_name AS shipperName, "
    "o.is_returning AS isReturning, o.contact_name AS contactName, "
    "o.contact_phone AS contactPhone, o.dial_token AS dialToken, o.cargo_name AS cargoName, "
    "o.weight_tons AS weightTons, o.vehicle_type AS vehicleType, "
    "o.vehicle_length AS vehicleLength, o.loading_time AS loadingTime, o.origin AS origin, "
    "o.dest AS dest, o.origin_address AS originAddress, o.dest_address AS destAddress, "
    "o.distance_km AS distanceKm, o.freight_amount AS freightAmount, "
    "o.deposit_text AS depositText, o.shipper_price AS shipperPrice, o.remark AS remark, "
    "o.deadline_at AS deadlineAtUnix, o.deadline_label AS deadlineLabel, "
    "o.invalid_reason AS invalidReason, o.invalid_remark AS invalidRemark, "
    "o.self_entered AS selfEntered, o.is_enterprise AS isEnterprise, "
    "o.enterprise_name AS enterpriseName, o.pinned AS pinned, o.locked AS locked, "
    "o.staff_note AS staffNote, o.next_contact_at AS nextContactAt, "
    "o.deal_reject_reason AS dealRejectReason, o.driver_phone AS driverPhone, "
    "o.driver_name AS driverName, o.driver_plate AS driverPlate, "
    "o.trade_channel AS tradeChannel, o.online_platform AS onlinePlatform, "
    "o.online_platform_other AS onlinePlatformOther, o.platform_order_no AS platformOrderNo, "
    "o.driver_shipper_price AS driverShipperPrice, o.driver_price AS driverPrice, "
    "o.created_at AS createdAtUnix, o.status_updated_at AS statusUpdatedAtUnix";

namespace {

// Parameters: ?1 the order, ?2 the caller, ?3 whether the caller is a manager. An owner sees the
// order; a manager also sees unowned orders and those whose owner has this manager as manager_id.
// The join must stay a LEFT JOIN, because an unowned order has no employee row and an inner join
// would drop it.
std::string visible_order_sql() {
    return std::string("SELECT ") + kOrderColumns +
           " FROM orders o LEFT JOIN employees e ON e.id = o.owner_id WHERE o.id = ?1 "
           "AND (o.owner_id = ?2 OR (?3 = 1 AND (o.owner_id IS NULL OR e.manager_id = ?2)))";
}

}  // namespace

// Gives an empty string for an unknown code; report_invalid depends on that to refuse the request.
std::string invalid_reason_label(const std::string& code) {
    static const std::map<std::string, std::string> labels = {
        {"phone_unreachable", "电话打不通"},
        {"empty_number", "空号"},
        {"wrong_info", "错误信息"},
        {"shipper_found_truck", "货主已经找到车了"},
        {"from_info_dept", "该信息来源信息部"},
        {"other", "其他"}};
    const auto it = labels.find(code);
    return it == labels.end() ? std::string() : it->second;
}

// Unlike the reason labels, an unknown status is returned as its own code, so the field is not
// left blank.
std::string status_label(const std::string& status) {
    static const std::map<std::string, std::string> labels = {
        {"order_pending_accept", "待接单"},
        {"order_following", "跟单中"},
        {"order_deal_pending_review", "成交待审核"},
        {"order_invalid_source_pending_review", "纠错待审核"},
        {"order_completed", "已完成"},
        {"order_cancelled", "已取消"},
        {"order_invalid_source", "无效货源"},
        {"order_timeout_reassigned", "超时已改派"}};
    const auto it = labels.find(status);
    return it == labels.end() ? status : it->second;
}

// Keeps the first three and last four characters: "12345678901" becomes "123****8901". Shorter
// numbers turn into stars of the same length; without that branch, fewer than four characters
// would make size() - 4 wrap around and substr throw.
std::string mask_phone(const std::string& phone) {
    if (phone.size() < 7) {
        return std::string(phone.size(), '*');
    }
    return phone.substr(0, 3) + "****" + phone.substr(phone.size() - 4);
}

// Builds a shipper's history once per writer, so a list with twenty orders of one shipper runs the
// query once. "null" for a shipper without deals is kept too. The text depends on the viewer and
// must not be shared between viewers. The query runs while each_row is still reading orders, so
// the database layer has to allow both at once.
const std::string& OrderWriter::history_text(std::string_view shipper) {
    auto found = histories_.find(shipper);
    if (found == histories_.end()) {
        found = histories_
                    .emplace(shipper, shipper_history(db_, std::string(shipper), viewer_id_).dump())
                    .first;
    }
    return found->second;
}

void OrderWriter::append(std::string& out, const store::RowView& row) {
    const Columns columns(row);
    const std::string status = columns.text("status");
    const std::string progress = columns.text("logisticsProgress");
    const std::string driver_phone = columns.text("driverPhone");
    const bool accepted = status != "order_pending_accept";

    // The same record_ and driver_ objects serve one row after another, so append_to has to leave
    // them empty for the next.
    auto& record = record_;
    for (int c = 0; c < row.size(); ++c) {
        if (copied(row.name(c))) {
            columns.copy_column(record, row.name(c), c);
        }
    }
    // These columns hold numbers and are listed in kNotCopied, so that each key is written once,
    // as a true boolean.
    for (const char* flag : {"isReturning", "selfEntered", "isEnterprise", "pinned", "locked"}) {
        record.boolean(flag, columns.flag(flag));
    }
    record.text("statusLabel", status_label(status));
    const auto label = progress_labels().find(progress);
    // The stage label appears only during follow-up; in any other status it is empty, even though
    // the stage itself is still copied.
    record.text(
        "logisticsProgressLabel",
        status == "order_following" && label != progress_labels().end() ? label->second : "");
    record.text("contactPhone", mask_phone(columns.text("contactPhone")));
    record.boolean("phoneVisible", false);
    // The dial token is held back until the order has been accepted; before that the client gets
    // an empty string.
    record.text("contactDialToken", accepted ? columns.text("dialToken") : "");

    const bool has_deadline = columns.is_number("deadlineAtUnix");
    const std::int64_t deadline = has_deadline ? columns.integer("deadlineAtUnix") : 0;
    // A deadline equal to now_ already counts as expired: with both at 1000, canAccept is false.
    // An order without a deadline does not expire.
    const bool expired = has_deadline && deadline <= now_;
    record.text("deadlineAt", has_deadline ? store::shanghai_date_time(deadline) : "");
    record.boolean("deadlineExpired", expired);
    record.boolean("canAccept", status == "order_pending_accept" && !expired);
    record.boolean("canSubmitDeal", status == "order_following" && progress == "lp_delivered");
    record.text("nextLogisticsAction", next_action(status, progress, !driver_phone.empty()));
    record.text("invalidReasonLabel", invalid_reason_label(columns.text("invalidReason")));
    record.text("createdAt", store::shanghai_date_time(columns.integer("createdAtUnix")));
    record.text("statusUpdatedAt",
                store::shanghai_date_time(columns.integer("statusUpdatedAtUnix")));
    // The driver's phone decides whether there is a driver at all. When it is empty, the
    // assignedDriver key is left out instead of being set to null.
    if (!driver_phone.empty()) {
        driver_.text("phone", driver_phone);
        columns.copy(driver_, "name", "driverName");
        columns.copy(driver_, "plate", "driverPlate");
        driver_.text("tradeChannelLabel",
                     columns.text("tradeChannel") == "online_third" ? "第三方线上" : "线下交易");
        driver_.text("onlinePlatformLabel", platform_label(columns.text("onlinePlatform"),
                                                           columns.text("onlinePlatformOther")));
        columns.copy(driver_, "platformOrderNo", "platformOrderNo");
        // The prices agreed with the driver are nested here under shorter names. This shipperPrice
        // comes from driver_shipper_price and is not the order's own shipperPrice, which is copied
        // at the top level.
        columns.copy(driver_, "shipperPrice", "driverShipperPrice");
        columns.copy(driver_, "driverPrice", "driverPrice");
        std::string driver;
        driver_.append_to(driver);
        record.json("assignedDriver", driver);
    }
    // The history is already JSON text, so it is inserted as it is, without being parsed or
    // quoted.
    record.json("shipperHistory", history_text(columns.text("shipperName")));
    record.append_to(out);
}

// Applies no visibility rule of its own: the SQL passed in must limit the rows, and viewer_id only
// picks the viewer's own deals in the histories. That SQL must also use the aliases of
// kOrderColumns.
http::ApiReply order_list_answer(store::Database& db, std::string_view sql,
                                 const std::vector<store::SqlValue>& params, std::int64_t viewer_id,
                                 std::int64_t now) {
    OrderWriter writer(db, viewer_id, now);
    http::ApiReply reply;
    // The body is assembled as text while rows arrive, which avoids a JSON tree for the whole
    // list. Without rows it reads {"items":[],"ok":true}.
    reply.text = "{\"items\":[";
    bool first = true;
    db.each_row(sql, params, [&](const store::RowView& row) {
        if (!first) {
            reply.text += ',';
        }
        first = false;
        writer.append(reply.text, row);
    });
    reply.text += "],\"ok\":true}";
    return reply;
}

std::optional<nlohmann::json> visible_order_json(store::Database& db, std::int64_t order_id,
                                                 const http::Caller& caller, std::int64_t now) {
    OrderWriter writer(db, caller.id, now);
    std::string text;
    db.each_row(visible_order_sql(), {order_id, caller.id, caller.is_manager},
                [&](const store::RowView& row) { writer.append(text, row); });
    // append writes an object for any row it gets, so empty text means that the order does not
    // exist or that the caller may not see it. The two cases look the same to the caller.
    if (text.empty()) {
        return std::nullopt;
    }
    return nlohmann::json::parse(text);
}

// Returns the columns as stored, with the contact phone unmasked and ownerId included. Use it for
// checks inside handlers, and visible_order_json for what goes to the client.
std::optional<nlohmann::json> visible_order_row(store::Database& db, std::int64_t order_id,
                                                const http::Caller& caller) {
    return db.row(visible_order_sql(), {order_id, caller.id, caller.is_manager});
}

// Escapes the LIKE wildcards and the backslash itself, so that typed text matches literally: 50%_a
// becomes %50\%\_a%. The query using it has to declare the backslash with an ESCAPE clause. Empty
// text gives %%, which matches any string.
std::string like_anywhere(const std::string& text) {
    std::string out = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "%";
}

}  // namespace api
