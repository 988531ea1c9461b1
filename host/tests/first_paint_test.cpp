/*
 * Checks that start-up milestones survive page reports of unexpected shape. Reports are parsed
 * from JSON text and passed to one StartUpMilestones object, which writes lines to a file in the
 * temporary folder. The test then reads that file back and counts the lines by their names.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "first_paint.h"

namespace varnik::linux_host {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The page's report only adds lines: a report of any other shape is noted as
// received without marks, never taken down with the host.
TEST(FirstPaint, ReportsOfAnyShapeAreNotedWithoutAborting) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto file =
        fs::temp_directory_path() / ("varnik-first-paint-" + std::to_string(::getpid()));
    const StartUpMilestones milestones(file);
    const char* reports[] = {
        R"({"cmd":"report_first_paint","args":5})",
        R"({"cmd":"report_first_paint","args":"x"})",
        R"({"cmd":"report_first_paint","args":[1,2]})",
        R"({"cmd":"report_first_paint","args":{"marks":[1],"timeOrigin":1}})",
        R"({"cmd":"report_first_paint","args":{"marks":3,"timeOrigin":1}})",
        R"({"cmd":"report_first_paint","args":{"marks":{"a":"x"},"timeOrigin":"1"}})",
        R"({"cmd":"report_first_paint","args":null})",
        R"({"cmd":"report_first_paint"})",
        R"([1])",
    };
    for (const char* report : reports) {
        milestones.mark_page(nlohmann::json::parse(report));
    }
    // One usable mark beside one whose value is text: the first must be written and the second
    // skipped, without losing the whole report.
    milestones.mark_page(nlohmann::json::parse(
        R"({"cmd":"report_first_paint","args":{"marks":{"shown":2.5,"bad":"x"},"timeOrigin":1}})"));
    // The milestones object still exists here, so its lines must have reached the file without
    // waiting for its destructor.
    const std::string lines = read_all(file);
    fs::remove(file);
    std::size_t received = 0;
    for (auto at = lines.find("first_paint_reported "); at != std::string::npos;
         at = lines.find("first_paint_reported ", at + 1)) {
        ++received;
    }
    // Nine malformed reports and the mixed one make ten: none is dropped and none is noted twice.
    EXPECT_EQ(received, std::size(reports) + 1);
    EXPECT_NE(lines.find("shown "), std::string::npos);
    EXPECT_EQ(lines.find("bad "), std::string::npos);
}

}  // namespace
}  // namespace varnik::linux_host
