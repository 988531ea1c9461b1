#include "key_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

namespace varnik::linux_host {
namespace {

namespace fs = std::filesystem;

class KeyFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("varnik-key-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file() const { return folder_ / "data" / "token-key"; }

    fs::path folder_;
};

TEST_F(KeyFileTest, CreatesAPrivateKeyOnceAndKeepsIt) {
    const auto first = load_or_create_key_file(file());
    ASSERT_TRUE(first.has_value());
    struct stat info {};
    ASSERT_EQ(::stat(file().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    EXPECT_EQ(load_or_create_key_file(file()), first);
}

TEST_F(KeyFileTest, RefusesAFileOthersCouldReadOrOfTheWrongSize) {
    ASSERT_TRUE(load_or_create_key_file(file()).has_value());
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(load_or_create_key_file(file()).has_value());

    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(file(), std::ios::binary | std::ios::app) << "x";
    EXPECT_FALSE(load_or_create_key_file(file()).has_value());
}

TEST_F(KeyFileTest, NeverFollowsALink) {
    fs::create_directories(file().parent_path());
    const auto target = folder_ / "elsewhere";
    fs::create_symlink(target, file());
    EXPECT_FALSE(load_or_create_key_file(file()).has_value());
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace varnik::linux_host
