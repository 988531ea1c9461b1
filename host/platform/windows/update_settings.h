#pragma once

#include "core/update_service.h"

namespace varnik {

// The update channel and key of this build, with the program's own version.
UpdateSettings windows_update_settings();

}  // namespace varnik
