#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "http/api.h"
#include "store/database.h"

namespace api {

// Correction reason codes the client offers, with their labels; empty text
// for an unknown code.
std::string invalid_reason_label(const std::string& code);
std::string status_label(const std::string& status);
std::string mask_phone(const std::string& phone);

// Columns of an order row as the view builder reads them.
extern const char* const kOrderColumns;

// The deal history of each shipper as one viewer sees it, read once per
// shipper however many orders of one answer share it.
class ShipperHistories {
  public:
    ShipperHistories(store::Database& db, std::int64_t viewer_id)
        : db_(db), viewer_id_(viewer_id) {}

    const nlohmann::json& of(const std::string& shipper);

  private:
    store::Database& db_;
    std::int64_t viewer_id_;
    std::map<std::string, nlohmann::json> read_;
};

// The Order record the client reads, from a row selected with kOrderColumns.
nlohmann::json order_json(ShipperHistories& histories, nlohmann::json row, std::int64_t now);
nlohmann::json order_json(store::Database& db, nlohmann::json row, std::int64_t viewer_id,
                          std::int64_t now);

// The order when the caller may see it: their own, or for a manager one of
// their team's or the dispatch pool's.
std::optional<nlohmann::json> visible_order_row(store::Database& db, std::int64_t order_id,
                                                const http::Caller& caller);

// LIKE pattern matching `text` anywhere, with its own % and _ taken literally
// (use with ESCAPE '\').
std::string like_anywhere(const std::string& text);

}  // namespace api
