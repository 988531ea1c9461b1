/*
 * Checks where the data folder lies and that the device identity, once created there, is read back
 * unchanged.
 */
#include "data_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/device_profile.h"

namespace varnik {
namespace {

TEST(WindowsDataFolder, IsTheRoamingFolderJoinedWithTheIdentifierAndKeepsTheIdentity) {
    const auto folder = windows_data_folder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->filename(), "cc.norwen.goods.desktop");
    EXPECT_EQ(folder->parent_path().filename(), "Roaming");

    // With the stored file gone, the first load has to create an identity and the second has to
    // find it.
    std::filesystem::remove(*folder / "device-id");
    const std::string first = load_or_create_device_id(folder);
    EXPECT_EQ(first.size(), 36U);
    EXPECT_EQ(load_or_create_device_id(folder), first) << "kept for the next start";
    std::ifstream in(*folder / "device-id");
    std::string stored;
    std::getline(in, stored);
    EXPECT_EQ(stored, first);
}

}  // namespace
}  // namespace varnik
