#pragma once

#include <string>

namespace varnik::linux_host {

// Standard output of the `hostname` command; empty when it cannot be run.
std::string hostname_output();

}  // namespace varnik::linux_host
