/*
 * Gets the machine's name by running a command, and returns its output untrimmed.
 */
#include "hostname.h"

#include "child_process.h"

namespace varnik {

std::string machine_host_name() { return captured_output(L"hostname").value_or(""); }

}  // namespace varnik
