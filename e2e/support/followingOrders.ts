// The demo store with one account following many orders: answers far larger
// than a day of the seed gives, for the benchmarks and the big-answer test.
import { execFileSync } from "node:child_process";

export const ORDERS = 2_000;
const STAFF_ID = 2;

/** Copies one following order until the account has ORDERS of them, each with a live deadline. */
export function seedFollowing(db: string): void {
  const columns = execFileSync("sqlite3", [
    db,
    "SELECT group_concat(name) FROM pragma_table_info('orders') WHERE name NOT IN ('id','order_no','dial_token')",
  ])
    .toString()
    .trim();
  execFileSync("sqlite3", [
    db,
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${ORDERS})
     INSERT INTO orders (order_no, dial_token, ${columns})
     SELECT 'BENCH' || printf('%05d', n.i), 'bench-' || n.i, ${columns} FROM n,
       (SELECT * FROM orders WHERE owner_id = ${STAFF_ID} AND status = 'order_following'
          AND locked = 0 ORDER BY id LIMIT 1)
     WHERE n.i <= ${ORDERS} - (SELECT count(*) FROM orders WHERE owner_id = ${STAFF_ID}
          AND status = 'order_following' AND locked = 0);
     UPDATE orders SET deadline_at = unixepoch() + 3 * 3600, deadline_label = '跟进'
       WHERE owner_id = ${STAFF_ID} AND status = 'order_following';`,
  ]);
}
