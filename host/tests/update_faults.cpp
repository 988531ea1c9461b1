/*
 * Builds the version files and program bodies that an update server might send, sound and broken,
 * each with the text the install must end with. update_faults makes the list, and serve_update
 * answers requests from one entry of it. A signature covers the version code together with the
 * program's SHA-256, so a case can spoil the code, the bytes, the size or the transfer on its own.
 * The cases assume that version 7 is installed.
 */
#include "update_faults.h"

#include <openssl/core_names.h>

#include <algorithm>
#include <array>

#include "base64.h"
#include "core/update_service.h"
#include "update_signer.h"

namespace varnik::test {

KeyPair make_update_key() {
    return {EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), &EVP_PKEY_free};
}

UpdatePublicKey public_half(EVP_PKEY* key) {
    // The uncompressed point: 0x04, then X and Y.
    std::array<unsigned char, 65> point{};
    std::size_t length = 0;
    EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size(),
                                    &length);
    UpdatePublicKey raw{};
    // Skips the leading 0x04, which leaves 64 bytes, 32 for each coordinate.
    std::copy(point.begin() + 1, point.end(), raw.begin());
    return raw;
}

namespace {

// Takes a digest stream instead of the bytes, so the case past 200 MiB can be hashed piece by
// piece. A failed signing gives an empty line.
std::string signature_line(EVP_PKEY* key, std::uint32_t code, Sha256Stream& program) {
    const auto signature = sign_p256_sha256(key, update_signed_message(code, program.finish()));
    return signature ? wire::base64_encode(signature->data(), signature->size()) : std::string();
}

}  // namespace

std::string sign(EVP_PKEY* key, std::uint32_t code, const std::string& program) {
    Sha256Stream digest;
    digest.add(program);
    return signature_line(key, code, digest);
}

std::string signed_version_file(EVP_PKEY* key, std::uint32_t code, const std::string& program,
                                const std::string& flag) {
    // The lines are the code, the version name, the flag and the signature, each ended by a line
    // feed.
    return std::to_string(code) + "\n0.1.7\n" + flag + "\n" + sign(key, code, program) + "\n";
}

std::string program_of(std::size_t size, const std::string& head) {
    std::string bytes(size, '\x5A');
    // The head overwrites the first bytes without changing the length, and is cut when size is
    // smaller: program_of(1, "MZ") is "M".
    bytes.replace(0, std::min(head.size(), size), head.substr(0, size));
    return bytes;
}

void serve_bytes(httplib::Response& response, const std::string& bytes) {
    response.set_content(bytes, "application/octet-stream");
}

void serve_chunked(httplib::Response& response, const std::shared_ptr<const std::string>& bytes) {
    // The provider runs after this function has returned; its copy of the shared pointer keeps the
    // bytes alive.
    response.set_chunked_content_provider(
        "application/octet-stream", [bytes](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= bytes->size()) {
                sink.done();
                return true;
            }
            // An answer of 2.5 MiB goes out as 1, 1 and 0.5 MiB, and the next call ends the body.
            const auto size = std::min<std::size_t>(1 << 20, bytes->size() - offset);
            return sink.write(bytes->data() + offset, size);
        });
}

