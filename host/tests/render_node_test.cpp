/*
 * Checks has_gpu_render_node against small directory trees under the temp folder, so the result
 * does not depend on the machine's own GPU. Each table row lists nodes with their drivers,
 * drm_class_with turns them into directories and symlinks, and the tree is removed after its
 * check.
 */
#include "render_node.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace varnik::linux_host {
namespace {

namespace fs = std::filesystem;

// A stand-in for /sys/class/drm: each node's device/driver links to a folder
// named after its kernel driver.
fs::path drm_class_with(const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& nodes) {
    fs::path root =
        fs::temp_directory_path() / ("varnik-drm-" + std::to_string(::getpid()) + "-" + name);
    // A run that ended early may have left this path behind under the same process id; remove_all
    // does nothing when it is absent.
    fs::remove_all(root);
    fs::create_directories(root / "drivers");
    for (const auto& [node, driver] : nodes) {
        fs::create_directories(root / "drivers" / driver);
        fs::create_directories(root / node / "device");
        fs::create_directory_symlink(root / "drivers" / driver, root / node / "device" / "driver");
    }
    return root;
}

TEST(RenderNode, OnlyARenderNodeOfARealDriverCountsAsAGpu) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> nodes;
        bool gpu;
    };
    // vgem alone is no GPU even as renderD128, and card0 on amdgpu does not count without a
    // renderD node. In the last row the vgem node must not hide renderD129.
    const std::vector<Case> cases = {
        {"none", {}, false},
        {"intel", {{"card0", "i915"}, {"renderD128", "i915"}}, true},
        {"virtual-only", {{"renderD128", "vgem"}}, false},
        {"card-without-render-node", {{"card0", "amdgpu"}}, false},
        {"virtual-then-real", {{"renderD128", "vgem"}, {"renderD129", "amdgpu"}}, true},
    };
    for (const auto& c : cases) {
        const auto root = drm_class_with(c.name, c.nodes);
        EXPECT_EQ(has_gpu_render_node(root), c.gpu) << c.name;
        fs::remove_all(root);
    }
    EXPECT_FALSE(has_gpu_render_node("/nonexistent/drm")) << "no drm class at all";
}

}  // namespace
}  // namespace varnik::linux_host
