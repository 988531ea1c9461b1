// The embedded UI as the web view receives it: served only under the page
// origin, by path with the fall-backs, with the file's media type.
#include "asset_responses.h"

#include <gtest/gtest.h>

#include <array>

namespace varnik {
namespace {

constexpr std::string_view kIndex = "<!doctype html><title>VarnikCRM</title>";
constexpr std::string_view kScript = "console.log(1)";
constexpr std::string_view kGuide = "<p>guide</p>";

// Only views the body, so the text behind it must outlive the asset; the constants above last for
// the whole run. Both size fields get the same length.
EmbeddedAsset stored(std::string_view path, std::string_view body) {
    return {path, reinterpret_cast<const unsigned char*>(body.data()), body.size(), body.size()};
}

const std::array<EmbeddedAsset, 3> kAssets{stored("/index.html", kIndex),
                                           stored("/assets/index-Ab1.js", kScript),
                                           stored("/guide/index.html", kGuide)};

// Covers exact paths, the bare origin, a folder answered by its index.html, and unknown paths
// answered by the root document.
TEST(AssetResponses, ServesTheUiUnderThePageOrigin) {
    const AssetTable assets(kAssets);
    struct Case {
        std::string url;
        std::string_view type;
        std::string_view body;
    };
    const std::string origin(kPageOrigin);
    // The query and fragment play no part in the lookup: "/assets/index-Ab1.js?v=2#top" finds the
    // stored script. "/orders/42" is not stored and gets the root index.html, and so does
    // "/assets/missing.css", with the type of the document served rather than that of the name
    // asked for.
    const Case cases[] = {
        {origin + "/index.html", "text/html", kIndex},
        {origin + "/", "text/html", kIndex},
        {origin, "text/html", kIndex},
        {origin + "/assets/index-Ab1.js?v=2#top", "text/javascript", kScript},
        {origin + "/guide", "text/html", kGuide},
        {origin + "/orders/42?tab=1", "text/html", kIndex},
        {origin + "/assets/missing.css", "text/html", kIndex},
    };
    for (const auto& [url, type, body] : cases) {
        const auto response = asset_response(assets, url);
        ASSERT_TRUE(response) << url;
        EXPECT_EQ(response->status, 200) << url;
        EXPECT_EQ(response->headers, "Content-Type: " + std::string(type)) << url;
        EXPECT_EQ(response->body, body) << url;
    }
}

TEST(AssetResponses, LeavesOtherAddressesToTheWebView) {
    const AssetTable assets(kAssets);
    // The first two begin with the whole page origin, so a plain prefix comparison would take them
    // for its own; the character after the origin has to count too.
    const std::string strangers[] = {std::string(kPageOrigin) + ".evil/index.html",
                                     std::string(kPageOrigin) + ":8443/index.html",
                                     "https://elsewhere.example/index.html",
                                     "app://localhost/index.html", ""};
    for (const auto& url : strangers) {
        EXPECT_FALSE(asset_response(assets, url)) << url;
    }
}

// With no /index.html to fall back on, an address under the page origin still gets a response, a
// 404, unlike a foreign address, which gets none.
TEST(AssetResponses, AnswersNotFoundWithoutAnEntryDocument) {
    const std::array<EmbeddedAsset, 1> only_script{stored("/assets/index-Ab1.js", kScript)};
    const auto response = asset_response(AssetTable(only_script), std::string(kPageOrigin) + "/x");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 404);
}

}  // namespace
}  // namespace varnik
