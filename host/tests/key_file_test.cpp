/*
 * Checks that the token key file is created once, is readable and writable by its owner alone, and
 * is replaced when its size or mode is wrong. Every test works on a real file below a temporary
 * folder of its own, calls load_or_create_key_file and then looks at both the returned key and
 * what is on disk. A second call with the same path shows whether the key was really stored.
 */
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
        // The test's name is part of the path, so tests do not meet in one folder. A folder left
        // by an aborted run is removed first.
        folder_ = fs::temp_directory_path() /
                  ("varnik-key-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // SetUp creates neither the "data" folder nor its parent, so the first test also needs the
    // loader to make them.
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
    // An equal key on the second call proves that it was read from the file, since a fresh random
    // one would differ.
    EXPECT_EQ(load_or_create_key_file(file()), first);
}

// A crash during the first start may leave an empty file; a key others could
// read is no secret. Either is replaced, and the old sealed token is simply
// unreadable from then on.
TEST_F(KeyFileTest, ReplacesAFileOfTheWrongSizeOrOpenToOthers) {
    struct Case {
        const char* name;
        std::string content;
        fs::perms mode;
    };
    const auto private_mode = fs::perms::owner_read | fs::perms::owner_write;
    // The first three have a private mode but not 32 bytes. The last two have the right size, but
    // modes 0640 and 0400 instead of 0600.
    const Case cases[] = {
        {"empty", "", private_mode},
        {"short", std::string(31, 'k'), private_mode},
        {"long", std::string(33, 'k'), private_mode},
        {"group may read", std::string(32, 'k'), private_mode | fs::perms::group_read},
        {"owner may not write", std::string(32, 'k'), fs::perms::owner_read},
    };
    for (const auto& c : cases) {
        // Starts each round without the key file the round before it left behind.
        fs::remove_all(folder_);
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << c.content;
        fs::permissions(file(), c.mode);

        const auto key = load_or_create_key_file(file());
        ASSERT_TRUE(key.has_value()) << c.name;
        // For the two cases of 32 bytes this is what tells a new key from the old content being
        // accepted.
        EXPECT_NE(std::string(key->begin(), key->end()), c.content) << c.name;
        struct stat info {};
        ASSERT_EQ(::stat(file().c_str(), &info), 0) << c.name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.name;
        EXPECT_EQ(info.st_size, 32) << c.name;
        EXPECT_EQ(load_or_create_key_file(file()), key) << c.name;
        EXPECT_EQ(
            std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()),
            1)
            << c.name << ": no temporary file left behind";
    }
}

TEST_F(KeyFileTest, NeverFollowsALink) {
    fs::create_directories(file().parent_path());
    // The target does not exist, so opening the link for creation would make it. Its absence
    // afterwards shows that nothing was written through the link.
    const auto target = folder_ / "elsewhere";
    fs::create_symlink(target, file());
    EXPECT_FALSE(load_or_create_key_file(file()).has_value());
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace varnik::linux_host
