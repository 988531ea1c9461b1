/*
 * Checks how embedded assets are found, unpacked and typed. The fixture packs a few small files
 * with whichever pack() is linked in and builds a table of entries pointing at the packed bytes,
 * from which the tests serve. The two packers differ in one expectation only, the one for a
 * changed byte, which kPackingDetectsDamage selects.
 */
#include "core/assets.h"

#include <gtest/gtest.h>

#include <vector>

#include "asset_packing.h"

namespace varnik {
namespace {

class AssetTableTest : public ::testing::Test {
  protected:
    AssetTableTest() {
        for (auto& p : packed_) {
            // The entry holds a bare pointer into packed_, which therefore must not change once
            // the table is built. The last field is the unpacked size.
            table_.push_back({p.path, p.bytes.data(), p.bytes.size(), p.raw.size()});
        }
    }

    // The entry document has to stay first; the damage test relies on its place.
    std::vector<Packed> packed_{
        pack("/index.html", "<!doctype html><title>VarnikCRM</title>"),
        pack("/assets/app-1.js", "console.log('界面')"),
        pack("/assets/app-1.css", "body{}"),
        pack("/assets/login-logo-Q_6GUFP3.png", std::string("\x89PNG\0\x01", 6)),
        pack("/help.html", "help"),
        pack("/guide/index.html", "guide"),
    };
    std::vector<EmbeddedAsset> table_;
};

TEST_F(AssetTableTest, LooksUpWithFallbacks) {
    const AssetTable assets(table_);
    // Request, file served, media type. "/help" finds "/help.html" and "/guide" finds
    // "/guide/index.html"; whatever matches nothing gets the entry document, even a missing
    // script.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/index.html", "/index.html", "text/html"},
        {"/assets/app-1.js", "/assets/app-1.js", "text/javascript"},
        {"/assets/app-1.css", "/assets/app-1.css", "text/css"},
        {"/assets/login-logo-Q_6GUFP3.png", "/assets/login-logo-Q_6GUFP3.png", "image/png"},
        {"/help", "/help.html", "text/html"},
        {"/guide", "/guide/index.html", "text/html"},
        {"/", "/index.html", "text/html"},
        {"", "/index.html", "text/html"},
        {"/orders/42", "/index.html", "text/html"},
        {"/assets/missing.js", "/index.html", "text/html"},
        {"/../etc/passwd", "/index.html", "text/html"},
    };
    for (const auto& [request, served, type] : cases) {
        const auto asset = assets.serve(request);
        ASSERT_TRUE(asset.has_value()) << request;
        EXPECT_EQ(asset->path, served) << request;
        EXPECT_EQ(asset->media_type, type) << request;
    }
}

TEST_F(AssetTableTest, DecompressesExactBytes) {
    const AssetTable assets(table_);
    for (const auto& p : packed_) {
        const auto asset = assets.serve(p.path);
        ASSERT_TRUE(asset.has_value()) << p.path;
        // The PNG sample has a zero byte inside, so this also shows that bodies are not cut at
        // one.
        EXPECT_EQ(asset->body, p.raw) << p.path;
    }
}

TEST_F(AssetTableTest, NothingToServeWithoutTheEntryDocumentOrOnCorruptData) {
    // Drops the entry document, the only thing "/orders" could fall back to.
    std::vector<EmbeddedAsset> without_index(table_.begin() + 1, table_.end());
    EXPECT_FALSE(AssetTable(without_index).serve("/orders").has_value());

    const auto& index = packed_[0];
    std::vector<std::uint8_t> corrupt = index.bytes;
    // Flips all bits of the last byte, so it is sure to differ.
    corrupt.back() ^= 0xff;
    const std::vector<EmbeddedAsset> damaged{
        {"/index.html", corrupt.data(), corrupt.size(), index.raw.size()}};
    // A stored file is served with the changed byte, a Brotli one is refused.
    EXPECT_EQ(AssetTable(damaged).serve("/index.html").has_value(), !kPackingDetectsDamage);
    // The bytes are sound but the recorded size is one too high, which must be refused with either
    // packer.
    const std::vector<EmbeddedAsset> wrong_size{
        {"/index.html", index.bytes.data(), index.bytes.size(), index.raw.size() + 1}};
    EXPECT_FALSE(AssetTable(wrong_size).serve("/index.html").has_value());
}

TEST(MediaType, ByExtension) {
    // The extension is matched without regard to case.
    EXPECT_EQ(media_type_for("/a/B.HTML"), "text/html");
    EXPECT_EQ(media_type_for("/x.svg"), "image/svg+xml");
    EXPECT_EQ(media_type_for("/x.woff2"), "font/woff2");
    EXPECT_EQ(media_type_for("/x.unknown"), "application/octet-stream");
    // Without a dot, "js" is a name and not an extension.
    EXPECT_EQ(media_type_for("/js"), "application/octet-stream");
}

}  // namespace
}  // namespace varnik