std::vector<UpdateFault> update_faults(EVP_PKEY* key) {
    // Exactly the smallest size that is accepted; short_program below, one byte less, is refused.
    const auto good = program_of(1048576);
    const auto good_file = signed_version_file(key, 8, good);
    const auto serve = [](const std::string& bytes) {
        // Copies the bytes into the handler, since the returned cases outlive the locals here.
        return [bytes](httplib::Response& r) { serve_bytes(r, bytes); };
    };
    const auto short_program = program_of(1048575);
    // The literal is split because "\x7FE" would be read as one hex escape.
    const auto elf = program_of(1048576,
                                "\x7F"
                                "ELF");
    auto tampered = good;
    // Flips one bit in the middle, so the size and the MZ start stay right and only the signature
    // can give it away.
    tampered[good.size() / 2] ^= 1;
    // The short and the ELF program are signed for the very bytes served, so their refusal must
    // come from the size and the file type. The replayed case offers code 9 with a signature made
    // for 8, which shows that the code is covered too.
    return {
        {"a signed program of exactly 1 MiB", good_file, serve(good), ""},
        {"version file invalid", "abc\n", serve(good), "下载失败，请稍后重试"},
        {"not newer", signed_version_file(key, 7, good), serve(good), "已是最新版本"},
        {"unsigned", "8\n0.1.7\n0\n", serve(good), "安装包无效，已取消"},
        {"signed for other bytes", "8\n0.1.7\n0\n" + sign(key, 8, short_program) + "\n",
         serve(good), "安装包无效，已取消"},
        {"tampered in transit", good_file, serve(tampered), "安装包无效，已取消"},
        {"replayed older signature", "9\n0.1.8\n0\n" + sign(key, 8, good) + "\n", serve(good),
         "安装包无效，已取消"},
        {"one byte short of 1 MiB", signed_version_file(key, 8, short_program),
         serve(short_program), "安装包无效，已取消"},
        {"not an executable", signed_version_file(key, 8, elf), serve(elf), "安装包无效，已取消"},
        {"301 not followed", good_file,
         [](httplib::Response& r) { r.set_redirect("/elsewhere", 301); }, "下载失败，请稍后重试"},
        {"302 not followed", good_file,
         [](httplib::Response& r) { r.set_redirect("/elsewhere", 302); }, "下载失败，请稍后重试"},
        {"server error", good_file, [](httplib::Response& r) { r.status = 503; },
         "下载失败，请稍后重试"},
        {"too large by header", good_file,
         [](httplib::Response& r) {
             // The stated length is one byte past the limit, enough to refuse the program before
             // its body is read.
             r.set_content_provider(kMaxUpdateBytes + 1, "application/octet-stream",
                                    [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                        static const std::string block(1 << 16, 'M');
                                        return sink.write(block.data(), block.size());
                                    });
         },
         "安装包无效，已取消"},
        // Signed as it is, so that only its size can refuse it.
        {"streamed past 200 MiB without a stated length",
         [key, &good] {
             Sha256Stream digest;
             // Hashes kMaxUpdateBytes + 1 bytes: with a limit of 200 MiB that is 200 whole copies
             // of good, then substr cuts the last piece to one byte.
             for (std::uint64_t at = 0; at <= kMaxUpdateBytes; at += good.size()) {
                 digest.add(std::string_view(good).substr(0, kMaxUpdateBytes + 1 - at));
             }
             return "8\n0.1.7\n0\n" + signature_line(key, 8, digest) + "\n";
         }(),
         [good](httplib::Response& r) {
             r.set_chunked_content_provider(
                 "application/octet-stream", [good](std::size_t offset, httplib::DataSink& sink) {
                     if (offset > kMaxUpdateBytes) {
                         sink.done();
                         return true;
                     }
                     // Sends the sequence that was signed above. Each write starts at the first
                     // byte of good, which is right only while offset is a multiple of its size;
                     // whole blocks before the last byte keep it so.
                     const auto size =
                         std::min<std::uint64_t>(good.size(), kMaxUpdateBytes + 1 - offset);
                     return sink.write(good.data(), size);
                 });
         },
         "安装包无效，已取消"},
        // The signed bytes, then the connection ends before the stated length.
        {"cut before the stated length", good_file,
         [good](httplib::Response& r) {
             r.set_content_provider(
                 good.size() * 2, "application/octet-stream",
                 [good](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                     // At offset 1048576 of the promised 2097152 the false return aborts the
                     // transfer. The bytes sent so far carry a valid signature, so the missing
                     // half is the only fault.
                     if (offset >= good.size()) {
                         return false;
                     }
                     return sink.write(good.data(), good.size());
                 });
         },
         "下载失败，请稍后重试"},
    };
}

void serve_update(const UpdateFault& fault, const httplib::Request& request,
                  httplib::Response& response) {
    // path is the target without its query, so parameters after the file name make no difference.
    if (request.path == kVersionPath) {
        response.set_content(fault.version_file, "text/plain");
    } else if (request.path == kProgramPath) {
        fault.program(response);
    } else {
        response.status = 404;
    }
}

}  // namespace varnik::test
