#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "http/api.h"
#include "http/object_text.h"
#include "store/database.h"

namespace api {

// Correction reason codes the client offers, with their labels; empty text
// for an unknown code.
std::string invalid_reason_label(const std::string& code);
std::string status_label(const std::string& status);
std::string mask_phone(const std::string& phone);

// Columns of an order row as the view builder reads them.
extern const char* const kOrderColumns;

// Writes Order records as JSON text for one viewer at one moment; each
// shipper's deal history is read once however many orders of one answer share
// it. Text, not a tree: a list answer has thousands of records.
class OrderWriter {
  public:
    OrderWriter(store::Database& db, std::int64_t viewer_id, std::int64_t now)
        : db_(db), viewer_id_(viewer_id), now_(now) {}

    // Appends the record of a row selected with kOrderColumns.
    void append(std::string& out, const store::RowView& row);

  private:
    const std::string& history_text(std::string_view shipper);

    store::Database& db_;
    std::int64_t viewer_id_;
    std::int64_t now_;
    std::map<std::string, std::string, std::less<>> histories_;
    http::ObjectText record_;
    http::ObjectText driver_;
};

// The answer {"items": [...], "ok": true} holding the orders `sql` selects
// with kOrderColumns, in its order.
http::ApiReply order_list_answer(store::Database& db, std::string_view sql,
                                 const std::vector<store::SqlValue>& params, std::int64_t viewer_id,
                                 std::int64_t now);

// The record of the order when the caller may see it (see visible_order_row).
std::optional<nlohmann::json> visible_order_json(store::Database& db, std::int64_t order_id,
                                                 const http::Caller& caller, std::int64_t now);

// The order when the caller may see it: their own, or for a manager one of
// their team's or the dispatch pool's.
std::optional<nlohmann::json> visible_order_row(store::Database& db, std::int64_t order_id,
                                                const http::Caller& caller);

// LIKE pattern matching `text` anywhere, with its own % and _ taken literally
// (use with ESCAPE '\').
std::string like_anywhere(const std::string& text);

}  // namespace api
