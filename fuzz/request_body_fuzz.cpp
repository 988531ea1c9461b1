// The demo backend's request path, from the sealed body to the handler: any
// plain text sealed for a route, or any text as the envelope itself, must end
// in an answer that seals, whose body is an object with `ok`, and whose
// refusal names its reason; nothing may crash or fall into the catch-all 500.
// The store is seeded once; what the inputs change in it stays for the next.
#include <array>
#include <memory>

#include "api/families.h"
#include "app_context.h"
#include "fuzz_input.h"
#include "http/api_dispatch.h"
#include "http/envelope_gate.h"
#include "http/sessions.h"
#include "store/schema.h"
#include "store/seed.h"

namespace {

constexpr wire::EnvelopeKey kKey = {9,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
constexpr std::int64_t kNow = 1767225600;

// Routes that take a body; "#" stands for a record id taken from the input.
// Those that end or lock the session are left out so that later inputs still
// reach the handlers, and sign-in too: its deliberate password hashing would
// leave the fuzzer a handful of runs. Its body is opened the same way.
constexpr std::array<std::string_view, 39> kRoutes = {
    "/me/work-status",
    "/uploads/sign",
    "/orders/self",
    "/orders/#/accept",
    "/orders/#/contacted",
    "/orders/#/follow-up",
    "/orders/#/mark",
    "/orders/#/logistics/advance",
    "/orders/#/deal/submit",
    "/orders/#/deal/cancel",
    "/orders/#/invalid-source",
    "/orders/#/invalid-source/cancel",
    "/orders/#/assign-driver",
    "/calls/reveal",
    "/reviews/#/approve",
    "/reviews/#/reject",
    "/contacts",
    "/contacts/detail",
    "/contacts/update",
    "/contacts/delete",
    "/contacts/dial",
    "/contacts/follow-ups",
    "/contacts/related-orders",
    "/contacts/phone-change/cancel",
    "/contacts/appointments",
    "/contacts/appointments/cancel",
    "/contacts/transfer",
    "/contacts/from-order",
    "/contacts/from-order/preview",
    "/leads/#/claim",
    "/leads/a/#/feedback",
    "/notifications/#/read",
    "/notices/read",
    "/calls/work-phone",
    "/employee/dispatch/assign",
    "/attendance/punch",
    "/memos",
    "/memos/update",
    "/memos/delete",
};

struct Backend {
    store::Database db{":memory:"};
    std::unique_ptr<AppContext> app;
    http::Router router;
    std::string staff;
    std::string manager;

    Backend() {
        store::create_schema(db);
        store::seed_demo_data(db, kNow);
        app.reset(new AppContext{db, kKey, {}, "https://127.0.0.1", {}, {}});
        router = api::build_router();
        staff = session_of("staff");
        manager = session_of("manager");
    }

    http::ApiReply post(const std::string& path, const std::string& envelope,
                        const std::string& token) {
        const http::IncomingRequest in{
            "POST", "/api/v1" + path, {}, "Bearer " + token, "fuzz-device-0001", envelope};
        return http::dispatch(*app, router, in, kNow);
    }

    std::string session_of(const std::string& username) {
        auto guard = db.lock();
        const auto employee = db.row("SELECT id FROM employees WHERE username = ?", {username});
        require(employee.has_value());
        const auto token = http::issue_session(db, (*employee)["id"].get<std::int64_t>(),
                                               "fuzz-device-0001", kNow);
        require(token.has_value());
        return *token;
    }
};

std::string route_path(std::string_view route, std::uint8_t id) {
    std::string path(route);
    if (const auto hash = path.find('#'); hash != std::string::npos) {
        path.replace(hash, 1, std::to_string(id % 64 + 1));
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Backend backend;
    if (size < 3) {
        return 0;
    }
    const std::string path = route_path(kRoutes[data[0] % kRoutes.size()], data[1]);
    const std::uint8_t mode = data[2];
    const std::string_view rest = as_text(data + 3, size - 3);
    const std::string& token = mode % 3 == 0   ? backend.staff
                               : mode % 3 == 1 ? backend.manager
                                               : std::string();
    std::string envelope;
    if ((mode & 0x80) != 0) {
        envelope = rest;
    } else {
        const auto sealed = wire::seal_envelope_text(kKey, "POST", "/api/v1" + path, rest, kNow);
        require(sealed.ok());
        envelope = sealed.value();
    }
    const auto reply = backend.post(path, envelope, token);
    require(reply.status != 500);
    // Lists are answered as ready text; it must be the same kind of object.
    const nlohmann::json body =
        reply.text.empty() ? reply.body : nlohmann::json::parse(reply.text, nullptr, false);
    require(body.is_object() && body.contains("ok") && body["ok"].is_boolean());
    if (!body["ok"].get<bool>()) {
        require(reply.status >= 400);
        const auto message = body.find("message");
        require(message != body.end() && message->is_string() &&
                !message->get<std::string>().empty());
    }
    const auto answer = http::seal_answer(kKey, "POST", "/api/v1" + path, reply, kNow);
    require(answer.ok());
    const auto opened =
        wire::open_envelope_text(kKey, "POST", "/api/v1" + path, answer.value(), kNow);
    require(opened.ok() && opened.value().facts.flag == body["ok"].get<bool>());
    return 0;
}
