/*
 * Wraps the identity's web view in a box with a popover selection menu, and rewrites the engine's
 * context menu each time it is shown. The page-menu items become GSimpleActions, made once in
 * buildMenu. onContextMenu empties the engine's menu, asks pageMenuItems for the items that fit
 * the hit, and binds each one to the engine's stock editing action or to one of those actions.
 * chineseMenuActive_ marks the popover's turn: presentChineseMenu sets it, and copying or focus
 * leaving clears it. It decides whether copySelection uses lastSelectedText_ or reads the page's
 * selection again.
 */
#include "browser/kivo_web_view.h"

#include <optional>

#include <gtkmm/eventcontrollerfocus.h>
#include <webkit/webkit.h>

#include "browser/script_runner.h"
#include "model/text.h"

namespace kivo {

namespace {

// The engine's editing action behind a text-field item of the page menu; none for the others.
std::optional<WebKitContextMenuAction> fieldStockAction(PageMenuItem item) {
    // The four text-field items map to stock actions; every other item falls to the default and is
    // handled through the actions in menuActions_.
    switch (item) {
    case PageMenuItem::FieldCut: return WEBKIT_CONTEXT_MENU_ACTION_CUT;
    case PageMenuItem::FieldCopy: return WEBKIT_CONTEXT_MENU_ACTION_COPY;
    case PageMenuItem::FieldPaste: return WEBKIT_CONTEXT_MENU_ACTION_PASTE;
    case PageMenuItem::FieldSelectAll: return WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL;
    default: return std::nullopt;
    }
}

}  // namespace

KivoWebView::KivoWebView(WebKitNetworkSession* session, const std::string& userAgent) : view_(session, userAgent) {
    GtkWidget* widget = GTK_WIDGET(view_.get());
    gtk_widget_set_hexpand(widget, TRUE);
    gtk_widget_set_vexpand(widget, TRUE);
    // The engine's widget is added through the C API; the box expands along with it so the page
    // fills the space it is given.
    gtk_box_append(GTK_BOX(gobj()), widget);
    set_hexpand(true);
    set_vexpand(true);

    buildMenu();
    // The raw signal carries this as user data; the destructor disconnects by that same data.
    g_signal_connect(view_.get(), "context-menu", G_CALLBACK(&KivoWebView::onContextMenu), this);
}

KivoWebView::~KivoWebView() {
    g_signal_handlers_disconnect_by_data(view_.get(), this);
    // The engine may keep the last menu's actions a while: they must not reach this view.
    for (const auto& m : menuActions_) g_signal_handlers_disconnect_by_data(m.action.get(), this);
    // The popover was parented to this widget in buildMenu, so it is unparented before the box
    // goes.
    menu_.unparent();
    gtk_box_remove(GTK_BOX(gobj()), GTK_WIDGET(view_.get()));
}  // the view goes with the last member

void KivoWebView::buildMenu() {
    copyButton_.set_has_frame(false);
    selectAllButton_.set_has_frame(false);
    menuButtons_.append(copyButton_);
    menuButtons_.append(selectAllButton_);
    menu_.set_child(menuButtons_);
    menu_.set_has_arrow(true);
    menu_.set_parent(*this);
    // Each button closes the popover before acting, so the menu is gone when the clipboard or the
    // page changes.
    copyButton_.signal_clicked().connect([this] { menu_.popdown(); copyChinese(); });
    selectAllButton_.signal_clicked().connect([this] { menu_.popdown(); selectAllChinese(); });

    // Actions for the context menu's own items, made once; the engine shows them by label.
    const std::pair<PageMenuItem, const char*> named[] = {
        {PageMenuItem::CopyLink, "copy-link"}, {PageMenuItem::Copy, "copy-selection"},
        {PageMenuItem::SelectAll, "select-all-chinese"}, {PageMenuItem::Back, "go-back"},
        {PageMenuItem::Forward, "go-forward"}, {PageMenuItem::Reload, "reload"},
    };
    for (const auto& [item, name] : named) {
        // Only copy-link takes a parameter, the link's address as a string; the others activate
        // without one.
        const GVariantType* parameter = item == PageMenuItem::CopyLink ? G_VARIANT_TYPE_STRING : nullptr;
        auto action = GObjectHandle<GSimpleAction>::adopt(g_simple_action_new(name, parameter));
        // The item is stored on the action so that one shared static callback can tell which item
        // was chosen.
        g_object_set_data(G_OBJECT(action.get()), "kivo-menu-item", GINT_TO_POINTER(static_cast<int>(item)));
        g_signal_connect(action.get(), "activate", G_CALLBACK(+[](GSimpleAction* a, GVariant* parameter, KivoWebView* self) {
                             const auto chosen = static_cast<PageMenuItem>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(a), "kivo-menu-item")));
                             self->activateMenuItem(chosen, parameter);
                         }),
                         this);
        menuActions_.push_back({item, std::move(action)});
    }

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
    // Focus goes to the web view so that a later focus-leave from this widget can end the menu's
    // turn.
    gtk_widget_grab_focus(GTK_WIDGET(view_.get()));
    // The popover points at a 1×1 rectangle at the truncated point: (12.7, 40.2) becomes (12, 40).
    menu_.set_pointing_to(Gdk::Rectangle(static_cast<int>(x), static_cast<int>(y), 1, 1));
    menu_.popup();
}

