#pragma once

// The update downloads of a broken or hostile update server and the text
// the install must end with; shared by the native tests and the peers the
// Windows tests call.
#include <httplib.h>
#include <openssl/evp.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/update_signature.h"

namespace varnik::test {

inline constexpr const char* kVersionPath = "/qxupdate/desktop-version.txt";
inline constexpr const char* kProgramPath = "/qxupdate/varnik-desktop.exe";

using KeyPair = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
KeyPair make_update_key();
UpdatePublicKey public_half(EVP_PKEY* key);

// The version file's signature line for `program` as version `code`.
std::string sign(EVP_PKEY* key, std::uint32_t code, const std::string& program);
// A version file offering 0.1.7 as `code`, signed for `program`.
std::string signed_version_file(EVP_PKEY* key, std::uint32_t code, const std::string& program,
                                const std::string& flag = "0");

// `size` bytes that start with `head`.
std::string program_of(std::size_t size, const std::string& head = "MZ");
void serve_bytes(httplib::Response& response, const std::string& bytes);
// Streams `bytes` without a stated length, in 1 MiB chunks.
void serve_chunked(httplib::Response& response, const std::shared_ptr<const std::string>& bytes);

struct UpdateFault {
    const char* name;
    std::string version_file;
    std::function<void(httplib::Response&)> program;
    std::string text;  // empty for the one download that is installed
};

// Answers of an update server for version 7, signed with `key` where the
// case is sound; each with the install's text.
std::vector<UpdateFault> update_faults(EVP_PKEY* key);

// Answers the version file and the program of `fault`, 404 otherwise.
void serve_update(const UpdateFault& fault, const httplib::Request& request,
                  httplib::Response& response);

}  // namespace varnik::test
