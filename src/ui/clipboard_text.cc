#include "ui/clipboard_text.h"

#include <gdk/gdk.h>

namespace kivo {

namespace {

struct PendingRead {
    std::weak_ptr<bool> owner;
    ClipboardText::Done done;
};

void finishRead(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingRead> pending(static_cast<PendingRead*>(data));
    char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, nullptr);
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
    if (!display) {
        done(std::nullopt);
        return;
    }
    auto* pending = new PendingRead{alive_, std::move(done)};
    gdk_clipboard_read_text_async(gdk_display_get_clipboard(display), nullptr, finishRead, pending);
}

}  // namespace kivo
