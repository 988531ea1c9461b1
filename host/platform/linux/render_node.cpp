#include "render_node.h"

#include <array>
#include <string>
#include <string_view>
#include <system_error>

namespace varnik::linux_host {
namespace {

// Kernel drivers that expose a render node without any graphics hardware.
constexpr std::array<std::string_view, 2> kStandInDrivers = {"vgem", "vkms"};

bool driven_by_hardware(const std::filesystem::path& node) {
    std::error_code error;
    const auto driver = std::filesystem::read_symlink(node / "device" / "driver", error);
    if (error) {
        return false;
    }
    // The link ends in the driver's name: ".../drivers/vgem" gives "vgem", which is refused.
    const std::string name = driver.filename().string();
    for (const auto stand_in : kStandInDrivers) {
        if (name == stand_in) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool has_gpu_render_node(const std::filesystem::path& drm_class) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(drm_class, error)) {
        if (entry.path().filename().string().starts_with("renderD") &&
            driven_by_hardware(entry.path())) {
            return true;
        }
    }
    return false;
}

}  // namespace varnik::linux_host
