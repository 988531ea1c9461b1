#include <string>
#include <utility>
#include <vector>

#include "seed.h"

namespace store {
namespace {

// A column given a new value in every copy: its name and an SQL expression
// over `n.i` (the copy's number, from 1) and `s.*` (the row copied).
using Override = std::pair<const char*, const char*>;

struct Columns {
    std::string names;     // "a,b,c"
    std::string selected;  // "s.a,s.b,s.c"
};

// The table's columns that are copied as they are.
Columns kept_columns(Database& db, const char* table, const std::vector<Override>& overrides) {
    std::string excluded = "'id'";
    for (const auto& [column, expression] : overrides) {
        excluded += std::string(",'") + column + "'";
    }
    const auto row = db.row(
        "SELECT group_concat(name) AS names, group_concat('s.' || name) AS selected "
        "FROM pragma_table_info(?) WHERE name NOT IN (" +
            excluded + ")",
        {table});
    return {(*row)["names"].get<std::string>(), (*row)["selected"].get<std::string>()};
}

// Copies the employee's own rows of `table`, round after round, until they
// number `target`. Table and column names come from this file only.
void copy_until(Database& db, const char* table, const char* owner_column, std::int64_t employee_id,
                std::int64_t target, const std::vector<Override>& overrides) {
    const auto owned = [&](const char* param) {
        return std::string(" FROM ") + table + " WHERE " + owner_column + " = " + param;
    };
    const std::int64_t have = db.count("SELECT COUNT(*)" + owned("?1"), {employee_id});
    if (have == 0 || have >= target) {
        return;
    }
    auto [names, selected] = kept_columns(db, table, overrides);
    for (const auto& [column, expression] : overrides) {
        names += std::string(",") + column;
        selected += std::string(",") + expression;
    }
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
        "INSERT INTO " +
            std::string(table) + " (" + names + ") SELECT " + selected +
            " FROM n JOIN (SELECT *, row_number() OVER (ORDER BY id) AS k" + owned("?2") +
            ") s ON s.k = (n.i - 1) % ?3 + 1",
        {target - have, employee_id, have});
}

}  // namespace

void seed_busy_employee(Database& db, std::int64_t employee_id) {
    auto guard = db.lock();
    db.run("BEGIN");
    // Orders across every tab, from 240 shippers, each with the deal history
    // of the demo shipper it was copied from.
    copy_until(db, "orders", "owner_id", employee_id, 2000,
               {{"order_no", "'BZ' || printf('%06d', n.i)"},
                {"dial_token", "'busy-' || n.i"},
                {"shipper_name", "s.shipper_name || '·' || (n.i % 20)"},
                {"contact_phone", "'139' || printf('%08d', n.i)"}});
    db.run(
        "INSERT INTO shipper_deals (shipper_name, employee_id, order_no, earned, at) "
        "SELECT DISTINCT o.shipper_name, d.employee_id, d.order_no, d.earned, d.at "
        "FROM orders o JOIN shipper_deals d ON d.shipper_name = "
        "substr(o.shipper_name, 1, instr(o.shipper_name, '·') - 1) "
        "WHERE o.owner_id = ? AND o.order_no LIKE 'BZ%' AND NOT EXISTS "
        "(SELECT 1 FROM shipper_deals x WHERE x.shipper_name = o.shipper_name)",
        {employee_id});
    copy_until(db, "contacts", "owner_employee_id", employee_id, 2000,
               {{"phone", "'137' || printf('%08d', n.i)"}});
    copy_until(db, "leads", "employee_id", employee_id, 1000,
               {{"contact_phone", "'136' || printf('%08d', n.i)"}});
    copy_until(db, "notifications", "employee_id", employee_id, 500, {});
    copy_until(db, "memos", "employee_id", employee_id, 200, {});
    db.run("COMMIT");
}

}  // namespace store
