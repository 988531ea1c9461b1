#include "json_text.h"

#include <simdjson.h>

namespace wire {
namespace {

static_assert(kJsonReadAhead >= simdjson::SIMDJSON_PADDING);

// A parser keeps its buffers for the next text; past this it lets them go,
// so one large answer does not pin its size for the life of the thread.
constexpr std::size_t kKeptParserCapacity = std::size_t{256} * 1024;

std::string print(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

JsonFacts facts_of(simdjson::dom::element root, std::string_view flag) {
    JsonFacts facts;
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS) {
        return facts;
    }
    facts.is_object = true;
    for (const auto field : object) {
        if (field.key == flag) {
            bool value = false;
            facts.flag = field.value.get_bool().get(value) == simdjson::SUCCESS && value;
        }
    }
    return facts;
}

JsonFacts facts_of(const nlohmann::json& root, std::string_view flag) {
    JsonFacts facts;
    facts.is_object = root.is_object();
    if (facts.is_object) {
        const auto found = root.find(std::string(flag));
        facts.flag = found != root.end() && found->is_boolean() && found->get<bool>();
    }
    return facts;
}

}  // namespace

JsonText JsonText::from(const nlohmann::json& value) { return {print(value)}; }

bool check_json_text(std::string& text, std::string_view flag, JsonFacts& facts) {
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element root;
    const auto error = parser.parse(text).get(root);
    const bool fast = error == simdjson::SUCCESS;
    if (fast) {
        facts = facts_of(root, flag);
    }
    if (parser.capacity() > kKeptParserCapacity) {
        parser = simdjson::dom::parser();
    }
    if (fast) {
        return true;
    }
    // The fast parser refuses a few valid forms; the general one decides,
    // within the same nesting bound whatever made the fast one give up.
    const auto tree = parse_json(text);
    if (tree.is_discarded()) {
        return false;
    }
    facts = facts_of(tree, flag);
    text = print(tree);
    return true;
}

}  // namespace wire
