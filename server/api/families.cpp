/*
 * Creates an empty router, hands it by reference to one registration function per family and
 * returns it filled; a new top-level family needs its call added here.
 */
#include "families.h"

namespace api {

http::Router build_router() {
    http::Router router;
    register_auth(router);
    register_desktop_lock(router);
    register_me(router);
    register_performance(router);
    register_uploads(router);
    register_orders(router);
    register_drivers_and_calls(router);
    register_reviews(router);
    register_messages(router);
    register_team(router);
    register_attendance(router);
    register_memos(router);
    register_contacts(router);
    register_leads(router);
    return router;
}

}  // namespace api
