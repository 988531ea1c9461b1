#include <string>

#include "families.h"

namespace api {
namespace {

constexpr std::size_t kLargestAnswer = std::size_t{32} * 1024 * 1024;

// An answer of about `bytes` of JSON, made of order-like rows of mostly
// Chinese text, for timing the way of a large answer to the page.
http::ApiReply sized_answer(AppContext&, const http::ApiRequest& req) {
    std::size_t wanted = 0;
    try {
        wanted = std::min<std::size_t>(std::stoul(req.query_text("bytes")), kLargestAnswer);
    } catch (const std::exception&) {
        return http::bad_request("bytes 不对");
    }
    nlohmann::json items = nlohmann::json::array();
    std::size_t size = 0;
    for (int i = 0; size < wanted; ++i) {
        nlohmann::json row = {{"id", i},
                              {"orderNo", "BZ" + std::to_string(100000 + i)},
                              {"shipperName", "临沂鑫源商贸有限公司"},
                              {"origin", "山东省临沂市兰山区义堂镇物流园"},
                              {"dest", "河北省石家庄市长安区谈固南大街88号"},
                              {"remark", "需要带篷布，不压车，卸货快，走高速，路费货主出"},
                              {"freightAmount", 4800 + i % 300},
                              {"samples", {1200.5, 980, 1500, 760.25}}};
        size += row.dump().size() + 1;
        items.push_back(std::move(row));
    }
    return http::ok({{"items", items}});
}

}  // namespace

void register_bench_answer(http::Router& router) {
    router.get("/bench/answer", http::Access::kSignedIn, sized_answer);
}

}  // namespace api
