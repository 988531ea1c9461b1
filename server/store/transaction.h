#pragma once

#include "database.h"

namespace store {

// Runs `work` as one transaction under the store's lock and answers its result;
// an exception rolls the transaction back and goes on to the caller.
template <class Work>
auto in_transaction(Database& db, Work&& work) {
    auto guard = db.lock();
    db.run("BEGIN");
    try {
        auto result = work();
        db.run("COMMIT");
        return result;
    } catch (...) {
        db.run("ROLLBACK");
        throw;
    }
}

}  // namespace store
