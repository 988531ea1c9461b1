/*
 * Uploads an image in two steps: a signing request to the backend, then a PUT of the decoded bytes
 * to the address it returned. The second step runs in the handler of the first, and the caller's
 * handler travels along by move until one outcome is known. Bad image data is reported through
 * that same handler before any request starts.
 */
#include "core/upload_image.h"

#include "base64.h"
#include "core/text.h"

namespace varnik {
namespace {

bool is_content_length(std::string_view name) { return ascii_upper(name) == "CONTENT-LENGTH"; }

// A missing member and one that is not a string both give an empty string, which the caller tests
// for.
std::string text_member(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

void start_upload_image(BackendClient& client, const BackendContext& context,
                        const UploadImage& upload, Clock::time_point made_at, AnswerHandler done) {
    auto bytes = wire::base64_decode_strict(trim_whitespace(upload.data_b64));
    if (!bytes) {
        done(Answer::failure("0:图片无法读取"));
        return;
    }
    if (bytes->empty()) {
        done(Answer::failure("0:图片为空"));
        return;
    }

    // The size is that of the decoded bytes, not of the base64 text: "QUJD" counts as 3. Built
    // before the bytes are moved into the handler below.
    const ApiCall sign{"POST",
                       "/uploads/sign",
                       {},
                       {{"purpose", upload.purpose},
                        {"contentType", upload.content_type},
                        {"fileSize", bytes->size()}},
                       upload.token};
    // Owns copies of what it needs from the upload, so the caller's struct may go away, but holds
    // the client by reference, so the client must outlive the request. It is mutable so that its
    // captures can be moved on.
    auto put_signed = [&client, bytes = std::move(*bytes), content_type = upload.content_type,
                       file_name = upload.file_name,
                       done = std::move(done)](Answer signed_answer) mutable {
        if (!signed_answer) {
            done(std::move(signed_answer));
            return;
        }
        const nlohmann::json answer = signed_answer.value().tree();
        const std::string upload_url = text_member(answer, "uploadUrl");
        std::string key = text_member(answer, "key");
        if (!upload_url.starts_with("https://") || key.empty()) {
            done(Answer::failure("0:获取上传凭证失败"));
            return;
        }

        HttpRequest put{"PUT", upload_url, {}, std::string(bytes.begin(), bytes.end())};
        // nlohmann's object keeps its members sorted by name.
        const auto headers = answer.find("headers");
        if (headers != answer.end() && headers->is_object()) {
            for (const auto& [name, value] : headers->items()) {
                // A length named by the signing answer is dropped so that it cannot contradict the
                // body actually sent.
                if (value.is_string() && !is_content_length(name)) {
                    put.headers.push_back({name, value.get<std::string>()});
                }
            }
        }
        put.headers.push_back({"content-type", content_type});

        // The upload has a time limit of its own.
        client.start(std::move(put), client.deadline_from(Clock::now()),
                     [key = std::move(key), file_name = std::move(file_name),
                      done = std::move(done)](std::optional<HttpResponse> response) {
                         // No response means there is no status to show; any status outside 200 to
                         // 299 is put into the error text.
                         if (!response) {
                             done(Answer::failure("0:图片上传失败"));
                         } else if (response->status < 200 || response->status > 299) {
                             done(Answer::failure("0:图片上传失败（" +
                                                  std::to_string(response->status) + "）"));
                         } else {
                             done(wire::JsonText::from({{"key", key}, {"fileName", file_name}}));
                         }
                     });
    };
    start_backend_request(client, context, sign, made_at, std::move(put_signed));
}

Answer upload_image(BackendClient& client, const BackendContext& context,
                    const UploadImage& upload) {
    // Taken before the wait begins, so the signing call's time limit covers the decoding too.
    const auto made_at = Clock::now();
    return wait_for_answer([&](AnswerHandler done) {
        start_upload_image(client, context, upload, made_at, std::move(done));
    });
}

}  // namespace varnik
