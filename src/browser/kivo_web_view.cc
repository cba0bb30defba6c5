#include "browser/kivo_web_view.h"

#include <gtkmm/eventcontrollerfocus.h>
#include <webkit/webkit.h>

#include "browser/navigator_profile.h"
#include "browser/script_runner.h"

namespace kivo {

namespace {

WebKitUserContentManager* contentFor(const std::string& userAgent) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    if (auto profile = navigatorProfileFor(userAgent)) {
        WebKitUserScript* script = webkit_user_script_new(
            navigatorScript(*profile).c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    }
    return content;
}

}  // namespace

KivoWebView::KivoWebView(WebKitNetworkSession* session, const std::string& userAgent) {
    // Settings of its own: a shared one would carry one identity's user agent to another.
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_user_agent(settings, userAgent.c_str());
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, TRUE);
    WebKitUserContentManager* content = contentFor(userAgent);
    view_ = WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW,
                                                           "network-session", session,
                                                           "settings", settings,
                                                           "user-content-manager", content,
                                                           nullptr)));
    g_object_unref(settings);
    g_object_unref(content);

    GtkWidget* widget = GTK_WIDGET(view_);
    gtk_widget_set_hexpand(widget, TRUE);
    gtk_widget_set_vexpand(widget, TRUE);
    gtk_box_append(GTK_BOX(gobj()), widget);
    set_hexpand(true);
    set_vexpand(true);

    buildMenu();
    g_signal_connect(view_, "context-menu", G_CALLBACK(&KivoWebView::onContextMenu), this);
}

KivoWebView::~KivoWebView() {
    g_signal_handlers_disconnect_by_data(view_, this);
    // WebKitGTK keeps the web process of the last closed view running, and no later view
    // (another identity, another session) can use it: end it with its view.
    webkit_web_view_terminate_web_process(view_);
    menu_.unparent();
    gtk_box_remove(GTK_BOX(gobj()), GTK_WIDGET(view_));
    g_object_unref(view_);
    g_object_unref(copyAction_);
    g_object_unref(selectAllAction_);
}

void KivoWebView::buildMenu() {
    copyButton_.set_has_frame(false);
    selectAllButton_.set_has_frame(false);
    menuButtons_.append(copyButton_);
    menuButtons_.append(selectAllButton_);
    menu_.set_child(menuButtons_);
    menu_.set_has_arrow(true);
    menu_.set_parent(*this);
    copyButton_.signal_clicked().connect([this] { menu_.popdown(); copyChinese(); });
    selectAllButton_.signal_clicked().connect([this] { menu_.popdown(); selectAllChinese(); });

    copyAction_ = g_simple_action_new("copy-chinese", nullptr);
    selectAllAction_ = g_simple_action_new("select-all-chinese", nullptr);
    g_signal_connect_swapped(copyAction_, "activate", G_CALLBACK(+[](KivoWebView* self) { self->copyChinese(); }), this);
    g_signal_connect_swapped(selectAllAction_, "activate", G_CALLBACK(+[](KivoWebView* self) { self->selectAllChinese(); }), this);

    // The web view losing focus to anything outside this widget ends the menu's turn; the
    // popover is a child here, so focus moving into it does not.
    auto focus = Gtk::EventControllerFocus::create();
    focus->signal_leave().connect([this] { resignFocus(); });
    add_controller(focus);
}

void KivoWebView::resignFocus() { chineseMenuActive_ = false; }

void KivoWebView::presentChineseMenu(double x, double y, const std::string& text) {
    lastSelectedText_ = text;
    chineseMenuActive_ = true;
    gtk_widget_grab_focus(GTK_WIDGET(view_));
    menu_.set_pointing_to(Gdk::Rectangle(static_cast<int>(x), static_cast<int>(y), 1, 1));
    menu_.popup();
}

void KivoWebView::copyChinese() {
    get_clipboard()->set_text(lastSelectedText_);
    chineseMenuActive_ = false;
}

void KivoWebView::selectAllChinese() {
    evaluatePageScript(view_, kSelectAllScript, [this, alive = tasks_.lifetime()](std::optional<std::string> text) {
        if (alive.expired()) return;
        lastSelectedText_ = text.value_or("");
    });
}

int KivoWebView::onContextMenu(WebKitWebView*, void* menu, void*, KivoWebView* self) {
    if (!self->chineseMenuActive_) return FALSE;
    auto* contextMenu = static_cast<WebKitContextMenu*>(menu);
    webkit_context_menu_remove_all(contextMenu);
    webkit_context_menu_append(contextMenu, webkit_context_menu_item_new_from_gaction(G_ACTION(self->copyAction_), "拷贝", nullptr));
    webkit_context_menu_append(contextMenu, webkit_context_menu_item_new_from_gaction(G_ACTION(self->selectAllAction_), "全选", nullptr));
    return FALSE;
}

}  // namespace kivo
