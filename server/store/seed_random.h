#pragma once

#include <cstdint>
#include <string>

namespace store {

// Fixed-sequence choices for seed data, so every start shows the same company.
class SeedPicker {
  public:
    explicit SeedPicker(std::uint32_t seed) : state_(seed) {}
    std::uint32_t next(std::uint32_t bound) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % bound;
    }
    // A mainland mobile number from a fixed sequence.
    std::string mobile();

  private:
    std::uint32_t state_;
};

// An unguessable token for dialling a number without showing it.
std::string random_dial_token(const char* prefix);

}  // namespace store
