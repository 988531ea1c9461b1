/*
 * Puts a driver on an order and suggests drivers for it. assign accepts an order only before a
 * driver is set, checks phone, trade channel, prices and image keys in turn, and then stores
 * everything in one update that moves the order to lp_driver_assigned. recommendations writes
 * nothing: it lets the database score the drivers against the order's route, truck length and
 * shipper, then rebuilds the reasons for each match in C++ for display. The two agree on truck
 * lengths only because the unit is stripped on both sides.
 */
#include <set>

#include "app_context.h"
#include "families.h"
#include "order_access.h"
#include "order_view.h"

namespace api {
namespace {

using http::ApiReply;
using http::ApiRequest;

constexpr std::size_t kMaxRecommendations = 8;

// A length without its unit: "9.6米" and "9.6" name the same truck.
std::string metres(std::string length) {
    // The unit takes three bytes in UTF-8, so its size is used instead of 1. Trimming comes last,
    // so "9.6 米" also becomes "9.6".
    const std::string unit = "米";
    if (length.ends_with(unit)) {
        length.resize(length.size() - unit.size());
    }
    return http::trim(length);
}

// The size test stands first to keep the indexing in range. Only the length and the first two
// characters are examined, so pass it the result of digits_of, not raw input.
bool is_mobile(const std::string& digits) {
    return digits.size() == 11 && digits[0] == '1' && digits[1] >= '3' && digits[1] <= '9';
}

// Every image key must be one the caller uploaded.
bool own_uploads(store::Database& db, const ApiRequest& req) {
    std::vector<std::string> keys;
    for (const char* field : {"vehicleLicenseUrl", "driverLicenseUrl"}) {
        // Both licence images are optional: a blank field is skipped instead of being looked up.
        if (!req.trimmed(field).empty()) {
            keys.push_back(req.trimmed(field));
        }
    }
    const auto extra = req.body.find("extraImages");
    if (extra != req.body.end() && extra->is_object()) {
        // A value may be one key or a list of keys; any other type, null included, fails the whole
        // check. Unlike a blank licence field, an empty string here is looked up as a key.
        for (const auto& [kind, value] : extra->items()) {
            if (value.is_string()) {
                keys.push_back(value.get<std::string>());
            } else if (value.is_array()) {
                for (const auto& v : value) {
                    if (!v.is_string()) {
                        return false;
                    }
                    keys.push_back(v.get<std::string>());
                }
            } else {
                return false;
            }
        }
    }
    for (const auto& key : keys) {
        // The upload must belong to the caller and hold data; a row whose data is still NULL does
        // not count.
        if (db.count("SELECT COUNT(*) FROM uploads WHERE key = ? AND employee_id = ? AND data IS "
                     "NOT NULL",
                     {key, req.caller.id}) == 0) {
            return false;
        }
    }
    return true;
}

ApiReply assign(AppContext& app, const ApiRequest& req) {
    auto order = own_order(app.db, req.id_param(), req.caller);
    if (!order) {
        return order.error();
    }
    const auto& row = order.value();
    // Only the stages before a driver is set pass: empty, lp_inquiry and lp_driver_matching. Once
    // lp_driver_assigned is stored, a second call is refused.
    const std::string progress = row["logisticsProgress"].get<std::string>();
    if (row["status"] != "order_following" ||
        (!progress.empty() && progress != "lp_inquiry" && progress != "lp_driver_matching")) {
        return http::bad_request("当前阶段不能配车");
    }
    const std::string phone = http::digits_of(req.text("phone"));
    if (!is_mobile(phone)) {
        return http::bad_request("司机手机号不对");
    }
    const std::string channel = req.trimmed("tradeChannel");
    if (channel != "offline" && channel != "online_third") {
        return http::bad_request("请选择交易方式");
    }
    static const std::set<std::string> kPlatforms = {"manbang", "huolala", "yidabao", "other"};
    // Each platform field is read only if the choice before it calls for it. An offline deal
    // therefore stores both as empty strings, even when the request still carries values from an
    // earlier choice.
    const std::string platform = channel == "online_third" ? req.trimmed("onlinePlatform") : "";
    const std::string platform_other =
        platform == "other" ? req.trimmed("onlinePlatformOther") : "";
    if (channel == "online_third" && !kPlatforms.contains(platform)) {
        return http::bad_request("请选择线上平台");
    }
    if (platform == "other" && platform_other.empty()) {
        return http::bad_request("请填写平台名称");
    }
    // Either price may be left out, and zero passes; only a negative one is refused.
    const auto shipper_price = req.number("shipperPrice");
    const auto driver_price = req.number("driverPrice");
    if ((shipper_price && *shipper_price < 0) || (driver_price && *driver_price < 0)) {
        return http::bad_request("价格不能为负数");
    }
    if (!own_uploads(app.db, req)) {
        return http::bad_request("证件图片未上传成功，请重新上传");
    }
    const std::string name = req.trimmed("name");
    const std::string plate = req.trimmed("plate");
    const auto extra = req.body.find("extraImages");
    // The stage and the driver's details change in one statement, so no reader finds the new stage
    // without them. An extraImages value that is missing or not an object is saved as {}, in line
    // with own_uploads, which ignores it in that case.
    app.db.run(
        "UPDATE orders SET logistics_progress = 'lp_driver_assigned', driver_phone = ?, "
        "driver_name = ?, driver_plate = ?, trade_channel = ?, online_platform = ?, "
        "online_platform_other = ?, platform_order_no = ?, driver_shipper_price = ?, "
        "driver_price = ?, vehicle_license_key = ?, driver_license_key = ?, extra_images = ?, "
        "deadline_at = NULL, deadline_label = '' WHERE id = ?",
        {phone, name, plate, channel, platform, platform_other, req.trimmed("platformOrderNo"),
         shipper_price, driver_price, req.trimmed("vehicleLicenseUrl"),
         req.trimmed("driverLicenseUrl"),
         extra != req.body.end() && extra->is_object() ? extra->dump() : std::string("{}"),
         req.id_param()});
    add_order_follow_up(app.db, req.id_param(), req.caller.id,
                        "已配车：" + (name.empty() ? std::string("司机") : name) +
                            (plate.empty() ? "" : " " + plate),
                        "assign", req.now);
    return order_answer(app.db, req.id_param(), req.caller, req.now);
}

ApiReply recommendations(AppContext& app, const ApiRequest& req) {
    // Being able to see the order is enough here, so a manager may ask for a team member's order;
    // assign still demands the owner.
    const auto order = visible_order_row(app.db, req.id_param(), req.caller);
    if (!order) {
        return http::not_found("订单不存在");
    }
    const std::string origin = (*order)["origin"].get<std::string>();
    const std::string dest = (*order)["dest"].get<std::string>();
    // "9.6" typed into the entry form is the same truck as a driver's "9.6米".
    const std::string length = metres((*order)["vehicleLength"].get<std::string>());
    const std::string shipper = (*order)["shipperName"].get<std::string>();
    // Score: 3 for the same origin, 3 for the same destination, 2 for the same length and 1 for
    // each earlier deal with this shipper. A driver at the right origin with the right length and
    // two deals gets 3 + 2 + 2 = 7. The deals have no cap, so nine of them outrank a full match
    // without any, which gets 8. No minimum applies: drivers scoring 0 can fill the list, and the
    // id settles ties.
    const auto drivers = app.db.rows(
        "SELECT d.id, d.name, d.phone, d.plate, d.dial_token AS dialToken, "
        "d.vehicle_length AS vehicleLength, d.latest_origin AS latestOrigin, "
        "d.latest_dest AS latestDest, "
        "(SELECT COUNT(*) FROM driver_deals x WHERE x.driver_id = d.id AND x.shipper_name = ?1) "
        "AS priorDealCount, "
        "(SELECT MIN(fee) FROM driver_deals x WHERE x.driver_id = d.id AND x.shipper_name = ?1) "
        "AS feeMin, "
        "(SELECT MAX(fee) FROM driver_deals x WHERE x.driver_id = d.id AND x.shipper_name = ?1) "
        "AS feeMax, "
        "((d.latest_origin = ?2) * 3 + (d.latest_dest = ?3) * 3 + "
        "(?4 <> '' AND replace(d.vehicle_length, '米', '') = ?4) * 2 + "
        "(SELECT COUNT(*) FROM driver_deals x WHERE x.driver_id = d.id AND x.shipper_name = ?1)) "
        "AS score FROM drivers d ORDER BY score DESC, d.id LIMIT ?5",
        {shipper, origin, dest, length, static_cast<std::int64_t>(kMaxRecommendations)});
    nlohmann::json items = nlohmann::json::array();
    // Taken by value, because the rows are const and each one is edited before it goes into the
    // answer.
    for (auto d : drivers) {
        nlohmann::json reasons = nlohmann::json::array();
        if (d["latestOrigin"] == origin && d["latestDest"] == dest) {
            std::string route = "常跑";
            route += origin;
            route += "→";
            route += dest;
            reasons.push_back(route);
        } else if (d["latestOrigin"] == origin) {
            reasons.push_back("常在" + origin + "装货");
        } else if (d["latestDest"] == dest) {
            reasons.push_back("常跑" + dest + "方向");
        }
        // The same comparison as in the SQL above. Without the empty test, an order with no length
        // would match drivers with none.
        if (!length.empty() && metres(d["vehicleLength"].get<std::string>()) == length) {
            reasons.push_back("车长" + length + "米匹配");
        }
        if (d["priorDealCount"].get<std::int64_t>() > 0) {
            reasons.push_back("拉过该货主的货");
        }
        // The query returns the full number, so it has to be masked before the row is sent.
        d["phone"] = mask_phone(d["phone"].get<std::string>());
        d["matchReasons"] = reasons;
        d.erase("score");
        items.push_back(std::move(d));
    }
    return http::ok({{"items", items}});
}

}  // namespace

// The routes ask only for kSignedIn; whose order it is gets decided inside the handlers.
void register_order_assignment(http::Router& router) {
    using http::Access;
    router.post("/orders/{id}/assign-driver", Access::kSignedIn, assign);
    router.get("/orders/{id}/driver-recommendations", Access::kSignedIn, recommendations);
}

}  // namespace api
