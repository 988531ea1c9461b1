#pragma once

#include <string>
#include <vector>

#include "envelope.h"
#include "result.h"

struct Settings {
    std::string host = "127.0.0.1";
    int port = 18443;
    std::string cert_path;
    std::string key_path;
    std::string envelope_key_path;
    std::string db_path = "dev/demo.sqlite";
    bool test_hooks = false;
};

inline constexpr const char* kUsage =
    "usage: varnik-demo-backend --cert PEM --key PEM --envelope-key FILE\n"
    "       [--listen 127.0.0.1:18443] [--db dev/demo.sqlite | :memory:] [--test-hooks]\n";

// Reads the command line; the listen address must be a loopback one.
wire::Result<Settings> parse_settings(const std::vector<std::string>& args);

// Reads a key file holding 64 hex digits (surrounding white space allowed).
wire::Result<wire::EnvelopeKey> read_envelope_key(const std::string& path);
