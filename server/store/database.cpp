/*
 * Runs SQL over one SQLite connection and returns results as JSON objects or as rows read in
 * place. The JSON calls and run() all end in execute(), which takes the lock, fetches a statement
 * kept by its SQL text, binds, steps it to the end and resets it. each_row() prepares a statement
 * of its own instead, so its callback is free to run more SQL. Kept statements belong to the
 * connection and are finalised before it closes. A failed prepare or step is thrown as
 * std::runtime_error.
 */
#include "database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace store {
namespace {

sqlite3_stmt* prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    // The length is passed because a string_view need not end in a zero byte. With no tail
    // pointer, just the first statement of the text is compiled; text with several belongs in
    // script().
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK) {
        throw std::runtime_error(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
    }
    return stmt;
}

void bind(sqlite3_stmt* stmt, int index, const SqlValue& param) {
    // Four cases are enough: SqlValue has already turned int and bool into int64 and an empty
    // optional into null.
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::nullptr_t>) {
                sqlite3_bind_null(stmt, index);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                sqlite3_bind_int64(stmt, index, v);
            } else if constexpr (std::is_same_v<V, double>) {
                sqlite3_bind_double(stmt, index, v);
            } else {
                // SQLITE_TRANSIENT makes SQLite copy the text at once, so the parameter need not
                // outlive this call.
                sqlite3_bind_text(stmt, index, v.data(), static_cast<int>(v.size()),
                                  SQLITE_TRANSIENT);
            }
        },
        param.value);
}

void bind_all(sqlite3_stmt* stmt, const SqlValue* params, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // SQLite numbers parameters from 1, so params[0] goes to ?1.
        bind(stmt, static_cast<int>(i + 1), params[i]);
    }
}

// A kept statement goes back to its unused state however its run ends.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetOnExit() {
        // The result is not needed: reset repeats the error of the last step, which execute() has
        // already put in its exception.
        sqlite3_reset(stmt_);
        // Reset alone keeps the old bindings. Without this line a later run passing fewer values
        // would silently reuse those of the run before.
        sqlite3_clear_bindings(stmt_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* stmt_;
};

// A statement of one visit, finalised after it.
class OwnStatement {
  public:
    // If prepare() throws, the destructor does not run, and there is no statement to finalise.
    OwnStatement(sqlite3* db, std::string_view sql) : stmt_(prepare(db, sql)) {}
    ~OwnStatement() { sqlite3_finalize(stmt_); }
    // A copy would finalise the same statement twice.
    OwnStatement(const OwnStatement&) = delete;
    OwnStatement& operator=(const OwnStatement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

nlohmann::json column_value(sqlite3_stmt* stmt, int col) {
    // The type is that of the value in this row, not the declared column type, so one column can
    // yield different JSON types from row to row.
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(stmt, col);
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, col);
        case SQLITE_TEXT:
            // Copied, because SQLite's buffer lasts only until the next step; the explicit length
            // keeps zero bytes inside the text.
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
        case SQLITE_BLOB:
            // An empty blob comes back as a null pointer with length 0, which makes an empty
            // range.
            return nlohmann::json::binary_t(std::vector<std::uint8_t>(
                static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, col)),
                static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, col)) +
                    sqlite3_column_bytes(stmt, col)));
        default:
            return nullptr;
    }
}

}  // namespace

// The names stay in SQLite's memory, so a view must not outlive its statement, nor be built before
// the first step of a run.
RowView::RowView(sqlite3_stmt* stmt) : stmt_(stmt) {
    const int columns = sqlite3_column_count(stmt);
    names_.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        names_.emplace_back(sqlite3_column_name(stmt, c));
    }
}

