// Renders the icon drawing to every form the build needs: one PNG per size
// for the desktop, Windows and macOS icon files holding the same pictures,
// and a source file that embeds the PNGs for the window.
// Usage: varnik_render_icons DRAWING.svg OUTPUT_FOLDER
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The order carries through to the icon files and the embedded table, which promises smallest
// first. A new size also needs its own case in macos_icon_type.
constexpr std::array<int, 3> kSizes = {32, 128, 256};

struct Picture {
    int size;
    Bytes png;
};

// Returns the PNG bytes, or nullopt after printing the reason. Every path releases the pixbuf and
// any GError it was given.
std::optional<Bytes> render_png(const char* drawing, int size) {
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_size(drawing, size, size, &error);
    if (pixbuf == nullptr) {
        std::fprintf(stderr, "cannot render %s at %d: %s\n", drawing, size, error->message);
        g_error_free(error);
        return std::nullopt;
    }
    gchar* buffer = nullptr;
    gsize length = 0;
    // Scaling keeps the drawing's proportions, so one twice as wide as high would come out 32 x 16
    // at size 32. The size test refuses such a drawing instead of passing on a picture that is not
    // square.
    const bool saved = gdk_pixbuf_get_width(pixbuf) == size &&
                       gdk_pixbuf_get_height(pixbuf) == size &&
                       gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &length, "png", &error, nullptr);
    g_object_unref(pixbuf);
    if (!saved) {
        std::fprintf(stderr, "cannot make a %d x %d PNG of %s\n", size, size, drawing);
        // A wrong size fails before the save is tried and leaves error null, so there may be
        // nothing to free.
        if (error != nullptr) {
            g_error_free(error);
        }
        return std::nullopt;
    }
    // The buffer belongs to GLib, so its bytes are copied out before g_free.
    Bytes png(buffer, buffer + length);
    g_free(buffer);
    return png;
}

// Appends the lowest `bytes` bytes of value, least significant first: 54 in 4 bytes becomes 54, 0,
// 0, 0.
void put_le(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void put_be32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Windows icon file: a directory of PNG-compressed images (256 is written as 0).
Bytes windows_icon(const std::vector<Picture>& pictures) {
    Bytes out;
    // The 6-byte header: a reserved zero, type 1 for an icon, and the number of images.
    put_le(out, 0, 2);
    put_le(out, 1, 2);
    put_le(out, static_cast<std::uint32_t>(pictures.size()), 2);
    // Image data starts after the header and one 16-byte entry per picture: 6 + 16 * 3 = 54 for
    // three sizes. Each entry then moves the offset on by its own PNG length, so the data below
    // must be appended in the same order.
    auto offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
    for (const auto& picture : pictures) {
        const auto side = static_cast<std::uint32_t>(picture.size >= 256 ? 0 : picture.size);
        put_le(out, side, 1);
        put_le(out, side, 1);
        // Two single-byte fields at once, the palette size and a reserved byte, both zero.
        put_le(out, 0, 2);
        // One colour plane, followed by 32 bits per pixel.
        put_le(out, 1, 2);
        put_le(out, 32, 2);
        put_le(out, static_cast<std::uint32_t>(picture.png.size()), 4);
        put_le(out, offset, 4);
        offset += static_cast<std::uint32_t>(picture.png.size());
    }
    for (const auto& picture : pictures) {
        out.insert(out.end(), picture.png.begin(), picture.png.end());
    }
    return out;
}

// Sizes other than 32 and 128 fall to the 256-pixel type, which is right only while kSizes holds
// these three.
const char* macos_icon_type(int size) {
    switch (size) {
        case 32:
            return "icp5";
        case 128:
            return "ic07";
        default:
            return "ic08";
    }
}

// macOS icon file: big-endian chunks, each PNG under the type of its size.
Bytes macos_icon(const std::vector<Picture>& pictures) {
    Bytes body;
    for (const auto& picture : pictures) {
        const std::string type = macos_icon_type(picture.size);
        body.insert(body.end(), type.begin(), type.end());
        // A chunk's length counts its own 8 bytes of type and length, so a 1000-byte PNG is
        // written as 1008.
        put_be32(body, static_cast<std::uint32_t>(8 + picture.png.size()));
        body.insert(body.end(), picture.png.begin(), picture.png.end());
    }
    Bytes out = {'i', 'c', 'n', 's'};
    // The body is built first because the file header carries the total length, its own 8 bytes
    // included.
    put_be32(out, static_cast<std::uint32_t>(8 + body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Builds the C++ source that defines app_icon_images(). Each picture becomes an array named after
// its size, such as kPng32, and the table that follows refers to the arrays by the same names, so
// sizes must not repeat.
std::string embedding_source(const std::vector<Picture>& pictures) {
    std::string out =
        "// Generated from the icon drawing by varnik_render_icons; not edited by hand.\n"
        "#include \"app_icon_images.h\"\n\nnamespace varnik {\nnamespace {\n";
    for (const auto& picture : pictures) {
        out += "const unsigned char kPng" + std::to_string(picture.size) + "[] = {";
        for (std::size_t i = 0; i < picture.png.size(); ++i) {
            // Starts a new line before every 24th byte, which keeps the generated lines short.
            out += (i % 24 == 0 ? "\n" : "") + std::to_string(picture.png[i]) + ",";
        }
        out += "\n};\n";
    }
    out += "const IconImage kImages[] = {\n";
    for (const auto& picture : pictures) {
        const std::string size = std::to_string(picture.size);
        out.append("    {").append(size).append(", {kPng").append(size);
        out.append(", sizeof kPng").append(size).append("}},\n");
    }
    out +=
        "};\n}  // namespace\n\nstd::span<const IconImage> app_icon_images() { return kImages; "
        "}\n\n}  // namespace varnik\n";
    return out;
}

bool write_file(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream buffers its output, so the flush is what brings a late write error to light; it
    // also reports a failed open or write.
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
    return write_file(path, bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DRAWING.svg OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    std::error_code error;
    // The error is not examined here: if the folder cannot be made, the first write into it fails
    // and prints the path.
    std::filesystem::create_directories(folder, error);
    std::vector<Picture> pictures;
    // All sizes are rendered before anything is written, so a drawing that fails to render leaves
    // the earlier output files untouched.
    for (const int size : kSizes) {
        auto png = render_png(argv[1], size);
        if (!png) {
            return 1;
        }
        pictures.push_back({size, std::move(*png)});
    }
    bool written = true;
    for (const auto& picture : pictures) {
        // Once one write has failed, the short circuit skips the remaining ones and the exit code
        // becomes 1.
        written =
            written &&
            write_bytes(folder / ("varnik-" + std::to_string(picture.size) + ".png"), picture.png);
    }
    const std::string source = embedding_source(pictures);
    written = written && write_bytes(folder / "varnik.ico", windows_icon(pictures)) &&
              write_bytes(folder / "varnik.icns", macos_icon(pictures)) &&
              write_file(folder / "app_icon_images.cpp", source.data(), source.size());
    return written ? 0 : 1;
}
