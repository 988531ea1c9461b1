// The stages a large sealed answer goes through on its way to the page,
// each timed alone, beside a fast general JSON library as the yardstick.
#include <jsc/jsc.h>
#include <openssl/evp.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "envelope.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr wire::EnvelopeKey kKey = {9, 8, 7, 6,  5,  4,  3,  2,  1,  0,  1,  2,  3,  4,  5,  6,
                                    7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
constexpr std::uint32_t kNow = 1767225600;
constexpr const char* kPath = "/api/v1/orders";

// About 2,000 orders of the list's shape, 1.5 MB of mostly Chinese text.
std::string order_list_answer(int count) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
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
    return nlohmann::json{{"ok", true}, {"total", count}, {"items", items}}.dump();
}

// Median time of `run` over enough rounds to fill about half a second.
double median_seconds(const std::function<void()>& run) {
    std::vector<double> samples;
    const auto start = Clock::now();
    while (samples.size() < 5 ||
           (Clock::now() - start < std::chrono::milliseconds(500) && samples.size() < 2000)) {
        const auto begin = Clock::now();
        run();
        samples.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void print_stage(const char* name, std::size_t bytes, double seconds) {
    std::printf("  %-34s %9.3f ms %9.1f MB/s\n", name, seconds * 1e3,
                static_cast<double>(bytes) / seconds / 1e6);
}

bool gcm_open(const wire::Bytes& sealed, const std::string& aad, std::string& plain) {
    const std::size_t cipher_size =
        sealed.size() - wire::kEnvelopeHeaderSize - wire::kEnvelopeTagSize;
    plain.resize(cipher_size);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int final_len = 0;
    const bool ok =
        EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, kKey.data(), sealed.data() + 7) == 1 &&
        EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                          static_cast<int>(aad.size())) == 1 &&
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len,
                          sealed.data() + wire::kEnvelopeHeaderSize,
                          static_cast<int>(cipher_size)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16,
                            const_cast<std::uint8_t*>(sealed.data() + sealed.size() - 16)) == 1 &&
        EVP_DecryptFinal_ex(ctx, nullptr, &final_len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

// A JSON text handed to the page's script engine, as the bridge does.
void to_page(JSCContext* js, const char* text) {
    JSCValue* value = jsc_value_new_from_json(js, text);
    g_object_unref(value);
}

void answer_stages(JSCContext* js) {
    const std::string plain = order_list_answer(2000);
    const wire::Nonce nonce{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const wire::Bytes sealed = wire::seal_bytes(kKey, "GET", kPath, plain, kNow, nonce);
    const std::string body = nlohmann::json{{"v", 1}, {"d", wire::base64_encode(sealed)}}.dump();
    const std::string aad = wire::associated_data("GET", kPath, kNow);
    std::printf("answer of 2000 orders: plain %zu B, on the wire %zu B\n", plain.size(),
                body.size());

    const std::string d = nlohmann::json::parse(body).at("d").get<std::string>();
    const auto wrapper = median_seconds([&] {
        const auto parsed = nlohmann::json::parse(body, nullptr, false);
        (void)parsed.at("d").get_ref<const std::string&>();
    });
    const auto base64 = median_seconds([&] { (void)wire::base64_decode_strict(d); });
    std::string opened;
    const auto gcm = median_seconds([&] { gcm_open(sealed, aad, opened); });
    if (opened != plain) {
        std::printf("answer did not open\n");
        return;
    }
    nlohmann::json tree;
    const auto payload = median_seconds([&] { tree = nlohmann::json::parse(plain); });
    const auto hand_over = median_seconds([&] { to_page(js, tree.dump().c_str()); });
    const auto whole = median_seconds([&] {
        const auto envelope = nlohmann::json::parse(body, nullptr, false);
        const auto answer = wire::open_envelope(kKey, "GET", kPath, envelope, kNow);
        to_page(js, answer.value().dump().c_str());
    });

    simdjson::dom::parser parser;
    const simdjson::padded_string padded_body(body);
    const simdjson::padded_string padded_plain(plain);
    const auto simd_wrapper = median_seconds([&] { (void)parser.parse(padded_body); });
    const auto simd_payload = median_seconds([&] { (void)parser.parse(padded_plain); });
    const auto page_alone = median_seconds([&] { to_page(js, plain.c_str()); });

    print_stage("wrapper JSON", body.size(), wrapper);
    print_stage("base64 decode", d.size(), base64);
    print_stage("AES-256-GCM open", sealed.size(), gcm);
    print_stage("payload JSON check", plain.size(), payload);
    print_stage("hand-over to the page", plain.size(), hand_over);
    print_stage("whole path", body.size(), whole);
    std::printf("yardsticks:\n");
    print_stage("simdjson DOM, wrapper", body.size(), simd_wrapper);
    print_stage("simdjson DOM, payload", plain.size(), simd_payload);
    print_stage("script engine parse of the text", plain.size(), page_alone);
}

}  // namespace

int main() {
    JSCContext* js = jsc_context_new();
    answer_stages(js);
    g_object_unref(js);
    return 0;
}
