/*
 * Asks, in a modal message dialog, whether a page's address may be handed to another app, and runs
 * the given callback only on the open answer. The dialog is parented to the anchor's window when
 * there is one, with cancel as both its default and close response. The `open` callback leaves
 * this function's frame: it is moved into heap state given to the "response" connection as its
 * data, and taken back by that connection's destroy notify.
 */
#include "browser/external_app_consent.h"

#include <adwaita.h>

#include "browser/glib_handles.h"

namespace kivo {

namespace {
constexpr const char* kCancelResponse = "cancel";
constexpr const char* kOpenResponse = "open";
}  // namespace

void askToOpenExternally(GtkWidget* anchor, const ExternalAppPrompt& prompt, std::function<void()> open) {
    GtkRoot* root = anchor ? gtk_widget_get_root(anchor) : nullptr;
    // No anchor, or a root that is not a window, leaves the dialog without a parent, so it still
    // shows but over no window.
    GtkWindow* parent = root && GTK_IS_WINDOW(root) ? GTK_WINDOW(root) : nullptr;
    GtkWidget* dialog = adw_message_dialog_new(parent, prompt.title.c_str(), prompt.message.c_str());
    AdwMessageDialog* message = ADW_MESSAGE_DIALOG(dialog);
    adw_message_dialog_add_responses(message, kCancelResponse, prompt.cancelLabel.c_str(),
                                     kOpenResponse, prompt.openLabel.c_str(), nullptr);
    adw_message_dialog_set_response_appearance(message, kOpenResponse, ADW_RESPONSE_SUGGESTED);
    // Enter and Escape both keep the page where it is.
    adw_message_dialog_set_default_response(message, kCancelResponse);
    adw_message_dialog_set_close_response(message, kCancelResponse);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);

    // The handler owns `open` until the dialog's signal handler is destroyed with it.
    using Open = std::function<void()>;
    g_signal_connect_data(
        dialog, "response",
        G_CALLBACK(+[](AdwMessageDialog*, const char* response, gpointer data) {
            // Any other response id, including the cancel that closing the dialog sends, runs
            // nothing.
            if (g_strcmp0(response, kOpenResponse) == 0) (*static_cast<Open*>(data))();
        }),
        AsyncState<Open>(std::move(open)).release(), +[](gpointer data, GClosure*) { AsyncState<Open>::take(data); },
        GConnectFlags(0));
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace kivo
