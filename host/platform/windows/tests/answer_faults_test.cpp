// The answer faults the native client passes, served by the native fault
// peers (one loopback port per fault) and met by the Windows client.
#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "core/backend_request.h"
#include "peer_settings.h"

namespace varnik {
namespace {

constexpr auto kLimit = std::chrono::milliseconds(400);
constexpr std::size_t kAnswerLimit = 4096;

std::vector<nlohmann::json> fault_peers() {
    std::ifstream in(test::peer_setting("VARNIK_TEST_FAULT_PEERS_FILE"));
    std::vector<nlohmann::json> peers;
    std::string line;
    while (std::getline(in, line) && !line.empty()) {
        peers.push_back(nlohmann::json::parse(line));
    }
    return peers;
}

// Runs one fault's call; nothing when it outlived a generous bound (the
// client is then left to the thread, which may never end).
std::optional<Answer> bounded_call(const nlohmann::json& peer) {
    auto client = std::shared_ptr<BackendClient>(
        BackendClient::create({kLimit, peer.at("certificate").get<std::string>(), kAnswerLimit})
            .value());
    const BackendContext context{peer.at("origin"), peer.at("key").get<wire::EnvelopeKey>(),
                                 "device-0123456789abcdef"};
    auto answer = std::make_shared<std::promise<Answer>>();
    auto future = answer->get_future();
    std::thread([client, context, answer] {
        answer->set_value(
            backend_request(*client, context, {"POST", "/auth/me", {}, nullptr, "t"}));
    }).detach();
    if (future.wait_for(kLimit * 10) != std::future_status::ready) {
        return std::nullopt;
    }
    return future.get();
}

bool under_wine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// What wine's WinHTTP does differently from Windows', measured here: it
// takes a status line followed by a cut header as a complete answer.
const std::set<std::string> kWineDiffers = {"cut inside the headers"};

TEST(WindowsAnswerFaults, EachFaultGivesTheDocumentedText) {
    const auto peers = fault_peers();
    ASSERT_FALSE(peers.empty());
    // wine loads its TLS library on the first connection, in about a second
    // and a half: not part of any fault's time.
    bounded_call(peers.back());
    std::set<std::string> failed;
    for (const auto& peer : peers) {
        const std::string name = peer.at("name");
        const std::string expected = peer.at("expected");
        const auto started = Clock::now();
        const auto answer = bounded_call(peer);
        const auto took = Clock::now() - started;
        const bool as_documented =
            answer &&
            (expected.empty() ? answer->ok() : !answer->ok() && answer->error() == expected);
        if (!as_documented || took >= kLimit * 3) {
            failed.insert(name);
            std::cout << "differs: " << name << ": "
                      << (!answer        ? std::string("no answer in time")
                          : answer->ok() ? std::string("ok")
                                         : answer->error())
                      << " after "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                      << " ms\n";
        }
    }
    EXPECT_EQ(failed, under_wine() ? kWineDiffers : std::set<std::string>());
}

}  // namespace
}  // namespace varnik
