/*
 * Checks that make_private_folder leaves a folder with mode 0700, whether it creates the folder or
 * finds it open to others, and that it refuses a path holding a regular file. The fixture sets the
 * umask and keeps each test in its own temporary folder.
 */
#include "private_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

namespace varnik::linux_host {
namespace {

namespace fs = std::filesystem;

class PrivateFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("varnik-folder-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        // What a desktop session usually has; the folder must not inherit it.
        old_umask_ = ::umask(022);
    }
    // The umask belongs to the whole process, so it is put back for the tests that follow.
    void TearDown() override {
        ::umask(old_umask_);
        fs::remove_all(root_);
    }

    static unsigned mode_of(const fs::path& path) {
        struct stat info {};
        // A path that cannot be read gives 0, which matches none of the modes expected below.
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
    }

    fs::path root_;
    mode_t old_umask_ = 0;
};

TEST_F(PrivateFolderTest, CreatesTheFolderForItsOwnerOnly) {
    const auto folder = root_ / "share" / "app";
    // Neither root_ nor "share" exists yet, so the missing parents have to be created too.
    ASSERT_TRUE(make_private_folder(folder));
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_TRUE(make_private_folder(folder)) << "an existing private folder is fine";
}

TEST_F(PrivateFolderTest, ClosesAFolderAnEarlierVersionLeftOpen) {
    const auto folder = root_ / "app";
    fs::create_directories(folder);
    // Confirms the starting point: 0777 less the umask 022 is 0755.
    ASSERT_EQ(mode_of(folder), 0755u);
    ASSERT_TRUE(make_private_folder(folder));
    EXPECT_EQ(mode_of(folder), 0700u);
}

TEST_F(PrivateFolderTest, RefusesSomethingThatIsNotAFolder) {
    fs::create_directories(root_);
    const auto file = root_ / "app";
    std::ofstream(file) << "x";
    EXPECT_FALSE(make_private_folder(file));
}

}  // namespace
}  // namespace varnik::linux_host
