#include "order_view.h"

#include <algorithm>
#include <map>

#include "store/shanghai_time.h"

namespace api {
namespace {

const std::map<std::string, std::string>& progress_labels() {
    static const std::map<std::string, std::string> labels = {{"lp_inquiry", "找车"},
                                                              {"lp_driver_assigned", "已配车"},
                                                              {"lp_loading", "装货"},
                                                              {"lp_in_transit", "运输"},
                                                              {"lp_delivered", "送达"}};
    return labels;
}

std::string text_of(const nlohmann::json& row, const char* key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flag_of(const nlohmann::json& row, const char* key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() && it->get<double>() != 0;
}

std::string platform_label(const std::string& code, const std::string& other_name) {
    static const std::map<std::string, std::string> labels = {
        {"manbang", "运满满"}, {"huolala", "货拉拉"}, {"yidabao", "易达宝"}};
    if (code == "other") {
        return other_name.empty() ? "其他" : other_name;
    }
    const auto it = labels.find(code);
    return it == labels.end() ? std::string() : it->second;
}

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
    const auto deals = db.rows(
        "SELECT earned, employee_id AS employeeId, order_no AS orderNo, at FROM shipper_deals "
        "WHERE shipper_name = ? ORDER BY at DESC",
        {shipper});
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

std::string mask_phone(const std::string& phone) {
    if (phone.size() < 7) {
        return std::string(phone.size(), '*');
    }
    return phone.substr(0, 3) + "****" + phone.substr(phone.size() - 4);
}

const nlohmann::json& ShipperHistories::of(const std::string& shipper) {
    auto found = read_.find(shipper);
    if (found == read_.end()) {
        found = read_.emplace(shipper, shipper_history(db_, shipper, viewer_id_)).first;
    }
    return found->second;
}

nlohmann::json order_json(store::Database& db, nlohmann::json row, std::int64_t viewer_id,
                          std::int64_t now) {
    ShipperHistories histories(db, viewer_id);
    return order_json(histories, std::move(row), now);
}

nlohmann::json order_json(ShipperHistories& histories, nlohmann::json row, std::int64_t now) {
    const std::string status = text_of(row, "status");
    const std::string progress = text_of(row, "logisticsProgress");
    const std::string driver_phone = text_of(row, "driverPhone");
    const bool accepted = status != "order_pending_accept";

    // The row becomes the record in place: a list answer has thousands.
    nlohmann::json& out = row;
    for (const char* flag : {"isReturning", "selfEntered", "isEnterprise", "pinned", "locked"}) {
        out[flag] = flag_of(row, flag);
    }
    out["statusLabel"] = status_label(status);
    const auto label = progress_labels().find(progress);
    out["logisticsProgressLabel"] =
        status == "order_following" && label != progress_labels().end() ? label->second : "";
    out["contactPhone"] = mask_phone(text_of(row, "contactPhone"));
    out["phoneVisible"] = false;
    out["contactDialToken"] = accepted ? text_of(row, "dialToken") : "";

    const auto deadline = row.find("deadlineAtUnix");
    const bool has_deadline = deadline != row.end() && deadline->is_number();
    const bool expired = has_deadline && deadline->get<std::int64_t>() <= now;
    out["deadlineAt"] =
        has_deadline ? store::shanghai_date_time(deadline->get<std::int64_t>()) : "";
    out["deadlineExpired"] = expired;
    out["canAccept"] = status == "order_pending_accept" && !expired;
    out["canSubmitDeal"] = status == "order_following" && progress == "lp_delivered";
    out["nextLogisticsAction"] = next_action(status, progress, !driver_phone.empty());
    out["invalidReasonLabel"] = invalid_reason_label(text_of(row, "invalidReason"));
    out["createdAt"] = store::shanghai_date_time(row["createdAtUnix"].get<std::int64_t>());
    out["statusUpdatedAt"] =
        store::shanghai_date_time(row["statusUpdatedAtUnix"].get<std::int64_t>());
    if (!driver_phone.empty()) {
        out["assignedDriver"] = {
            {"phone", driver_phone},
            {"name", row["driverName"]},
            {"plate", row["driverPlate"]},
            {"tradeChannelLabel",
             text_of(row, "tradeChannel") == "online_third" ? "第三方线上" : "线下交易"},
            {"onlinePlatformLabel",
             platform_label(text_of(row, "onlinePlatform"), text_of(row, "onlinePlatformOther"))},
            {"platformOrderNo", row["platformOrderNo"]},
            {"shipperPrice", row["driverShipperPrice"]},
            {"driverPrice", row["driverPrice"]}};
    }
    out["shipperHistory"] = histories.of(text_of(row, "shipperName"));
    for (const char* internal :
         {"ownerId", "dialToken", "deadlineAtUnix", "invalidReason", "driverName", "driverPlate",
          "tradeChannel", "onlinePlatform", "onlinePlatformOther", "platformOrderNo",
          "driverShipperPrice", "driverPrice", "createdAtUnix", "statusUpdatedAtUnix"}) {
        out.erase(internal);
    }
    return row;
}

std::optional<nlohmann::json> visible_order_row(store::Database& db, std::int64_t order_id,
                                                const http::Caller& caller) {
    return db.row(
        std::string("SELECT ") + kOrderColumns +
            " FROM orders o LEFT JOIN employees e ON e.id = o.owner_id WHERE o.id = ? "
            "AND (o.owner_id = ? OR (? = 1 AND (o.owner_id IS NULL OR e.manager_id = ?)))",
        {order_id, caller.id, caller.is_manager, caller.id});
}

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
