#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "api.h"

struct AppContext;

namespace http {

enum class Access { kPublic, kSignedIn, kManager };

using Handler = std::function<ApiReply(AppContext&, const ApiRequest&)>;

struct Route {
    std::string method;
    std::string literal_prefix;  // cheap filter before the regex
    std::regex pattern;
    Access access;
    Handler handler;
};

// Routes below "/api/v1"; "{id}" in a pattern stands for a positive number.
class Router {
  public:
    void get(const std::string& pattern, Access access, Handler handler);
    void post(const std::string& pattern, Access access, Handler handler);
    const Route* match(const std::string& method, const std::string& path,
                       std::vector<std::string>& params) const;

  private:
    void add(std::string method, const std::string& pattern, Access access, Handler handler);
    std::vector<Route> routes_;
};

}  // namespace http
