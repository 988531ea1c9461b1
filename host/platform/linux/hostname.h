#pragma once

#include <string>

namespace varnik::linux_host {

// The machine's host name as the kernel holds it (what the `hostname`
// command prints), read without starting a program; empty when unknown.
std::string machine_host_name();

}  // namespace varnik::linux_host
