/*
 * Turns path patterns into regular expressions at registration and looks requests up in that list.
 * Routes are tried in the order they were added and the first match wins, so an overlapping
 * pattern must be registered after the one it should yield to.
 */
#include "router.h"

namespace http {

void Router::get(const std::string& pattern, Access access, Handler handler) {
    add("GET", pattern, access, std::move(handler));
}

void Router::post(const std::string& pattern, Access access, Handler handler) {
    add("POST", pattern, access, std::move(handler));
}

void Router::add(std::string method, const std::string& pattern, Access access, Handler handler) {
    std::string expression;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 4, "{id}") == 0) {
            // At most 18 digits without a leading zero, so a captured id fits a signed 64-bit
            // integer.
            expression += "([1-9][0-9]{0,17})";
            i += 4;
        } else {
            if (std::string_view(".+*?()[]{}|^$\\").find(pattern[i]) != std::string_view::npos) {
                expression += '\\';
            }
            expression += pattern[i++];
        }
    }
    // Without a brace, find gives npos and the prefix is the whole pattern.
    routes_.push_back({std::move(method), pattern.substr(0, pattern.find('{')),
                       std::regex(expression), access, std::move(handler)});
}

const Route* Router::match(const std::string& method, const std::string& path,
                           std::vector<std::string>& params) const {
    for (const auto& route : routes_) {
        std::smatch m;
        if (route.method == method && path.starts_with(route.literal_prefix) &&
            std::regex_match(path, m, route.pattern)) {
            params.clear();
            // Group 0 is the whole path; the ids start at 1.
            for (std::size_t i = 1; i < m.size(); ++i) {
                params.push_back(m[i].str());
            }
            return &route;
        }
    }
    return nullptr;
}

}  // namespace http
