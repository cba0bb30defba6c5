#pragma once
// The web view every identity's pages run in: WebKitGTK's view with the identity's session,
// user agent and device presentation, plus a small Chinese selection menu ("拷贝", "全选")
// that stands in for the engine's own edit menu while it is active.
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/popover.h>

#include "browser/main_loop_tasks.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitNetworkSession WebKitNetworkSession;
typedef struct _GSimpleAction GSimpleAction;

namespace kivo {

class KivoWebView : public Gtk::Box {
public:
    static constexpr const char* kReadSelectionScript = "window.getSelection()?.toString() ?? ''";
    static constexpr const char* kSelectAllScript =
        "window.getSelection()?.selectAllChildren(document.body); window.getSelection().toString()";

    // JavaScript and swipe-history gestures on; the user agent applies to every request.
    KivoWebView(WebKitNetworkSession* session, const std::string& userAgent);
    ~KivoWebView() override;

    WebKitWebView* webView() const { return view_; }

    const std::string& lastSelectedText() const { return lastSelectedText_; }
    bool chineseMenuActive() const { return chineseMenuActive_; }

    // Shows the menu pointing at (x, y) in this widget for the given (trimmed) selection.
    void presentChineseMenu(double x, double y, const std::string& text);
    void copyChinese();
    void selectAllChinese();

private:
    static int onContextMenu(WebKitWebView*, void* menu, void* hitTest, KivoWebView* self);
    void buildMenu();
    void resignFocus();

    WebKitWebView* view_ = nullptr;
    std::string lastSelectedText_;
    bool chineseMenuActive_ = false;

    Gtk::Popover menu_;
    Gtk::Box menuButtons_{Gtk::Orientation::HORIZONTAL};
    Gtk::Button copyButton_{"拷贝"};
    Gtk::Button selectAllButton_{"全选"};
    // The same two commands for the engine's context menu while the flag is set.
    GSimpleAction* copyAction_ = nullptr;
    GSimpleAction* selectAllAction_ = nullptr;
    MainLoopTasks tasks_;
};

}  // namespace kivo
