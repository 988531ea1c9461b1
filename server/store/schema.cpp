/*
 * Holds the complete table layout as one SQL text and creates it in one call on an empty database.
 * Most tables hang off employees, directly or through orders, contacts, leads or notices, and
 * Database switches foreign key enforcement on, so parent rows must be inserted before the rows
 * that refer to them. Shippers have no table of their own: shipper_deals and driver_deals carry
 * the shipper's name as plain text, and a renamed shipper in orders would no longer match its
 * deals. login_failures has no reference to employees, so it can count attempts for names that
 * have no account.
 */
#include "schema.h"

namespace store {
namespace {

// An id INTEGER PRIMARY KEY is SQLite's rowid: left out of an INSERT it is assigned, and
// last_insert_id() returns it. Composite keys limit attendance_days to one row per employee and
// date, and notice_marks to one per notice, employee and device. Mostly, text columns use '' for
// "not set" while optional numbers and times stay NULL, so queries must test the two differently.
// seed_busy_employee() copies rows of orders, contacts, leads, notifications and memos column by
// column; a new UNIQUE column there needs an override in it, as order_no and dial_token have, or
// the copies collide.
constexpr const char* kSchema = R"sql(
CREATE TABLE employees (
  id INTEGER PRIMARY KEY,
  username TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL,
  group_type TEXT NOT NULL,
  manager_id INTEGER REFERENCES employees(id),
  active INTEGER NOT NULL DEFAULT 1,
  work_status TEXT NOT NULL DEFAULT 'accepting',
  password_hash TEXT NOT NULL,
  pin_hash TEXT,
  pin_failures INTEGER NOT NULL DEFAULT 0,
  device_lock_enabled INTEGER NOT NULL DEFAULT 0,
  device_lock_device_id TEXT NOT NULL DEFAULT '',
  device_lock_device_name TEXT NOT NULL DEFAULT '',
  work_phone TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT ''
);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  device_id TEXT NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE TABLE login_failures (
  username TEXT PRIMARY KEY,
  failures INTEGER NOT NULL,
  window_start INTEGER NOT NULL,
  blocked_until INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  order_no TEXT NOT NULL UNIQUE,
  status TEXT NOT NULL,
  owner_id INTEGER REFERENCES employees(id),
  logistics_progress TEXT NOT NULL DEFAULT '',
  shipper_name TEXT NOT NULL,
  is_returning INTEGER NOT NULL DEFAULT 0,
  contact_name TEXT NOT NULL,
  contact_phone TEXT NOT NULL,
  dial_token TEXT NOT NULL UNIQUE,
  cargo_name TEXT NOT NULL DEFAULT '',
  weight_tons REAL,
  vehicle_type TEXT NOT NULL DEFAULT '',
  vehicle_length TEXT NOT NULL DEFAULT '',
  loading_time TEXT NOT NULL DEFAULT '',
  origin TEXT NOT NULL DEFAULT '',
  dest TEXT NOT NULL DEFAULT '',
  origin_address TEXT NOT NULL DEFAULT '',
  dest_address TEXT NOT NULL DEFAULT '',
  distance_km REAL,
  freight_amount REAL,
  deposit_text TEXT NOT NULL DEFAULT '',
  shipper_price REAL,
  remark TEXT NOT NULL DEFAULT '',
  deadline_at INTEGER,
  deadline_label TEXT NOT NULL DEFAULT '',
  invalid_reason TEXT NOT NULL DEFAULT '',
  invalid_remark TEXT NOT NULL DEFAULT '',
  self_entered INTEGER NOT NULL DEFAULT 0,
  is_enterprise INTEGER NOT NULL DEFAULT 0,
  enterprise_name TEXT NOT NULL DEFAULT '',
  pinned INTEGER NOT NULL DEFAULT 0,
  locked INTEGER NOT NULL DEFAULT 0,
  staff_note TEXT NOT NULL DEFAULT '',
  next_contact_at TEXT NOT NULL DEFAULT '',
  deal_reject_reason TEXT NOT NULL DEFAULT '',
  driver_phone TEXT NOT NULL DEFAULT '',
  driver_name TEXT NOT NULL DEFAULT '',
  driver_plate TEXT NOT NULL DEFAULT '',
  trade_channel TEXT NOT NULL DEFAULT '',
  online_platform TEXT NOT NULL DEFAULT '',
  online_platform_other TEXT NOT NULL DEFAULT '',
  platform_order_no TEXT NOT NULL DEFAULT '',
  driver_shipper_price REAL,
  driver_price REAL,
  vehicle_license_key TEXT NOT NULL DEFAULT '',
  driver_license_key TEXT NOT NULL DEFAULT '',
  extra_images TEXT NOT NULL DEFAULT '{}',
  receipt_key TEXT NOT NULL DEFAULT '',
  receipt_file_name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  status_updated_at INTEGER NOT NULL
);
CREATE INDEX orders_owner_status ON orders(owner_id, status);
CREATE TABLE order_follow_ups (
  id INTEGER PRIMARY KEY,
  order_id INTEGER NOT NULL REFERENCES orders(id),
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  content TEXT NOT NULL,
  follow_type TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE shipper_deals (
  id INTEGER PRIMARY KEY,
  shipper_name TEXT NOT NULL,
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  order_no TEXT NOT NULL,
  earned REAL NOT NULL,
  at INTEGER NOT NULL
);
CREATE TABLE drivers (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  phone TEXT NOT NULL,
  plate TEXT NOT NULL,
  dial_token TEXT NOT NULL UNIQUE,
  vehicle_type TEXT NOT NULL,
  vehicle_length TEXT NOT NULL,
  latest_origin TEXT NOT NULL,
  latest_dest TEXT NOT NULL
);
CREATE TABLE driver_deals (
  id INTEGER PRIMARY KEY,
  driver_id INTEGER NOT NULL REFERENCES drivers(id),
  shipper_name TEXT NOT NULL,
  fee REAL NOT NULL
);
CREATE TABLE reviews (
  id INTEGER PRIMARY KEY,
  order_id INTEGER NOT NULL REFERENCES orders(id),
  review_type TEXT NOT NULL,
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  state TEXT NOT NULL DEFAULT 'pending',
  summary TEXT NOT NULL,
  invalid_reason TEXT NOT NULL DEFAULT '',
  invalid_remark TEXT NOT NULL DEFAULT '',
  reject_reason TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  decided_by INTEGER REFERENCES employees(id),
  decided_at INTEGER
);
CREATE TABLE call_logs (
  id INTEGER PRIMARY KEY,
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  party TEXT NOT NULL,
  display_name TEXT NOT NULL,
  phone TEXT NOT NULL,
  order_id INTEGER,
  contact_id INTEGER,
  purpose TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE uploads (
  key TEXT PRIMARY KEY,
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  purpose TEXT NOT NULL,
  content_type TEXT NOT NULL,
  size INTEGER NOT NULL,
  data BLOB,
  created_at INTEGER NOT NULL
);
CREATE TABLE notifications (
  id INTEGER PRIMARY KEY,
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  kind TEXT NOT NULL,
  category TEXT NOT NULL,
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  ref_type TEXT NOT NULL DEFAULT '',
  order_id INTEGER,
  is_read INTEGER NOT NULL DEFAULT 0,
  deleted INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE notices (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL DEFAULT 'announce',
  author_name TEXT NOT NULL DEFAULT '运营部',
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE notice_marks (
  notice_id INTEGER NOT NULL REFERENCES notices(id),
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  device_id TEXT NOT NULL,
  hidden INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (notice_id, employee_id, device_id)
);
CREATE TABLE attendance_days (
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  date TEXT NOT NULL,
  clock_in_at INTEGER,
  clock_out_at INTEGER,
  device_id TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (employee_id, date)
);
CREATE TABLE memos (
  id INTEGER PRIMARY KEY,
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  text TEXT NOT NULL,
  device_id TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE contacts (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,
  name TEXT NOT NULL,
  phone TEXT NOT NULL,
  plate TEXT NOT NULL DEFAULT '',
  note TEXT NOT NULL DEFAULT '',
  owner_employee_id INTEGER NOT NULL REFERENCES employees(id),
  intake TEXT NOT NULL DEFAULT 'self',
  created_at INTEGER NOT NULL,
  deleted INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX contacts_owner ON contacts(owner_employee_id, kind);
CREATE TABLE contact_follow_ups (
  id INTEGER PRIMARY KEY,
  contact_id INTEGER NOT NULL REFERENCES contacts(id),
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  content TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE contact_phone_changes (
  id INTEGER PRIMARY KEY,
  contact_id INTEGER NOT NULL REFERENCES contacts(id),
  old_phone TEXT NOT NULL,
  new_phone TEXT NOT NULL,
  status TEXT NOT NULL,
  review_note TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE TABLE contact_appointments (
  id INTEGER PRIMARY KEY,
  contact_id INTEGER NOT NULL REFERENCES contacts(id),
  purpose TEXT NOT NULL,
  scheduled_at TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT '',
  cancelled INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE leads (
  id INTEGER PRIMARY KEY,
  channel TEXT NOT NULL,
  employee_id INTEGER REFERENCES employees(id),
  state TEXT NOT NULL,
  contact_name TEXT NOT NULL,
  contact_phone TEXT NOT NULL,
  cargo_name TEXT NOT NULL DEFAULT '',
  weight_tons REAL,
  vehicle_type TEXT NOT NULL DEFAULT '',
  vehicle_length TEXT NOT NULL DEFAULT '',
  origin TEXT NOT NULL DEFAULT '',
  dest TEXT NOT NULL DEFAULT '',
  freight_amount REAL,
  remark TEXT NOT NULL DEFAULT '',
  deal_hidden INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  claim_deadline INTEGER,
  claimed_at INTEGER,
  assigned_at INTEGER,
  reclaim_at INTEGER,
  result TEXT NOT NULL DEFAULT '',
  feedback_note TEXT NOT NULL DEFAULT '',
  next_contact_at TEXT NOT NULL DEFAULT '',
  feedback_at INTEGER
);
CREATE INDEX leads_employee_channel ON leads(employee_id, channel);
CREATE TABLE lead_deals (
  id INTEGER PRIMARY KEY,
  lead_id INTEGER NOT NULL REFERENCES leads(id),
  origin TEXT NOT NULL,
  dest TEXT NOT NULL,
  cargo TEXT NOT NULL,
  vehicle TEXT NOT NULL,
  at INTEGER NOT NULL,
  deal_price REAL,
  profit REAL
);
CREATE TABLE lead_routes (
  id INTEGER PRIMARY KEY,
  lead_id INTEGER NOT NULL REFERENCES leads(id),
  origin TEXT NOT NULL,
  dest TEXT NOT NULL,
  count INTEGER NOT NULL
);
CREATE INDEX shipper_deals_name ON shipper_deals(shipper_name);
CREATE INDEX order_follow_ups_order ON order_follow_ups(order_id);
CREATE INDEX contact_follow_ups_contact ON contact_follow_ups(contact_id);
CREATE INDEX contact_phone_changes_contact ON contact_phone_changes(contact_id);
CREATE INDEX driver_deals_driver ON driver_deals(driver_id, shipper_name);
CREATE INDEX lead_deals_lead ON lead_deals(lead_id);
CREATE INDEX notifications_employee ON notifications(employee_id, deleted);
)sql";

}  // namespace

// No CREATE here says IF NOT EXISTS, so a second call on the same database throws at employees and
// leaves the existing tables as they are. The text opens no transaction: unless the caller has
// begun one, a failure partway keeps the tables created up to that point.
void create_schema(Database& db) { db.script(kSchema); }

}  // namespace store
