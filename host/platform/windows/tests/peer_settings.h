#pragma once

#include <string>

namespace varnik::test {

// What the Windows test script started for the network tests: an origin and
// the PEM text of a certificate, read from environment variables; the test
// fails when one is missing.
std::string peer_setting(const char* name);
std::string peer_file(const char* name);

}  // namespace varnik::test
