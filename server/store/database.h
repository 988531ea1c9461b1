#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// One bound parameter; every statement takes its values through these, never
// through the SQL text.
struct SqlValue {
    std::variant<std::nullptr_t, std::int64_t, double, std::string> value;

    SqlValue(std::nullptr_t) : value(nullptr) {}
    SqlValue(int v) : value(static_cast<std::int64_t>(v)) {}
    SqlValue(std::int64_t v) : value(v) {}
    SqlValue(bool v) : value(static_cast<std::int64_t>(v ? 1 : 0)) {}
    SqlValue(double v) : value(v) {}
    SqlValue(std::string v) : value(std::move(v)) {}
    SqlValue(std::string_view v) : value(std::string(v)) {}
    SqlValue(const char* v) : value(std::string(v)) {}
    template <class T>
    SqlValue(const std::optional<T>& v) : value(nullptr) {
        if (v) {
            *this = SqlValue(*v);
        }
    }
};

using Params = std::initializer_list<SqlValue>;

// One result row read in place, without building a JSON object of it; valid
// only during the visit that hands it over.
class RowView {
  public:
    explicit RowView(sqlite3_stmt* stmt);

    int size() const { return static_cast<int>(names_.size()); }
    std::string_view name(int column) const { return names_[static_cast<std::size_t>(column)]; }
    // The column's index by name, -1 when the row has none.
    int index_of(std::string_view name) const;
    bool is_null(int column) const;
    bool is_integer(int column) const;
    bool is_real(int column) const;
    bool is_text(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    // Empty unless the column holds text.
    std::string_view text(int column) const;

  private:
    sqlite3_stmt* stmt_;
    std::vector<std::string_view> names_;
};

// A SQLite connection shared by the request threads; callers hold `lock()`
// for the span of work that must see one consistent state.
class Database {
  public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool is_open() const { return db_ != nullptr; }
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }

    // Runs one statement; returns the number of changed rows.
    int run(std::string_view sql, Params params = {});
    // Rows as JSON objects keyed by column name (use "AS camelCase" aliases).
    std::vector<nlohmann::json> rows(std::string_view sql, Params params = {});
    std::vector<nlohmann::json> rows_with(std::string_view sql,
                                          const std::vector<SqlValue>& params);
    std::optional<nlohmann::json> row(std::string_view sql, Params params = {});
    // Hands each row to `visit` as it is read: for answers of many rows.
    void each_row(std::string_view sql, const std::vector<SqlValue>& params,
                  const std::function<void(const RowView&)>& visit);
    std::int64_t count(std::string_view sql, Params params = {});
    std::int64_t last_insert_id() const;
    // Several statements without parameters (schema text).
    void script(const std::string& sql);

  private:
    // Statements are kept by their text for the next run: preparing costs
    // more than running the small reads a list repeats for many of its rows.
    // Past this many the store starts over.
    static constexpr std::size_t kMaxPrepared = 256;

    sqlite3_stmt* prepared(std::string_view sql);
    void forget_prepared();
    std::vector<nlohmann::json> execute(std::string_view sql, const SqlValue* params,
                                        std::size_t count, int* changes);

    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
};

}  // namespace store
