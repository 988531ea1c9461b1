// The stages a large sealed answer goes through on its way to the page,
// each timed alone, beside the same stage done on JSON trees as before.
#include <jsc/jsc.h>
#include <simdjson.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "envelope.h"

namespace varnik {
namespace {

using bench::median_seconds;

constexpr wire::EnvelopeKey kKey = {9, 8, 7, 6,  5,  4,  3,  2,  1,  0,  1,  2,  3,  4,  5,  6,
                                    7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
// Sealing and opening both use this fixed time, so the age of the envelope plays no part in the
// result.
constexpr std::uint32_t kNow = 1767225600;
constexpr const char* kPath = "/api/v1/orders";

// About 2,000 orders of the list's shape, 1.5 MB of mostly Chinese text.
std::string order_list_answer(int count) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        // Values vary with the index so that the text is not one record repeated. The added
        // offsets keep the widths steady: minutes run from 10 to 59, and phone endings always have
        // four digits. Every third order, from the first, has a null driver.
        items.push_back({
            {"id", 100000 + i},
            {"orderNo", "YD2026121600" + std::to_string(1000 + i)},
            {"status", i % 5},
            {"shipperName", "上海华东物流有限公司第" + std::to_string(i % 97) + "分部"},
            {"shipperPhone", "1380013" + std::to_string(1000 + i % 9000)},
            {"from",
             {{"province", "浙江省"},
              {"city", "杭州市"},
              {"detail", "余杭区仓前街道文一西路998号"}}},
            {"to",
             {{"province", "广东省"},
              {"city", "深圳市"},
              {"detail", "宝安区西乡街道航城大道18号"}}},
            {"cargo", "日用百货（纸箱）"},
            {"weightTons", 12.5 + (i % 7)},
            {"volumeCubic", 38.2},
            {"vehicle", "9.6米 高栏"},
            {"price", 4800 + i % 300},
            {"remark", "需要带尾板，装货时间上午九点前，到付，联系人王先生"},
            {"loading", "仓库三号门，叉车装货，现场有人指挥，禁止超载，请提前半小时到达"},
            {"createdAt", "2026-12-16T08:" + std::to_string(10 + i % 50) + ":00+08:00"},
            {"tags", {"急", "回头车", "可拼"}},
            {"driver", i % 3 == 0 ? nlohmann::json(nullptr)
                                  : nlohmann::json{{"name", "李师傅"}, {"plate", "浙A12345"}}},
        });
    }
    // dump() leaves Chinese characters as UTF-8 instead of escaping them, so the size is that of
    // the real characters.
    return nlohmann::json{{"ok", true}, {"total", count}, {"items", items}}.dump();
}

// The stage's time and speed, and how many times slower the tree path was.
void print_stage(const char* name, std::size_t bytes, double seconds, double tree_seconds) {
    // Megabytes are 10^6 bytes: 1500000 bytes in 0.003 s print as 3.000 ms and 500.0 MB/s.
    std::printf("%-36s %9.3f %10.1f", name, seconds * 1e3,
                static_cast<double>(bytes) / seconds / 1e6);
    // Zero marks a stage with no counterpart on trees, and its last column stays blank. With 0.012
    // s for the tree and 0.003 s here it prints 4.0x.
    if (tree_seconds > 0) {
        std::printf(" %9.1fx", tree_seconds / seconds);
    }
    std::printf("\n");
}

// A JSON text handed to the page's script engine as one string, as the bridge does.
void to_page(JSCContext* js, const char* text) {
    // The value is released within the timed call, so repeated runs do not hold on to one copy of
    // the answer each.
    JSCValue* value = jsc_value_new_string(js, text);
    g_object_unref(value);
}

// Prepares one sealed answer, times each stage on the output of the stage before it, then times
// the tree path and the yardsticks on the same data. Nothing is printed as a table until all
// timings are done.
void answer_stages(JSCContext* js) {
    const std::string plain = order_list_answer(2000);
    // A fixed nonce, with the fixed key and time, keeps the sealed input the same from run to run.
    const wire::Nonce nonce{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const wire::Bytes sealed = wire::seal_bytes(kKey, "GET", kPath, plain, kNow, nonce);
    const std::string body = nlohmann::json{{"v", 1}, {"d", wire::base64_encode(sealed)}}.dump();
    // Must be built from the same method, path and time as the seal, since AES-GCM refuses to open
    // with other associated data.
    const std::string aad = wire::associated_data("GET", kPath, kNow);
    std::printf("answer of 2000 orders: plain %zu B, on the wire %zu B\n", plain.size(),
                body.size());

    const std::string_view d = wire::usual_envelope_d(body).value();
    const auto wrapper = median_seconds([&] { (void)wire::usual_envelope_d(body); });
    const auto base64 = median_seconds([&] { (void)wire::base64_decode_strict(d); });
    std::string opened;
    const auto gcm = median_seconds([&] { bench::gcm_open(kKey, sealed, aad, opened); });
    // The later stages read the opened text, so their timings would mean nothing if it differed
    // from what was sealed.
    if (opened != plain) {
        std::printf("answer did not open\n");
        return;
    }
    // Done outside the timed call so that this allocation is not counted. It follows the GCM
    // stage, which is what fills the string.
    opened.reserve(opened.size() + wire::kJsonReadAhead);
    wire::JsonFacts facts;
    const auto payload = median_seconds([&] { (void)wire::check_json_text(opened, "ok", facts); });
    const auto hand_over = median_seconds([&] { to_page(js, opened.c_str()); });
    // Measured as one run and not added up from the stages, so it also holds whatever work lies
    // between them.
    const auto whole = median_seconds([&] {
        const auto answer = wire::open_envelope_text(kKey, "GET", kPath, body, kNow);
        to_page(js, answer.value().json.text.c_str());
    });

    // The path as it was: the envelope and the answer read into trees, the
    // answer printed again for the page.
    nlohmann::json envelope_tree;
    // Assigning to a variable outside the call means that a repeated run also pays for freeing the
    // previous tree.
    const auto tree_wrapper = median_seconds([&] { envelope_tree = nlohmann::json::parse(body); });
    nlohmann::json tree;
    const auto tree_payload = median_seconds([&] { tree = nlohmann::json::parse(plain); });
    // Needs the tree filled by the stage above. Printing it back to text is part of this path's
    // hand-over, so dump() is inside the timing.
    const auto tree_hand_over = median_seconds([&] { to_page(js, tree.dump().c_str()); });
    const auto tree_whole = median_seconds([&] {
        const auto envelope = nlohmann::json::parse(body);
        const auto answer = wire::open_envelope(kKey, "GET", kPath, envelope, kNow);
        to_page(js, answer.value().dump().c_str());
    });

    // One parser serves both parses and can reuse its buffers, so the yardstick leaves out most of
    // the allocation cost.
    simdjson::dom::parser parser;
    // simdjson needs readable bytes past the end of its input; the padded copies are made before
    // the timing starts.
    const simdjson::padded_string padded_body(body);
    const simdjson::padded_string padded_plain(plain);
    const auto simd_wrapper = median_seconds([&] { (void)parser.parse(padded_body); });
    const auto simd_payload = median_seconds([&] { (void)parser.parse(padded_plain); });
    // What the page then does with the string.
    const auto page_parse = median_seconds([&] {
        JSCValue* text = jsc_value_new_string(js, opened.c_str());
        // The text becomes a global variable so that the script can stay a short constant and the
        // engine does not have to parse the answer as source code.
        jsc_context_set_value(js, "answerText", text);
        JSCValue* parsed = jsc_context_evaluate(js, "JSON.parse(answerText)", -1);
        g_object_unref(parsed);
        g_object_unref(text);
    });
    // The former hand-over: an object tree, which the engine then copies to the page node by node.
    const auto as_tree = median_seconds([&] {
        JSCValue* value = jsc_value_new_from_json(js, opened.c_str());
        g_object_unref(value);
    });

    // The widths match those in print_stage, where the last column is nine characters and an x.
    std::printf("%-36s %9s %10s %10s\n", "stage", "ms", "MB/s", "as a tree");
    // Speed is counted on the bytes each stage works on. Base64 carries 3 bytes in 4 characters,
    // so its row counts about a third more bytes than the GCM row for the same answer.
    print_stage("wrapper JSON (read by hand)", body.size(), wrapper, tree_wrapper);
    print_stage("base64 decode", d.size(), base64, 0);
    print_stage("AES-256-GCM open", sealed.size(), gcm, 0);
    print_stage("payload JSON check", plain.size(), payload, tree_payload);
    print_stage("hand-over to the page's engine", plain.size(), hand_over, tree_hand_over);
    print_stage("whole path", body.size(), whole, tree_whole);
    std::printf(
        "yardsticks: simdjson DOM with a kept parser: wrapper %.3f ms, payload %.3f ms; "
        "the string made and parsed by the engine's JSON.parse %.3f ms; "
        "the text made into an object tree in the host %.3f ms\n",
        simd_wrapper * 1e3, simd_payload * 1e3, page_parse * 1e3, as_tree * 1e3);
}

}  // namespace
}  // namespace varnik

int main() try {
    // Created once and shared by all stages, so the start of the script engine is not part of any
    // timing.
    JSCContext* js = jsc_context_new();
    varnik::answer_stages(js);
    g_object_unref(js);
    return 0;
} catch (const std::exception& error) {
    // An exception from any stage ends up here, and the exit code 1 tells a calling script that
    // the table is missing or incomplete.
    std::fprintf(stderr, "benchmark failed: %s\n", error.what());
    return 1;
}
