/*
 * Shows a native save dialog and writes the given text to the chosen file. save_text_file returns
 * without waiting for the answer. The text and callback wait on the heap in a PendingSave until
 * on_response settles the outcome, calls back and frees both the record and the dialog.
 */
#include "save_dialog.h"

#include <gtk/gtk.h>

#include <fstream>

namespace varnik::linux_host {
namespace {

struct PendingSave {
    std::string contents;
    SaveDone done;
};

bool write_exactly(const char* path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Closing flushes the buffer, so a full disk may show up only here; a failed open or write
    // leaves the stream failed too, and one check covers all three.
    out.close();
    return !out.fail();
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<PendingSave*>(data);
    wire::Result<nlohmann::json> result = nlohmann::json(false);
    // Kept for every response but accept, closing the dialog included.
    if (response == GTK_RESPONSE_ACCEPT) {
        char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        const bool written = path != nullptr && write_exactly(path, pending->contents);
        g_free(path);
        result = written ? wire::Result<nlohmann::json>(nlohmann::json(true))
                         : wire::Result<nlohmann::json>::failure("保存失败");
    }
    pending->done(std::move(result));
    // The callback lives in the record, so it must return first.
    delete pending;
    g_object_unref(dialog);
}

}  // namespace

void save_text_file(const std::string& default_name, std::string contents, SaveDone done) {
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        "导出推荐司机", nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "保存", "取消");
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, default_name.c_str());
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, "CSV");
    gtk_file_filter_add_pattern(filter, "*.csv");
    gtk_file_chooser_add_filter(chooser, filter);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    auto* pending = new PendingSave{std::move(contents), std::move(done)};
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace varnik::linux_host
