/*
 * Measures the string values of a parsed body against the limit of the member they sit under. The
 * nearest member name travels down the tree, through arrays as well, and picks the row of kLimits;
 * a name without a row falls back to kAnyText. The walk has no depth limit of its own and relies
 * on body_number_fault() having passed the same body first.
 */
#include "body_texts.h"

#include <array>
#include <string_view>

namespace http {
namespace {

// One row: the JSON member name, the name shown to the user and the most characters allowed.
struct TextLimit {
    std::string_view member;
    std::string_view label;
    std::size_t max_chars;
};

// Generous for what people type, far below what would make a list answer
// too large for a client to take.
constexpr std::array<TextLimit, 29> kLimits = {{
    {"name", "姓名", 40},
    {"contactName", "联系人", 40},
    {"displayName", "名称", 40},
    {"plate", "车牌", 16},
    {"phone", "电话", 32},
    {"contactPhone", "联系电话", 32},
    {"origin", "装货地", 100},
    {"dest", "卸货地", 100},
    {"cargoName", "货物", 100},
    {"vehicleType", "车型", 40},
    {"vehicleLength", "车长", 40},
    {"loadingTime", "装货时间", 64},
    {"platformOrderNo", "平台单号", 64},
    {"tradeChannel", "成交渠道", 64},
    {"onlinePlatform", "线上平台", 64},
    {"onlinePlatformOther", "线上平台", 64},
    {"remark", "备注", 500},
    {"note", "备注", 500},
    {"reason", "原因", 500},
    {"result", "结果", 500},
    {"text", "内容", 2000},
    {"content", "内容", 2000},
    {"deviceName", "设备名称", 64},
    {"deviceId", "设备标识", kMaxDeviceIdChars},
    {"username", "用户名", 64},
    {"password", "密码", 128},
    {"oldPassword", "密码", 128},
    {"newPassword", "密码", 128},
    {"loginPassword", "密码", 128},
}};

constexpr TextLimit kAnyText = {"", "内容", 2000};

// Both results are constants with static storage, so the returned reference stays valid.
const TextLimit& limit_of(std::string_view member) {
    for (const auto& limit : kLimits) {
        if (limit.member == member) {
            return limit;
        }
    }
    return kAnyText;
}

std::size_t utf8_chars(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        // Continuation bytes have the form 10xxxxxx and are not counted: "车牌" is six bytes but two
        // characters.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::optional<std::string> text_fault(const nlohmann::json& value, std::string_view member) {
    if (value.is_object()) {
        for (const auto& [name, inner] : value.items()) {
            if (auto fault = text_fault(inner, name)) {
                return fault;
            }
        }
        return std::nullopt;
    }
    if (value.is_array()) {
        for (const auto& inner : value) {
            if (auto fault = text_fault(inner, member)) {
                return fault;
            }
        }
        return std::nullopt;
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const auto& limit = limit_of(member);
    if (utf8_chars(value.get_ref<const std::string&>()) <= limit.max_chars) {
        return std::nullopt;
    }
    // A plate of 17 characters answers "车牌不能超过 16 个字".
    return std::string(limit.label) + "不能超过 " + std::to_string(limit.max_chars) + " 个字";
}

}  // namespace

std::optional<std::string> body_text_fault(const nlohmann::json& body) {
    return text_fault(body, "");
}

}  // namespace http
