/*
 * Holds a single delay rule and tells which requests it applies to. Setting a rule replaces the
 * one before, and the mutex keeps a reader from seeing the method of one rule with the path or
 * delay of another.
 */
#include "slow_rule.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace http {
namespace {

bool is_number(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Cuts the first segment off rest and moves rest past the slash; without a slash it takes
// everything and leaves rest empty.
std::string_view next_segment(std::string_view& rest) {
    const auto slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    return segment;
}

// Compares segment by segment: /leads/{id} matches /leads/42, but not /leads/new or
// /leads/42/notes, where one side runs out first.
bool path_matches(std::string_view pattern, std::string_view path) {
    while (!pattern.empty() || !path.empty()) {
        if (pattern.empty() || path.empty()) {
            return false;
        }
        const std::string_view wanted = next_segment(pattern);
        const std::string_view seen = next_segment(path);
        if (wanted == "{id}" ? !is_number(seen) : wanted != seen) {
            return false;
        }
    }
    return true;
}

}  // namespace

void SlowRule::set(std::string method, std::string path, std::chrono::milliseconds delay) {
    const std::lock_guard lock(mutex_);
    method_ = std::move(method);
    path_ = std::move(path);
    delay_ = delay;
}

std::chrono::milliseconds SlowRule::delay_for(const std::string& method,
                                              const std::string& path) const {
    const std::lock_guard lock(mutex_);
    if (delay_.count() <= 0 || method != method_ || !path_matches(path_, path)) {
        return std::chrono::milliseconds(0);
    }
    return delay_;
}

}  // namespace http
