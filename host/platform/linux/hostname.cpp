/*
 * Gets the node name from uname; a failed call gives an empty string.
 */
#include "hostname.h"

#include <sys/utsname.h>

namespace varnik::linux_host {

std::string machine_host_name() {
    utsname names{};
    if (::uname(&names) != 0) {
        return {};
    }
    return names.nodename;
}

}  // namespace varnik::linux_host
