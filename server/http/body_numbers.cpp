/*
 * Walks a parsed body depth first and reports the first number that breaks the rules. An object
 * hands each value its own member name, and an array hands its elements the name it was given
 * itself. At the number, that name decides whether fractions are allowed.
 */
#include "body_numbers.h"

#include <array>
#include <cmath>
#include <string_view>

namespace http {
namespace {

constexpr double kMaxWhole = 9007199254740991.0;  // 2^53 - 1
constexpr double kMaxAmount = 1e12;
constexpr int kMaxDepth = 32;  // no real body nests half as deep

constexpr std::array<std::string_view, 8> kAmountMembers = {
    "weightTons",  "freightAmount", "quotedAmount", "shipperPrice",
    "driverPrice", "dealPrice",     "serviceFee",   "distanceKm"};

bool is_amount(std::string_view member) {
    for (const auto name : kAmountMembers) {
        if (name == member) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> number_fault(const nlohmann::json& value, std::string_view member,
                                        int depth) {
    // The body itself is depth 0, so a container at depth 32 passes and one at 33 is refused
    // before the walk enters it, which bounds the recursion.
    if (depth > kMaxDepth && (value.is_object() || value.is_array())) {
        return kBodyTooDeep;
    }
    if (value.is_object()) {
        for (const auto& [name, inner] : value.items()) {
            if (auto fault = number_fault(inner, name, depth + 1)) {
                return fault;
            }
        }
        return std::nullopt;
    }
    if (value.is_array()) {
        for (const auto& inner : value) {
            if (auto fault = number_fault(inner, member, depth + 1)) {
                return fault;
            }
        }
        return std::nullopt;
    }
    if (!value.is_number()) {
        return std::nullopt;
    }
    // 9007199254740993 does not fit a double and rounds to 2^53, which is still above kMaxWhole,
    // so rounding here lets no oversized integer through.
    const double number = value.get<double>();
    if (is_amount(member)) {
        return std::fabs(number) <= kMaxAmount ? std::nullopt
                                               : std::optional<std::string>(kNumberOutOfRange);
    }
    // Written as a negated <= so that NaN, for which <= is false, is refused too.
    if (!(std::fabs(number) <= kMaxWhole)) {
        return kNumberOutOfRange;
    }
    if (number != std::trunc(number)) {
        return kNumberNotWhole;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> body_number_fault(const nlohmann::json& body) {
    return number_fault(body, "", 0);
}

}  // namespace http
