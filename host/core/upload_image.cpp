#include "core/upload_image.h"

#include "base64.h"
#include "core/text.h"

namespace varnik {
namespace {

using Reply = wire::Result<nlohmann::json>;

bool is_content_length(std::string_view name) { return ascii_upper(name) == "CONTENT-LENGTH"; }

std::string text_member(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

Reply upload_image(BackendClient& client, const BackendContext& context,
                   const UploadImage& upload) {
    const auto bytes = wire::base64_decode_strict(trim_whitespace(upload.data_b64));
    if (!bytes) {
        return Reply::failure("0:图片无法读取");
    }
    if (bytes->empty()) {
        return Reply::failure("0:图片为空");
    }

    const ApiCall sign{"POST",
                       "/uploads/sign",
                       {},
                       {{"purpose", upload.purpose},
                        {"contentType", upload.content_type},
                        {"fileSize", bytes->size()}},
                       upload.token};
    auto signed_answer = backend_request(client, context, sign);
    if (!signed_answer) {
        return signed_answer;
    }
    const nlohmann::json& answer = signed_answer.value();

    const std::string upload_url = text_member(answer, "uploadUrl");
    const std::string key = text_member(answer, "key");
    if (!upload_url.starts_with("https://") || key.empty()) {
        return Reply::failure("0:获取上传凭证失败");
    }

    HttpRequest put{"PUT", upload_url, {}, std::string(bytes->begin(), bytes->end())};
    // nlohmann's object keeps its members sorted by name.
    const auto headers = answer.find("headers");
    if (headers != answer.end() && headers->is_object()) {
        for (const auto& [name, value] : headers->items()) {
            if (value.is_string() && !is_content_length(name)) {
                put.headers.push_back({name, value.get<std::string>()});
            }
        }
    }
    put.headers.push_back({"content-type", upload.content_type});

    const auto response = client.send(put);
    if (!response) {
        return Reply::failure("0:图片上传失败");
    }
    if (response->status < 200 || response->status > 299) {
        return Reply::failure("0:图片上传失败（" + std::to_string(response->status) + "）");
    }
    return nlohmann::json{{"key", key}, {"fileName", upload.file_name}};
}

}  // namespace varnik
