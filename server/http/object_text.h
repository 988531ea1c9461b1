#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace http {

// JSON text written exactly as the answer's tree would print it, for answers
// too large to build as a tree first.
void append_json_string(std::string& out, std::string_view text);
void append_json_number(std::string& out, double value);

// One object's members, given in any order and printed sorted by key as the
// tree printer does. Keys are not copied: they must outlive `append_to`.
class ObjectText {
  public:
    void text(std::string_view key, std::string_view value);
    void integer(std::string_view key, std::int64_t value);
    void number(std::string_view key, double value);
    void boolean(std::string_view key, bool value);
    void null(std::string_view key);
    // A value that is JSON text already.
    void json(std::string_view key, std::string_view value);

    // Appends the object and starts over, keeping the buffers for the next.
    void append_to(std::string& out);

  private:
    struct Member {
        std::string_view key;
        std::size_t begin;
        std::size_t end;
    };
    void start(std::string_view key);

    std::string values_;
    std::vector<Member> members_;
};

}  // namespace http
