/*
 * Holds http::ObjectText and its two append helpers to the exact bytes of nlohmann::json::dump().
 * Single strings and numbers are compared first, then two whole objects written one after the
 * other through the same ObjectText into one JSON array. The tree printer is the reference
 * throughout, so the expected text follows its rules for escapes, number format and member order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "http/object_text.h"

namespace {

// Values a record holds, written as text and printed from a tree: the same
// bytes, whatever order the members were given in.
TEST(ObjectText, WritesWhatTheTreePrinterWrites) {
    const std::vector<std::string> texts = {
        "",     "货主",     "a\"b", "back\\slash", "line\nbreak\ttab\rcr",
        "\b\f", "\x01\x1f", "\x7f", "slash/",      "emoji 🚚",
    };
    // A whole double keeps its fraction, so 150.0 is not written as 150. dump() prints NaN and
    // infinity as null, and comparing text avoids NaN being unequal to itself.
    const std::vector<double> numbers = {0.0,
                                         -0.0,
                                         0.1,
                                         150.0,
                                         4700.25,
                                         -3.5,
                                         1e-7,
                                         1e21,
                                         123456789012345678.0,
                                         2.5e-300,
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity()};
    for (const auto& text : texts) {
        std::string written;
        http::append_json_string(written, text);
        EXPECT_EQ(written, nlohmann::json(text).dump()) << text;
    }
    for (const double number : numbers) {
        std::string written;
        http::append_json_number(written, number);
        EXPECT_EQ(written, nlohmann::json(number).dump()) << number;
    }

    http::ObjectText object;
    object.text("zeta", "末");
    object.integer("id", -42);
    object.null("driver");
    object.boolean("locked", true);
    object.number("earned", 175.5);
    // This text already has its members in sorted order, a before b, because the tree below is
    // built b first and still prints a first.
    object.json("history", R"({"a":[2],"b":1})");
    object.boolean("canAccept", false);
    std::string written = "[";
    object.append_to(written);
    written += ",";
    object.integer("only", 1);
    object.append_to(written);
    written += "]";
    const nlohmann::json tree = nlohmann::json::array({{{"zeta", "末"},
                                                        {"id", -42},
                                                        {"driver", nullptr},
                                                        {"locked", true},
                                                        {"earned", 175.5},
                                                        {"history", {{"b", 1}, {"a", {2}}}},
                                                        {"canAccept", false}},
                                                       {{"only", 1}}});
    EXPECT_EQ(written, tree.dump()) << "members sorted, buffers started over";
}

}  // namespace
