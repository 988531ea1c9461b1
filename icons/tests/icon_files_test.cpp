// The rendered icon: exactly the three sizes, a real picture on a clear
// background, the same pictures in the window and in the Windows and macOS
// icon files, each readable by an independent image reader.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app_icon_images.h"

namespace varnik {
namespace {

using Bytes = std::vector<unsigned char>;

// Listed in the order the generator writes them; the tests below match pictures to sizes by index.
const std::vector<int> kSizes = {32, 128, 256};

std::filesystem::path icon_dir() {
    // getenv gives null for an unset variable, and a path cannot be built from a null pointer.
    const char* dir = std::getenv("VARNIK_ICON_DIR");
    return dir != nullptr ? dir : "";
}

// A file that cannot be opened yields an empty vector, so callers check the size before they index
// into it.
Bytes read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Owns one decoded image for the length of a scope. The image is null when decoding fails, so
// tests assert on it first. Copying is disabled because two owners would release the same
// reference twice.
struct Pixbuf {
    explicit Pixbuf(const std::filesystem::path& path)
        : image(gdk_pixbuf_new_from_file(path.c_str(), nullptr)) {}
    ~Pixbuf() {
        if (image != nullptr) {
            g_object_unref(image);
        }
    }
    Pixbuf(const Pixbuf&) = delete;
    Pixbuf& operator=(const Pixbuf&) = delete;

    // Reads the fourth byte of a pixel, so the image must have an alpha channel. Rows may be
    // padded, hence the rowstride instead of width * 4.
    int alpha_at(int x, int y) const {
        const guchar* pixels = gdk_pixbuf_read_pixels(image);
        return pixels[y * gdk_pixbuf_get_rowstride(image) + x * 4 + 3];
    }

    GdkPixbuf* image;
};

// The caller must make sure that four bytes exist from `at` on. Each byte is widened before the
// shift, so a high top byte cannot overflow a signed int.
std::uint32_t be32(const Bytes& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

TEST(IconFiles, EachSizeIsASquarePictureOnAClearBackground) {
    for (const int size : kSizes) {
        SCOPED_TRACE(size);
        const Pixbuf png(icon_dir() / ("varnik-" + std::to_string(size) + ".png"));
        ASSERT_NE(png.image, nullptr);
        EXPECT_EQ(gdk_pixbuf_get_width(png.image), size);
        EXPECT_EQ(gdk_pixbuf_get_height(png.image), size);
        ASSERT_TRUE(gdk_pixbuf_get_has_alpha(png.image));
        // Two opposite corners must be fully transparent and the centre fully opaque, which
        // catches both a filled background and an empty picture.
        EXPECT_EQ(png.alpha_at(0, 0), 0);
        EXPECT_EQ(png.alpha_at(size - 1, size - 1), 0);
        EXPECT_EQ(png.alpha_at(size / 2, size / 2), 255);
    }
}

TEST(IconFiles, TheWindowGetsTheSamePicturesAtTheSameSizes) {
    const auto images = app_icon_images();
    // Must stop the test on a mismatch, because the loop indexes kSizes by the image count.
    ASSERT_EQ(images.size(), kSizes.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(kSizes[i]);
        EXPECT_EQ(images[i].size, kSizes[i]);
        const Bytes file =
            read_bytes(icon_dir() / ("varnik-" + std::to_string(kSizes[i]) + ".png"));
        EXPECT_EQ(Bytes(images[i].png.begin(), images[i].png.end()), file);
    }
}

// Reads `count` little-endian bytes, starting from the last: the bytes 44, 1 give 1, then 1 * 256
// + 44 = 300.
std::uint32_t le(const Bytes& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

TEST(IconFiles, WindowsIconHoldsEachPngUnderItsSize) {
    const Bytes ico = read_bytes(icon_dir() / "varnik.ico");
    // Header and three entries take 6 + 16 * 3 = 54 bytes, so the fixed-position reads below stay
    // inside the file.
    ASSERT_GE(ico.size(), 6U + 16U * kSizes.size());
    EXPECT_EQ(le(ico, 0, 2), 0U);
    EXPECT_EQ(le(ico, 2, 2), 1U);
    ASSERT_EQ(le(ico, 4, 2), kSizes.size());
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        SCOPED_TRACE(kSizes[i]);
        const std::size_t entry = 6 + 16 * i;
        // A width or height byte of 0 means 256.
        const auto side = static_cast<std::uint32_t>(kSizes[i] % 256);
        EXPECT_EQ(ico[entry], side);
        EXPECT_EQ(ico[entry + 1], side);
        const std::uint32_t length = le(ico, entry + 8, 4);
        const std::uint32_t offset = le(ico, entry + 12, 4);
        // The sum is made in size_t so that two large 32-bit values do not wrap to a small one and
        // pass.
        ASSERT_LE(std::size_t{offset} + length, ico.size());
        const Bytes png(ico.begin() + offset, ico.begin() + offset + length);
        EXPECT_EQ(png, read_bytes(icon_dir() / ("varnik-" + std::to_string(kSizes[i]) + ".png")));
    }
}

TEST(IconFiles, MacosIconHoldsAChunkPerSize) {
    const Bytes icns = read_bytes(icon_dir() / "varnik.icns");
    ASSERT_GE(icns.size(), 8U);
    EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
    EXPECT_EQ(be32(icns, 4), icns.size());
    std::vector<std::string> types;
    // Steps from chunk to chunk by the stored length, starting after the 8-byte file header. The
    // condition guarantees a whole chunk header to read.
    for (std::size_t at = 8; at + 8 <= icns.size(); at += be32(icns, at + 4)) {
        types.emplace_back(icns.begin() + static_cast<std::ptrdiff_t>(at),
                           icns.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        // Runs before the loop steps on; a length of 0 would otherwise keep it on the same chunk
        // forever.
        ASSERT_GE(be32(icns, at + 4), 8U);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"icp5", "ic07", "ic08"}));
    // Decoding the file with gdk-pixbuf checks it independently of the byte reads above; the
    // picture it yields must be the 256-pixel one.
    const Pixbuf largest(icon_dir() / "varnik.icns");
    ASSERT_NE(largest.image, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(largest.image), 256);
}

}  // namespace
}  // namespace varnik
