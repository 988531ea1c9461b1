#pragma once

#include "api.h"

struct AppContext;

namespace http {

// A handler that dispatch runs without the store's lock: it takes the lock
// only around its own store work (store::in_transaction). For the handlers
// that hash passwords and PINs, so that hashing never holds up other requests.
// Registered like any handler: router.post(path, access, UnlockedHandler{f}).
struct UnlockedHandler {
    ApiReply (*run)(AppContext&, const ApiRequest&);
    ApiReply operator()(AppContext& app, const ApiRequest& req) const { return run(app, req); }
};

}  // namespace http
