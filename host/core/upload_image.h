#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/backend_client.h"
#include "core/backend_request.h"
#include "result.h"

namespace varnik {

struct UploadImage {
    std::string token;
    std::string purpose;
    std::string file_name;
    std::string content_type;
    std::string data_b64;
};

// Signs the upload through the backend, then PUTs the exact bytes to the
// signed HTTPS address. Gives {key, fileName} or one error text. The signing
// call's time limit counts from `made_at`; the upload has its own.
void start_upload_image(BackendClient& client, const BackendContext& context,
                        const UploadImage& upload, Clock::time_point made_at, AnswerHandler done);

// The same upload, made now and waited for.
Answer upload_image(BackendClient& client, const BackendContext& context,
                    const UploadImage& upload);

}  // namespace varnik
