#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "envelope.h"
#include "http/slow_rule.h"
#include "http/upload_signer.h"
#include "store/database.h"

// Everything a handler may reach: the store, the envelope key, the signer of
// upload addresses, the origin clients see, the counters the test hooks read
// and the request the test hooks hold back.
struct AppContext {
    store::Database& db;
    wire::EnvelopeKey envelope_key;
    http::UploadSigner upload_signer;
    std::string origin;
    std::atomic<std::int64_t> login_calls{0};
    http::SlowRule slow_rule;
};
