#pragma once

#include "http/router.h"

// One registration per endpoint family; each lives in its own file.
namespace api {

void register_auth(http::Router& router);
void register_desktop_lock(http::Router& router);
void register_me(http::Router& router);
void register_performance(http::Router& router);
void register_uploads(http::Router& router);
void register_orders(http::Router& router);
void register_order_actions(http::Router& router);
void register_order_deals(http::Router& router);
void register_order_assignment(http::Router& router);
void register_drivers_and_calls(http::Router& router);
void register_reviews(http::Router& router);
void register_messages(http::Router& router);
void register_team(http::Router& router);
void register_attendance(http::Router& router);
void register_memos(http::Router& router);
void register_contacts(http::Router& router);
void register_contact_moves(http::Router& router);
void register_leads(http::Router& router);

// Test builds only: answers of a chosen size, for the answer path benchmark.
void register_bench_answer(http::Router& router);

// Every family, in one router.
http::Router build_router();

}  // namespace api
