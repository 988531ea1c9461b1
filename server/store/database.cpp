#include "database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace store {
namespace {

class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql) {
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
            SQLITE_OK) {
            throw std::runtime_error(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const SqlValue& param) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::nullptr_t>) {
                    sqlite3_bind_null(stmt_, index);
                } else if constexpr (std::is_same_v<V, std::int64_t>) {
                    sqlite3_bind_int64(stmt_, index, v);
                } else if constexpr (std::is_same_v<V, double>) {
                    sqlite3_bind_double(stmt_, index, v);
                } else {
                    sqlite3_bind_text(stmt_, index, v.data(), static_cast<int>(v.size()),
                                      SQLITE_TRANSIENT);
                }
            },
            param.value);
    }

    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

nlohmann::json column_value(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(stmt, col);
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, col);
        case SQLITE_TEXT:
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
        case SQLITE_BLOB:
            return nlohmann::json::binary_t(std::vector<std::uint8_t>(
                static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, col)),
                static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, col)) +
                    sqlite3_column_bytes(stmt, col)));
        default:
            return nullptr;
    }
}

}  // namespace

Database::Database(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_exec(db_, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;", nullptr, nullptr,
                 nullptr);
}

Database::~Database() { sqlite3_close(db_); }

std::vector<nlohmann::json> Database::execute(std::string_view sql, const SqlValue* params,
                                              std::size_t count, int* changes) {
    auto guard = lock();
    Statement stmt(db_, sql);
    for (std::size_t i = 0; i < count; ++i) {
        stmt.bind(static_cast<int>(i + 1), params[i]);
    }
    std::vector<nlohmann::json> out;
    for (;;) {
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            throw std::runtime_error(std::string("SQL step failed: ") + sqlite3_errmsg(db_));
        }
        nlohmann::json row = nlohmann::json::object();
        const int columns = sqlite3_column_count(stmt.get());
        for (int c = 0; c < columns; ++c) {
            row[sqlite3_column_name(stmt.get(), c)] = column_value(stmt.get(), c);
        }
        out.push_back(std::move(row));
    }
    if (changes != nullptr) {
        *changes = sqlite3_changes(db_);
    }
    return out;
}

int Database::run(std::string_view sql, Params params) {
    int changes = 0;
    execute(sql, params.begin(), params.size(), &changes);
    return changes;
}

std::vector<nlohmann::json> Database::rows(std::string_view sql, Params params) {
    return execute(sql, params.begin(), params.size(), nullptr);
}

std::vector<nlohmann::json> Database::rows_with(std::string_view sql,
                                                const std::vector<SqlValue>& params) {
    return execute(sql, params.data(), params.size(), nullptr);
}

std::optional<nlohmann::json> Database::row(std::string_view sql, Params params) {
    auto all = execute(sql, params.begin(), params.size(), nullptr);
    if (all.empty()) {
        return std::nullopt;
    }
    return std::move(all.front());
}

std::int64_t Database::count(std::string_view sql, Params params) {
    const auto r = row(sql, params);
    if (!r || r->empty()) {
        return 0;
    }
    const auto& v = r->begin().value();
    return v.is_number() ? v.get<std::int64_t>() : 0;
}

std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }

void Database::script(const std::string& sql) {
    auto guard = lock();
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error != nullptr ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("SQL script failed: " + message);
    }
}

}  // namespace store
