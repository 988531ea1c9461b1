#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "result.h"

namespace varnik::linux_host {

using SaveDone = std::function<void(wire::Result<nlohmann::json>)>;

// The native save dialog for the driver export; `done` gets true when the
// file was written, false when cancelled, or "保存失败".
void save_text_file(const std::string& default_name, std::string contents, SaveDone done);

}  // namespace varnik::linux_host
