#pragma once

#include <memory>

#include "core/host_commands.h"

namespace varnik::test {

// A host state for bridge tests: a fixed device, version 7 "0.1.6", one fixed
// token key, and a backend client that no test asks.
class HostStateFixture {
  public:
    HostStateFixture()
        : client_(std::move(BackendClient::create(ClientOptions{})).value()),
          tokens_(keys_),
          state_{{"device-1", "前台电脑"},
                 {"https://127.0.0.1:9", {}, "device-1"},
                 *client_,
                 tokens_} {
        update_.local_code = 7;
        update_.local_name = "0.1.6";
        state_.update = &update_;
    }

    HostState& state() { return state_; }

  private:
    class OneKey : public TokenKeySource {
      public:
        std::optional<std::pair<char, SecretKey>> current_key() override {
            return std::pair{'t', SecretKey{7}};
        }
        std::optional<SecretKey> key_for(char tag) override {
            return tag == 't' ? std::optional(SecretKey{7}) : std::nullopt;
        }
    };

    std::unique_ptr<BackendClient> client_;
    OneKey keys_;
    TokenProtector tokens_;
    UpdateSettings update_;
    HostState state_;
};

}  // namespace varnik::test
