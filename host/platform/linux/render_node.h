#pragma once

#include <filesystem>

namespace varnik::linux_host {

// True when a DRM render node in `drm_class` is driven by a real GPU rather
// than by a driver that only stands in for one. Without such a node (a
// virtual display, a remote session, a machine without graphics) the web
// view would composite through software GL.
bool has_gpu_render_node(const std::filesystem::path& drm_class = "/sys/class/drm");

}  // namespace varnik::linux_host
