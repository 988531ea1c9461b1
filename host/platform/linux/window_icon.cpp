/*
 * Decodes the embedded PNG images into pixbufs and hands them to GTK as one list, both as the
 * default for windows and for the given window. An image that cannot be decoded is left out and
 * the others still apply.
 */
#include "window_icon.h"

#include "app_icon_images.h"

namespace varnik::linux_host {
namespace {

GdkPixbuf* decode_png(const IconImage& image) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr) {
        return nullptr;
    }
    const bool written =
        gdk_pixbuf_loader_write(loader, image.png.data(), image.png.size(), nullptr);
    // Closed in every case: a loader dropped unclosed warns.
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    // The loader owns the pixbuf, so an extra reference is needed to keep it past the loader's
    // release.
    if (pixbuf != nullptr) {
        g_object_ref(pixbuf);
    }
    g_object_unref(loader);
    return pixbuf;
}

}  // namespace

void set_app_icon(GtkWindow* window) {
    GList* pictures = nullptr;
    for (const auto& image : app_icon_images()) {
        if (GdkPixbuf* pixbuf = decode_png(image)) {
            pictures = g_list_append(pictures, pixbuf);
        }
    }
    gtk_window_set_default_icon_list(pictures);
    gtk_window_set_icon_list(window, pictures);
    // GTK holds its own references by now; this drops the ones taken while decoding.
    g_list_free_full(pictures, g_object_unref);
}

}  // namespace varnik::linux_host
