#pragma once

#include <string_view>

namespace varnik::linux_host {

// The shell installer run after the host has quit. Arguments: old process
// id, downloaded program, program, the script itself. It waits for the old
// process, copies the download over the program, starts the new one from its
// folder and deletes the download and itself. On failure, a new program that
// the system cannot run included, it keeps or puts back the old program,
// writes the reason to "qx-update-error.txt" in the temporary folder and
// shows it.
std::string_view linux_installer_script();

}  // namespace varnik::linux_host
