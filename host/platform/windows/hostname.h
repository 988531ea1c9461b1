#pragma once

#include <string>

namespace varnik {

// What the "hostname" command prints, run hidden; empty when it could not
// be started.
std::string machine_host_name();

}  // namespace varnik
