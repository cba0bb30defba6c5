#pragma once
// The web view every identity's pages run in: WebKitGTK's view with the identity's session,
// user agent and device presentation, a small Chinese selection menu ("拷贝", "全选"), and
// Chinese items of our own in place of the engine's context menu.
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/popover.h>

#include "browser/glib_handles.h"
#include "browser/identity_web_view.h"
#include "browser/main_loop_tasks.h"
#include "browser/page_menu.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitNetworkSession WebKitNetworkSession;
typedef struct _GSimpleAction GSimpleAction;
typedef struct _GVariant GVariant;

namespace kivo {

class KivoWebView : public Gtk::Box {
public:
    static constexpr const char* kReadSelectionScript = "window.getSelection()?.toString() ?? ''";
    static constexpr const char* kSelectAllScript =
        "window.getSelection()?.selectAllChildren(document.body); window.getSelection().toString()";

    // JavaScript and swipe-history gestures on; the user agent applies to every request.
    KivoWebView(WebKitNetworkSession* session, const std::string& userAgent);
    ~KivoWebView() override;

    WebKitWebView* webView() const { return view_.get(); }

    const std::string& lastSelectedText() const { return lastSelectedText_; }
    bool chineseMenuActive() const { return chineseMenuActive_; }

    // Shows the menu pointing at (x, y) in this widget for the given (trimmed) selection.
    void presentChineseMenu(double x, double y, const std::string& text);
    void copyChinese();
    void selectAllChinese();
    // The context menu's "拷贝": the selection menu's text while its turn lasts, otherwise
    // the page's selection, read now and trimmed.
    void copySelection();
    void copyLink(const std::string& url);

private:
    static int onContextMenu(WebKitWebView*, void* menu, void* hitTest, KivoWebView* self);
    void buildMenu();
    void activateMenuItem(PageMenuItem item, GVariant* parameter);
    void resignFocus();

    IdentityWebView view_;  // released after the menu and its buttons, its web process with it
    std::string lastSelectedText_;
    bool chineseMenuActive_ = false;

    Gtk::Popover menu_;
    Gtk::Box menuButtons_{Gtk::Orientation::HORIZONTAL};
    Gtk::Button copyButton_{"拷贝"};
    Gtk::Button selectAllButton_{"全选"};
    // The context menu's own items; the engine's editing items are used inside text fields.
    struct MenuAction {
        PageMenuItem item;
        GObjectHandle<GSimpleAction> action;
    };
    std::vector<MenuAction> menuActions_;
    MainLoopTasks tasks_;
};

}  // namespace kivo
