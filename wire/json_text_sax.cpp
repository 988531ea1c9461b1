#include <cstdint>
#include <string>

#include "json_text.h"

// The JSON check for platforms without the fast parser: one streaming pass
// of the general parser that bounds nesting and notes the flag, without
// building a tree.
namespace wire {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string print(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

class FactsReader : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit FactsReader(std::string_view flag) : flag_(flag) {}

    JsonFacts facts;

    bool null() override { return value(false); }
    bool boolean(bool v) override { return value(v); }
    bool number_integer(number_integer_t) override { return value(false); }
    bool number_unsigned(number_unsigned_t) override { return value(false); }
    bool number_float(number_float_t, const string_t&) override { return value(false); }
    bool string(string_t&) override { return value(false); }
    bool binary(binary_t&) override { return value(false); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) {
            facts.is_object = true;
        }
        return open();
    }
    bool key(string_t& name) override {
        flag_next_ = depth_ == 1 && facts.is_object && name == flag_;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool value(bool is_true) {
        if (flag_next_) {
            facts.flag = is_true;
            flag_next_ = false;
        }
        return true;
    }
    bool open() {
        value(false);
        return ++depth_ <= kJsonMaxDepth;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::string_view flag_;
    std::size_t depth_ = 0;
    bool flag_next_ = false;
};

}  // namespace

JsonText JsonText::from(const nlohmann::json& value) { return {print(value)}; }

bool check_json_text(std::string& text, std::string_view flag, JsonFacts& facts) {
    FactsReader reader(flag);
    if (!nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true)) {
        return false;
    }
    facts = reader.facts;
    // Forms a stricter reader might refuse are printed again; the nesting is
    // bounded by now, so building their tree is safe.
    if (text.starts_with(kByteOrderMark) || text.find('\0') != std::string::npos) {
        text = print(parse_json(text));
    }
    return true;
}

}  // namespace wire
