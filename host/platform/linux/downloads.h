#pragma once

#include <webkit2/webkit2.h>

namespace varnik::linux_host {

// Files the page offers as downloads (its own Blob links only) are saved in
// the user's download folder under a name no other file there has yet.
void save_downloads_to_user_folder(WebKitWebContext* context);

}  // namespace varnik::linux_host
