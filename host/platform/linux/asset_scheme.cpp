/*
 * Answers WebKit's requests for the app's own URI scheme from an in-memory asset table.
 * Registration hands the table's address to the context, and each request then looks up its path
 * there and finishes with either a 200 response or a not-found error. Body bytes are handed to
 * WebKit without another copy and freed when it has finished reading.
 */
#include "asset_scheme.h"

#include <string>

#include "core/app_description.h"

namespace varnik::linux_host {
namespace {

// WebKit does not take ownership of the error, so it is freed here once the request is finished.
void finish_not_found(WebKitURISchemeRequest* request) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto& assets = *static_cast<const AssetTable*>(data);
    GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
    // g_strcmp0 accepts null, so a URI without a host simply counts as not ours. The path is
    // copied into a string next because g_uri_unref frees the original.
    const bool ours = uri != nullptr && g_strcmp0(g_uri_get_host(uri), "localhost") == 0;
    const std::string path = uri != nullptr ? g_uri_get_path(uri) : "";
    if (uri != nullptr) {
        g_uri_unref(uri);
    }
    auto asset = ours ? assets.serve(path) : std::nullopt;
    if (!asset) {
        finish_not_found(request);
        return;
    }
    // The stream may be read after this function returns, so the body moves to the heap. The
    // callback deletes it when the last reference to the bytes goes.
    auto* body = new std::string(std::move(asset->body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer owner) { delete static_cast<std::string*>(owner); },
        body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_content_type(response, std::string(asset->media_type).c_str());
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_request_finish_with_response(request, response);
    // The request holds the response, which holds the stream, which holds the bytes; only the
    // local references are dropped here.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AssetTable& assets) {
    const std::string scheme(app::kAssetScheme);
    // User data is an untyped mutable pointer, which forces the const_cast; serve turns it back
    // into a const table. No destroy callback is given because the context does not own the table.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve,
                                           const_cast<AssetTable*>(&assets), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace varnik::linux_host
