#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "result.h"

namespace varnik {

// The native save dialog for the driver export, with no owner window: true
// when the file was written, false when cancelled, or "保存失败".
wire::Result<nlohmann::json> save_text_file(const std::string& default_name,
                                            const std::string& contents);

}  // namespace varnik
