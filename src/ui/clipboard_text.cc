/*
 * Reads the default display's clipboard text through GDK's async API. read packs a weak reference
 * to the object's alive flag, together with the callback, into a state passed as user data.
 * finishRead takes it back, warns on errors other than "not supported", copies the text and calls
 * done only while the owner still exists.
 */
#include "ui/clipboard_text.h"

#include <gdk/gdk.h>

#include "browser/glib_handles.h"

namespace kivo {

namespace {

struct PendingRead {
    std::weak_ptr<bool> owner;
    ClipboardText::Done done;
};

void finishRead(GObject* source, GAsyncResult* result, gpointer data) {
    auto pending = AsyncState<PendingRead>::take(data);
    g_autoptr(GError) error = nullptr;
    char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, &error);
    // A clipboard without text is no failure: it reads as nothing.
    if (error && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED))
        warnFailure("Reading the clipboard failed", error);
    std::optional<std::string> value;
    if (text) value = std::string(text);
    g_free(text);
    if (!pending->owner.expired()) pending->done(std::move(value));
}

}  // namespace

DisplayClipboardText::DisplayClipboardText() = default;
DisplayClipboardText::~DisplayClipboardText() { *alive_ = false; }

void DisplayClipboardText::read(Done done) {
    GdkDisplay* display = gdk_display_get_default();
    // With no display, done runs at once, inside read, not on a later turn of the loop.
    if (!display) {
        done(std::nullopt);
        return;
    }
    gdk_clipboard_read_text_async(gdk_display_get_clipboard(display), nullptr, finishRead,
                                  AsyncState<PendingRead>(PendingRead{alive_, std::move(done)}).release());
}

}  // namespace kivo
