#pragma once
// The one window: the main screen, the sheets over it (through the sheet host) and the
// result alert.
#include <memory>

#include <gtkmm/applicationwindow.h>

#include "browser/identity_views.h"
#include "ui/open_sheets.h"
#include "ui/sheet_window.h"

namespace kivo {

class ContentModel;
class ContentView;
class IdentityListSheet;
class SheetHost;
class WebEngine;

class MainWindow : public Gtk::ApplicationWindow {
public:
    static constexpr int kDefaultWidth = 390;
    static constexpr int kDefaultHeight = 844;
    static constexpr int kMinimumWidth = 360;

    // Both must outlive the window. `views`: see ContentView.
    MainWindow(ContentModel& model, WebEngine& engine, std::unique_ptr<IdentityViews> views = nullptr);
    ~MainWindow() override;

    ContentView& content() { return *content_; }
    // The identity list while it is open.
    IdentityListSheet* identityList() const;
    // The sheet's window while it is on screen.
    SheetWindow* sheet(Sheet sheet) const;
    // "键盘快捷键" while it is open.
    SheetWindow* keyboardShortcuts() const { return sheet(Sheet::keyboardShortcuts); }

private:
    // Opens and closes the alert to match the screen state.
    void syncAlert();
    void bindKeys();
    // Once the window has drawn its first frame, when the main loop is otherwise idle.
    void prepareIdentityList();

    ContentModel& model_;
    std::unique_ptr<ContentView> content_;
    std::unique_ptr<SheetHost> sheets_;
    GtkWidget* alert_ = nullptr;
};

}  // namespace kivo
