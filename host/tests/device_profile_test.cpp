/*
 * Checks the identity and the name under which a device is known. The identity lives in a file
 * called "device-id": load_or_create_device_id returns what is there if it is usable, and
 * otherwise makes a new UUID and tries to save it. The fixture gives each test a folder of its own
 * that does not exist at first, so a test creates it only when it needs to write there beforehand.
 * The remaining tests need no files: they cover the bits fixed in a UUID and the name built from
 * the output of hostname.
 */
#include "core/device_profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace varnik {
namespace {

namespace fs = std::filesystem;

// Lower case only, with the version digit 4 and a variant digit from 8 to b. It is used with
// regex_match, so a line break or space around the identity fails too.
const std::regex kUuidV4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

std::string read(const fs::path& file) {
    // Binary, so that "\r\n" is compared byte for byte on every platform. A file that cannot be
    // opened reads as "".
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& file, const std::string& content) {
    // The stream is a temporary and closes at the end of the statement, so the content is written
    // out before the code under test reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

class DeviceIdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("varnik-device-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that was cut short may have left under the same name.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path id_file() const { return folder_ / "device-id"; }

    fs::path folder_;
};

TEST_F(DeviceIdTest, KeepsAnIdentityLongerThanFifteenBytes) {
    // The length is counted in bytes after trimming, and the wide space U+3000 is trimmed like the
    // plain one. The identity comes back trimmed, while the file keeps its spaces.
    const std::pair<std::string, std::string> cases[] = {
        {"  abcdEFGH12345678 \r\n", "abcdEFGH12345678"},
        {"\u3000abcdEFGH12345678\u3000", "abcdEFGH12345678"},
        {"6f1c2d3e-aaaa-4bbb-8ccc-0123456789ab", "6f1c2d3e-aaaa-4bbb-8ccc-0123456789ab"},
        {"设备一二三四五六", "设备一二三四五六"},  // 24 bytes, 8 characters
    };
    fs::create_directories(folder_);
    for (const auto& [content, expected] : cases) {
        write(id_file(), content);
        EXPECT_EQ(load_or_create_device_id(folder_), expected);
        EXPECT_EQ(read(id_file()), content) << "a usable file is left as it is";
    }
}

TEST_F(DeviceIdTest, ReplacesUnusableContentWithANewSavedIdentity) {
    // The second row has 20 bytes in the file but 15 once trimmed, so it is still too short. The
    // last has 19 bytes, enough in length, and is refused for its encoding alone; its literal is
    // split because "\xfe" would otherwise take the letters after it as more hex digits.
    const std::string cases[] = {
        "abcdEFGH1234567",         // 15 bytes
        "   abcdEFGH1234567\n\n",  // 15 after trimming
        "",
        std::string("\xff\xfe"
                    "abcdefghijklmnopq"),  // not UTF-8
    };
    fs::create_directories(folder_);
    for (const auto& content : cases) {
        write(id_file(), content);
        const std::string id = load_or_create_device_id(folder_);
        EXPECT_TRUE(std::regex_match(id, kUuidV4)) << id;
        EXPECT_EQ(read(id_file()), id);
    }
}

TEST_F(DeviceIdTest, CreatesTheFolderAndKeepsTheIdentityAcrossRuns) {
    const auto nested = folder_ / "data" / "cc.norwen.goods.desktop";
    const std::string first = load_or_create_device_id(nested);
    EXPECT_TRUE(std::regex_match(first, kUuidV4)) << first;
    EXPECT_EQ(read(nested / "device-id"), first);
    EXPECT_EQ(load_or_create_device_id(nested), first);

    // The file is the only memory of the identity: once it is deleted, the same folder gets a
    // different one.
    fs::remove(nested / "device-id");
    EXPECT_NE(load_or_create_device_id(nested), first);
}

TEST_F(DeviceIdTest, UnusableFolderGivesAFreshUnsavedIdentity) {
    fs::create_directories(folder_);
    write(folder_ / "blocked", "a file where the folder should be");
    const std::string a = load_or_create_device_id(folder_ / "blocked");
    const std::string b = load_or_create_device_id(std::nullopt);
    EXPECT_TRUE(std::regex_match(a, kUuidV4));
    EXPECT_TRUE(std::regex_match(b, kUuidV4));
    // Nothing could be saved under a path that is a plain file, so each call makes an identity
    // anew, but still a valid one.
    EXPECT_NE(a, load_or_create_device_id(folder_ / "blocked"));
}

TEST(DeviceProfile, UuidVersionAndVariantBits) {
    std::array<std::uint8_t, 16> ones{};
    // All ones and all zeros show which bits are forced: byte 6 becomes 4f or 40 and byte 8
    // becomes bf or 80. In the mixed row below, de turns into 4e and 12 into 92, while the other
    // bytes stay as they are.
    ones.fill(0xff);
    EXPECT_EQ(format_uuid_v4(ones), "ffffffff-ffff-4fff-bfff-ffffffffffff");
    EXPECT_EQ(format_uuid_v4({}), "00000000-0000-4000-8000-000000000000");
    EXPECT_EQ(format_uuid_v4({0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x12, 0x34, 0x56,
                              0x78, 0x9a, 0xbc, 0xde, 0xf0}),
              "12345678-9abc-4ef0-9234-56789abcdef0");
    EXPECT_NE(new_device_id(), new_device_id());
}

TEST(DeviceProfile, NameFromHostnameOutput) {
    // The output is trimmed before use. If nothing is left, or if it is not UTF-8, the name is the
    // bare prefix without the dot.
    const std::pair<std::string, std::string> cases[] = {
        {"PC-01\n", "Varnik电脑端 · PC-01"},
        {"  张的电脑\r\n", "Varnik电脑端 · 张的电脑"},
        {"", "Varnik电脑端"},
        {" \r\n", "Varnik电脑端"},
        {std::string("pc\xff\n"), "Varnik电脑端"},
    };
    for (const auto& [output, expected] : cases) {
        EXPECT_EQ(device_name(output), expected) << output;
    }
}

}  // namespace
}  // namespace varnik
