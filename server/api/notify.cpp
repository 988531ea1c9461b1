/*
 * Writes a notice as one row of the notifications table, addressed to a single employee and
 * stamped with the time the caller passes in.
 */
#include "notify.h"

namespace api {

void notify(store::Database& db, std::int64_t employee_id, const Notice& notice, std::int64_t now) {
    db.run(
        "INSERT INTO notifications (employee_id, kind, category, title, content, ref_type, "
        "order_id, created_at) VALUES (?,?,?,?,?,?,?,?)",
        {employee_id, notice.kind, notice.category, notice.title, notice.content, notice.ref_type,
         notice.order_id, now});
}

}  // namespace api