// Compares exactly, including case; of two columns with the same name the first wins.
int RowView::index_of(std::string_view wanted) const {
    for (std::size_t c = 0; c < names_.size(); ++c) {
        if (names_[c] == wanted) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

bool RowView::is_null(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool RowView::is_integer(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
}

bool RowView::is_real(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_FLOAT;
}

bool RowView::is_text(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_TEXT;
}

// NULL reads as 0 here and in real(); is_null() tells it from a stored zero.
std::int64_t RowView::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double RowView::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string_view RowView::text(int column) const {
    // Asking SQLite for the text of a number would convert the value in place, after which the is_
    // checks on that column could no longer be relied on.
    if (!is_text(column)) {
        return {};
    }
    return {reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
            static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

// Opening does not throw on failure: db_ stays null, and the caller has to ask is_open() before
// running anything.
Database::Database(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // SQLite enforces REFERENCES only on connections that switch it on. An in-memory database has
    // no WAL mode and keeps its own journal mode.
    sqlite3_exec(db_, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;", nullptr, nullptr,
                 nullptr);
}

Database::~Database() {
    // Must come first: sqlite3_close refuses to close a connection that still has unfinalised
    // statements.
    forget_prepared();
    sqlite3_close(db_);
}

void Database::forget_prepared() {
    for (auto& [sql, stmt] : prepared_) {
        sqlite3_finalize(stmt);
    }
    prepared_.clear();
}

// The map keeps ownership of the returned statement. The pointer is good while the lock is held,
// since a later call may finalise all kept statements.
sqlite3_stmt* Database::prepared(std::string_view sql) {
    const std::string key(sql);
    const auto found = prepared_.find(key);
    if (found != prepared_.end()) {
        return found->second;
    }
    // Checked before adding, so the map never exceeds 256: the 257th distinct text drops the other
    // 256 and is then kept alone. None of them is mid-run, as execute() finishes each under the
    // lock.
    if (prepared_.size() >= kMaxPrepared) {
        forget_prepared();
    }
    // A failed prepare throws before anything is added, so no null entry stays behind.
    return prepared_.emplace(key, prepare(db_, sql)).first->second;
}

std::vector<nlohmann::json> Database::execute(std::string_view sql, const SqlValue* params,
                                              std::size_t count, int* changes) {
    auto guard = lock();
    sqlite3_stmt* stmt = prepared(sql);
    // Declared after the guard and so destroyed before it: the statement is reset while the lock
    // is still held.
    const ResetOnExit reset(stmt);
    bind_all(stmt, params, count);
    std::vector<nlohmann::json> out;
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            throw std::runtime_error(std::string("SQL step failed: ") + sqlite3_errmsg(db_));
        }
        nlohmann::json row = nlohmann::json::object();
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) {
            // Columns sharing a name collapse into one key holding the last value, hence the need
            // for aliases in joins.
            row[sqlite3_column_name(stmt, c)] = column_value(stmt, c);
        }
        out.push_back(std::move(row));
    }
    // Read under the lock, before another thread can change it. SQLite keeps the count of the
    // latest INSERT, UPDATE or DELETE, so it says nothing about statements such as BEGIN.
    if (changes != nullptr) {
        *changes = sqlite3_changes(db_);
    }
    return out;
}

void Database::each_row(std::string_view sql, const std::vector<SqlValue>& params,
                        const std::function<void(const RowView&)>& visit) {
    // Held through all visits, so other threads wait until the last row; the visit itself can call
    // back in because the mutex is recursive.
    auto guard = lock();
    // Not a kept statement: the visit may run any statement, this one too.
    const OwnStatement stmt(db_, sql);
    bind_all(stmt.get(), params.data(), params.size());
    // Names are read after the first step: binding a LIKE pattern may have
    // the statement prepared again there, which frees the earlier names.
    std::optional<RowView> row;
    for (;;) {
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) {
            return;
        }
        if (rc != SQLITE_ROW) {
            throw std::runtime_error(std::string("SQL step failed: ") + sqlite3_errmsg(db_));
        }
        // One view serves the whole run, as it reads whichever row the statement currently stands
        // on. With no rows, visit is not called.
        if (!row) {
            row.emplace(stmt.get());
        }
        visit(*row);
    }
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
    // Reads the full result and keeps the first row, so a query that may match many should carry
    // its own LIMIT.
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
    // JSON objects order their keys by name, so with several columns this is the alphabetically
    // first one, not the first selected. Select a single column.
    const auto& v = r->begin().value();
    // NULL, such as SUM over no rows, counts as 0, and a real loses its fraction: 2.9 gives 2.
    return v.is_number() ? v.get<std::int64_t>() : 0;
}

// Takes no lock. Hold lock() across the insert and this call, or another thread's insert may come
// between them.
std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(db_); }

void Database::script(const std::string& sql) {
    auto guard = lock();
    char* error = nullptr;
    // Execution stops at the first failing statement; earlier ones stay in effect unless a
    // transaction surrounds them.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before the free below, because SQLite allocated the message.
        std::string message = error != nullptr ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("SQL script failed: " + message);
    }
}

}  // namespace store
