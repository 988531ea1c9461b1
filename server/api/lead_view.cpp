/*
 * Turns lead codes and times into the texts and the channel list that the client shows. Unknown
 * codes do not fail: a channel gets the general label and a feedback result gets an empty text,
 * which the feedback handler uses to refuse it.
 */
#include "lead_view.h"

#include <algorithm>
#include <map>

namespace api {

bool is_old_shipper_channel(const std::string& channel) {
    // The size test keeps a1 out.
    return channel.size() == 1 && channel[0] >= 'a' && channel[0] <= 'e';
}

std::string channel_label(const std::string& channel) {
    if (is_old_shipper_channel(channel)) {
        // For c this is 'c' - 'a' + 'A', which is C.
        return "老货主" + std::string(1, static_cast<char>(channel[0] - 'a' + 'A'));
    }
    return "挖掘客户线索";
}

nlohmann::json lead_channels() {
    nlohmann::json out = nlohmann::json::array();
    for (const char* key : {"a1", "a", "b", "c", "d", "e"}) {
        out.push_back({{"key", key}, {"label", channel_label(key)}});
    }
    return out;
}

std::string feedback_label(const std::string& result) {
    static const std::map<std::string, std::string> labels = {{"booked", "约了下次发货"},
                                                              {"idle", "这阵不发"},
                                                              {"has_cargo", "这票有货要做"},
                                                              {"no_answer", "打不通"},
                                                              {"invalid", "空号或不是货主"}};
    const auto it = labels.find(result);
    return it == labels.end() ? std::string() : it->second;
}

// Divisions round down, so 172799 seconds read as 1 day. Less than a minute is raised to 1 minute,
// so a running time never reads as 0.
std::string time_left_text(std::int64_t at, std::int64_t now) {
    const std::int64_t left = at - now;
    if (left <= 0) {
        return "已到期";
    }
    if (left >= 86400) {
        return "还剩 " + std::to_string(left / 86400) + " 天";
    }
    if (left >= 3600) {
        return "还剩 " + std::to_string(left / 3600) + " 小时";
    }
    return "还剩 " + std::to_string(std::max<std::int64_t>(1, left / 60)) + " 分钟";
}

}  // namespace api