void KivoWebView::copyChinese() {
    // Copies the stored text, which may be empty, and ends the menu's turn.
    get_clipboard()->set_text(lastSelectedText_);
    chineseMenuActive_ = false;
}

void KivoWebView::selectAllChinese() {
    // The script's result replaces the stored text when it arrives, and a missing result leaves it
    // empty; the lifetime check skips the callback once tasks_ has been destroyed with this view.
    evaluatePageScript(view_.get(), kSelectAllScript, [this, alive = tasks_.lifetime()](std::optional<std::string> text) {
        if (alive.expired()) return;
        lastSelectedText_ = text.value_or("");
    });
}

void KivoWebView::copySelection() {
    // While the popover's turn lasts, its text is copied without reading the page again.
    if (chineseMenuActive_) {
        copyChinese();
        return;
    }
    evaluatePageScript(view_.get(), kReadSelectionScript, [this, alive = tasks_.lifetime()](std::optional<std::string> text) {
        if (alive.expired()) return;
        // The selection is read, trimmed and stored, then copied; copyChinese also clears the menu
        // flag.
        lastSelectedText_ = trimWhitespaceAndNewlines(text.value_or(""));
        copyChinese();
    });
}

void KivoWebView::copyLink(const std::string& url) { get_clipboard()->set_text(url); }

void KivoWebView::activateMenuItem(PageMenuItem item, GVariant* parameter) {
    switch (item) {
    // The parameter is the string bound in onContextMenu, an empty string when the hit had no
    // link.
    case PageMenuItem::CopyLink: copyLink(g_variant_get_string(parameter, nullptr)); break;
    case PageMenuItem::Copy: copySelection(); break;
    case PageMenuItem::SelectAll: selectAllChinese(); break;
    case PageMenuItem::Back: webkit_web_view_go_back(view_.get()); break;
    case PageMenuItem::Forward: webkit_web_view_go_forward(view_.get()); break;
    case PageMenuItem::Reload: webkit_web_view_reload(view_.get()); break;
    default: break;  // the engine's own editing items
    }
}

// Returning FALSE lets the engine show the rewritten menu.
int KivoWebView::onContextMenu(WebKitWebView*, void* menu, void* hitTest, KivoWebView* self) {
    auto* contextMenu = static_cast<WebKitContextMenu*>(menu);
    auto* hit = static_cast<WebKitHitTestResult*>(hitTest);
    PageMenuContext context;
    context.onLink = webkit_hit_test_result_context_is_link(hit);
    context.hasSelection = webkit_hit_test_result_context_is_selection(hit);
    context.inTextField = webkit_hit_test_result_context_is_editable(hit);
    context.canGoBack = webkit_web_view_can_go_back(self->view_.get());
    context.canGoForward = webkit_web_view_can_go_forward(self->view_.get());
    context.selectionMenuActive = self->chineseMenuActive_;

    webkit_context_menu_remove_all(contextMenu);
    for (PageMenuItem item : pageMenuItems(context)) {
        const char* label = pageMenuLabel(item);
        WebKitContextMenuItem* entry = nullptr;
        if (auto stock = fieldStockAction(item)) {
            // The engine's own editing actions, under our Chinese labels.
            entry = webkit_context_menu_item_new_from_stock_action_with_label(*stock, label);
        } else {
            // Looks up the action made for this item; an item without one gets no entry and is
            // left out.
            for (const auto& m : self->menuActions_) {
                if (m.item != item) continue;
                const char* link = webkit_hit_test_result_get_link_uri(hit);
                GVariant* target = item == PageMenuItem::CopyLink ? g_variant_new_string(link ? link : "") : nullptr;
                entry = webkit_context_menu_item_new_from_gaction(G_ACTION(m.action.get()), label, target);
            }
        }
        if (entry) webkit_context_menu_append(contextMenu, entry);
    }
    return FALSE;
}

}  // namespace kivo
